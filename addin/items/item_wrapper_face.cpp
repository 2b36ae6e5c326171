// The item wrappers' runtime::WrapperFace: the members of the class's row,
// as its member table answers them by name (item_wrapper_members.cpp).
#include <cstdint>
#include <string>

#include "addin/items/item_wrapper.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::items {

namespace {

using M = runtime::WrapperMember;

// The row's bits that give the member; 0 for one every class has, and ~0
// for one no item wrapper has.
std::uint64_t FaceBits(const ItemWrapperKind& kind, M m) {
  // There is no default case, so a member that has no case here drops to the return after the
  // switch and counts as one the wrapper lacks.
  switch (m) {
    case M::ClassItem:
    case M::ItemID:
    case M::Alias: return 0;
    case M::EventManager: return member::EventManager;
    case M::Associated: return member::Associated;
    case M::AssociatedAlias: return member::AssociatedAlias;
    case M::OpenEvent: return member::OpenEvent;
    case M::NewItem: return member::NewItem;
    case M::ItemChanged: return member::ItemChanged;
    case M::KillItem: return member::KillItem;
    case M::UpdateLinks: return member::UpdateLinks;
    case M::FieldChanges: return member::FieldChanges;
    case M::ShutDown: return member::ShutDown;
    case M::ScriptControl: return member::ScriptControl;
    case M::ScriptGlobals: return member::ScriptGlobals;
    case M::ControlEvents: return member::ControlEvents;
    case M::QVCommandBar: return member::QVCommandBar;
    case M::SetSubject: return member::SetSubject;
    case M::Controls: return member::Controls;
    // The mail members share one group of bits, so a row has all of them or none; in the table
    // only clsMailItem has the group.
    case M::ReplyMail:
    case M::OpenMail:
    case M::SearchForm:
    case M::AskCopy:
    case M::AutoSave: return member::MailMembers;
    // No bit stands for this member: the row's personalMember name decides. clsPublicAppointments
    // names "PersonalCalendarItem" and gets 0, so it answers; clsContactItem has nullptr and gets
    // ~0, so it does not.
    case M::PersonalItem: return kind.personalMember ? 0 : ~std::uint64_t{0};
    case M::ParentItemClass:
    case M::SetObject:
    case M::ItemCloseEvent:
    case M::ListLoaded:
    case M::ActiveInspector:
    case M::ExplorerObject:
    case M::SetExplorerObject:
    case M::IsSearchForm:
    case M::IsDefault:
    case M::ViewControl:
    case M::SetupQuorvelCommandBar: return ~std::uint64_t{0};
  }
  return ~std::uint64_t{0};
}

}  // namespace

// Answers tests the bits from FaceBits, while each accessor below passes its own bits to Require.
// A change to one must be made in the other, or a member reported as answered would still raise.
bool ItemWrapper::Answers(runtime::WrapperMember member) const { return kind_.Has(FaceBits(kind_, member)); }

// Accessors call this before touching any state, so a refused set leaves the field as it was. The
// bits alone decide; the member serves only to name what is lacking.
void ItemWrapper::Require(std::uint64_t bits, runtime::WrapperMember member) const {
  if (!kind_.Has(bits)) Lacks(member);
}

// There is no Require because every class has Alias. The field is set first, so the class's
// behaviour finds the new text in the wrapper, and a failure there does not undo it. Writing the
// public field directly skips that notice.
void ItemWrapper::SetAlias(const std::string& text) {
  alias = text;
  // The class hears of a new alias (the contact's name parser follows it).
  Try([&] { Behaviour().AliasAssigned(*this); });
}

// clsMeetingItem's row has no member bits, so this raises there.
std::string ItemWrapper::EventManager() const {
  Require(member::EventManager, M::EventManager);
  return eventManager;
}

void ItemWrapper::SetEventManager(const std::string& mode) {
  Require(member::EventManager, M::EventManager);
  eventManager = mode;
}

Variant ItemWrapper::Associated() const {
  Require(member::Associated, M::Associated);
  return associated_;
}

std::string ItemWrapper::AssociatedAlias() const {
  Require(member::AssociatedAlias, M::AssociatedAlias);
  return associatedAlias;
}

void ItemWrapper::SetAssociatedAlias(const std::string& text) {
  Require(member::AssociatedAlias, M::AssociatedAlias);
  associatedAlias = text;
}

// The two public copies differ here: clsPublicAppointments has OpenEvent, clsPublicTaskItem does
// not.
bool ItemWrapper::OpenEvent() const {
  Require(member::OpenEvent, M::OpenEvent);
  return openEvent;
}

