/*
 * Switches execution logging on or off and makes the command bars show the result. At start-up a
 * stored setting, confirmed by the user, or a marker file can start a fresh log; later
 * DefineLoggingMode flips or reapplies the switch and updates the controls. Both work on the
 * LoggingOn flag of the session's shared tracer. Settings, file and control accesses are wrapped
 * one by one, so a failure in one does not stop the rest.
 */
#include "addin/runtime/logging_switches.h"

#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/message_box.h"
#include "platform/windows/settings.h"

namespace qv::modQVL {

namespace {

constexpr const char* kApp = "Quorvel";
constexpr const char* kSection = "Startup";
constexpr const char* kSetting = "Logging";

void StartLogging(ExecutionLog& tracer) {
  // The old log goes before the flag is set, so the new session's entries start in an empty log.
  DeleteExecutionLog();
  tracer.LoggingOn = true;
  tracer.IndentLog = true;
}

}  // namespace

// A control with the Tag on the named bar of the active explorer (top level
// only, as FindControl searches without Recursive); Nothing when none.
Variant LoggingSwitches::FindBarControl(std::string_view bar, std::string_view tag) {
  Variant explorer = GetMember(objects_.Application, "ActiveExplorer");
  Variant bars = GetMember(explorer, "CommandBars");
  Variant commandBar = GetMember(bars, "Item", {Variant(bar)});
  // The arguments are positional: Type and Id are passed as missing so that the Tag alone selects
  // the control.
  return CallMember(commandBar, "FindControl", {Variant::Missing(), Variant::Missing(), Variant(tag)});
}

bool LoggingSwitches::ApplyStartupLoggingSwitches() {
  win::Settings& settings = win::CurrentSettings();
  std::string setting;
  Try([&] { setting = settings.GetSetting(kApp, kSection, kSetting); });
  if (setting == "True") {
    // Reset before the question is asked, so whatever the answer, the request holds for one start
    // only, provided the save succeeds.
    Try([&] { settings.SaveSetting(kApp, kSection, kSetting, "False"); });
    std::string title = runtime::kProductTitle;
    std::int32_t answer = boxes_.Show(kLoggingQuestion, win::mb::YesNoCancel | win::mb::Question, title);
    // Cancel leaves before the marker file is looked at. No merely skips StartLogging here, and a
    // marker file still switches logging on below.
    if (answer == win::answer::Cancel) return false;
    if (answer == win::answer::Yes) StartLogging(tracer_);
  }
  bool marker = false;
  Try([&] { marker = win::FileSystem::FileExists((win::ProgramFolder() / kLoggingMarkerFile).string()); });
  if (marker) StartLogging(tracer_);
  return true;
}

void LoggingSwitches::DefineLoggingMode(Variant& control, bool toggle, bool quiet) {
  static constexpr const char* kModule = "modQVL";
  static constexpr const char* kProcedure = "DefineLoggingMode";
  try {
    TraceExecution(tracer_, kModule, kProcedure, kInitialize);
    ExecutionLog& log = tracer_;
    if (toggle) log.LoggingOn = !log.LoggingOn;

    if (!control.HoldsObject()) {
      // The control is the caller's own variable, so a button found here is handed back and need
      // not be searched for next time. If the search fails, the switch keeps its flipped value but
      // no control is touched.
      Try([&] { control = FindBarControl("Menu Bar", "Logging"); });
    }
    if (control.HoldsObject()) {
      Variant switchControl;
      Try([&] { switchControl = FindBarControl("Quorvel", "Switch Quorvel ON/OFF"); });
      auto letOn = [](const Variant& target, std::string_view member, const Variant& value) {
        // Each assignment has its own Try, so a member that cannot be set does not keep the
        // following ones from being set.
        Try([&] { LetMember(target, member, value); });
      };

      if (log.LoggingOn) {
        log.CallStack = {};
        // With toggle, the trace at the top ran while logging was still off; the start is traced
        // again now that it is on, after the call stack was emptied.
        if (toggle) TraceExecution(tracer_, kModule, kProcedure, kInitialize);
        letOn(control, "State", Variant::Long(-1));
        letOn(control, "Caption", Variant(translator_.Translate("Set Program Execution Logging OFF")));
        letOn(control, "TooltipText", Variant(translator_.Translate("Set Program Execution Logging On")));
        letOn(switchControl, "Enabled", Variant(true));
        letOn(switchControl, "Visible", Variant(true));
        if (!quiet) {
          std::string title = runtime::kProductTitle;
          boxes_.Show(kLoggingNotice, win::mb::OKOnly | win::mb::Exclamation, title);
        }
      } else {
        if (!quiet) {
          // Logging is already off here, so it is turned on just long enough to trace the end of
          // this procedure. The trace at the bottom then runs with it off.
          log.LoggingOn = true;
          TraceExecution(tracer_, kModule, kProcedure, kTerminate);
          log.LoggingOn = false;
        }
        letOn(control, "State", Variant::Long(0));
        letOn(control, "Caption", Variant(translator_.Translate("Set Program Execution Logging On")));
        letOn(control, "TooltipText", Variant(translator_.Translate("Set Program Execution Logging Off")));
        // The ON/OFF switch can be seen and used only while logging is on; the branch above
        // enables and shows it.
        letOn(switchControl, "Enabled", Variant(false));
        letOn(switchControl, "Visible", Variant(false));
      }
    }
    TraceExecution(tracer_, kModule, kProcedure, kTerminate);
  } catch (const AutomationError&) {
    // Every error here is ignored: the button and the switch stay as they are.
  }
}

}  // namespace qv::modQVL
