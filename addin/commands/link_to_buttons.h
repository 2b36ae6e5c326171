#pragma once
// The link-to buttons of an item window ("QV Link to Contact", "QV Link to
// Account" ...): a click links nothing by itself. It finds the folder the
// Tag names and opens a search window on it, with the clicked button as the
// session's active form control; the search window's own link buttons then
// link what the user picked there.
//
// Several windows may carry the same button: the links bar's entries end in
// ";" and the ItemID of the item whose window owns them, and every other
// window's wrapper passes the click over.
#include <string>

#include "addin/commands/command_families.h"
#include "addin/commands/item_window_click.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/shell/search_windows.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the command asks of the client's windows and of Word.
class LinkToWindows {
 public:
  virtual ~LinkToWindows() = default;
  // Whether Word is the client's mail editor. May raise.
  virtual bool WordAsMailEditor() = 0;
  // Brings the top-level window of that caption to the front.
  virtual void BringWindowToFront(const std::string& caption) = 0;
};

// The alias a link-to Tag names, from its fourth word on ("QV Link to
// Account" gives "Account"); empty with fewer than four words. The Tag is
// taken as cut before its ItemID suffix.
std::string LinkToAlias(const std::string& tag);

struct LinkToNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its Version).
  runtime::SessionObjects& objects;
  // clsGeneral.LoadVBForm.
  shell::SearchWindows& searchWindows;
  inspectors::FolderClassesByAlias& folderClasses;
  LinkToWindows& windows;
};

class LinkToButtons final : public ItemWindowLinkTo {
 public:
  explicit LinkToButtons(const LinkToNeighbours& neighbours) : n_(neighbours) {}

  AfterCommand LinkTo(ButtonClick& click) override;

  // A click whose Tag is like "* Link to*". Errors before the command
  // switches to step-by-step handling reach the caller; the outcome says
  // whether the click ends here or goes on with the later commands (which
  // hand it to the general dispatcher).
  ItemWindowOutcome Click(ItemWindowClick& click);

  // The folder class for the alias in the singular, tried as its plural,
  // as written, with every second word plural, then with the words made
  // plural one after the other; Nothing when none is found. `alias`
  // becomes the plural when the first try finds it.
  Variant FolderClassForAlias(std::string& alias);

 private:
  bool ExistingSearchWindowInFront(const Variant& owner, const std::string& tag, ItemWindowOutcome& outcome);
  bool WordMailSearch(ItemWindowClick& click, const std::string& tag, bool stepwise);

  LinkToNeighbours n_;
};

}  // namespace qv::commands
