#pragma once
// The switches that turn the execution log on and off outside the system
// parameters: the per-user setting "Logging" and the marker file
// "logging.txt", read once at start-up, and the menu-bar button with the Tag
// "Logging".
#include <string_view>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::modQVL {

inline constexpr const char* kLoggingQuestion =
    "Program execution logging has been activated. The logging of each procedure executed in Quorvel will be "
    "written to a file called Quorvel.log in your Quorvel Program Files directory. This is generally used for "
    "debugging purposes. Note that the performance of Quorvel may be impacted as a result of this logging "
    "process. Select No to deactivate the logging process. Continue with program execution logging activated?";
inline constexpr const char* kLoggingNotice =
    "Selecting this option activates the logging of each procedure executed in Quorvel in a file called "
    "Quorvel.log in your Quorvel Program Files directory. This is generally used for debugging purposes. Note "
    "that the performance of Quorvel may be impacted as a result of this logging process.";

// The switches over the session's objects (the mail client's Application,
// whose active explorer carries the button), the product's box and the
// translation of the button's captions, and the session's tracer.
class LoggingSwitches {
 public:
  LoggingSwitches(const runtime::SessionObjects& objects, runtime::MessageBoxes& boxes,
                  runtime::Translator& translator, modQVL::ExecutionLog& tracer)
      : objects_(objects), boxes_(boxes), translator_(translator), tracer_(tracer) {}

  // Start-up: a setting "Logging" (application "Quorvel", section "Startup")
  // that reads "True" is written back as "False" at once and the user is
  // asked whether to log this session (Yes: the log is emptied and logging
  // and indentation switched on); then a marker file "logging.txt" in the
  // program folder empties the log and switches both on. Returns false when
  // the user answered Cancel: the product does not start in this session.
  bool ApplyStartupLoggingSwitches();

  // Applies the logging switch to the menu button with the Tag "Logging",
  // flipping the switch first when `toggle` is true. `control` is that
  // button; when it is Nothing it is looked up on the active explorer's
  // "Menu Bar" and handed back. Without `quiet`, switching on shows the
  // notice. Never raises.
  void DefineLoggingMode(Variant& control, bool toggle, bool quiet);

 private:
  Variant FindBarControl(std::string_view bar, std::string_view tag);

  const runtime::SessionObjects& objects_;
  runtime::MessageBoxes& boxes_;
  runtime::Translator& translator_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::modQVL
