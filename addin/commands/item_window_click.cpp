/*
 * Copies a button click into the struct the item window commands work on and writes back just the
 * control and cancelDefault; changes to the other fields stay in the copy.
 */
#include "addin/commands/item_window_click.h"

#include "addin/commands/command_bar_button.h"

namespace qv::commands {

ItemWindowClick ItemWindowClickOf(const ButtonClick& click) {
  ItemWindowClick own;
  own.control = click.control;
  own.owner = click.Owner();
  own.buttonWrapper = Variant(click.Wrapper().shared_from_this());
  own.cancelDefault = click.cancelDefault;
  return own;
}

void GiveBack(const ItemWindowClick& done, ButtonClick& click) {
  click.control = done.control;
  click.cancelDefault = done.cancelDefault;
}

}  // namespace qv::commands
