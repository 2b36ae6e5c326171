#pragma once
// The Outlook Bar group and its shortcuts (SetupQuorvelBar) belong to the
// command bars and are not built yet: every road of the session to them
// (the post-load steps, the language chooser, the explorer's toolbar) raises
// 91 through this one stand-in. It goes when the group lands.
#include "addin/runtime/not_built.h"

namespace qv::modCommandBar {

[[noreturn]] inline void SetupQuorvelBarNotBuilt() {
  runtime::NotBuiltYet("The Outlook Bar shortcuts (SetupQuorvelBar)");
}

}  // namespace qv::modCommandBar
