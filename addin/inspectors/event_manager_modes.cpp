/*
 * Compares mode words without regard to case, and lends a wrapper a mode by saving the old one in
 * the constructor and writing it back through Restore, which the destructor also calls.
 */
#include "addin/inspectors/event_manager_modes.h"

#include "addin/runtime/addin_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

bool EventManagerStandsBack(std::string_view mode, std::string_view field) {
  for (const char* standing : {event_manager::kSend, event_manager::kSaveAndClose, event_manager::kClose,
                               event_manager::kNoPropertyChange}) {
    if (EqualsNoCase(mode, standing)) return true;
  }
  // In "log links only", a change of "Subject" gives true and one of "LINKS" false.
  return EqualsNoCase(mode, event_manager::kLogLinksOnly) && !EqualsNoCase(field, "links");
}

bool EventManagerIsClosing(std::string_view mode) {
  return vb::Like(mode, "*close*", vb::CompareMode::Text);
}

EventManagerScope::EventManagerScope(const Variant& wrapper, const std::string& mode) : wrapper_(wrapper) {
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper_);
  if (!face || !face->Answers(runtime::WrapperMember::EventManager)) return;
  if (!Try([&] { earlier_ = face->EventManager(); })) return;
  // Set before the write, so a SetEventManager that raises midway is still followed by a restore.
  set_ = true;
  Try([&] { face->SetEventManager(mode); });
}

EventManagerScope::~EventManagerScope() { Restore(); }

void EventManagerScope::Restore() {
  if (!set_) return;
  // Cleared first, so the destructor after an explicit Restore cannot overwrite a mode set since.
  set_ = false;
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper_);
  if (face) Try([&] { face->SetEventManager(earlier_); });
}

}  // namespace qv::inspectors
