/*
 * Carries out the single steps of the session's start-up, each by asking the service or client
 * object concerned. The order and the reaction to a failure belong to the caller; a step here
 * mostly lets its error through. Results that later steps need, such as the current user, the
 * NameSpace and the open-items recordset, are put in the hub's state. So GetNamespace must run
 * before VerifyCdo and the NameSpace and Inbox hooks, and CreateCurrentUser before
 * CurrentUserName.
 */
#include "addin/session/session_startup_parts.h"

#include <cstdio>

#include "addin/parameters/script_runner.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/not_built.h"
#include "addin/runtime/win_api.h"
#include "addin/session/hub_services.h"
#include "addin/session/session_hub.h"
#include "addin/shell/cls_general.h"
#include "addin/stores/cls_cdo.h"
#include "platform/ado/constants.h"
#include "platform/automation/error.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/forms/container.h"
#include "platform/outlook/application.h"

#ifndef QUORVEL_VERSION_MAJOR
// The build may define each of the three numbers; one it leaves out counts as 0, so a build that
// sets none reports "0.00.0000".
#define QUORVEL_VERSION_MAJOR 0
#endif
#ifndef QUORVEL_VERSION_MINOR
#define QUORVEL_VERSION_MINOR 0
#endif
#ifndef QUORVEL_VERSION_PATCH
#define QUORVEL_VERSION_PATCH 0
#endif

