#pragma once
// The first stage of a click (clsCommandBarButton's own click handler): it
// traces the click, settles the logging toggle and the pass-through of
// built-in 1975, routes the click by the kind of the wrapper's owner with
// the guards that let only the wrapper of the active window act, runs the
// item-window built-in buttons, the search-window link buttons and the
// item-window command chain itself, and hands every other click to the
// general dispatcher. Every way out passes the exit point.
//
// The exit point unloads the status window and clears the cancel flag only
// when the window was not loaded as the click began: a click that comes
// while another operation shows it (the start-up, a command that pumps
// messages) must not take that operation's progress and its Cancel away.
#include <string>

#include "addin/commands/button_click.h"
#include "addin/commands/command_bar_button.h"
#include "addin/commands/command_families.h"
#include "addin/commands/dispatcher.h"
#include "addin/dialogs/frm_status.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"

namespace qv::commands {

// What the first stage asks of the session.
class FirstStageSession {
 public:
  virtual ~FirstStageSession() = default;
  // DefineLoggingMode(control, True, False): the logging switch inverted,
  // shown on the button, explained when switched on.
  virtual void ToggleLogging(Variant& control) = 0;
  // Whether a favourites synchronisation runs (its status window stays).
  virtual bool Syncing() = 0;
  // GetFolderAliasByItem.
  virtual std::string FolderAliasOfItem(const Variant& item) = 0;
  // AddItemToRecentList(alias, item).
  virtual void AddItemToRecentList(const std::string& alias, const Variant& item) = 0;
  // ClientObject.GetSearchKey.
  virtual std::string SearchKey(const Variant& item) = 0;
  // SafeEntryID: "" when the object has none or cannot be read.
  virtual std::string SafeEntryID(const Variant& object) = 0;
  // GetItemClassFromItem(item, False): the item's live wrapper, or Nothing.
  virtual Variant LiveWrapperOf(const Variant& item) = 0;
};

// What the item-window built-in buttons answer the first stage.
enum class BuiltInOutcome {
  kEnds,         // the click ends here
  kWindowGuard,  // on to the window guard and the later first-stage commands
};

// An item window's built-in buttons and the product's "Save and Close".
class ItemWindowBuiltInButtons {
 public:
  virtual ~ItemWindowBuiltInButtons() = default;
  virtual BuiltInOutcome Run(ButtonClick& click) = 0;
};

// The open commands of item windows: the links box's entry, the tab page's
// selected item and its association.
class ItemWindowOpen {
 public:
  virtual ~ItemWindowOpen() = default;
  // "QV Open Link": kEnds when the entry's item was found by its IDs.
  virtual AfterCommand OpenLink(ButtonClick& click) = 0;
  // "QV Open*": the selected item of the current tab.
  virtual void OpenItem(ButtonClick& click) = 0;
  // "QV Open Association".
  virtual void OpenAssociation(ButtonClick& click) = 0;
};

struct FirstStageNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  // The status window's flags (bStartupComplete, bStatusFormLoaded,
  // bCancelProcess) and the window.
  dialogs::StatusModuleState& status;
  runtime::StatusWindow& statusWindow;
  FirstStageSession& session;
  ItemWindowBuiltInButtons& builtIns;
  ItemWindowOpen& open;
  ItemWindowLinkTo& linkTo;
  ItemWindowNewItem& newItems;
  SearchWindowLinkButtons& searchLinks;
  CommandDispatch& dispatcher;
};

// The Ids of the client's built-in controls the first stage knows.
inline constexpr std::int32_t kPassThroughId = 1975;
inline constexpr std::int32_t kRecentSelectionId = 1978;
inline constexpr std::int32_t kSendId = 2617;

class FirstStage final : public ButtonClickHandler {
 public:
  explicit FirstStage(const FirstStageNeighbours& neighbours) : n_(neighbours) {}

  void ButtonClicked(CommandBarButton& wrapper, const Variant& control, bool& cancelDefault) override;

 private:
  void Route(ButtonClick& click);
  // Step 6.2, the explorer wrapper's routing; false when the click ends.
  bool ExplorerWrapperRoute(ButtonClick& click, const std::string& tag);
  // Step 6.4, the item wrapper's guards and built-in buttons; false when
  // the click ends.
  bool ItemWrapperRoute(ButtonClick& click);
  // Step 7: the search window's link buttons or the item-window chain.
  void SearchOrItemCommands(ButtonClick& click);
  // The item-window command chain (rows 16 to 22) under the click's error
  // handler.
  void ItemWindowCommands(ButtonClick& click);
  void HandOff(ButtonClick& click, const char* barName);
  void ExitPoint(bool statusWasLoaded);

  FirstStageNeighbours n_;
};

}  // namespace qv::commands
