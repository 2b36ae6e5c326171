/*
 * Answers the questions and carries out the steps of SessionSwitch using the live session: its
 * wrappers, toolbars, folder objects, lists and windows. Most methods pass a call to the part that
 * owns the work, reading client objects by member name. Where a needed object is absent, several
 * methods raise ObjectNotSet instead of returning a default, and rely on SessionSwitch to wrap the
 * call. The general and folder objects are looked up anew on each call, since a switch may replace
 * or release them.
 */
#include "addin/session/session_switch_parts.h"

#include <memory>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/session/cls_qv_folders.h"
#include "addin/session/hub_services.h"
#include "addin/session/session_hub.h"
#include "addin/shell/cls_general.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

constexpr const char* kSwitchPartsSource = "ValidQuorvelSession";

// Raises when the state object is absent, so callers can use the reference without a check of
// their own.
clsGeneral& SwitchPartsGeneral(const runtime::SessionObjects& objects) {
  auto general = shell::GeneralOf(objects);
  if (!general) Raise(err::ObjectNotSet, kSwitchPartsSource, "No session state object");
  return *general;
}

// Returns a shared pointer by value, so the caller's copy keeps the folder object alive for the
// whole call even if the hub drops its own.
std::shared_ptr<clsQvFolders> SwitchPartsFolders(SessionHub& hub) {
  std::shared_ptr<clsQvFolders> folders = hub.State().qvFolders;
  if (!folders) Raise(err::ObjectNotSet, kSwitchPartsSource, "No session folder object");
  return folders;
}

}  // namespace

bool SessionSwitchParts::SwitchButtonDisabled() {
  Variant button = s_.parts.explorerToolbars.ToolbarControl(kSwitchButtonTag);
  // A missing button counts as not disabled, so the check in ValidQuorvelSession goes on to the
  // wrappers.
  return button.HoldsObject() && !GetMember(button, "Enabled").ToBool();
}

void SessionSwitchParts::DisableSwitchButton() {
  Variant button = s_.parts.explorerToolbars.ToolbarControl(kSwitchButtonTag);
  if (!button.HoldsObject()) Raise(err::ObjectNotSet, kSwitchPartsSource, "No switch button");
  LetMember(button, "Enabled", Variant(false));
}

long SessionSwitchParts::OpenWrapperCount() { return s_.parts.inspectors.OpenWrappers().Count(); }

void SessionSwitchParts::DropClosedWindows() { s_.parts.itemRouting.UpdateVisibleInspectors(); }

void SessionSwitchParts::KillLastWrapper() {
  Collection& wrappers = s_.parts.inspectors.OpenWrappers();
  // The collection counts from 1, so its count is also the index of the last wrapper: with 3
  // wrappers, Item(3) is taken.
  const Variant last = wrappers.Item(Variant::Long(static_cast<std::int32_t>(wrappers.Count())));
  // Marks the wrapper through its KillItem flag; nothing is removed from the collection here, so
  // the count does not change by this line.
  runtime::RequireAddinObject<runtime::WrapperFace>(last).SetKillItem(true);
}

void SessionSwitchParts::SetSingleWrapperAlias(const Variant& item) {
  Collection& wrappers = s_.parts.inspectors.OpenWrappers();
  // With two or more wrappers it would not be clear which one belongs to the item, so nothing is
  // set unless there is exactly one.
  if (wrappers.Count() != 1) return;
  const Variant wrapper = wrappers.Item(Variant::Long(1));
  runtime::WrapperFace& face = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
  // An alias that is already set is kept; only an empty one is filled.
  if (!face.Alias().empty()) return;
  // ClientObject's GetFolderAliasByItem, which answers while it exists.
  if (!s_.parts.objects.ClientObject.HoldsObject()) Raise(err::ObjectNotSet, kSwitchPartsSource, "The session does not run");
  face.SetAlias(s_.parts.itemAliases.GetFolderAliasByItem(item));
}

// The folder the user works in: the active explorer's while the user last
// worked in a folder view, else the item's own.
Variant SessionSwitchParts::ItemRoot(const Variant& item) {
  Variant folder = SwitchPartsGeneral(s_.parts.objects).ActivateFromFolder
                       ? GetMember(CallMember(s_.parts.objects.Application, "ActiveExplorer"), "CurrentFolder")
                       : GetMember(item, "Parent");
  // Discovery climbs from the folder to the root of its set; a result of Nothing makes
  // ValidQuorvelSession accept the item without asking.
  return hub_.Discovery().GetQvRootFromSubFolder(folder);
}

