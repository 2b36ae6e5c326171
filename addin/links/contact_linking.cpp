#include "addin/links/contact_linking.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"

namespace qv::links {

namespace {

std::string LinkingTypeName(const Variant& object) {
  return object.HoldsObject() ? object.AsObject()->TypeName() : std::string();
}

// A wrapper of the program ("cls...") stands for its item.
Variant LinkingItemOf(const Variant& itemOrWrapper) {
  if (std::string_view(LowerAscii(LinkingTypeName(itemOrWrapper))).starts_with("cls")) {
    return runtime::RequireAddinObject<runtime::WrapperFace>(itemOrWrapper).ClassItem();
  }
  return itemOrWrapper;
}

std::int32_t LinkingOutlookLinkCount(const Variant& item) {
  std::int32_t count = 0;
  Try([&] { count = GetMember(GetMember(item, "Links"), "Count").ToLong(); });
  return count;
}

// Holds the source as the current link source and lets go of it on every
// way out.
class LinkingSourceHeld {
 public:
  explicit LinkingSourceHeld(Variant& slot) : slot_(slot) { slot_ = Variant::Nothing(); }
  ~LinkingSourceHeld() { slot_ = Variant::Nothing(); }
  LinkingSourceHeld(const LinkingSourceHeld&) = delete;
  LinkingSourceHeld& operator=(const LinkingSourceHeld&) = delete;

 private:
  Variant& slot_;
};

// Sets a wrapper's EventManager to "no propertychange" and puts the word it
// held back when it goes, whatever happened in between.
class LinkingWrapperStandsBack {
 public:
  explicit LinkingWrapperStandsBack(const Variant& wrapper) : wrapper_(wrapper) {
    if (!wrapper_.HoldsObject()) return;
    held_ = Try([&] { before_ = Variant(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper_).EventManager()); });
    if (held_) Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper_).SetEventManager(std::string(kNoPropertyChange)); });
  }
  ~LinkingWrapperStandsBack() {
    if (held_) Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper_).SetEventManager(before_.ToString()); });
  }
  LinkingWrapperStandsBack(const LinkingWrapperStandsBack&) = delete;
  LinkingWrapperStandsBack& operator=(const LinkingWrapperStandsBack&) = delete;

 private:
  Variant wrapper_;
  Variant before_;
  bool held_ = false;
};

}  // namespace

LinkUpdate ContactLinking::AddLink(const Variant& target, const Variant& source) { return Add(target, source, true); }

LinkUpdate ContactLinking::AddLinkNotLinked(const Variant& target, const Variant& source) {
  return Add(target, source, false);
}

LinkUpdate ContactLinking::AddLinkOfId(const Variant& target, const Variant& source, const std::string& sourceId) {
  return Add(target, source, true, sourceId.empty() ? nullptr : &sourceId);
}

LinkUpdate ContactLinking::Add(const Variant& target, const Variant& source, bool askLinked, const std::string* knownId) {
  modQVL::TraceScope trace(n_.tracer, "modQuorvel", "AddLink");
  LinkingSourceHeld held(source_);
  if (!target.HoldsObject() || !source.HoldsObject()) return LinkUpdate::Unchanged;
  Variant item = Variant::Nothing();
  if (!Try([&] { item = LinkingItemOf(target); }) || !item.HoldsObject()) return LinkUpdate::Unchanged;
  bool contact = false;
  Try([&] { contact = std::string_view(GetMember(source, "MessageClass").ToString()).starts_with("IPM.Contact"); });
  if (!contact) return LinkUpdate::Unchanged;
  // The caller's look at the stored ids answers for the client's links; a
  // contact-type target's links are its rows, which only the records read.
  if (!askLinked) askLinked = std::string_view(LinkingTypeName(item)).starts_with("Contact");
  // The source's EntryID, asked once for the look and the addition.
  std::optional<std::string> sourceId;
  if (askLinked) {
    sourceId.emplace();
    if (knownId != nullptr) *sourceId = *knownId;
    else Try([&] { *sourceId = n_.entryIds.SafeEntryID(source); });
    if (n_.records.LinkExistsByID(item, source, *sourceId)) return LinkUpdate::Unchanged;
  }
  source_ = source;
  return LinkInto(item, source, sourceId);
}

LinkUpdate ContactLinking::LinkInto(const Variant& item, const Variant& source,
                                    const std::optional<std::string>& sourceId) {
  const bool contactTarget = std::string_view(LinkingTypeName(item)).starts_with("Contact");
  LinkUpdate update = LinkUpdate::Changed;
  if (contactTarget) {
    std::string entryId;
    if (sourceId) entryId = *sourceId;
    else Try([&] { entryId = n_.entryIds.SafeEntryID(source); });
    // The addition asks for the source's search key by its EntryID: a
    // client item at hand tells it without being opened again.
    if (outlook::AsItem(source)) n_.records.KeepLinkedKey(entryId, source);
    update = n_.records.AddLinkByID(item, entryId);
    if (update == LinkUpdate::StoredLinksUnreadable) return update;
  }
  // Only a contact target gives back the client's link it gets: no other
  // item's count before the add is asked for.
  const std::int32_t before = contactTarget ? LinkingOutlookLinkCount(item) : 0;
  const bool added = Try([&] { CallMember(GetMember(item, "Links"), "Add", {source}); });
  if (contactTarget) {
    TakeBackOutlookLink(item, source, before);
    return update;
  }
  if (!added) return LinkUpdate::Unchanged;
  Variant wrapper = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = false;
    wrapper = n_.openItems.WrapperOf(item, entryIdOnly);
  });
  if (!wrapper.HoldsObject()) n_.keyFields.WriteKeyFields(item, source);
  return LinkUpdate::Changed;
}

void ContactLinking::TakeBackOutlookLink(const Variant& item, const Variant& source, std::int32_t countBefore) {
  Variant wrapper = Variant::Nothing();
  Try([&] {
    bool entryIdOnly = false;
    wrapper = n_.openItems.WrapperOf(item, entryIdOnly);
  });
  LinkingWrapperStandsBack standsBack(wrapper);
  // Only an entry this call added goes: the Links collection adds an item
  // once, so an entry that was there before stays, and the one taken away is
  // the source's own, wherever the collection put it.
  Try([&] {
    const Variant links = GetMember(item, "Links");
    const std::int32_t count = GetMember(links, "Count").ToLong();
    if (count <= countBefore) return;
    const std::string sourceId = runtime::StoredEntryID(source);
    if (sourceId.empty()) return;
    // A client collection tells each link's id without opening its item
    // (the item a link opens has the id it stores); any other kind of
    // collection has each item opened.
    std::optional<std::vector<std::string>> storedIds;
    Try([&] { storedIds = outlook::Links::StoredIdsOf(links); });
    if (storedIds && storedIds->size() != static_cast<std::size_t>(count)) storedIds.reset();
    for (std::int32_t i = count; i >= 1; --i) {
      bool same = false;
      if (storedIds) {
        same = (*storedIds)[static_cast<std::size_t>(i - 1)] == sourceId;
      } else {
        Try([&] {
          same = runtime::StoredEntryID(GetMember(CallMember(links, "Item", {Variant(i)}), "Item")) == sourceId;
        });
      }
      if (!same) continue;
      CallMember(links, "Remove", {Variant(i)});
      return;
    }
  });
  Try([&] { n_.pump.DoEvents(Variant::Nothing()); });
}

}  // namespace qv::links
