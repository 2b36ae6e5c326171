#include "addin/commands/print_command.h"

#include "addin/commands/button_click.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::commands {

namespace {

constexpr const char* kPrintTag = "qv print";
constexpr std::int32_t kPrintPreviewControl = 2521;

// Ends the chain with CancelDefault as given: True when the command handled
// the click, False when the client's own action is to run.
void PrintEnds(DispatchClick& dispatch, bool cancelDefault) {
  dispatch.click.cancelDefault = cancelDefault;
  dispatch.leave = true;
}

}  // namespace

void PrintCommand::Run(DispatchClick& dispatch) {
  ButtonClick& click = dispatch.click;
  // The chain's test read the wrapped button's Id; when that could not be
  // read, the test held only by its error and the error path decides.
  const bool errorPending = !Try([&] { (void)GetMember(click.Button(), "Id").ToLong(); });
  if (vb::LCase(click.Tag()) != kPrintTag) {
    PrintEnds(dispatch, false);  // the client's own control: its own print runs
    return;
  }
  if (errorPending) {
    const bool fromExplorer =
        click.Id() == kPrintPreviewControl &&
        ValueOr([&] { return session_.BarParentTypeName(click.control); }, std::string()) == "Explorer" &&
        ValueOr([&] { return session_.ActivateFromFolder(); }, false);
    if (!fromExplorer) return;  // the chain goes on
    PrintCopies(ValueOr([&] { return session_.ExplorerSelection(); }, std::vector<Variant>()));
    PrintEnds(dispatch, true);
    return;
  }
  const std::string owner = ValueOr([&] { return session_.OwnerTypeName(click.control); }, std::string());
  if (owner == "Inspector") {
    // Exactly the window's own item, whatever the explorer shows selected.
    const Variant item = ValueOr([&] { return session_.ActiveInspectorItem(); }, Variant::Nothing());
    if (item.HoldsObject()) Try([&] { session_.PrintWithComponent(item); });
    PrintEnds(dispatch, true);
    return;
  }
  PrintFromExplorer(click);
  dispatch.leave = true;
}

void PrintCommand::PrintFromExplorer(ButtonClick& click) {
  const Variant folder = ValueOr([&] { return session_.ActiveExplorerFolder(); }, Variant::Nothing());
  const std::string alias = ValueOr([&] { return session_.FolderAlias(folder); }, std::string());
  // A test that cannot be evaluated counts as holding.
  const bool mailbox = Holds([&] { return session_.IsMailboxStore(folder); });
  const std::vector<Variant> selected = ValueOr([&] { return session_.ExplorerSelection(); }, std::vector<Variant>());
  if (!mailbox && !alias.empty()) {
    // A folder of the set outside the mailbox stores: each selected item
    // goes to the print component, as an item window's item does.
    for (const Variant& item : selected) Try([&] { session_.PrintWithComponent(item); });
    click.cancelDefault = true;
    return;
  }
  if (Holds([&] { return session_.IsDefaultCalendar(folder); }) || selected.empty()) {
    click.cancelDefault = false;
    return;
  }
  const std::optional<std::string> chosen =
      ValueOr([&] { return session_.ChoosePrinter(); }, std::optional<std::string>());
  if (!chosen || chosen->empty()) {
    click.cancelDefault = true;  // cancelled: nothing printed, the default unchanged
    return;
  }
  // While an earlier printout's reset still waits, the default is the
  // printer that printout chose; the user's own is the one that reset was
  // to put back, and it must not come back in the middle of this printout.
  const std::optional<std::string> pending =
      ValueOr([&] { return session_.TakePendingReset(); }, std::optional<std::string>());
  const std::string former = pending ? *pending : ValueOr([&] { return session_.DefaultPrinter(); }, std::string());
  Try([&] { session_.SetDefaultPrinter(*chosen); });
  Try([&] { session_.DoEvents(); });
  PrintCopies(selected);
  Try([&] { session_.ResetPrinterLater(former); });
  click.cancelDefault = true;
}

void PrintCommand::PrintCopies(const std::vector<Variant>& items) {
  // One item's failure leaves the others to print.
  for (const Variant& item : items) Try([&] { session_.PrintCopy(item); });
}

}  // namespace qv::commands
