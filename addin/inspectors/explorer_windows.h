#pragma once
// Whether the mail client shows a folder window: the common item handlers
// link and read only while one is open (a client started for a single item
// window, or one closing down, has none).
#include "addin/runtime/session_objects.h"

namespace qv::inspectors {

// True when the client's Explorers hold at least one window; raises when
// they cannot be read.
bool AnyExplorerOpen(const runtime::SessionObjects& objects);

}  // namespace qv::inspectors
