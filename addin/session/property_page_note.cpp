#include "addin/session/property_page_note.h"

#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

constexpr const char* kNoteComponentProgId = "QuorvelPP.Quorvel";

}  // namespace

bool PropertyPageNote::Probe() {
  found_ = false;
  // The component is made only to see that it can be; it is released at once.
  Try([&] { found_ = CreateObject(kNoteComponentProgId) != nullptr; });
  return found_;
}

}  // namespace qv::session
