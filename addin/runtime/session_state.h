#pragma once
// Session values of neighbouring parts of the add-in that the runtime
// services read or set and that cannot live above them: the activity variant
// of the item-window routing and the add-in's version text. The add-in's
// session owns the one set and hands it to the parts that read or set it
// (the inspector routing, the start-up sequence, the message box, the
// deferred actions of the timers); a test builds its own.
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

// The value `ActivityState` holds while a message box is up.
inline constexpr const char* kActivityMessageBox = "MessageBox";

struct SessionState {
  // What the add-in is busy with: "Kill Next", "Kill Next2", "VC Open",
  // "MessageBox", "New Contact", "ImportMDB", or Empty. The item-window
  // routing acts on it; the timer that links queued mail waits while it is
  // "MessageBox".
  Variant ActivityState;
  // The add-in's version text (major "." minor to two digits "." revision to
  // four digits), made by the start-up; empty before.
  std::string VersionText;
};

}  // namespace qv::runtime
