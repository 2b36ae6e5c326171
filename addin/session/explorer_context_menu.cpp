/*
 * Puts the add-in's button wrappers on built-in Outlook controls, which are found by numeric id.
 * One path handles the context-menu controls of the default window once the expected bar exists;
 * the other takes over a single letter command while a contact folder is shown. Calls that may
 * fail run inside Try, so a failure leaves the preset Nothing or false and the code goes on from
 * there.
 */
#include "addin/session/explorer_context_menu.h"

#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "addin/session/explorer_toolbar.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

namespace {

// The first bar of `bars` whose name is `name` (compared as given).
bool ContextMenuHasBar(const Variant& bars, const std::string& name) {
  bool found = false;
  Try([&] {
    for (const Variant& bar : Target(bars).Enumerate()) {
      // The inner Try covers one bar at a time: a bar whose name cannot be read is passed over and
      // the search continues.
      Try([&] { found = GetMember(bar, "Name").ToString() == name; });
      // Leaves only the enclosing lambda, which ends the enumeration; the function itself returns
      // below.
      if (found) return;
    }
  });
  return found;
}

Variant ContextMenuFind(const Variant& bars, std::int32_t id) {
  Variant control = Variant::Nothing();
  // The empty first argument leaves the control type open. The result stays Nothing when the call
  // fails, so callers test HoldsObject.
  Try([&] { control = CallMember(bars, "FindControl", {Variant(), Variant(id)}); });
  return control;
}

}  // namespace

Variant ExplorerContextMenu::ActiveExplorerBars() {
  Variant bars = Variant::Nothing();
  Try([&] { bars = GetMember(CallMember(objects_.Application, "ActiveExplorer"), "CommandBars"); });
  return bars;
}

void ExplorerContextMenu::ContextMenuSetup(ExplorerBarsWindow& window) {
  Variant bars = ActiveExplorerBars();
  if (ContextMenuHasBar(bars, kToolbarName)) {
    Variant owner = Variant::Nothing();
    Try([&] { owner = window.Owner(); });
    for (const ContextMenuTakeOver& takeOver : kContextMenuTakeOvers) {
      Variant control = ContextMenuFind(bars, takeOver.id);
      // A control that is not there costs only its own entry; the rest of the table is still
      // worked through.
      if (!control.HoldsObject()) continue;
      // An entry with an empty tag leaves the control's present Tag as it is.
      if (*takeOver.tag) Try([&] { LetMember(control, "Tag", Variant(takeOver.tag)); });
      Try([&] { builders_.WrapButton(control, owner); });
    }
  }
  // Set whether or not a control was wrapped; SetupWhenReady tests it and does not run the set-up
  // again for this window.
  Try([&] { window.SetContextMenuDone(true); });
}

bool ExplorerContextMenu::SetupWhenReady(ExplorerBarsWindow& window) {
  bool wanted = false;
  Try([&] { wanted = window.IsDefault() && !window.ContextMenuDone(); });
  if (!wanted) return false;
  // The bar is looked up under its translated name. Returning here leaves the done flag unset, so
  // a later call can try again.
  if (!ContextMenuHasBar(ActiveExplorerBars(), translator_.Translate(kContextMenuBar))) return false;
  ContextMenuSetup(window);
  return true;
}

bool ExplorerContextMenu::TakeOverLetterCommand(ExplorerBarsWindow& window) {
  bool wanted = false;
  Variant explorer = Variant::Nothing();
  Try([&] {
    explorer = window.GetExplorerObject();
    // A control already hooked means that the window has been served, which keeps repeated calls
    // from wrapping the command again.
    wanted = window.IsDefault() && !window.HookedControl().HoldsObject();
  });
  if (!wanted) return false;
  bool contacts = false;
  Try([&] {
    std::string messageClass = GetMember(GetMember(explorer, "CurrentFolder"), "DefaultMessageClass").ToString();
    // The asterisk also admits derived classes: IPM.Contact.Customer matches, IPM.Note does not.
    contacts = vb::Like(messageClass, "IPM.Contact*");
  });
  if (!contacts) return false;
  Variant bars = Variant::Nothing();
  Try([&] { bars = GetMember(explorer, "CommandBars"); });
  Variant control = ContextMenuFind(bars, kLetterToContactId);
  if (!control.HoldsObject()) return false;
  // Storing the control is what stops the next call, so it alone decides the result; a failure in
  // the wrapping after it does not change the answer.
  bool stored = Try([&] { window.SetHookedControl(control); });
  Try([&] { builders_.WrapButton(control, window.Owner()); });
  return stored;
}

}  // namespace qv::session