// Unlike ItemRoot, this looks at the active explorer whatever ActivateFromFolder says, because the
// switch command has no item to start from.
Variant SessionSwitchParts::ShownFolderRoot() {
  const Variant shown = GetMember(CallMember(s_.parts.objects.Application, "ActiveExplorer"), "CurrentFolder");
  return hub_.Discovery().GetQvRootFromSubFolder(shown);
}

Variant SessionSwitchParts::CurrentRoot() { return SwitchPartsGeneral(s_.parts.objects).QuorvelFolder(); }

// Compares identity first, which spares reading the EntryIDs, then the IDs, since the client can
// hand out two objects for one folder. Two objects with the ID "A1" match; two with empty IDs do
// not. If either side is missing the answer is false, so an unknown current root leads to the
// question rather than to silent acceptance.
bool SessionSwitchParts::SameFolder(const Variant& a, const Variant& b) {
  if (!a.HoldsObject() || !b.HoldsObject()) return false;
  if (a.AsObject() == b.AsObject()) return true;
  const std::string id = GetMember(a, "EntryID").ToString();
  return !id.empty() && id == GetMember(b, "EntryID").ToString();
}

std::string SessionSwitchParts::StoreName(const Variant& folder) {
  // The store's name is not read from the folder itself but looked up in the CDO session by the
  // folder's StoreID, so this needs a CDO session.
  Variant store = CallMember(stores::CdoSession(s_.parts.objects), "GetInfoStore", {GetMember(folder, "StoreID")});
  return GetMember(store, "Name").ToString();
}

std::string SessionSwitchParts::FolderName(const Variant& folder) { return GetMember(folder, "Name").ToString(); }

// The second button, No, is the default, so pressing Enter by habit does not start a switch. An
// answer other than Yes counts as a refusal.
bool SessionSwitchParts::AskYesNo(const std::string& text) {
  std::string title = kSwitchTitle;
  const std::int32_t answer =
      s_.parts.boxes.Show(text, win::mb::YesNo | win::mb::Exclamation | win::mb::DefaultButton2, title);
  return answer == win::answer::Yes;
}

void SessionSwitchParts::Notify(const std::string& text) {
  std::string title = kSwitchTitle;
  s_.parts.boxes.Show(text, win::mb::Exclamation, title);
}

void SessionSwitchParts::ShowStatus(const std::string& caption, const std::string& text) {
  s_.parts.status.SetCaption(s_.parts.translator.Translate(caption));
  modLanguage::SetStatusText(s_.parts.status, s_.parts.translator, text);
  s_.parts.status.ShowModeless();
  // The modeless window returns at once, so pending messages are run here to let it paint before
  // the long start begins. Other waiting messages may be handled at this point too.
  modQVL::DoEvents(s_.parts.tracer);
}

void SessionSwitchParts::UnloadStatus() {
  // The check lets callers unload at the end of a switch even if the window was never shown.
  if (s_.parts.status.Loaded()) s_.parts.status.Unload();
}

void SessionSwitchParts::SaveRootLists() { s_.parts.rootLists.SaveRootLists(); }
void SessionSwitchParts::StartEmptyRecentList() { s_.parts.rootLists.StartEmptyRecentList(); }
void SessionSwitchParts::LoadRootLists() { s_.parts.rootLists.LoadRootLists(); }
void SessionSwitchParts::RefillRecentCombo() { s_.parts.rootLists.RefillRecentCombo(); }

void SessionSwitchParts::SetSwitchTarget(const Variant& root) { SwitchPartsFolders(hub_)->SetSwitch2QvFolder(root); }

// A switch that cannot be rescued closes the session, which releases the
// folder object while it is at work: it is kept until it returns.
bool SessionSwitchParts::StartQuorvel() { return SwitchPartsFolders(hub_)->StartQuorvel(); }

// Raises when the session closed during the switch and its folder object is gone; the callers pass
// over that.
void SessionSwitchParts::ClearSwitchTarget() { SwitchPartsFolders(hub_)->ClearSwitch2QvFolder(); }

bool SessionSwitchParts::ExplorerListExists() { return s_.parts.shell.ExplorerListExists(); }

bool SessionSwitchParts::NoExplorerLeft() {
  const Variant& list = s_.parts.shell.ExplorerList;
  // A missing list counts as empty here, whereas ExplorerListExists tells the two apart.
  const bool listEmpty = !list.HoldsObject() || GetMember(list, "Count").ToLong() == 0;
  // Both conditions must hold: a list with Count 0 while a default explorer is still held gives
  // false, and the item may still open.
  return listEmpty && !hub_.State().defaultExplorer.HoldsObject();
}

void SessionSwitchParts::CloseSession() { hub_.CloseQV(); }

}  // namespace qv::session
