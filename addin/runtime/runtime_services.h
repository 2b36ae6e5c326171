#pragma once
// What the runtime services need of parts of the add-in that stand above them
// (the product's message box, text translation, the field-access helpers,
// the mail client's Application and the store session's MAPIUtils). Those
// parts install their routines here when they are built; until then each hook
// has a default that is safe and shows in tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/windows/service.h"

namespace qv::runtime {

// The product's title on every box.
inline constexpr const char* kProductTitle = "Quorvel";

struct RuntimeServices {
  // The product's message box: prompt, style flags, title (an empty title
  // becomes "Quorvel" and the caller's variable receives it); returns the
  // result code, 0 when no box could be shown. Default: the product's
  // message box (modLanguage::ShowMessage: translated prompt, status window
  // out of the way while the box is up).
  std::function<std::int32_t(const std::string& prompt, std::int32_t buttons, std::string& title)> showMessage;
  // Translation of a visible text. Default: the text unchanged.
  std::function<std::string(const std::string& text)> translate;
  // Cleanup on the program-wide MAPIUtils object. Unset until the store
  // session logs on; an unset hook counts as a call that failed.
  std::function<void()> mapiCleanup;
  // The mail client's Application object. Default: Nothing.
  std::function<Variant()> application;

  // The defaults described above.
  static RuntimeServices Defaults();
};

// The services of the session (a test installs its own with
// win::ScopedCurrent<RuntimeServices>).
RuntimeServices& Services();

// Shorthands over the current services; none of them raises.
std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons, std::string& title);
std::int32_t ShowMessage(const std::string& prompt, std::int32_t buttons = 0);
std::string Translate(const std::string& text);
Variant OutlookApplication();

// The standard error report: "<procedure> - <source>", a line break, the
// error number, a TAB and the description, shown through ShowMessage.
std::string StandardErrorText(std::string_view procedure, const AutomationError& error);
void ShowStandardError(std::string_view procedure, const AutomationError& error);

}  // namespace qv::runtime

namespace qv::win {
template <>
runtime::RuntimeServices& DefaultInstance<runtime::RuntimeServices>();
}  // namespace qv::win
