/*
 * Shapes a contact's names on opening, filters its property changes, completes its links on
 * writing and settles its close. The wrapper carries the state between these steps: newItem
 * selects the first-save work, updateLinks asks for a rebuild of the link fields, and itemChanged
 * decides whether the close puts its question. Opening and parser failures are mostly passed over,
 * while a failure in the write is shown once and ends the remaining steps.
 */
#include "addin/items/contact_item_class.h"

#include <memory>

#include "addin/items/item_wrapper.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/errors.h"
#include "platform/windows/message_box.h"

namespace qv::items {

namespace {

constexpr const char* kContactsAlias = "Contacts";
constexpr const char* kContactSaveQuestion = outlook::text::kSaveChangesQuestion;
constexpr std::int32_t kContactQuestionStyle = win::mb::YesNoCancel | win::mb::Exclamation;

// The wrapper must already be owned by a shared_ptr, or shared_from_this throws. The Variant then
// shares that ownership.
Variant ContactWrapperValue(ItemWrapper& wrapper) {
  return Variant(std::static_pointer_cast<Object>(wrapper.shared_from_this()));
}

bool ContactHasNoEntryId(const Variant& item) { return GetMember(item, "EntryID").ToString().empty(); }

// The e-mail address fields ("Email1Address", "Email2DisplayName" ...).
bool ContactEmailField(const std::string& name) {
  const std::string lower = vb::LCase(name);
  return vb::Like(lower, "email1*") || vb::Like(lower, "email2*") || vb::Like(lower, "email3*");
}

}  // namespace

void ContactItemClass::AliasAssigned(ItemWrapper& wrapper) const {
  Try([&] { n_.nameParser.SetNameParserStyle(wrapper.alias); });
}

void ContactItemClass::PrepareOpen(ItemWrapper& wrapper) const {
  // A company record is filed under its company name.
  if (ValueOr([&] { return n_.parameters.DefaultFileAsAction(); }, false)) return;
  if (wrapper.alias.empty()) return;
  const auto field = n_.folderClasses.DefaultField(wrapper.alias);
  if (!field || !EqualsNoCase(*field, "CompanyName")) return;
  const Variant& item = wrapper.Item();
  const std::string company = GetMember(item, "CompanyName").ToString();
  // Names that differ only in case count as equal: "ACME" against "Acme" leaves FileAs unwritten.
  if (EqualsNoCase(GetMember(item, "FileAs").ToString(), company)) return;
  LetMember(item, "FileAs", Variant(company));
}

void ContactItemClass::FinishOpen(ItemWrapper& wrapper) const {
  // A new contact made from another record of the contacts folder starts
  // without that record's name.
  if (wrapper.alias != kContactsAlias || !wrapper.AssociatedItem().HoldsObject()) return;
  const Variant& item = wrapper.Item();
  if (ContactHasNoEntryId(item)) LetMember(item, "FullName", Variant(std::string()));
}

bool ContactItemClass::NotesChange(ItemWrapper&, const std::string& name, bool custom) const {
  return custom || !EqualsNoCase(name, "UnRead");
}

// A user property's change always goes on.
bool ContactItemClass::HandsCustomChangeOn(ItemWrapper&, const std::string&) const { return true; }

bool ContactItemClass::HandsChangeOn(ItemWrapper& wrapper, const std::string& name) const {
  const bool links = EqualsNoCase(name, "links");
  // Until openEvent is set, a change of the links is the only one that passes this point.
  if (!links && !wrapper.openEvent) return false;
  if (links) wrapper.updateLinks = true;
  return !ContactEmailField(name);
}

bool ContactItemClass::LeavesWriteAlone(ItemWrapper& wrapper) const {
  return n_.design.FormInDesignMode(wrapper.Item());
}

void ContactItemClass::BeforeSharedWrite(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  const Variant self = ContactWrapperValue(wrapper);
  const ItemWrapperNeighbours& road = wrapper.Neighbours();
  // The steps build on each other, so an error in one skips those after it. The error is shown and
  // the method still returns normally, with no verdict on the save.
  const std::optional<AutomationError> failed = CaughtError([&] {
    if (GetMember(item, "FullName").ToString().empty()) LetMember(item, "FullName", GetMember(item, "Subject"));
    if (wrapper.newItem) {
      // The association with the record the contact was made from.
      road.write.WriteItem(self);
      // Raised after the association is written, so that the rebuild below runs in this same write
      // and takes in the new link.
      wrapper.updateLinks = true;
    }
    const bool rebuild = wrapper.updateLinks || n_.storedLinks.StoredLinks(item).empty();
    // Called with noSave true, because the item's own save is already under way.
    if (rebuild) n_.linkFields.UpdateQvLinks(self, true, false);
    if (wrapper.newItem && n_.parameters.LinkUsersTo(wrapper.alias)) LinkCurrentUser(wrapper);
    // The tab pages are refreshed as the opening builds them: a window
    // without them is passed over.
    if (wrapper.newItem && !vb::Like(vb::LCase(wrapper.eventManager), "*close*")) {
      Try([&] { road.window.InitializeMultiPage(self, wrapper.controls); });
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "oContactItem_Write", *failed);
}

ItemClassBehaviour::CloseSettlement ContactItemClass::SettlesClose(ItemWrapper& wrapper) const {
  const Variant& item = wrapper.Item();
  // The question is about the user's own changes; what the system changed
  // in an unchanged window is the shared close's to settle.
  const bool unsaved = wrapper.itemChanged && !ValueOr([&] { return GetMember(item, "Saved").ToBool(); }, true);
  // Stays false when no question is put, and the script is then told false as well.
  bool save = false;
  if (unsaved) {
    const std::int32_t answer = runtime::ShowMessage(n_.boxes, kContactSaveQuestion, kContactQuestionStyle);
    // Cancel, or any answer besides Yes and No, keeps the window open before the script has run.
    if (answer != win::answer::Yes && answer != win::answer::No) return CloseSettlement::Cancel;
    save = answer == win::answer::Yes;
  }
  Variant result;
  // An exception from the script call itself is treated like a reported failure.
  switch (ValueOr([&] { return n_.closeScript.AfterItemClose(item, save, result); },
                  ContactCloseScript::Outcome::Failed)) {
    case ContactCloseScript::Outcome::Missing:
      break;
    case ContactCloseScript::Outcome::Failed:
      // A script that failed decided nothing: nothing is saved.
      save = false;
      break;
    case ContactCloseScript::Outcome::Ran: {
      // A result that cannot be read as a number becomes -1 and so cancels the close. The values
      // run against intuition: 1 means do not save, 0 means save, even over the user's own answer.
      const double decision = ValueOr([&] { return result.ToDouble(); }, -1.0);
      if (decision == 1.0) {
        save = false;
      } else if (decision == 0.0) {
        save = true;
      } else {
        return CloseSettlement::Cancel;
      }
      break;
    }
  }
  // Without unsaved user changes, a script result of 0 or 1 makes no difference here; a cancelling
  // result has already returned above.
  if (!unsaved) return CloseSettlement::GoOn;
  return save ? CloseSettlement::Save : CloseSettlement::Drop;
}

// Runs inside the write's error capture, so a failure here also skips the refresh of the tab
// pages.
void ContactItemClass::LinkCurrentUser(ItemWrapper& wrapper) const {
  const Variant user = n_.currentUser.CurrentUserEntry();
  if (!user.HoldsObject()) return;
  const Variant& item = wrapper.Item();
  const Variant self = ContactWrapperValue(wrapper);
  // The association needs the contact stored.
  if (ContactHasNoEntryId(item) || !GetMember(item, "Saved").ToBool()) {
    wrapper.Neighbours().write.CommonSaveEventHandler(self);
  }
  inspectors::AssociationItemRequest request;
  request.associating = item;
  request.associated = user;
  request.saveAssociation = true;
  request.updateIfExists = true;
  request.checkOnly = false;
  request.writeKeyField = true;
  n_.associations.CreateAssociationItem(request);
}

}  // namespace qv::items
