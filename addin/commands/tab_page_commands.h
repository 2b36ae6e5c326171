#pragma once
// The two buttons of an item window's own bar that work on its tab pages:
// "Quorvel Direct" switches the current page between the linked items and
// the association items that join them to the window's item; "Quorvel
// Search" (";Alias=" and the page's folder alias behind it) opens a search
// window on that folder, from which the user links found items to the
// window's item. Neither leaves the dispatcher's chain.
//
// An item never saved is saved before its search window opens, as the
// window's New does: the links the search window writes then land on a
// saved item, and a missing required field is said at once.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_state.h"
#include "addin/shell/search_windows.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// The tab control wrapper's page change, run once for the current page.
class TabPageViews {
 public:
  virtual ~TabPageViews() = default;
  // clsMultiPage.InitMultiPage. May raise.
  virtual void InitMultiPage(const Variant& tabControl) = 0;
};

// The first member of an item wrapper's Controls whose type name is
// "clsMultiPage"; Nothing when there is none (or no Controls).
Variant TabControlOf(const Variant& itemWrapper);

// The search command's alias from a Caption: "&Link " removed wherever it
// stands (any case), then every "&" and "-", and the rest made plural
// ("&Link Company" gives "Companies").
std::string SearchAliasFromCaption(modQVL::ExecutionLog& tracer, const std::string& caption);

// Tag "quorvel direct*".
class DirectViewToggle final : public ChainCommand {
 public:
  DirectViewToggle(runtime::SessionState& state, TabPageViews& views) : state_(state), views_(views) {}
  void Run(DispatchClick& dispatch) override;

 private:
  runtime::SessionState& state_;
  TabPageViews& views_;
};

struct TabPageSearchNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  inspectors::FolderClassesByAlias& folderClasses;
  // clsGeneral.LoadVBForm.
  shell::SearchWindows& searchWindows;
};

// Tag "quorvel search*".
class TabPageSearch final : public ChainCommand {
 public:
  explicit TabPageSearch(const TabPageSearchNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  // False when the item was never saved and its save failed for a missing
  // field (said to the user, CancelDefault True).
  bool SavedFirst(DispatchClick& dispatch, const Variant& item);

  TabPageSearchNeighbours n_;
};

}  // namespace qv::commands