void ItemWrapper::SetOpenEvent(bool ran) {
  Require(member::OpenEvent, M::OpenEvent);
  openEvent = ran;
}

// The clsMailItem row masks out NewItem and FieldChanges, so a mail wrapper raises for both
// although their fields exist in the object.
bool ItemWrapper::NewItem() const {
  Require(member::NewItem, M::NewItem);
  return newItem;
}

void ItemWrapper::SetNewItem(bool on) {
  Require(member::NewItem, M::NewItem);
  newItem = on;
}

bool ItemWrapper::ItemChanged() const {
  Require(member::ItemChanged, M::ItemChanged);
  return itemChanged;
}

void ItemWrapper::SetItemChanged(bool on) {
  Require(member::ItemChanged, M::ItemChanged);
  itemChanged = on;
}

bool ItemWrapper::KillItem() const {
  Require(member::KillItem, M::KillItem);
  return killItem;
}

void ItemWrapper::SetKillItem(bool on) {
  Require(member::KillItem, M::KillItem);
  killItem = on;
}

void ItemWrapper::SetUpdateLinks(bool on) {
  Require(member::UpdateLinks, M::UpdateLinks);
  updateLinks = on;
}

Variant ItemWrapper::FieldChanges() const {
  Require(member::FieldChanges, M::FieldChanges);
  return fieldChanges;
}

void ItemWrapper::SetFieldChanges(const Variant& changes) {
  Require(member::FieldChanges, M::FieldChanges);
  // The order of the tests matters: a plain value has no object to ask, and neither has Nothing,
  // which is accepted before TypeName is called.
  const bool collection =
      changes.IsObject() && (changes.IsNothing() || changes.AsObject()->TypeName() == "Collection");
  // Raising before the assignment keeps the earlier collection when, say, a string is passed.
  if (!collection) Raise(err::TypeMismatch, TypeName(), "Type mismatch");
  fieldChanges = changes;
}

// Only this entry tests the row. ShutDownWrapper does not go through it, so classes without the
// member, such as clsPublicTaskItem, can still be released from inside.
void ItemWrapper::ShutDown() {
  Require(member::ShutDown, M::ShutDown);
  ShutDownWrapper();
}

Variant ItemWrapper::ScriptControl() const {
  Require(member::ScriptControl, M::ScriptControl);
  return scriptControl;
}

Variant ItemWrapper::ScriptGlobals() const {
  Require(member::ScriptGlobals, M::ScriptGlobals);
  return scriptGlobals;
}

void ItemWrapper::SetScriptGlobals(const Variant& globals) {
  Require(member::ScriptGlobals, M::ScriptGlobals);
  scriptGlobals = globals;
}

Variant ItemWrapper::ControlEvents() const {
  Require(member::ControlEvents, M::ControlEvents);
  return controlEvents;
}

// Nothing until a command bar has been made or set. clsAssociations and clsPostItem lack the
// window bar members and raise instead.
Variant ItemWrapper::QVCommandBar() const {
  Require(member::QVCommandBar, M::QVCommandBar);
  return commandBar_;
}

// The work is the class's own, and its errors reach the caller, unlike those of AliasAssigned in
// SetAlias.
void ItemWrapper::SetSubject() {
  Require(member::SetSubject, M::SetSubject);
  Behaviour().SetSubject(*this);
}

void ItemWrapper::SetReplyMail(bool on) {
  Require(member::MailMembers, M::ReplyMail);
  replyMail = on;
}

Variant ItemWrapper::SearchForm() const {
  Require(member::MailMembers, M::SearchForm);
  return searchForm;
}

void ItemWrapper::SetSearchForm(const Variant& explorer) {
  Require(member::MailMembers, M::SearchForm);
  searchForm = explorer;
}

bool ItemWrapper::AskCopy() const {
  Require(member::MailMembers, M::AskCopy);
  return askCopy;
}

void ItemWrapper::SetAskCopy(bool on) {
  Require(member::MailMembers, M::AskCopy);
  askCopy = on;
}

void ItemWrapper::SetAutoSave(bool on) {
  Require(member::MailMembers, M::AutoSave);
  autoSave = on;
}

void ItemWrapper::SetPersonalItem(const Variant& mailboxItem) {
  // Tests the same field as FaceBits does, since Require has no bit to check for this member.
  if (!kind_.personalMember) Lacks(M::PersonalItem);
  personalItem = mailboxItem;
}

Variant ItemWrapper::Controls() const {
  Require(member::Controls, M::Controls);
  return controls;
}

}  // namespace qv::items
