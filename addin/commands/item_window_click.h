#pragma once
// One click on a button of an item window, as the button wrapper hands it to
// the item window's own commands: the clicked control (a command may put
// another in its place), the wrapper's owner (the item wrapper, or an
// explorer wrapper), the button wrapper itself (the caller the message pump
// is told of) and the click's CancelDefault. The families take it from the
// first stage's ButtonClick and give the control and CancelDefault back.
#include "addin/commands/button_click.h"
#include "addin/commands/command_families.h"
#include "platform/automation/variant.h"

namespace qv::commands {

struct ItemWindowClick {
  Variant control = Variant::Nothing();
  Variant owner = Variant::Nothing();
  Variant buttonWrapper = Variant::Nothing();
  bool cancelDefault = false;
};

// What a command leaves the click to do.
struct ItemWindowOutcome {
  // The click ends at the exit point: no later command is tested.
  bool ends = false;
  // The command switched the click to step-by-step error handling: an error
  // of a later step is passed over instead of shown.
  bool stepwise = false;
};

// The click as the first stage hands it over.
ItemWindowClick ItemWindowClickOf(const ButtonClick& click);
// What the command left: the control it put in Ctrl's place and
// CancelDefault.
void GiveBack(const ItemWindowClick& done, ButtonClick& click);
inline AfterCommand AfterOf(const ItemWindowOutcome& outcome) {
  return outcome.ends ? AfterCommand::kEnds : AfterCommand::kGoesOn;
}

}  // namespace qv::commands
