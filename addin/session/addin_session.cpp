/*
 * Builds the add-in's subsystems around one mail client Application, publishes the global
 * ClientObject there, and takes both down again. The constructor makes the wiring first, then the
 * member table, the shell's state and last the ClientObject that outsiders can find. The accessors
 * in between hand out references to parts inside wiring_, which owns them, so such a reference
 * must not be kept beyond the session. The destructor withdraws the ClientObject before it
 * destroys the parts that object works on.
 */
#include "addin/session/addin_session.h"

#include <utility>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/wiring/session_wiring.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"
#include "platform/outlook/application.h"

namespace qv::session {

// The composition root: the session's modules and their connection phase
// (wiring/session_wiring.h).
struct AddinSession::Wiring : wiring::SessionWiring {
  using SessionWiring::SessionWiring;
};

AddinSession::AddinSession(std::shared_ptr<outlook::Application> application)
    : application_(std::move(application)) {
  // Tested before anything is built from the pointer. A raise here leaves no session behind, and
  // the destructor does not run for one that was never completed.
  if (!application_) Raise(err::InvalidCall, "Quorvel", "The add-in's session needs the client's Application");
  wiring_ = std::make_unique<Wiring>(application_);
  Wiring& w = *wiring_;

  // ClientObject's member table, the session's own: each module adds the
  // families its subsystem serves, and the table is built once for every
  // ClientObject of the session.
  client_object::MemberTableBuilder members;
  // The modules must have added their families before Build is called, and the table must be in
  // place before ClientObject::Create below.
  w.RegisterMembers(members);
  w.parameters.client.UseMembers(members.Build());

  // Both shell steps come before the publication, so whoever reads the ClientObject by its name
  // finds the prefix and the explorer list already set up.
  w.shell.shell.LoadFieldPrefix();
  w.shell.shell.CreateExplorerList();
  // This one object is then held in four places: client_, the client session's global, the name on
  // Application and the hub's services. The destructor has to let go of each; a new holder added
  // here needs its counterpart there.
  client_ = ClientObject::Create(w.parameters.client);
  w.parameters.client.SetGlobalClientObject(Variant(ObjectPtr(client_)));
  application_->Publish(kClientObjectName, Variant(ObjectPtr(client_)));
  w.hub.hub.clientObject = Variant(ObjectPtr(client_));
}

// This accessor and those below are const yet give out changeable parts, because constness does
// not pass through the unique_ptr. None of them builds anything or hands over ownership.
runtime::SessionObjects& AddinSession::Objects() const { return wiring_->core.objects; }
modQVL::ExecutionLog& AddinSession::Tracer() const { return wiring_->core.tracer; }
runtime::ItemFields& AddinSession::Fields() const { return wiring_->runtime.fields; }
ItemHandlerServices& AddinSession::ItemHandlers() const { return wiring_->users.itemHandlers; }
SessionControlLinks& AddinSession::ControlLinks() const { return wiring_->controls.controlLinks; }
// Given out as const, as are the form wrappers and the two neighbour bundles: callers make
// wrappers with it but do not change it.
const SessionComboBoxes& AddinSession::ComboBoxes() const { return wiring_->controls.comboBoxes; }
const SessionFormWrappers& AddinSession::FormWrappers() const { return wiring_->controls.formWrappers; }
runtime::FolderAliases& AddinSession::FolderAliases() const { return wiring_->folders.folderAliases; }
mail::MailLinking& AddinSession::MailLinking() const { return wiring_->mail.mailLinking.linking; }
sync::ContactSync& AddinSession::ContactSync() const { return wiring_->contactSync.contactSync; }
sync::FolderRecordsets& AddinSession::FolderRecordsets() const { return wiring_->contactSync.folderRecordsets; }
sync::ImportRecordsStep& AddinSession::ImportRecords() const { return wiring_->importSteps.recordsStep; }
sync::ImportLinksStep& AddinSession::ImportLinks() const { return wiring_->importSteps.linksStep; }
// Filing and linking sit in the same mailLinking part of the wiring, so they are made and
// destroyed together.
mail::MailFiling& AddinSession::MailFiling() const { return wiring_->mail.mailLinking.filing; }
mail::RecipientEntry& AddinSession::RecipientEntry() const { return wiring_->mail.recipientEntry; }
mail::AttachmentMover& AddinSession::AttachmentMover() const { return wiring_->attachments.mover; }
mail::OutsideContacts& AddinSession::OutsideContacts() const { return wiring_->mail.outsideContacts; }
mail::ContactCapture& AddinSession::ContactCapture() const { return wiring_->capture.capture; }
mail::PersonalContactLinking& AddinSession::PersonalContacts() const {
  return wiring_->capture.personalContacts;
}
modTimer::TimerModule& AddinSession::Timers() const { return wiring_->runtime.timers; }
parameters::ParameterLoader& AddinSession::Loader() const { return wiring_->parameters.loader; }
modWord::WordControl& AddinSession::Word() const { return wiring_->runtime.word; }
dialogs::DialogHookModule& AddinSession::DialogHooks() const { return wiring_->dialogs.dialogHooks; }
dialogs::ExitWindow& AddinSession::ExitWindow() const { return wiring_->dialogs.exitWindow; }
const runtime::DeferredActionNeighbours& AddinSession::DeferredActions() const {
  return wiring_->inspectors.deferredActions;
}
// The same object that holds the member table and the global ClientObject, and on which the
// destructor calls End.
client_object::ClientSession& AddinSession::ClientContext() const { return wiring_->parameters.client; }
modLanguage::FolderLanguage& AddinSession::FolderLanguage() const { return wiring_->parameters.folderLanguage; }
modQuorvel::FieldVerification& AddinSession::FieldVerification() const { return wiring_->folders.fieldVerification; }
modWinAPI::UserActivity& AddinSession::UserActivity() const { return wiring_->runtime.userActivity; }
modFileSystem::FolderPicker& AddinSession::FolderPicker() const { return wiring_->runtime.folderPicker; }
// The wiring holds this part through a pointer, unlike its neighbours, so it must have been made
// before anyone asks for it.
dialogs::KeyBoard& AddinSession::KeyBoard() const { return *wiring_->dialogs.keyboard; }
stores::FolderSetLoading& AddinSession::FolderLoading() const { return wiring_->definitions.folderSetLoading; }
stores::SetupWizard& AddinSession::SetupWizard() const { return wiring_->hub.setupWizard.dialog; }
PropertyPageNote& AddinSession::PropertyPage() const { return wiring_->folders.propertyPage; }
// The constructor fills this structure's clientObject and the destructor empties it, so its value
// is Nothing once the teardown has begun.
HubServices& AddinSession::Hub() const { return wiring_->hub.hub; }
inspectors::CommonSaveHandler& AddinSession::SaveHandler() const { return wiring_->inspectors.commonSave; }
const inspectors::InspectorWrapperNeighbours& AddinSession::InspectorWindows() const {
  return wiring_->itemWindows.inspectorWindows;
}
ExplorerWindowList& AddinSession::ExplorerWindows() const { return wiring_->explorers.explorerWindows; }

// The order matters: first the open wrappers, then the places where the ClientObject is held or
// published, then the shell's state, then End, and the wiring last. Each step still uses parts of
// wiring_, so none may move below its reset.
AddinSession::~AddinSession() {
  // The open item wrappers (and the item windows' wrappers they hold) go
  // first: their ends still reach the session's parts.
  wiring_->inspectors.inspectors.OpenWrappers().Clear();
  wiring_->hub.hub.clientObject = Variant::Nothing();
  // The Application is shared and may outlive the session. An empty value replaces the object, so
  // a later reader of the name does not get a ClientObject whose session is gone.
  application_->Publish(kClientObjectName, Variant());
  wiring_->parameters.client.SetGlobalClientObject(Variant::Nothing());
  // Counterpart of CreateExplorerList in the constructor.
  wiring_->shell.shell.ReleaseExplorerList();
  shell::ReleaseGeneral(wiring_->core.objects);
  // The ClientObjects still held answer 91 from here on, while the parts
  // their members reach are taken down.
  wiring_->parameters.client.End();
  // Drops only the session's own reference; a script or form may still hold the object, which is
  // why End comes first.
  client_.reset();
  // application_ is still set at this point, so the parts are destroyed while the Application they
  // were built with is held.
  wiring_.reset();
}

}  // namespace qv::session
