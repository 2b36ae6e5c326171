#pragma once
// The status window: the one window every long operation of the add-in shows
// to say what it is doing, optionally with a progress bar and a Cancel button
// whose click sets the session's cancel flag that the operation's loop
// polls after each pump. There is one instance, shared by all callers
// (StatusModuleState::Window()); it is always shown modeless, so the mail
// client keeps painting while the operation pumps messages.
//
// How an operation uses it:
//  1. Remember the module state's bStatusFormLoaded; when it is set, another
//     operation shows the window: remember its caption and status line too.
//  2. Set the caption to the translated title of the operation and the status
//     line through modLanguage::SetStatusText (WordWrap off for one line).
//  3. For a counted loop call ShowStatusBar(passes) and set pbStatus' Value
//     in each pass; for a cancellable one call ShowCancel.
//  4. Show modeless, then pump so that it paints.
//  5. In each pass pump and test bCancelProcess; stop when it is set.
//  6. At the end reset bCancelProcess; unload the window when it was not
//     loaded at 1, else put the remembered caption and text back (and
//     HideStatusBar where the bar was shown).
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/translator.h"
#include "platform/automation/events.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/window_form.h"

namespace qv::dialogs {

class frmStatus;

// The module-level state that goes with the status window. The session owns
// one and gives it to the window and to whoever polls the cancel flag. The
// window it makes traces in the session's log, translates its texts and
// shows the add-in's version through what the state was given.
class StatusModuleState {
 public:
  StatusModuleState(modQVL::ExecutionLog& tracer, runtime::Translator& translator, const runtime::SessionState& state)
      : tracer_(tracer), translator_(translator), state_(state) {}
  StatusModuleState(const StatusModuleState&) = delete;
  StatusModuleState& operator=(const StatusModuleState&) = delete;

  // The cancel flag: set by Cancel (and by operations that must end the
  // start-up themselves); reset by the operation that polled it when it ends.
  bool bCancelProcess = false;
  // Set from the window's load to its unload.
  bool bStatusFormLoaded = false;
  // Set once the session's start-up has finished; before that the window
  // offers Cancel from its first appearance, and a cancel ends the start-up.
  bool bStartupComplete = false;

  // The window's one instance, made on first use and dropped with the state.
  std::shared_ptr<frmStatus> Window();

 private:
  modQVL::ExecutionLog& tracer_;
  runtime::Translator& translator_;
  const runtime::SessionState& state_;
  std::shared_ptr<frmStatus> instance_;
};

class frmStatus : public forms::WindowForm {
 public:
  // Client area at design time, in twips.
  static constexpr double kClientWidth = 8205;
  static constexpr double kClientHeight = 585;
  // Width the Cancel column takes from the status line and the bar.
  static constexpr double kCancelColumn = 1230;
  // Height the progress bar's row adds to the window.
  static constexpr double kProgressRow = 165;
  // Window style of the design (the forms layer keeps no such properties):
  // fixed single border, no minimise or maximise button, not in the task
  // bar, centred on the screen.
  static constexpr int kBorderStyle = 1;
  static constexpr bool kShowInTaskbar = false;
  static constexpr bool kMinButton = false;
  static constexpr bool kMaxButton = false;
  // The status line's font.
  static constexpr const char* kStatusFontName = "Tahoma";
  static constexpr double kStatusFontSize = 8.25;

  // The module state, the session's log, the translation of its texts and
  // the session's values (the version shown while it loads).
  frmStatus(StatusModuleState& module, modQVL::ExecutionLog& tracer, runtime::Translator& translator,
            const runtime::SessionState& state);

  const MemberTable& Members() const override;

  // ----- public members, in their order ----------------------------------------------
  // The status text shown after Cancel is clicked, when not empty. Kept
  // across unloads, like any form-level variable.
  const std::string& CancelMsg() const { return cancelMsg_; }
  void SetCancelMsg(std::string text) { cancelMsg_ = std::move(text); }
  // Shows the Cancel button once: the status line and the bar give it their
  // right-hand column. Errors are passed over step by step.
  void ShowCancel();
  // Shows the progress bar (the window grows by its row the first time) and
  // resets it: Value 0, Min 0, Max `count`. Errors are passed over step by
  // step (a Max the bar refuses leaves the one it had).
  void ShowStatusBar(long count);
  // Hides the progress bar and gives its row back; nothing when it is hidden.
  void HideStatusBar();

  // ----- the controls (reaching them loads the window) --------------------------------
  std::shared_ptr<forms::Image> Image1() { return Ctl<forms::Image>("Image1"); }
  std::shared_ptr<forms::Label> lblStatus() { return Ctl<forms::Label>("lblStatus"); }
  std::shared_ptr<forms::ProgressBar> pbStatus() { return Ctl<forms::ProgressBar>("pbStatus"); }
  std::shared_ptr<forms::CommandButton> cmdCancel() { return Ctl<forms::CommandButton>("cmdCancel"); }

 protected:
  void Design() override;
  void OnLoad() override;
  void OnUnload(bool& cancel) override;

 private:
  void cmdCancel_Click();
  // Narrows (or widens, for a negative amount) the status line and the bar.
  void GiveCancelColumn(double amount);

  std::string T(const std::string& text) { return translator_.Translate(text); }

  StatusModuleState& module_;
  modQVL::ExecutionLog& tracer_;
  runtime::Translator& translator_;
  const runtime::SessionState& state_;
  std::string cancelMsg_;
  std::vector<Connection> wiring_;
};

}  // namespace qv::dialogs
