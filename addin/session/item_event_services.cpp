/*
 * Routes the item wrappers' open, change, write and close events to the shared handlers held in
 * ItemEventParts. Most methods pass their arguments on; the others first fetch what the handler
 * needs beyond the wrapper, such as its item, its controls or the list of open wrappers. The
 * session's clsGeneral is looked up at each call, because it may not exist yet when these objects
 * are made, and each caller decides what its absence means.
 */
#include "addin/session/item_event_services.h"

#include <memory>

#include "addin/inspectors/cls_inspector.h"
#include "addin/inspectors/unchanged_item_close.h"
#include "addin/runtime/addin_objects.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

bool SessionFieldChangeSwitch::LogFieldChanges() { return loaded_.Flag("Log Field Changes"); }

namespace {

// Null both when there is no clsGeneral and when the object is of another type, so callers need a
// single test. The pointer is borrowed from the session's objects.
clsGeneral* ItemEventsGeneral(runtime::SessionObjects& objects) {
  return dynamic_cast<clsGeneral*>(objects.General.get());
}

}  // namespace

Variant SessionActiveWindow::ActiveInspector() {
  clsGeneral* general = ItemEventsGeneral(objects_);
  return general ? general->ActiveInspector() : Variant::Nothing();
}

void SessionActiveWindow::SetActiveInspector(const Variant& inspector) {
  clsGeneral* general = ItemEventsGeneral(objects_);
  if (!general) Raise(err::ObjectNotSet, "clsGeneral", "Object variable or With block variable not set");
  general->SetActiveInspector(inspector);
}

Variant SessionItemFolderClasses::FolderClassByItem(const Variant& item) {
  folders::FolderClassPtr cls = model_.ByFolder().GetFolderClassByItem(item);
  // The cast keeps the shared ownership, so the Variant holds the class alive by itself. A missing
  // class becomes Nothing, not a Variant around a null pointer.
  return cls ? Variant(std::static_pointer_cast<Object>(cls)) : Variant::Nothing();
}

// ----- the opening: no handler of it is built yet -------------------------------

bool SessionItemEvents::SetAssociated(const Variant& wrapper) { return p_.associated.SetAssociated(wrapper); }

Variant SessionItemEvents::CommonAssociatedProperty(const Variant& wrapper, const Variant& associated) {
  return p_.associated.CommonAssociatedProperty(wrapper, associated);
}

void SessionItemEvents::CommonOpenEventHandler(const Variant& wrapper) { p_.open.CommonOpenEventHandler(wrapper); }

bool SessionItemEvents::CommonAssociatedOpenEvent(const Variant& associated, const Variant& item,
                                                  const Variant& wrapper) {
  return p_.associations.CommonAssociatedOpenEvent(associated, item, wrapper);
}

bool SessionItemEvents::AssociationItemOpen(const Variant& wrapper, const Variant& item, const Variant& associated) {
  return p_.associations.AssociationItemOpen(wrapper, item, associated);
}

bool SessionItemEvents::SearchFormItemOpen(const Variant& wrapper) {
  // clsGeneral's hook, which lets every opening go on; before the start-up
  // has made clsGeneral there is nothing to ask.
  clsGeneral* general = ItemEventsGeneral(p_.objects);
  return general && general->SearchFormItemOpen(wrapper);
}

bool SessionItemEvents::ItemWasSaved(const Variant& item) { return p_.save.ItemWasSaved(item); }

// Each call makes a new wrapper, which lives on through the returned Variant; entering it among
// the open wrappers is not done here.
Variant SessionItemEvents::NewWindowWrapper() { return Variant(ObjectPtr(clsInspector::Create(p_.windows))); }

// ----- property changes ------------------------------------------------------------

void SessionItemEvents::LogFieldChanges(const Variant& wrapper, const std::string& field) {
  p_.fieldChanges.LogFieldChanges(wrapper, field);
}

