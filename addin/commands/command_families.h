#pragma once
// The command families the first stage runs itself, each behind one small
// interface: the link-to buttons and the new-item buttons of item windows, and the
// link buttons of search windows. The session wires the real ones in
// addin/session/wiring/command_families_wiring.h.
#include "addin/commands/button_click.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// Whether the click goes on with the later tests after a command ran.
enum class AfterCommand {
  kEnds,    // the click ends (at the first stage's exit point)
  kGoesOn,  // the later tests run
};

// An item window's link-to button ("QV Link to Contact", ...; Tags like
// "* Link to*"): a search window on the folder named in the Tag.
class ItemWindowLinkTo {
 public:
  virtual ~ItemWindowLinkTo() = default;
  // kEnds when the click ends here (another window's button, a search
  // window brought to the front); otherwise the item-window chain goes on.
  virtual AfterCommand LinkTo(ButtonClick& click) = 0;
};

// An item window's new-item buttons: "QV New*" (and "ALTN" standing in for
// it) and "QV New Association".
class ItemWindowNewItem {
 public:
  virtual ~ItemWindowNewItem() = default;
  // For an "ALTN" click: the owner's bar's own "QV New*" control while the
  // parameter "Simulate ALT-N" is on; Nothing otherwise (the click is then
  // no new-item command).
  virtual Variant AltNControl(ButtonClick& click) = 0;
  // A new item from `source` (the clicked control, or the control
  // AltNControl found), whose Tag and caption name the folder. Sets
  // CancelDefault as the command says.
  virtual void NewItem(ButtonClick& click, const Variant& source) = 0;
  // A new association item for the folder of the window's current tab.
  virtual void NewAssociation(ButtonClick& click) = 0;
};

// The link buttons of a search window ("QV CLink", "QV Link", ...).
class SearchWindowLinkButtons {
 public:
  virtual ~SearchWindowLinkButtons() = default;
  virtual void LinkButtonClick(ButtonClick& click) = 0;
};

}  // namespace qv::commands
