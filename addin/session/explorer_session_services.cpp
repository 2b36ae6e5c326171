/*
 * Carries the explorer windows' questions and steps over to the session's parts. Toolbar requests
 * are rewritten into the control builder's form, parameters are read with a default for a missing
 * value, and folder questions go to the folder model, the stores or the client's Application. The
 * rest takes the session apart when the default window closes. Those steps change the shared
 * session objects that the earlier answers read, so their order matters: ItemWindows, for one,
 * still needs the Application reference.
 */
#include "addin/session/explorer_session_services.h"

#include <utility>

#include "addin/commandbars/outlook_bar.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/word_forms.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/user_settings.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/application.h"
#include "platform/outlook/inspector.h"

namespace qv::session {

// ----- the bar builders -------------------------------------------------------------

Variant SessionExplorerBarBuilders::AddCommandBarControl(const Variant& parent, const Variant& controls,
                                                         const CommandBarControlRequest& r) {
  // Copied field by field, with pictureFile becoming faceFile and position becoming before. A
  // field added to CommandBarControlRequest has to be copied here too, or the builder never sees
  // it.
  modCommandBar::ControlRequest request;
  request.bar = r.bar;
  request.caption = r.caption;
  request.tag = r.tag;
  request.beginGroup = r.beginGroup;
  request.type = r.type;
  request.style = r.style;
  request.faceId = r.faceId;
  request.faceFile = r.pictureFile;
  request.toolTip = r.toolTip;
  request.faceMessageClass = r.faceMessageClass;
  request.width = r.width;
  request.dropDownWidth = r.dropDownWidth;
  request.before = r.position;
  return builder_.AddCommandBarControl(parent, controls, request);
}

// ----- the toolbar's session values ---------------------------------------------------

std::int32_t SessionExplorerToolbarSources::RecentItemsCapacity() {
  const Variant value = loaded_.Value("Recent Items");
  // The 10 stands in only for a missing value: a stored 25 gives 25, and a stored 0 stays 0.
  return value.IsEmpty() ? 10 : static_cast<std::int32_t>(value.ToLong());
}

// The same parameter with the same default is read by SessionExplorerParameters and by
// SessionExplorerImportCommands::ImportAllowed. A new default must go into all three, or the
// toolbar and the commands will disagree.
bool SessionExplorerToolbarSources::ImportContactItems() {
  const Variant value = loaded_.Value("Import Contact Items into Quorvel");
  return value.IsEmpty() ? true : value.ToBool();
}

// The same choice as SessionExplorerImportCommands::AccountsAlias makes; the two must stay alike
// so that toolbar and commands mean the same folder.
std::string SessionExplorerToolbarSources::CompanyFolderAlias() {
  return model_.FolderClassByKey("Companies") ? "Companies" : "Accounts";
}

std::string SessionExplorerToolbarSources::ParameterLanguage() {
  return shell::ReadSetting(shell::kStartupSection, shell::setting::kParameters, "English");
}

std::string SessionExplorerToolbarSources::OutlookVersion() {
  return GetMember(objects_.Application, "Version").ToString();
}

std::string SessionExplorerToolbarSources::StoreLocation() {
  return runtime::RequireGeneral(objects_).SetupAs();
}

Variant SessionExplorerToolbarSources::RootFolder() { return runtime::RequireGeneral(objects_).QuorvelFolder(); }

Variant SessionExplorerToolbarSources::FolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

// The number is one of Outlook's default-folder constants, such as 10 for Contacts, and is passed
// on unchecked.
Variant SessionExplorerToolbarSources::DefaultFolder(std::int32_t which) {
  Variant ns = CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")});
  return CallMember(ns, "GetDefaultFolder", {Variant::Long(which)});
}

// ----- the folder questions ---------------------------------------------------------

bool SessionExplorerFolders::IsSessionRoot(const Variant& root) {
  // General is dereferenced on the next line. Raising here turns a missing object into an error
  // the wrapper can step over, where a null dereference could not be caught.
  if (!objects_.General) Raise(err::ObjectNotSet, "clsExplorer", "The session state object is not made");
  return folders_.conversion.IsSameFolderOrItem(root, objects_.General->QuorvelFolder());
}

std::optional<ExplorerFolderDescription> SessionExplorerFolders::FolderClassByFolder(const Variant& folder) {
  stores::FolderClassPtr found = model_.GetFolderClassByFolder(folder);
  if (!found) return std::nullopt;
  ExplorerFolderDescription description{found->FolderAlias(), {}};
  // The alias is known for any folder class, the label only for a clsFolder. For another kind the
  // description is still returned, with an empty label.
  if (auto described = std::dynamic_pointer_cast<folders::clsFolder>(found)) {
    description.itemLabel = described->FolderItem();
  }
  return description;
}

std::string SessionExplorerFolders::Singular(const std::string& text) { return modQVL::Singular(tracer_, boxes_, text); }

// ----- the parameters -------------------------------------------------------------------

bool SessionExplorerParameters::VerifyNonQuorvelFolders() {
  const Variant value = loaded_.Value("Verify Non-Quorvel Folders");
  return value.IsEmpty() ? true : value.ToBool();
}

bool SessionExplorerParameters::ImportContactItems() {
  const Variant value = loaded_.Value("Import Contact Items into Quorvel");
  return value.IsEmpty() ? true : value.ToBool();
}

std::string SessionExplorerParameters::SynchronizePersonalContacts() {
  const Variant value = loaded_.Value("Synchronize Personal Contacts");
  // "Manual" replaces only a missing value; a stored text is returned as it is, whatever it says.
  return value.IsEmpty() ? std::string("Manual") : value.ToString();
}

void SessionExplorerBarBuilders::SetupQuorvelBar(const std::string& group, const Variant& popup, const Variant& owner,
                                                 bool remove) {
  outlookBar_.SetupQuorvelBar(group, popup, owner, remove);
}

// ----- the default window's close -------------------------------------------------------

void SessionDefaultExplorerClose::SynchronizeContacts() { p_.contactSync.SynchronizePersonalContacts(); }
void SessionDefaultExplorerClose::ShowExitWindow() { p_.exitWindow.Show(); }
void SessionDefaultExplorerClose::ReleaseRipple() {
  // The flag goes down before the object is let go, so it never claims a component that is already
  // gone.
  p_.loaded.RippleComponent = false;
  p_.loaded.Ripple = Variant::Nothing();
}

// The log's own file is opened and closed for each line, so switching it
// off closes what the add-in held open.
void SessionDefaultExplorerClose::StopLogging() {
  p_.tracer.LogFilter.clear();
  p_.tracer.LoggingOn = false;
}

void SessionDefaultExplorerClose::DropOpenWrappers() {
  Collection& wrappers = p_.inspectors.OpenWrappers();
  // The count is read anew on each pass, because the events run below may change the collection.
  // Any result other than True ends the loop.
  while (Test([&] { return wrappers.Count() >= 1; }) == Tri::True) {
    // The collection counts from 1 and closes up after a removal, so taking the first entry
    // empties it: 3, 2, 1, 0. If a removal fails the loop must stop, or it would try the same
    // entry for ever.
    if (!Try([&] { wrappers.Remove(Variant::Long(1)); })) break;
    Try([&] { modQVL::DoEvents(p_.tracer); });
  }
}

void SessionDefaultExplorerClose::LogOffCdo() {
  // Fetched before the field is cleared, since Logoff is called through this local. With the field
  // cleared first, the session no longer refers to CDO even when Logoff raises.
  auto cdo = stores::CdoOf(p_.objects);
  p_.objects.CDO = nullptr;
  if (!cdo) Raise(err::ObjectNotSet, "clsExplorer", "No CDO session");
  cdo->Logoff();
}

// clsLanguage went with the translation table; then clsQvFolders, clsGeneral,
// the search-window reference, colFolders, the tracer's collections, the
// global ClientObject (withdrawn from Application too), the explorer list
// with clsExplorers, and the NameSpace. Each on its own.
void SessionDefaultExplorerClose::ReleaseSessionObjects() {
  // Steps wrapped in Try may fail without keeping the later ones from running.
  Try([&] { p_.hub.ReleaseQvFolders(); });
  shell::ReleaseGeneral(p_.objects);
  p_.shell.SearchWindow = Variant::Nothing();
  Try([&] { p_.loading.DropSet(); });
  p_.tracer.CallStack.clear();
  p_.tracer.LogFilter.clear();
  // ClientObject is reachable in two ways, through the client session and as a name published on
  // Application. Both are emptied, or callers could still get it by the other.
  p_.client.SetGlobalClientObject(Variant::Nothing());
  Try([&] {
    auto app = std::dynamic_pointer_cast<outlook::Application>(p_.objects.Application.AsObject());
    if (app) app->Publish("ClientObject", Variant());
  });
  p_.shell.ReleaseExplorerList();
  // The close also runs this as its own first step, so the window list must bear a second call.
  p_.windows.ReleaseExplorers();
  Try([&] { p_.hub.ReleaseNameSpace(); });
}

outlook::Inspectors* SessionDefaultExplorerClose::ItemWindows() {
  Variant windows = GetMember(p_.objects.Application, "Inspectors");
  // Null comes back both when the member holds no object and when the object is of another class.
  // The pointer owns nothing and is good only while the client keeps the collection.
  return windows.IsObject() ? dynamic_cast<outlook::Inspectors*>(windows.AsObject().get()) : nullptr;
}

void SessionDefaultExplorerClose::EndClientProcess() {
  // The hub is let go before the process is ended, and a failure here does not prevent the end.
  Try([&] { p_.hub.ReleaseHub(); });
  p_.word.KillOutlook();
}

}  // namespace qv::session
