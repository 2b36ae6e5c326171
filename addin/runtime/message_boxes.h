#pragma once
// The product's message box as the rest of the add-in asks for it, and the
// standard error report shown through it. The box itself
// (modLanguage::ProductMessageBox, show_message.h) is built by the add-in's
// session and handed to every part that shows a box; a test hands in a fake
// that writes the boxes down.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/error.h"

namespace qv::runtime {

// The product's title on every box.
inline constexpr const char* kProductTitle = "Quorvel";

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows a box with the prompt, style flags and title and returns its
  // result code, 0 when no box could be shown. An empty title becomes
  // "Quorvel" and the caller's variable receives it. Raises no run-time
  // error.
  virtual std::int32_t Show(const std::string& prompt, std::int32_t buttons, std::string& title) = 0;
};

// A box with the product's title.
std::int32_t ShowMessage(MessageBoxes& boxes, const std::string& prompt, std::int32_t buttons = 0);

// The standard error report: "<procedure> - <source>", a line break, the
// error number, a TAB and the description, shown through the box.
std::string StandardErrorText(std::string_view procedure, const AutomationError& error);
void ShowStandardError(MessageBoxes& boxes, std::string_view procedure, const AutomationError& error);

}  // namespace qv::runtime
