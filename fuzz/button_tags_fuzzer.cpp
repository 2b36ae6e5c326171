// Feeds arbitrary text to the readers of a form button's Tag: the button
// commands' key-prefix reading and the window names the search windows know.
// Every input must end in a result; the checks below hold for any input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/controls/button_tag_actions.h"

namespace {

void ButtonTagsCheck(bool condition) {
  if (!condition) std::abort();
}

// A value read from the Tag is a piece of one of its parts: it holds no ";"
// and never begins with a blank.
void ButtonTagsCheckValue(const std::string& value, std::string_view text) {
  ButtonTagsCheck(value.find(';') == std::string::npos);
  ButtonTagsCheck(value.empty() || value.front() != ' ');
  ButtonTagsCheck(value.size() <= text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qv::controls::ButtonTag read = qv::controls::ReadButtonTag(text);
  for (const std::string* value : {&read.action, &read.mergeData, &read.vbForm, &read.search, &read.folder,
                                   &read.item, &read.filter, &read.field}) {
    ButtonTagsCheckValue(*value, text);
  }
  // Reading is the same every time.
  const qv::controls::ButtonTag again = qv::controls::ReadButtonTag(text);
  ButtonTagsCheck(again.action == read.action && again.item == read.item && again.folder == read.folder);
  if (qv::controls::IsKnownSearchWindow(text)) ButtonTagsCheck(size >= 9 && size <= 16);
  return 0;
}
