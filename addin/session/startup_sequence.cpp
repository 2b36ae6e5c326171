#include "addin/session/startup_sequence.h"

#include <utility>

#include "addin/parameters/script_runner.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/shell/user_settings.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::session {

namespace {

constexpr StartupComponent kStartupComponents[] = {StartupComponent::FileSystem, StartupComponent::Redemption,
                                                   StartupComponent::Cdo,        StartupComponent::Ado,
                                                   StartupComponent::CommonControls, StartupComponent::Forms};

constexpr std::int32_t kStartupNotRegistered = 429;

// The error report of the start-up: source, line break, number, TAB and
// description.
std::string StartupErrorText(const AutomationError& error) {
  return error.Source() + "\n" + std::to_string(error.Number()) + "\t" + error.Description();
}

}  // namespace

const char* MissingComponentText(StartupComponent component) {
  switch (component) {
    case StartupComponent::FileSystem: return "The required file Scrrun.dll could not be loaded! ";
    case StartupComponent::Redemption: return "The required file Redemption.dll could not be loaded! ";
    case StartupComponent::Cdo: return "The required file CDO.dll could not be loaded! ";
    case StartupComponent::Ado: return "The required ActiveX Data Objects Library could not be loaded! ";
    case StartupComponent::CommonControls:
      return "The required Microsoft Windows Common Controls Library could not be loaded! ";
    case StartupComponent::Forms: return "The required Microsoft Forms Object Library could not be loaded! ";
  }
  return "";
}

// Every component is tried, so that each missing one gets its own message.
bool StartupSequence::CheckPrerequisites() {
  bool all = true;
  for (StartupComponent component : kStartupComponents) {
    bool loads = false;
    Try([&] { loads = n_.parts.ComponentLoads(component); });
    if (loads) continue;
    all = false;
    std::string title = runtime::kProductTitle;
    n_.boxes.Show(std::string(MissingComponentText(component)) + kComponentRequired, win::mb::Exclamation, title);
  }
  return all;
}

bool StartupSequence::CreateCurrentUser() {
  AutomationError failure(0, "", "");
  if (Try([&] { n_.parts.CreateCurrentUser(); }, &failure)) return true;
  std::string title = runtime::kProductTitle;
  if (failure.Number() == kStartupNotRegistered) {
    n_.boxes.Show(failure.Description() + kRedemptionMissing, win::mb::Critical, title);
  } else {
    n_.boxes.Show(StartupErrorText(failure), win::mb::OKOnly, title);
  }
  return false;
}

// "Run" holds for one start only: it reads "Yes" again afterwards.
bool StartupSequence::AskToStart() {
  shell::RunMode mode = shell::RunMode::Start;
  Try([&] { mode = shell::TakeRunMode(); });
  if (mode == shell::RunMode::DoNotStart) return false;
  if (mode == shell::RunMode::Prompt) {
    std::string title = runtime::kProductTitle;
    const std::int32_t answer = n_.boxes.Show(kStartPrompt, win::mb::YesNo | win::mb::Question, title);
    if (answer == win::answer::No) return false;
  }
  return true;
}

StartupOutcome StartupSequence::NewExplorer(const Variant& explorer) {
  if (startAttempted_) {
    ExitSteps();
    return StartupOutcome::AlreadyAttempted;
  }
  Try([&] { outlookBarPane_ = n_.parts.HasOutlookBar(explorer); });
  // The first box (a missing component) is translated already.
  Try([&] { n_.parts.CreateLanguage(); });
  if (!CheckPrerequisites()) {
    ExitSteps();
    return StartupOutcome::MissingComponent;
  }
  if (!CreateCurrentUser()) {
    ExitSteps();
    return StartupOutcome::NoCurrentUser;
  }
  verifyNonQuorvel_ = true;
  startAttempted_ = true;
  Try([&] { n_.state.VersionText = n_.parts.VersionText(); });
  if (!AskToStart()) return StartupOutcome::Declined;
  if (!n_.logging.ApplyStartupLoggingSwitches()) {
    ExitSteps();
    return StartupOutcome::LoggingCancelled;
  }
  Try([&] { n_.parts.GetNamespace(); });
  StartupOutcome outcome = StartupOutcome::Failed;
  try {
    outcome = StartSession(explorer);
  } catch (const AutomationError& error) {
    GeneralError(error);
    outcome = StartupOutcome::Failed;
  }
  if (outcome != StartupOutcome::NotStarted) ExitSteps();
  return outcome;
}

