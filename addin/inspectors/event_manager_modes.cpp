#include "addin/inspectors/event_manager_modes.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

bool EventManagerStandsBack(std::string_view mode, std::string_view field) {
  for (const char* standing : {event_manager::kSend, event_manager::kSaveAndClose, event_manager::kClose,
                               event_manager::kNoPropertyChange}) {
    if (EqualsNoCase(mode, standing)) return true;
  }
  return EqualsNoCase(mode, event_manager::kLogLinksOnly) && !EqualsNoCase(field, "links");
}

bool EventManagerIsClosing(std::string_view mode) {
  return vb::Like(mode, "*close*", vb::CompareMode::Text);
}

EventManagerScope::EventManagerScope(const Variant& wrapper, const std::string& mode) : wrapper_(wrapper) {
  if (!wrapper_.IsObject() || wrapper_.IsNothing() || !HasMember(wrapper_, "EventManager")) return;
  if (!Try([&] { earlier_ = GetMember(wrapper_, "EventManager").ToString(); })) return;
  set_ = true;
  Try([&] { LetMember(wrapper_, "EventManager", Variant(mode)); });
}

EventManagerScope::~EventManagerScope() { Restore(); }

void EventManagerScope::Restore() {
  if (!set_) return;
  set_ = false;
  Try([&] { LetMember(wrapper_, "EventManager", Variant(earlier_)); });
}

}  // namespace qv::inspectors
