// Feeds arbitrary text, as a form's script may hand it, to the reading of a
// duplicate search's key or flag field (DuplicateTagOf): text that reads as
// a tag gives the same tag again when the tag is written back in decimal,
// in "&H" hexadecimal or given as a number; any other text names a user
// property and gives none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/links/duplicate_removal.h"

namespace {

void FuzzDuplicateKeyCheck(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> tag = qv::links::DuplicateTagOf(qv::Variant(text));
  if (!tag) return 0;
  const auto bits = static_cast<std::uint32_t>(*tag);
  char hex[16];
  std::snprintf(hex, sizeof hex, "&H%08X", static_cast<unsigned>(bits));
  FuzzDuplicateKeyCheck(qv::links::DuplicateTagOf(qv::Variant(std::string(hex))) == tag);
  FuzzDuplicateKeyCheck(qv::links::DuplicateTagOf(qv::Variant(std::to_string(bits))) == tag);
  FuzzDuplicateKeyCheck(qv::links::DuplicateTagOf(qv::Variant::Long(*tag)) == tag);
  return 0;
}
