#pragma once
// An item wrapper's EventManager: the mode word with which callers tell the
// shared handlers to stand back while the system itself acts on the item.
// The words the shared code tests, and a scope that sets a mode for the
// length of one piece of work and puts the earlier mode back on every way
// out of it (an error included), so that a wrapper never stays in a mode
// whose work ended.
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace qv::inspectors {

namespace event_manager {
// Set by the item window's buttons before their command acts, by the
// inspector wrapper's close of a mail ("Send", exact) and by the wrappers.
inline constexpr const char* kSend = "Send";
inline constexpr const char* kSaveAndClose = "Save And Close";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kDiscard = "Discard";
inline constexpr const char* kReviseContents = "Revise Contents";
// The property-change handling does nothing beyond noting the change.
inline constexpr const char* kNoPropertyChange = "no propertychange";
// ... except for a change of "Links".
inline constexpr const char* kLogLinksOnly = "log links only";
// Field attributes are not applied (compared exactly).
inline constexpr const char* kNoAttributes = "NO ATTRIBUTES";
}  // namespace event_manager

// Whether the shared property-change handling stands back for a change of
// `field` in that mode: "send", "save and close", "close", "no
// propertychange", and "log links only" for any field but "links" (modes
// and field in any case).
bool EventManagerStandsBack(std::string_view mode, std::string_view field);
// Whether the mode is like "*close*" (any case): the first write of a new
// item then does not refresh the window's view controls.
bool EventManagerIsClosing(std::string_view mode);

// Sets the wrapper's EventManager to `mode` and puts the earlier mode back
// when it ends, on every way out. A wrapper that is Nothing, or whose class
// has no EventManager, is left alone; so is one whose mode cannot be read
// (it is not set, as its earlier mode could not be put back). Failures of
// the wrapper are passed over; the scope never raises when it ends.
class EventManagerScope {
 public:
  EventManagerScope(const Variant& wrapper, const std::string& mode);
  ~EventManagerScope();
  EventManagerScope(const EventManagerScope&) = delete;
  EventManagerScope& operator=(const EventManagerScope&) = delete;

  // Whether the mode was set (and is to be put back).
  bool Set() const { return set_; }
  // The mode the wrapper had before.
  const std::string& Earlier() const { return earlier_; }
  // Puts the earlier mode back now; the end of the scope then does nothing.
  void Restore();

 private:
  Variant wrapper_;
  std::string earlier_;
  bool set_ = false;
};

}  // namespace qv::inspectors
