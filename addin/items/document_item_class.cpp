#include "addin/items/document_item_class.h"

#include "addin/items/client_buttons.h"
#include "addin/items/item_wrapper.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::items {

namespace {

// The opening's own links are no changes for the shared handler to act on.
constexpr const char* kDocumentLinkingMode = "NO PROPERTYCHANGE";
constexpr const char* kDocumentOpenedMode = "OPEN EVENT";
constexpr const char* kDocumentShortcutPrefix = "Shortcut to ";

Variant DocumentWrapperVariant(ItemWrapper& wrapper) { return Variant(wrapper.shared_from_this()); }


}  // namespace

void DocumentItemClass::PrepareOpen(ItemWrapper& wrapper) const {
  const bool isNew = ValueOr([&] { return GetMember(wrapper.Item(), "EntryID").ToString().empty(); }, false);
  if (!isNew) return;
  Try([&] { n_.links.ClearBody(wrapper.Item()); });
  Try([&] { wrapper.Neighbours().window.DoEvents(DocumentWrapperVariant(wrapper)); });
}

void DocumentItemClass::AfterSetAssociated(ItemWrapper& wrapper) const {
  if (!wrapper.AssociatedItem().HoldsObject()) return;
  if (!ValueOr([&] { return n_.entryIds.SafeEntryID(wrapper.Item()).empty(); }, false)) return;
  wrapper.eventManager = kDocumentLinkingMode;
  Try([&] { n_.linking.AddLink(wrapper.Item(), wrapper.AssociatedItem()); });
  Try([&] { n_.linking.AddPrimaryLinks(wrapper.Item(), wrapper.AssociatedItem()); });
  wrapper.eventManager = kDocumentOpenedMode;
}

void DocumentItemClass::FinishOpen(ItemWrapper& wrapper) const {
  Try([&] { TakeOffClientButton(wrapper.Window(), kClientButtonTakenOff); });
}

bool DocumentItemClass::HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const {
  if (!EqualsNoCase(name, "links")) return true;
  wrapper.updateLinks = true;
  // The one item the document links is the item it stands with.
  Try([&] {
    const Variant links = GetMember(wrapper.Item(), "Links");
    const long count = GetMember(links, "Count").ToLong();
    if (count == 1) {
      wrapper.SetAssociated(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item"));
    } else if (count == 0) {
      wrapper.SetAssociated(Variant::Nothing());
    }
  });
  return true;
}

void DocumentItemClass::AttachmentAdd(ItemWrapper& wrapper, const Variant&) const {
  const Variant& item = wrapper.Item();
  if (!vb::Trim(GetMember(item, "Subject").Text()).empty()) return;
  const Variant first = CallMember(GetMember(item, "Attachments"), "Item", {Variant::Long(1)});
  const std::string name = GetMember(first, "DisplayName").Text();
  LetMember(item, "Subject", Variant(vb::Replace(name, kDocumentShortcutPrefix, "")));
}

bool DocumentItemClass::LeavesWriteAlone(ItemWrapper& wrapper) const {
  // A form being designed is saved as the designer saves it, without the
  // system's own write.
  if (!ValueOr([&] { return n_.design.FormInDesignMode(wrapper.Item()); }, false)) return false;
  wrapper.itemChanged = false;
  return true;
}

void DocumentItemClass::AssociateWithUser(ItemWrapper& wrapper) const {
  const Variant user = n_.users.CurrentUser();
  if (!user.HoldsObject()) return;
  const Variant& item = wrapper.Item();
  const bool unsaved = ValueOr([&] { return GetMember(item, "EntryID").ToString().empty(); }, true) ||
                       !ValueOr([&] { return GetMember(item, "Saved").ToBool(); }, false);
  if (unsaved) Try([&] { wrapper.Neighbours().write.CommonSaveEventHandler(DocumentWrapperVariant(wrapper)); });
  n_.users.AssociateWithUser(item, user);
}

void DocumentItemClass::BeforeSharedWrite(ItemWrapper& wrapper) const {
  if (wrapper.newItem && ValueOr([&] { return n_.users.LinkUsersTo(wrapper.alias); }, false)) {
    Try([&] { AssociateWithUser(wrapper); });
  }
  Try([&] { n_.links.LinkRecipients(DocumentWrapperVariant(wrapper)); });
  // The fields are written into the item whose save is under way, which
  // stores them: a save of its own from inside the write would save the
  // item twice and, when the store refuses, report the refusal twice.
  Try([&] { n_.links.UpdateQvLinks(DocumentWrapperVariant(wrapper), true, false); });
}

void DocumentItemClass::AfterSharedWrite(ItemWrapper& wrapper) const {
  // The first write that went through ends the post's first save: later
  // saves from the same window are no first saves (no second association
  // with the user).
  wrapper.newItem = false;
}

}  // namespace qv::items
