#pragma once
// The click handler of a wrapper whose clicks a test does not follow: the
// command under test is called directly, so the wrapper only needs one.
#include "addin/commands/command_bar_button.h"

namespace qv::commands::test {

struct IgnoredClicks : ButtonClickHandler {
  void ButtonClicked(CommandBarButton&, const Variant&, bool&) override {}
};

}  // namespace qv::commands::test
