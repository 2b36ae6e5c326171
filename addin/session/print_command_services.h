#pragma once
// The session's answers to the print command: the windows and the
// selection of the client, the folder set's aliases, the print component,
// the Print dialog and default printer of the common dialog, the copies
// made for printing and the printer reset.
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/print_command.h"
#include "addin/dialogs/common_dialog.h"
#include "addin/mail/outside_contact.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/session/printer_reset.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

// The outside print component's ProgID.
inline constexpr const char* kPrintServicesProgId = "QuorvelUtils.PrintServices";

struct PrintCommandParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::StatusWindow& status;
  runtime::FolderAliases& folderAliases;
  runtime::ItemFolderAliases& itemAliases;
  stores::StoreClassification& storeClasses;
  runtime::ItemIdentity& identity;
  mail::OutsideContacts& importer;
  dialogs::gCommonDialog& dialog;
  PrinterReset& reset;
};

class SessionPrintCommand final : public commands::PrintCommandSession {
 public:
  explicit SessionPrintCommand(const PrintCommandParts& parts) : p_(parts) {}

  std::string OwnerTypeName(const Variant& control) override;
  std::string BarParentTypeName(const Variant& control) override;
  Variant ActiveInspectorItem() override;
  Variant ActiveExplorerFolder() override;
  std::vector<Variant> ExplorerSelection() override;
  std::string FolderAlias(const Variant& folder) override { return p_.folderAliases.GetAliasByFolder(folder); }
  bool IsMailboxStore(const Variant& folder) override { return p_.storeClasses.IsMailboxStore(folder); }
  bool IsDefaultCalendar(const Variant& folder) override;
  bool ActivateFromFolder() override { return runtime::RequireGeneral(p_.objects).ActivateFromFolder; }
  bool PrintWithComponent(const Variant& item) override;
  std::string DefaultPrinter() override { return p_.dialog.GetSystemDefaultPrinter(); }
  std::optional<std::string> ChoosePrinter() override;
  void SetDefaultPrinter(const std::string& printer) override { p_.dialog.SetSystemDefaultPrinter(printer); }
  void DoEvents() override;
  void PrintCopy(const Variant& item) override;
  void ResetPrinterLater(const std::string& former) override { p_.reset.Arm(former); }
  std::optional<std::string> TakePendingReset() override { return p_.reset.Take(); }

 private:
  PrintCommandParts p_;
};

}  // namespace qv::session
