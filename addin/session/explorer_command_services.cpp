/*
 * Carries out the explorer's recent-items, folder-set and navigation requests over Outlook's
 * object model and the session's services. Folders are reached through the MAPI namespace, which
 * is fetched from the Application on each call, so no Outlook object is held in between. Switching
 * folder sets is left to the running hub.
 */
#include "addin/session/explorer_command_services.h"

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"
#include "addin/session/session_hub.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

constexpr const char* kExplorerCommandsSource = "modCommandBar";
// Outlook's olFolderOutbox, as GetDefaultFolder expects it.
constexpr std::int32_t kExplorerCommandsOutbox = 4;

}  // namespace

Variant SessionExplorerCommands::ActiveExplorer() { return CallMember(p_.objects.Application, "ActiveExplorer"); }

void SessionExplorerCommands::DoEvents() { modQVL::DoEvents(p_.tracer); }

Variant SessionExplorerCommands::NameSpace() {
  return CallMember(p_.objects.Application, "GetNamespace", {Variant(std::string("MAPI"))});
}

Variant SessionExplorerCommands::NewOutboxItem() {
  const Variant outbox = CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(kExplorerCommandsOutbox)});
  // Add gets no type argument, so Outlook makes the folder's default kind of item, for the Outbox
  // a mail message.
  return CallMember(GetMember(outbox, "Items"), "Add");
}

void SessionExplorerCommands::LinksChanged(const Variant& item) {
  bool entryIdOnly = false;
  const Variant wrapper = p_.openItems.WrapperOf(item, entryIdOnly);
  // The property-change handler works on a wrapper and its command bar, so for an item without a
  // wrapper the notification is dropped.
  if (!wrapper.HoldsObject()) return;
  const Variant bar = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).QVCommandBar();
  p_.propertyChange.CommonPropertyChangeEventHandler("Links", wrapper, bar);
}

std::int32_t SessionExplorerCommands::RecentCount() {
  const Variant list = p_.recentItems.RecentRecordset();
  // A missing recordset counts as zero entries instead of failing on RecordCount.
  if (!list.HoldsObject()) return 0;
  return GetMember(list, "RecordCount").ToLong();
}

Variant SessionExplorerCommands::ActiveExplorerControl(const std::string& tag) {
  // FindControl takes type, id and tag in this order; the two empty Variants leave type and id
  // open, so the tag alone selects the control.
  return CallMember(GetMember(ActiveExplorer(), "CommandBars"), "FindControl",
                    {Variant(), Variant(), Variant(tag)});
}

void SessionExplorerCommands::ClearRecentList() {
  p_.recentItems.SetupRecentRS();
  p_.recentItems.SaveRecentFiles();
  p_.recentItems.LoadRecentFiles();
}

void SessionExplorerCommands::SwitchFolders(const Variant& target) {
  // The hub pointer is null while no hub runs; raising here gives the caller an automation error
  // instead of a null dereference.
  if (!p_.hub.running) Raise(err::ObjectNotSet, kExplorerCommandsSource, "The session hub is not running");
  p_.hub.running->SwitchFolders(target);
}

Variant SessionExplorerCommands::FirstExplorer() {
  const Variant first = CallMember(p_.shell.ExplorerList, "Item", {Variant::Long(1)});
  return runtime::RequireAddinObject<runtime::WrapperFace>(first).GetExplorerObject();
}

Variant SessionExplorerCommands::FolderFromId(const std::string& entryId, const std::string& storeId) {
  return CallMember(NameSpace(), "GetFolderFromID", {Variant(entryId), Variant(storeId)});
}

Variant SessionExplorerCommands::DefaultFolder(std::int32_t which) {
  return CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(which)});
}

}  // namespace qv::session
