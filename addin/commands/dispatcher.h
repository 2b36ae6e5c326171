#pragma once
// The general dispatcher (modCommandBar.oCommandBarButton_Click): every
// click the first stage does not finish comes here and runs down one fixed
// chain of tests on the button's Tag. The chain is the table kChain in
// dispatcher.cpp: each row is a test, the command it runs and whether the
// chain goes on after that command. A row's command is registered by the
// family that builds it (Register); a row whose command is not registered
// reaches nothing, and the chain goes on or leaves as the row says.
//
// The dispatcher runs errors ignored: a command that raises is left at the
// failing step, no box is shown, and the exit is still traced.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "addin/commands/button_click.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"

namespace qv::commands {

// The commands of the chain, in the order of their first row.
enum class ChainCommandName : std::uint8_t {
  kParametersLanguage,
  kDeleteOrRemoveLink,
  kRemoveLinkFromList,
  kDirectView,
  kTabPageSearch,
  kLinkToQuorvel,
  kRefreshContacts,
  kRefreshRecipients,
  kCreateQuorvelContact,
  kFlagPrivate,
  kLinkedActivity,
  kReplyOrForward,
  kSaveAttachments,
  kLoadRecipients,
  kRelatedItems,
  kPrint,
  kTestedTag,
  kTagNewItem,
  kRecentGuard,
  kOpenRecent,
  kEmailRecent,
  kClearRecent,
  kSaveViews,
  kRestoreViews,
  kSwitchFolders,
  kAbout,
  kSetupWizard,
  kNewItemInFolder,
  kSetupFavorites,
  kHelp,
  kExportToQuorvel,
  kAttachToPersonalContact,
  kPublishToFolder,
  kPublishToPersonal,
  kPublishToOrganization,
  kActiveQuorvelFolder,
  kRestoreFolderDefaults,
  kSaveFolderDefaults,
  kVerifyCustomFields,
  kImportData,
  kNewContact,
  kNewCompany,
  kLinkMail,
  kSynchronizeContact,
  kOpenSyncContact,
  kSynchronizeAllContacts,
  kResynchronizeAllContacts,
  kDeselectContacts,
  kInstallWordToolbar,
  kUninstallWordToolbar,
  kCreateTtx,
  kGoTo,
  kLanguageSettings,
  kProcessConflicts,
  kNewMessageToContacts,
  kCount,
};

// How a row tests the click.
enum class ChainTest : std::uint8_t {
  kTagEquals,        // the clicked control's Tag, lower-cased, equals the text
  kTagLike,          // ... matches the Like pattern (or one of several, separated by "|")
  kPrint,            // "qv print", or the wrapped button's Id is 4 or 2521
  kSetTestedTag,     // no test: the tested Tag is fixed (an empty one ends the chain)
  kAliasKey,         // the tested Tag has a value for the key "Alias"
  kTestedEquals,     // the tested Tag, lower-cased, equals the text
  kTestedLike,       // ... matches the Like pattern (or one of several, separated by "|")
  kExportToQuorvel,  // the clicked control's Tag equals the text, owner "clsExplorer" or an item wrapper
};

// Whether the chain goes on after the row's command.
enum class ChainAfter : std::uint8_t { kGoesOn, kLeaves };

struct ChainRow {
  int order;
  ChainTest test;
  // The literal or pattern, in lower case.
  const char* text;
  ChainCommandName command;
  ChainAfter after;
};

inline constexpr std::size_t kChainLength = 56;
// The chain, in its order.
const std::array<ChainRow, kChainLength>& Chain();

// What a command of the chain sees: the click, the tested Tag, and the
// switch by which a command that goes on by rule leaves the chain early.
struct DispatchClick {
  ButtonClick& click;
  std::string testedTag;
  bool leave = false;
};

class ChainCommand {
 public:
  virtual ~ChainCommand() = default;
  virtual void Run(DispatchClick& dispatch) = 0;
};

// The hand-off the first stage makes.
class CommandDispatch {
 public:
  virtual ~CommandDispatch() = default;
  // `click.barName` is the hand-off's bar name.
  virtual void Dispatch(ButtonClick& click) = 0;
};

class GeneralDispatcher final : public CommandDispatch {
 public:
  GeneralDispatcher(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes) : tracer_(tracer), boxes_(boxes) {}

  // The command of a row; the family that builds it registers it once.
  void Register(ChainCommandName name, ChainCommand& command);
  bool Registered(ChainCommandName name) const { return commands_[Index(name)] != nullptr; }

  void Dispatch(ButtonClick& click) override;

  // The order of the row that ended the chain on the last click (its
  // command left, or the tested Tag was empty), 0 when the chain ran to its
  // end: what the log's trace does not show.
  int LastLeavingRow() const { return lastLeavingRow_; }

 private:
  static std::size_t Index(ChainCommandName name) { return static_cast<std::size_t>(name); }
  // The click's Tag and the tested Tag lower-cased, each read once for the
  // rows tested between two commands: a test changes neither (the tested
  // Tag is set by its own row), a command may.
  struct LoweredTags {
    std::optional<std::string> tag;
    std::optional<std::string> tested;
  };
  bool Holds(const ChainRow& row, DispatchClick& dispatch, LoweredTags& lowered) const;

  modQVL::ExecutionLog& tracer_;
  runtime::MessageBoxes& boxes_;
  std::array<ChainCommand*, static_cast<std::size_t>(ChainCommandName::kCount)> commands_{};
  int lastLeavingRow_ = 0;
};

// The trace's procedure text of a click: "oCommandBarButton_Click - " Tag
// "|" Id "|" Caption.
std::string ClickProcedureText(const ButtonClick& click);

// The name of a command of the chain as the log shows it ("Verify Custom
// Fields"). The dispatcher traces the command a click reaches, module
// kReachedCommandModule and procedure "row N " followed by this name,
// around the command's run: the entry and exit lines of the click alone do
// not tell which row took it.
std::string_view ChainCommandLabel(ChainCommandName name);
inline constexpr const char* kReachedCommandModule = "CommandChain";

// The tested Tag's rule for a button without a Tag: the name of a built-in
// New control by its Id ("New Appointment" 5433, "New Task" 1979, "New
// Journal" 5677); otherwise the Tag as it was.
std::string BuiltInTagName(std::int32_t id, const std::string& tag);

}  // namespace qv::commands
