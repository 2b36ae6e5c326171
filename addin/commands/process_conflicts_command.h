#pragma once
// The product menu's "Process Conflicts" (row 55 of the dispatcher's chain):
// the items selected in the explorer that Exchange left in a replication
// conflict are cleaned up one by one, with progress and Cancel in the status
// window. Only a folder set in Exchange public folders (store location like
// "Exch*") has such conflicts; anywhere else the command does nothing.
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/dialogs/frm_status.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::commands {

inline constexpr const char* kConflictsQuestion =
    "Conflict items are created as a result of multiple edits being made to the same item. Use this option to "
    "process the conflicting items and restore them to their default state. Continue and process Outlook Conflict "
    "Item(s)?";
inline constexpr const char* kConflictsCaption = "Process Conflicts";

// What the command asks of the session.
class ConflictServices {
 public:
  virtual ~ConflictServices() = default;
  // clsGeneral's SetupAs.
  virtual std::string StoreLocation() = 0;
  // The active explorer's selection, in its order.
  virtual std::vector<Variant> SelectedItems() = 0;
  // ResolveConflictMessage(item): returns at once after a Cancel.
  virtual void ResolveConflict(const Variant& item) = 0;
  // Keeps the window of that caption above the others.
  virtual void SetWindowTopMost(const std::string& caption) = 0;
};

class ProcessConflictsCommand : public ChainCommand {
 public:
  ProcessConflictsCommand(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, runtime::Translator& translator,
                          dialogs::StatusModuleState& status, ConflictServices& services)
      : tracer_(tracer), boxes_(boxes), translator_(translator), status_(status), services_(services) {}
  // Leaves the chain; CancelDefault is not touched.
  void Run(DispatchClick& dispatch) override;

 private:
  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  runtime::Translator& translator_;
  dialogs::StatusModuleState& status_;
  ConflictServices& services_;
};

}  // namespace qv::commands
