// The map of registered document types by file extension.
#include <optional>
#include <vector>

#include "addin/runtime/registry_settings.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/settings.h"

namespace qv::modRegistry {

namespace {

std::string CutFileTypeAtNul(std::string text) {
  if (auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

// The key's default value as the 255-byte query gives it: its text cut at
// the first NUL, or the empty text when it has none that fits.
std::string DefaultText(const std::string& extension) {
  std::optional<win::RegValue> value;
  try {
    value = win::CurrentSettings().GetValue(win::Hive::ClassesRoot, extension, "");
  } catch (const AutomationError&) {
    return "";
  }
  if (!value || (value->type != win::RegType::Sz && value->type != win::RegType::ExpandSz)) return "";
  const std::string ansi = vb::Utf8ToAnsi(value->data);
  if (ansi.size() > kTextBufferSize) return "";
  return CutFileTypeAtNul(vb::AnsiToUtf8(ansi));
}

}  // namespace

std::shared_ptr<Collection> GetRegisteredFileTypes() {
  auto types = Collection::Create();
  std::vector<std::string> subkeys;
  try {
    subkeys = win::CurrentSettings().SubKeys(win::Hive::ClassesRoot, "");
  } catch (const AutomationError&) {
    return types;  // the enumeration fails at once: an empty list
  }
  for (const auto& key : subkeys) {
    // A name that does not fit the 255-character buffer ends the enumeration.
    if (vb::Utf8ToAnsi(key).size() >= kTextBufferSize) break;
    const std::string name = CutFileTypeAtNul(key);
    if (name.empty() || name.front() != '.') continue;
    types->Add(Variant(DefaultText(name)), name);
  }
  return types;
}

}  // namespace qv::modRegistry