void SessionItemEvents::CommonPropertyChangeEventHandler(const std::string& name, const Variant& wrapper,
                                                         Variant& commandBar) {
  // The command bar is the caller's own variable, passed as a non-const reference, so a change the
  // handler makes to it shows in the caller.
  p_.propertyChange.CommonPropertyChangeEventHandler(name, wrapper, commandBar);
}

// ----- writes and sends ---------------------------------------------------------------

bool SessionItemEvents::MessageCanModify(const Variant& item) { return p_.rights.MessageCanModify(item); }

bool SessionItemEvents::CommonWriteEventHandler(const Variant& wrapper, bool raiseEvents) {
  // The handler wants a variable for the changes, but the event has no place to return them. It
  // starts as Nothing at each write and is dropped on return.
  Variant changes = Variant::Nothing();
  return p_.write.CommonWriteEventHandler(wrapper, changes, raiseEvents);
}

void SessionItemEvents::WriteFirstSaveHistory(const Variant& wrapper) { p_.write.WriteFirstSaveHistory(wrapper); }

void SessionItemEvents::WriteNewItemID(const Variant& wrapper) {
  const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
  // The wrapper's control wrappers, whose view controls are refreshed.
  Variant controls = Variant::Nothing();
  // A wrapper that has no Controls, or fails to give them, leaves Nothing here, and the new item's
  // id is still written. Without the Try, that error would stop the step below.
  Try([&] { controls = GetMember(wrapper, "Controls"); });
  p_.associations.WriteNewItemID(wrapper, item, p_.inspectors.OpenWrappers(), controls);
}

void SessionItemEvents::WriteItem(const Variant& wrapper) {
  // The item and its associated item are read from the wrapper at the moment of the write, so both
  // have to be set on it before this event comes.
  p_.associations.WriteItem(wrapper, runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem(), runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Associated());
}

void SessionItemEvents::AssociationRelationship(const Variant& item) { p_.associations.AssociationRelationship(item); }

void SessionItemEvents::WriteQvUserName(const Variant& wrapper) { p_.userName.WriteQvUserName(wrapper); }

bool SessionItemEvents::CommonSaveEventHandler(const Variant& wrapper) {
  // The wrappers' saves may retry once after a conflict.
  bool retry = true;
  // The flag is a fresh local for each save, so whatever one save does with it has no effect on
  // the next.
  return p_.save.CommonSaveEventHandler(wrapper, retry);
}

void SessionItemEvents::CommonSendEventHandler(const Variant& wrapper) { p_.send.CommonSendEventHandler(wrapper); }

// ----- the close ---------------------------------------------------------------------

void SessionItemEvents::SaveAndCloseInspector(const Variant& wrapper) {
  // A free function and not one of the handler parts, which is why ItemEventParts carries the
  // execution log for it.
  mod2007::SaveAndCloseInspector(p_.tracer, wrapper);
}

void SessionItemEvents::CommonCloseEventHandler(const Variant& wrapper) {
  p_.closing.CommonCloseEventHandler(wrapper);
}

void SessionItemEvents::CloseItem(const Variant& wrapper) {
  p_.close.CloseItem(wrapper, p_.inspectors.OpenWrappers(), false, true);
}

// Ends a wrapper without going through CloseItem. Its entry leaves the list first, so that nothing
// ShutDown sets off finds a half-ended wrapper there. The caller's Variant has to keep the wrapper
// alive, since it is still used after the entry is gone.
void SessionItemEvents::DropUnopenedWrapper(const Variant& wrapper) {
  p_.inspectors.RemoveEntryOf(wrapper);
  // A class without ShutDown lets go of its item itself.
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  // The face is null when the object is not one of the add-in's wrappers; then only the list entry
  // goes. Answers is asked before the call because not every wrapper class has a ShutDown.
  if (face && face->Answers(runtime::WrapperMember::ShutDown)) face->ShutDown();
}

}  // namespace qv::session