namespace qv::session {

namespace {

constexpr std::int32_t kStartupPartsCalendar = 9;  // olFolderCalendar
constexpr std::int32_t kStartupPartsInbox = 6;     // olFolderInbox
// The open-items ID recordset's one field: "ID", adVarChar of 512, nullable.
constexpr std::int32_t kOpenItemsIdSize = 512;

bool StartupPartsMade(const ObjectPtr& object) { return object != nullptr; }

// A control of the library made and dropped: whether the library is there.
bool StartupControlLoads(std::string_view kind) {
  return forms::CreateControl(kind, "qvStartupCheck") != nullptr;
}

}  // namespace

// The widths are minimums that pad with zeros and never cut: 3, 7, 12 gives "3.07.0012", while 10,
// 123, 45678 gives "10.123.45678".
std::string StartupVersionText(int major, int minor, int revision) {
  // Room for the longest case: three 32-bit numbers of up to 11 characters with sign, two dots and
  // the end mark take 36.
  char text[48];
  std::snprintf(text, sizeof text, "%d.%02d.%04d", major, minor, revision);
  return text;
}

std::string AddinVersionText() {
  return StartupVersionText(QUORVEL_VERSION_MAJOR, QUORVEL_VERSION_MINOR, QUORVEL_VERSION_PATCH);
}

// Tells whether the window has the pane, not whether the pane is showing. An error while asking
// goes to the caller.
bool SessionStartupParts::HasOutlookBar(const Variant& explorer) {
  return CallMember(GetMember(explorer, "Panes"), "Item", {Variant("OutlookBar")}).HoldsObject();
}

void SessionStartupParts::CreateLanguage() { s_.parts.language.EnsureGlobalLanguage(); }

// A component is proved by making one of its objects, which is dropped again at once. There is no
// Try here, so an error raised while making it reaches the caller instead of becoming false.
bool SessionStartupParts::ComponentLoads(StartupComponent component) {
  switch (component) {
    case StartupComponent::FileSystem: return StartupPartsMade(CreateObject("Scripting.FileSystemObject"));
    case StartupComponent::Redemption: return StartupPartsMade(CreateObject("Redemption.MAPIUtils"));
    case StartupComponent::Cdo: return StartupPartsMade(CreateObject("MAPI.Session"));
    case StartupComponent::Ado: return StartupPartsMade(CreateObject("Adodb.Recordset"));
    case StartupComponent::CommonControls: return StartupControlLoads("MSComctlLib.ListViewCtrl.2");
    case StartupComponent::Forms: return StartupControlLoads("Forms.TextBox.1");
  }
  // Reached only with a value that no case names, which counts as not loading. The switch has no
  // default, so compilers can warn when a new component lacks its case.
  return false;
}

void SessionStartupParts::CreateCurrentUser() {
  hub_.MutableState().currentUser = Variant(CreateObject("Redemption.SafeCurrentUser"));
}

std::string SessionStartupParts::CurrentUserName() {
  return GetMember(hub_.State().currentUser, "Name").ToString();
}

std::string SessionStartupParts::WindowsUserName() { return modWinAPI::GetWindowsUserName(); }

void SessionStartupParts::GetNamespace() {
  // "mapi" is the only name space Outlook offers.
  hub_.MutableState().nameSpace = CallMember(s_.parts.objects.Application, "GetNamespace", {Variant("mapi")});
}

// The keyboard, colFolders, the open-wrapper collection and the tracer's
// collections live as long as the session; what the start-up makes anew is
// the explorer list and the global ClientObject, published on Application.
void SessionStartupParts::CreateSessionObjects() {
  // A list that is already there is kept together with its entries, so running this step again
  // does not lose them.
  if (!s_.parts.shell.ExplorerListExists()) s_.parts.shell.CreateExplorerList();
  s_.parts.explorerToolbars.StartRegistration();
  // Raised after the explorer list and the registration are set up; the shut-down's ReleaseGlobals
  // takes both back.
  if (!s_.clientObject.IsObject() || s_.clientObject.IsNothing()) Raise(err::ObjectNotSet, "ThisOutlookSession", "The session has no ClientObject");
  s_.parts.client.SetGlobalClientObject(s_.clientObject);
  const Variant& application = s_.parts.objects.Application;
  auto app = application.IsObject() ? std::dynamic_pointer_cast<outlook::Application>(application.AsObject())
                                    : nullptr;
  // An Application of another class is passed over without an error; the global ClientObject is
  // set by then and stays set.
  if (app) app->Publish("ClientObject", s_.clientObject);
}

// Names are compared exactly, case included. An unknown name raises, so a misspelt script cannot
// pass for one that ran.
void SessionStartupParts::RunScript(const std::string& name) {
  if (name == scripts::kStartupScript) {
    scripts::RunStartupScript(s_.parts.client);
  } else if (name == scripts::kStartupCompleteScript) {
    scripts::RunStartupCompleteScript(s_.parts.client);
  } else {
    Raise(err::InvalidCall, "ThisOutlookSession", "No start-up script \"" + name + "\"");
  }
}

void SessionStartupParts::CreateOpenItemsRecordset() {
  Variant rs(CreateObject("ADODB.Recordset"));
  // ADO takes new fields only while the recordset is closed, so the field goes in before Open.
  // Open has no source or connection: the recordset lives in memory alone.
  CallMember(GetMember(rs, "Fields"), "Append",
             {Variant("ID"), Variant::Long(ado::adVarChar), Variant::Long(kOpenItemsIdSize),
              Variant::Long(ado::adFldIsNullable)});
  CallMember(rs, "Open");
  // Stored last, so an error on the way leaves the hub's former value in place.
  hub_.MutableState().openItems = rs;
}

void SessionStartupParts::DoEvents() { modQVL::DoEvents(s_.parts.tracer); }

bool SessionStartupParts::CdoLogon() {
  return stores::CreateCDO(s_.parts.storeContext, s_.parts.storeClasses)->Logon();
}

void SessionStartupParts::CdoLogoff() {
  // Without a clsCDO this quietly does nothing, whereas the shut-down's LogOffCdo raises. Unlike
  // that step it does not itself clear the reference in the session's objects.
  if (auto cdo = stores::CdoOf(s_.parts.objects)) cdo->Logoff();
}

// Noted for the wizard and the folder-definition cache's rights check too.
bool SessionStartupParts::PropertyPageLoads() { return s_.parts.propertyPageNote.Probe(); }

// A trial by use: a Redemption folder is set on the calendar and its hidden items are counted. The
// count is thrown away; success means only that no error was raised, and an error is the answer
// the caller gets.
void SessionStartupParts::VerifyCdo() {
  Variant folder(CreateObject("Redemption.MAPIFolder"));
  LetMember(folder, "Item",
            CallMember(hub_.State().nameSpace, "GetDefaultFolder", {Variant::Long(kStartupPartsCalendar)}));
  (void)GetMember(GetMember(folder, "HiddenItems"), "Count");
}

std::string SessionStartupParts::CdoVersion() {
  return GetMember(stores::CdoSession(s_.parts.objects), "Version").ToString();
}

void SessionStartupParts::CreateGeneral() { shell::CreateGeneral(s_.parts.general, s_.parts.objects); }

bool SessionStartupParts::StartFolders() { return hub_.StartFolders(); }

void SessionStartupParts::LoadRecentItems() { s_.parts.rootLists.LoadRootLists(); }

void SessionStartupParts::HookNamespace() { hub_.HookNamespace(); }

void SessionStartupParts::HookInbox() { hub_.HookInbox(); }

// The counterpart is the Stop in the hub's UnhookInboxAndExplorers.
void SessionStartupParts::FollowSharedState() { hub_.Services().parts.sharedState.Follow(); }

void SessionStartupParts::HookInspectors() { hub_.HookInspectors(); }

// Gives a snapshot, so windows opened or closed while the caller works through it do not shift the
// entries. The client counts from 1: two windows are read as Item 1 and Item 2. An error on one
// window gives no list at all.
std::vector<Variant> SessionStartupParts::ExplorerWindows() {
  Variant explorers = GetMember(s_.parts.objects.Application, "Explorers");
  const long count = GetMember(explorers, "Count").ToLong();
  std::vector<Variant> windows;
  for (long i = 1; i <= count; ++i) windows.push_back(CallMember(explorers, "Item", {Variant::Long(i)}));
  return windows;
}

std::string SessionStartupParts::CaptionOf(const Variant& explorer) {
  return GetMember(explorer, "Caption").ToString();
}

// The default window is the one the session started through.
// A window whose toolbar fails is the default window all the same.
void SessionStartupParts::SetupMainMenuBar(const Variant& explorer, bool isDefault) {
  // Only a place for Try to put the real error in; it is thrown below only when the toolbar
  // failed.
  AutomationError failure(0, "", "");
  const bool built = Try([&] { s_.parts.explorerToolbars.SetupMainMenuBar(explorer, isDefault); }, &failure);
  // Must stay ahead of the throw, or a failed toolbar would leave the session without its default
  // window.
  if (isDefault) hub_.SetDefaultExplorer(explorer);
  if (!built) throw failure;
}

void SessionStartupParts::SynchronizeContactsOnStartup() {
  runtime::TryTraced(s_.parts.tracer, "ThisOutlookSession", "SynchronizeContactsOnStartup",
                     [&] { s_.parts.contactSync.SynchronizeContactsOnStartup(); });
}

// Can run while the start-up sequence is still at work: the hub and its parts stay alive, but the
// NameSpace and the hooks are gone, so no step that needs them may follow.
void SessionStartupParts::CloseSession() { hub_.CloseQV(); }

}  // namespace qv::session
