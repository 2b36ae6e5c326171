#include "addin/session/print_command_services.h"

#include <utility>
#include "addin/runtime/message_pump.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/message_file_identity.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::session {

namespace {

constexpr std::int32_t kPrintDefaultCalendar = 9;
constexpr std::int32_t kPrintMessageFile = 3;

std::string PrintTypeName(const Variant& value) {
  if (!value.IsObject() || value.IsNothing()) return "Nothing";
  return value.AsObject()->TypeName();
}

Variant PrintParent(const Variant& object) { return GetMember(object, "Parent"); }

void PrintSetByReference(const Variant& target, std::string_view member, const Variant& value) {
  Args none;
  Target(target).Set(member, none, value);
}

}  // namespace

std::string SessionPrintCommand::OwnerTypeName(const Variant& control) {
  const Variant bar = PrintParent(control);
  const Variant window = PrintParent(bar);
  // On a popup: the bar, the popup that holds it, the bar that holds the
  // popup, its window. On a bar itself the fourth step passes the window and
  // the client and finds Nothing.
  const std::string popupOwner =
      ValueOr([&] { return PrintTypeName(PrintParent(PrintParent(window))); }, std::string("Nothing"));
  return popupOwner == "Nothing" ? PrintTypeName(window) : popupOwner;
}

std::string SessionPrintCommand::BarParentTypeName(const Variant& control) {
  return PrintTypeName(PrintParent(PrintParent(control)));
}

Variant SessionPrintCommand::ActiveInspectorItem() {
  const Variant inspector = CallMember(p_.objects.Application, "ActiveInspector");
  if (!inspector.HoldsObject()) return Variant::Nothing();
  return GetMember(inspector, "CurrentItem");
}

Variant SessionPrintCommand::ActiveExplorerFolder() {
  const Variant explorer = CallMember(p_.objects.Application, "ActiveExplorer");
  if (!explorer.HoldsObject()) return Variant::Nothing();
  return GetMember(explorer, "CurrentFolder");
}

std::vector<Variant> SessionPrintCommand::ExplorerSelection() {
  std::vector<Variant> items;
  const Variant explorer = CallMember(p_.objects.Application, "ActiveExplorer");
  const Variant selection = GetMember(explorer, "Selection");
  const std::int32_t count = GetMember(selection, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    Try([&] { items.push_back(CallMember(selection, "Item", {Variant::Long(i)})); });
  }
  return items;
}

bool SessionPrintCommand::IsDefaultCalendar(const Variant& folder) {
  const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
  const Variant calendar = CallMember(ns, "GetDefaultFolder", {Variant::Long(kPrintDefaultCalendar)});
  return GetMember(folder, "EntryID").ToString() == GetMember(calendar, "EntryID").ToString();
}

bool SessionPrintCommand::PrintWithComponent(const Variant& item) {
  Variant component = Variant::Nothing();
  if (!Try([&] { component = Variant(CreateObject(kPrintServicesProgId)); })) return false;
  // Made for this item and let go when it is printed.
  Try([&] {
    PrintSetByReference(component, "ClientObject", p_.objects.ClientObject);
    PrintSetByReference(component, "Selection", item);
    CallMember(component, "QVPrint");
  });
  return true;
}

std::optional<std::string> SessionPrintCommand::ChoosePrinter() {
  dialogs::PrintArgs args;
  if (!p_.dialog.CdPrintDlg(args) || p_.dialog.SelectedPrinterName.empty()) return std::nullopt;
  return p_.dialog.SelectedPrinterName;
}

void SessionPrintCommand::DoEvents() { modQVL::DoEvents(p_.tracer, p_.objects, p_.status, Variant::Nothing()); }

void SessionPrintCommand::PrintCopy(const Variant& item) {
  const std::string alias = ValueOr([&] { return p_.itemAliases.GetFolderAliasByItem(item); }, std::string());
  // The item's own files, in a folder nobody else can read, gone with it.
  win::PrivateTempFolder temp("quorvel-print-");
  const std::string saved = temp.File("QVPrint.msg");
  const std::string copyFile = temp.File("QVPrintCopy.msg");
  bool save = false;
  const Variant safe = p_.identity.SafeItem(item, save);
  CallMember(safe, "SaveAs", {Variant(saved), Variant::Long(kPrintMessageFile)});
  // The copy is no longer the original before it is saved anywhere: a
  // handler that meets it (the deleted items' among them) cannot take it
  // for the original by its search key, its links or its fields.
  mapi::WriteMessageFileWithoutIdentity(saved, copyFile);
  const std::string itemClass = ValueOr([&] { return GetMember(item, "MessageClass").ToString(); }, std::string());
  mail::ImportResult imported = p_.importer.ImportMsgIntoFolder(copyFile, alias);
  Variant copy = std::exchange(imported.item, Variant::Nothing());
  if (!copy.HoldsObject()) return;
  // A copy made in Deleted Items comes in as a mail; printed so, a contact
  // or a task would show none of its fields. It prints as what it is, opened
  // afresh once nothing holds it as a mail.
  Try([&] {
    if (itemClass.empty() || GetMember(copy, "MessageClass").ToString() == itemClass) return;
    LetMember(copy, "MessageClass", Variant(itemClass));
    CallMember(copy, "Save");
    const Variant entryId = GetMember(copy, "EntryID");
    const Variant storeId = GetMember(GetMember(copy, "Parent"), "StoreID");
    copy = Variant::Nothing();
    const Variant ns = CallMember(p_.objects.Application, "GetNamespace", {Variant("MAPI")});
    copy = CallMember(ns, "GetItemFromID", {entryId, storeId});
  });
  // A copy made without the original's identity comes without its user
  // properties; one that a handler gave some loses them and is saved. A
  // copy nothing was removed from is as it was saved, and is not saved
  // again (each save of the store is a synced commit).
  bool removed = true;
  Try([&] {
    const Variant properties = GetMember(copy, "UserProperties");
    const std::int32_t count = GetMember(properties, "Count").ToLong();
    removed = count > 0;
    for (std::int32_t i = 0; i < count; ++i) CallMember(properties, "Remove", {Variant::Long(1)});
  });
  if (removed) Try([&] { CallMember(copy, "Save"); });
  Try([&] { CallMember(copy, "PrintOut"); });
  Try([&] { CallMember(copy, "Delete"); });
}

}  // namespace qv::session
