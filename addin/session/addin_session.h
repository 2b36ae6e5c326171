#pragma once
// The add-in's session: the one place where the add-in's subsystems are
// built and joined, made by the connection when the mail client loads the
// add-in and dropped when it unloads it. Each subsystem gets what it needs of
// its neighbours from here; nothing else in the add-in keeps a neighbour of
// its own.
//
// What a session does when it is built (the full start-up sequence follows
// later): ClientObject's member table is filled from the parts that serve
// its member families and handed to the session's ClientObjects (after the
// session ends an instance still held raises 91), the explorer list and the
// user's field prefix are set up, and the global ClientObject is created and
// published on the client's Application object, where forms, scripts and
// other programs read it by name.
#include <memory>

#include "platform/automation/variant.h"

namespace qv {
class ClientObject;
}

namespace qv::outlook {
class Application;
}

namespace qv::runtime {
class FolderAliases;
class ItemFields;
struct DeferredActionNeighbours;
struct SessionObjects;
}

namespace qv::modQVL {
struct ExecutionLog;
}

namespace qv::mail {
class MailLinking;
class MailFiling;
class RecipientEntry;
class AttachmentMover;
class OutsideContacts;
class ContactCapture;
class PersonalContactLinking;
}  // namespace qv::mail

namespace qv::sync {
class ContactSync;
class FolderRecordsets;
class ImportRecordsStep;
class ImportLinksStep;
}  // namespace qv::sync

namespace qv::modWord {
class WordControl;
}

namespace qv::dialogs {
class DialogHookModule;
class ExitWindow;
}

namespace qv::parameters {
class ParameterLoader;
}

namespace qv::client_object {
class ClientSession;
}

namespace qv::modQuorvel {
class FieldVerification;
}

namespace qv::modLanguage {
class FolderLanguage;
}

namespace qv::modWinAPI {
class UserActivity;
}

namespace qv::modFileSystem {
class FolderPicker;
}

namespace qv::dialogs {
class KeyBoard;
}

namespace qv::inspectors {
class CommonSaveHandler;
struct InspectorWrapperNeighbours;
}

namespace qv::stores {
class FolderSetLoading;
class SetupWizard;
}

namespace qv::modTimer {
class TimerModule;
}

namespace qv::session {

class ExplorerWindowList;
class PropertyPageNote;
struct HubServices;
struct ItemHandlerServices;
struct SessionControlLinks;
struct SessionComboBoxes;
struct SessionFormWrappers;

// The name under which the global ClientObject is published on Application.
inline constexpr const char* kClientObjectName = "ClientObject";

class AddinSession {
 public:
  // Raises 5 (invalid call) without an Application.
  explicit AddinSession(std::shared_ptr<outlook::Application> application);
  // Withdraws the published ClientObject and releases the session's objects.
  ~AddinSession();
  AddinSession(const AddinSession&) = delete;
  AddinSession& operator=(const AddinSession&) = delete;