// From the session's objects to the start of the session folder object:
// an error raised here ends the start (GeneralError).
StartupOutcome StartupSequence::StartSession(const Variant& explorer) {
  n_.parts.CreateSessionObjects();
  n_.parts.RunScript(scripts::kStartupScript);
  n_.parts.CreateOpenItemsRecordset();
  n_.status.ShowModeless();

  userName_ = n_.parts.CurrentUserName();
  if (userName_.find('=') != std::string::npos || vb::LCase(userName_) == "unknown") {
    userName_ = n_.parts.WindowsUserName();
  }
  n_.status.ShowModeless();
  n_.statusText("Logging on to MAPI Profile for User {" + userName_ + "}...");
  n_.parts.DoEvents();

  if (!n_.parts.CdoLogon()) {
    n_.parts.CloseSession();
    return StartupOutcome::Closed;
  }
  Try([&] { propertyPage_ = n_.parts.PropertyPageLoads(); });

  n_.statusText("Verifying Outlook CDO Version...");
  try {
    n_.parts.VerifyCdo();
  } catch (const AutomationError&) {
    CdoError();
    return StartupOutcome::Closed;
  }

  n_.statusText("Verifying Quorvel Folder Location...");
  n_.parts.CreateGeneral();
  n_.status.ShowModeless();
  n_.parts.DoEvents();

  if (n_.cancelFlag || !n_.parts.StartFolders()) {
    n_.parts.CloseSession();
    Try([&] {
      if (n_.status.Loaded()) n_.status.Unload();
    });
    return StartupOutcome::NotStarted;
  }
  FinishSession(explorer);
  return StartupOutcome::Started;
}

// The rest runs step by step: a hook or toolbar that fails is missing.
void StartupSequence::FinishSession(const Variant& explorer) {
  Try([&] { n_.statusText("Loading Recent Items List... "); });
  Try([&] { n_.parts.DoEvents(); });
  Try([&] { n_.parts.LoadRecentItems(); });
  Try([&] { n_.parts.HookNamespace(); });
  Try([&] { n_.parts.HookInbox(); });
  Try([&] { n_.parts.FollowSharedState(); });
  Try([&] { n_.statusText("Setting up Quorvel Toolbar... "); });
  Try([&] { n_.parts.DoEvents(); });
  Try([&] { n_.parts.SetupMainMenuBar(explorer, true); });
  n_.objects.SessionStarted = true;

  std::vector<Variant> windows;
  Try([&] { windows = n_.parts.ExplorerWindows(); });
  if (windows.size() > 1) {
    std::string caption;
    Try([&] { caption = n_.parts.CaptionOf(explorer); });
    for (const Variant& window : windows) {
      Try([&] {
        if (n_.parts.CaptionOf(window) != caption) n_.parts.SetupMainMenuBar(window, false);
      });
    }
  }
  Try([&] { n_.parts.SynchronizeContactsOnStartup(); });
  Try([&] { n_.parts.HookInspectors(); });
  Try([&] { n_.parts.RunScript(scripts::kStartupCompleteScript); });
}

void StartupSequence::GeneralError(const AutomationError& error) {
  Try([&] {
    if (n_.status.Loaded()) n_.status.Hide();
  });
  std::string title = runtime::kProductTitle;
  n_.boxes.Show(StartupErrorText(error), win::mb::OKOnly, title);
  if (!n_.objects.SessionStarted) {
    n_.cancelFlag = true;
    Try([&] { n_.parts.CdoLogoff(); });
  }
}

void StartupSequence::CdoError() {
  Try([&] { n_.status.Unload(); });
  std::string version;
  Try([&] { version = n_.parts.CdoVersion(); });
  std::string title = runtime::kProductTitle;
  n_.boxes.Show("Error Loading CDO Library!\n\nThe version of CDO installed is " + version +
                    ". Please ensure that CDO Version 1.21 is installed. The CDO install libraries are available "
                    "on your Outlook/Office CD or by re-installing Quorvel.",
                win::mb::OKOnly, title);
  Try([&] { n_.parts.CloseSession(); });
}

void StartupSequence::ExitSteps() {
  if (n_.cancelFlag) return;
  Try([&] {
    if (n_.status.Loaded()) n_.status.Unload();
  });
  Try([&] { n_.parts.DoEvents(); });
}

}  // namespace qv::session
