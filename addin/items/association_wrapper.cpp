/*
 * Clears, watches and checks an item that joins two others. The change and write steps meet in the
 * wrapper's updateLinks flag: a change of the links on a stored item raises it, and the next write
 * then has the link fields made again. One helper decides what counts as stored, by a non-empty
 * stored entry id, and both the clearing of links and the check of another wrapper's association
 * turn on it.
 */
#include "addin/items/association_wrapper.h"

#include "addin/items/item_wrapper.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {

bool AssociationItemStored(const Variant& item) { return !runtime::StoredEntryID(item).empty(); }

}  // namespace

void AssociationWrapperBehaviour::AfterSetAssociated(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  if (AssociationItemStored(item)) return;
  const Variant links = GetMember(item, "Links");
  // The count is read once, before the loop, because it shrinks with each removal. Tested afresh
  // each time, three links would end the loop after two removals.
  const std::int32_t count = GetMember(links, "Count").ToLong();
  // Each removal moves the next link to the front.
  for (std::int32_t i = 0; i < count; ++i) CallMember(links, "Remove", {Variant::Long(1)});
}

bool AssociationWrapperBehaviour::NotesChange(ItemWrapper&, const std::string& name, bool custom) const {
  // Reading the item is no change of it.
  return custom || LowerAscii(name) != "unread";
}

bool AssociationWrapperBehaviour::HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const {
  // An item not stored yet raises no flag, but its change is still handed on.
  if (LowerAscii(name) == "links" && AssociationItemStored(wrapper.Item())) wrapper.updateLinks = true;
  return true;
}

bool AssociationWrapperBehaviour::LeavesWriteAlone(ItemWrapper& wrapper) const {
  return n_.design.FormInDesignMode(wrapper.Item());
}

bool AssociationWrapperBehaviour::RefusesWrite(ItemWrapper& wrapper) const {
  if (n_.links.LinkedItemCount(wrapper.Item()) >= 2) return false;
  runtime::ShowMessage(wrapper.Neighbours().boxes, kAssociationIncomplete, win::mb::Exclamation);
  return true;
}

void AssociationWrapperBehaviour::BeforeSharedWrite(ItemWrapper& wrapper) const {
  // Two keys each followed by ";" split into three parts.
  const auto parts = vb::Split(n_.links.LinkList(wrapper.Item()), ";");
  // A list "A;" gives two parts and is rebuilt; "A;B;" gives three and stays, unless the flag asks
  // for a rebuild.
  if (parts.size() < 3 || wrapper.updateLinks) {
    n_.links.RebuildLinkFields(Variant(std::static_pointer_cast<Object>(wrapper.shared_from_this())));
  }
}

bool AssociationWrapperBehaviour::VerifyAssociation(ItemWrapper& wrapper, const Variant& other) const {
  modQVL::TraceScope trace(wrapper.Neighbours().tracer, wrapper.Kind().className, "xVerifyAssociation");
  // Starts false, so each early return below that leaves it alone is a refusal.
  bool verdict = false;
  const auto failed = CaughtError([&] {
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(other).ClassItem();
    if (!AssociationItemStored(item)) {
      verdict = true;
      return;
    }
    const std::string list = n_.links.LinkList(item);
    if (list.empty()) return;
    const auto sides = n_.sides.SidesOf(runtime::RequireAddinObject<runtime::WrapperFace>(other).Alias());
    if (sides.size() < 2) return;
    std::string others = list;
    const std::string own = n_.links.SearchKey(wrapper.Item());
    // The key taken out is that of the calling wrapper's item, not of `other`. Taking K1 from
    // "K1;K2;K3;" leaves ";K2;K3;", whose leading separator is then dropped.
    if (!own.empty()) others = vb::Replace(others, own, "");
    if (others.starts_with(';')) others.erase(0, 1);
    // A key found in both folders fills the first side while that is open, otherwise the second.
    bool first = false;
    bool second = false;
    for (const auto& key : vb::Split(others, ";")) {
      if (key.empty()) continue;
      // One linked item stands for one side only.
      if (!first && n_.sides.FolderHoldsKey(sides[0], key)) {
        first = true;
      } else if (!second && n_.sides.FolderHoldsKey(sides[1], key)) {
        second = true;
      }
      if (first && second) break;
    }
    verdict = first && second;
  });
  if (failed) {
    runtime::ShowStandardError(wrapper.Neighbours().boxes, "xVerifyAssociation", *failed);
    return false;
  }
  return verdict;
}

}  // namespace qv::items