  outlook::Application& Application() const { return *application_; }
  const std::shared_ptr<ClientObject>& Client() const { return client_; }
  // The session's objects (the client's Application, the global
  // ClientObject, clsCDO ...).
  runtime::SessionObjects& Objects() const;
  // The session's tracer state.
  modQVL::ExecutionLog& Tracer() const;
  runtime::ItemFields& Fields() const;
  parameters::ParameterLoader& Loader() const;
  // Word's and the mail client's processes, and the bar "Quorvel" in Word's
  // normal template (modWord).
  modWord::WordControl& Word() const;
  // mDialogHook: every gCommonDialog and cCommonDialog of the session is
  // made with it.
  dialogs::DialogHookModule& DialogHooks() const;
  // frmExit: the default window's close shows it, the client's quit
  // unloads it.
  dialogs::ExitWindow& ExitWindow() const;
  // What a timer's deferred actions reach (clsTimer::Create).
  const runtime::DeferredActionNeighbours& DeferredActions() const;
  // What the session's ClientObjects work on: the parameter store, the
  // loaded values, the language and the neighbours they reach.
  client_object::ClientSession& ClientContext() const;
  // Each user's language per folder set: the check the folder loading makes
  // when a folder set opens, and the language chooser.
  modLanguage::FolderLanguage& FolderLanguage() const;
  // The folders' fields against their forms' (the verify-options dialog's run).
  modQuorvel::FieldVerification& FieldVerification() const;
  // Whether the user is busy at the machine (the mail timers ask), the
  // folder picker (the forms and save-attachments dialogs), and clsKeyBoard.
  modWinAPI::UserActivity& UserActivity() const;
  modFileSystem::FolderPicker& FolderPicker() const;
  dialogs::KeyBoard& KeyBoard() const;
  // The loading of the folder set under clsGeneral's root folder (the
  // cache, else the walk of the tree), as the root-folder discovery asks
  // for it.
  stores::FolderSetLoading& FolderLoading() const;
  // The folder-set setup wizard, shown modally, over the session's answers:
  // what the root discovery shows when no root can be had.
  stores::SetupWizard& SetupWizard() const;
  // What the start-up notes of the folder property-page component (its
  // `Probe`); the wizard and the shared folder-definition cache read it.
  PropertyPageNote& PropertyPage() const;
  // What each session hub works with (the connection makes the hubs).
  HubServices& Hub() const;
  // The common save handler the item wrappers and the association code save
  // through.
  inspectors::CommonSaveHandler& SaveHandler() const;
  // The explorer windows' wrappers (clsExplorer) in the explorer list and
  // their registration (clsExplorers).
  ExplorerWindowList& ExplorerWindows() const;
  // What each item window's wrapper (clsInspector) is made with.
  const inspectors::InspectorWrapperNeighbours& InspectorWindows() const;
  // What the item wrappers' shared open and property-change handling is
  // made with, and the open handler.
  ItemHandlerServices& ItemHandlers() const;
  // The search window's return to the form control that opened it and a
  // form control's linked item.
  SessionControlLinks& ControlLinks() const;
  // What the form combo boxes' wrappers are made with (NewComboBox).
  const SessionComboBoxes& ComboBoxes() const;
  // What the form list boxes, check boxes, text boxes and command buttons'
  // wrappers are made with (NewListBox, NewCheckBox, NewTextBox,
  // NewCommandButton).
  const SessionFormWrappers& FormWrappers() const;
  // A folder's alias in the folder set, as every part above the folder
  // model asks it.
  runtime::FolderAliases& FolderAliases() const;
  // The mail linking (LinkIncomingEmail, LinkOutgoingEmail, FindRecipients)
  // and filing (CopyEmailToPublicFolder, FileSentMessage) of the session.
  mail::MailLinking& MailLinking() const;
  // The contact synchronisation (SynchronizeContacts, StopSync,
  // OpenSyncContact) and the folder and item recordsets (FolderFieldsToRS,
  // ItemDataToRSData) of the session.
  sync::ContactSync& ContactSync() const;
  sync::FolderRecordsets& FolderRecordsets() const;
  // The database import's two writing steps: a table's rows made into
  // items, and the links and association items between them.
  sync::ImportRecordsStep& ImportRecords() const;
  sync::ImportLinksStep& ImportLinks() const;
  mail::MailFiling& MailFiling() const;
  // Recipients and attendees added to open items (AddMailItemRecipient,
  // AddAttendee), as the item windows' lists and commands add them.
  mail::RecipientEntry& RecipientEntry() const;
  // RemoveAttachments, as the filing of linked mail asks it.
  mail::AttachmentMover& AttachmentMover() const;
  // ImportMsgIntoFolder and AddToQVContacts.
  mail::OutsideContacts& OutsideContacts() const;
  // ItemToContact: a contact from a mail's labelled lines and sender.
  mail::ContactCapture& ContactCapture() const;
  // LinkPersonalContacts: mail attached to the user's own contacts.
  mail::PersonalContactLinking& PersonalContacts() const;
  // The session's timers (the deferred-action timer among them).
  modTimer::TimerModule& Timers() const;

 private:
  struct Wiring;

  std::shared_ptr<outlook::Application> application_;
  std::unique_ptr<Wiring> wiring_;
  std::shared_ptr<ClientObject> client_;
};

}  // namespace qv::session
