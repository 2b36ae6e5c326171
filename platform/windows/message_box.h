#pragma once
// The message box as Windows defines it: style flags, buttons, result codes.
// Boxes are shown through the current presenter (presenter.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/events.h"

namespace qv::win {

namespace mb {
// Buttons (style & 0xF).
constexpr std::int32_t OKOnly = 0;
constexpr std::int32_t OKCancel = 1;
constexpr std::int32_t AbortRetryIgnore = 2;
constexpr std::int32_t YesNoCancel = 3;
constexpr std::int32_t YesNo = 4;
constexpr std::int32_t RetryCancel = 5;
constexpr std::int32_t CancelTryContinue = 6;
// Icons (style & 0xF0).
constexpr std::int32_t Critical = 16;
constexpr std::int32_t Question = 32;
constexpr std::int32_t Exclamation = 48;
constexpr std::int32_t Information = 64;
// Default button (style & 0xF00).
constexpr std::int32_t DefaultButton1 = 0;
constexpr std::int32_t DefaultButton2 = 256;
constexpr std::int32_t DefaultButton3 = 512;
constexpr std::int32_t DefaultButton4 = 768;
// Modality and placement.
constexpr std::int32_t ApplicationModal = 0;
constexpr std::int32_t SystemModal = 0x1000;
constexpr std::int32_t TaskModal = 0x2000;
constexpr std::int32_t SetForeground = 0x10000;
constexpr std::int32_t TopMost = 0x40000;

constexpr std::int32_t ButtonMask = 0xF;
constexpr std::int32_t IconMask = 0xF0;
constexpr std::int32_t DefaultMask = 0xF00;
}  // namespace mb

// Result codes; 0 means no box could be shown.
enum class BoxResult : std::int32_t {
  None = 0,
  OK = 1,
  Cancel = 2,
  Abort = 3,
  Retry = 4,
  Ignore = 5,
  Yes = 6,
  No = 7,
  TryAgain = 10,
  Continue = 11,
};

// The results as the numbers a box returns (VB's vbOK ... vbNo), to compare
// an answer with.
namespace answer {
constexpr std::int32_t OK = static_cast<std::int32_t>(BoxResult::OK);
constexpr std::int32_t Cancel = static_cast<std::int32_t>(BoxResult::Cancel);
constexpr std::int32_t Abort = static_cast<std::int32_t>(BoxResult::Abort);
constexpr std::int32_t Retry = static_cast<std::int32_t>(BoxResult::Retry);
constexpr std::int32_t Ignore = static_cast<std::int32_t>(BoxResult::Ignore);
constexpr std::int32_t Yes = static_cast<std::int32_t>(BoxResult::Yes);
constexpr std::int32_t No = static_cast<std::int32_t>(BoxResult::No);
}  // namespace answer

// The window class of a message box (and of every dialog box).
constexpr const char* kDialogClass = "#32770";

struct MessageBoxRequest {
  std::string text;
  std::string title;
  std::int32_t style = 0;
  // Captions for the buttons, first button first; an empty entry (or a
  // missing one) keeps that button's own caption, extra entries are unused.
  std::vector<std::string> buttonCaptions;
  // The owner window's handle, 0 for none.
  std::int32_t owner = 0;
};

struct MessageBoxButton {
  std::string caption;  // with "&" marking the access key, as shown
  BoxResult result;
};

// The buttons a box shows, left to right, with the captions applied. Empty
// for an unknown button style (style & 0xF above 6).
std::vector<MessageBoxButton> ButtonsOf(const MessageBoxRequest& request);
// The button that Enter presses: the one the default-button bits name, or the
// first when they name a button the box does not have.
BoxResult DefaultResult(const MessageBoxRequest& request);
// What closing the box (Escape, the close box) answers: Cancel when the box
// has a Cancel button, OK for a box with only OK; None when it cannot be closed.
BoxResult CloseResult(const MessageBoxRequest& request);
// Whether `result` is one of the box's buttons.
bool HasResult(const MessageBoxRequest& request, BoxResult result);
// A caption without its "&" access-key markers ("&&" is a literal "&").
std::string StripAccessKey(const std::string& caption);

// Shows the box through the current presenter and returns its result. Raises
// nothing of its own: an unknown button style gives 0 without a box. While
// the box is up it is a visible top-level window of class "#32770" whose
// caption is the title, so FindWindow finds it; observers hear "BoxShowing"
// before and "BoxClosed" after (see BoxEvents).
std::int32_t ShowMessageBox(const MessageBoxRequest& request);
std::int32_t ShowMessageBox(std::string text, std::int32_t style = 0, std::string title = {});

// Events raised around every box: "BoxShowing"(text, title, style) and
// "BoxClosed"(text, title, style, result). The status window hides itself on
// the first and comes back on the second.
EventSource& BoxEvents();

}  // namespace qv::win
