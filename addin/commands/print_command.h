#pragma once
// The Print button (Tag "QV Print") of the explorer toolbar and of an item
// window's bar, and the client's own print controls (Id 4 and 2521) that
// reach the dispatcher. An item window hands its item to the print
// component; an explorer prints a stripped copy of each selected item on a
// printer the user picks, and the former default printer comes back ten
// seconds later (or at shut-down, whichever is first). A folder of the set
// outside the mailbox stores hands each selected item to the print
// component, as an item window does. A control of the client without the
// product's Tag is left to the client (CancelDefault False).
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the print command asks of the session. Each call passes over its
// own errors unless it says otherwise.
class PrintCommandSession {
 public:
  virtual ~PrintCommandSession() = default;
  // The type name of the window the clicked control sits in: the object
  // four Parents up from it (a button on a popup of a bar), else, when that
  // is Nothing, two Parents up (a button on the bar itself). Raises when
  // neither can be read.
  virtual std::string OwnerTypeName(const Variant& control) = 0;
  // The type name of the Parent of the clicked control's bar; raises when
  // it cannot be read.
  virtual std::string BarParentTypeName(const Variant& control) = 0;
  // The active item window's item; Nothing without one.
  virtual Variant ActiveInspectorItem() = 0;
  // The active explorer's folder; Nothing without one.
  virtual Variant ActiveExplorerFolder() = 0;
  // The active explorer's selected items, in the selection's order.
  virtual std::vector<Variant> ExplorerSelection() = 0;
  // The folder's alias in the set, "" for a folder outside it.
  virtual std::string FolderAlias(const Variant& folder) = 0;
  virtual bool IsMailboxStore(const Variant& folder) = 0;
  // Whether the folder is the user's default Calendar.
  virtual bool IsDefaultCalendar(const Variant& folder) = 0;
  // clsGeneral's ActivateFromFolder.
  virtual bool ActivateFromFolder() = 0;
  // The outside print component, created for this item: its ClientObject
  // and Selection set, then QVPrint. False when it could not be created.
  virtual bool PrintWithComponent(const Variant& item) = 0;
  // The system's default printer ("" when there is none) and the Print
  // dialog: the printer chosen, nullopt when the dialog was cancelled.
  virtual std::string DefaultPrinter() = 0;
  virtual std::optional<std::string> ChoosePrinter() = 0;
  virtual void SetDefaultPrinter(const std::string& printer) = 0;
  virtual void DoEvents() = 0;
  // One item printed as a copy without user properties, which is removed
  // again; the temporary file it passes through is the copy's own and goes
  // with it.
  virtual void PrintCopy(const Variant& item) = 0;
  // The default printer goes back to `former` ten seconds from now (or at
  // shut-down).
  virtual void ResetPrinterLater(const std::string& former) = 0;
  // An earlier printout's reset that still waits, stopped: the printer it
  // was to put back, which this printout's reset puts back instead (so it
  // cannot change the default in the middle of this printout); nullopt
  // when none waits.
  virtual std::optional<std::string> TakePendingReset() = 0;
};

// Row 17 of the chain. Every path that handles the click leaves the chain;
// the error path that prints nothing lets it go on (the Tag-driven new
// items).
class PrintCommand final : public ChainCommand {
 public:
  explicit PrintCommand(PrintCommandSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  // Steps 4 to 12: an explorer's print.
  void PrintFromExplorer(ButtonClick& click);
  // Step 10 over the selection.
  void PrintCopies(const std::vector<Variant>& items);

  PrintCommandSession& session_;
};

}  // namespace qv::commands
