// Feeds arbitrary text to the reader of a folder class's field attributes:
// the first line is the name of a changed property, the rest the class's
// list as the folder-definition cache holds it (entries separated by ";").
// Each entry is read for that property and for none. An entry that is not
// skipped had exactly one "=" and names a field that holds none; a method
// entry's name holds no "[" or "]", and only the allowed methods pass the
// allow-list; the property name only ever turns value entries into method
// entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/links/field_attribute_entry.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace {

void FuzzAttributeCheck(bool holds) {
  if (!holds) std::abort();
}

void FuzzAttributeEntry(std::string_view text, std::string_view property) {
  using qv::links::FieldAttributeKind;
  const qv::links::FieldAttributeEntry entry = qv::links::ParseFieldAttributeEntry(text, property);
  const auto equals = qv::vb::Split(text, "=").size() - 1;
  if (entry.kind == FieldAttributeKind::Skipped) {
    FuzzAttributeCheck(entry.field.empty() && entry.source.empty());
    return;
  }
  FuzzAttributeCheck(equals == 1);
  FuzzAttributeCheck(entry.field.find('=') == std::string::npos && entry.source.find('=') == std::string::npos);
  FuzzAttributeCheck(text.rfind(entry.field, 0) == 0);
  if (entry.kind == FieldAttributeKind::Method) {
    FuzzAttributeCheck(!entry.field.empty());
    FuzzAttributeCheck(entry.source.find_first_of("[]") == std::string::npos);
    FuzzAttributeCheck(entry.written == (text.find(']') != std::string_view::npos));
    if (qv::links::IsFieldAttributeMethod(entry.source)) {
      FuzzAttributeCheck(qv::LowerAscii(entry.source) == "parentanddefault");
    }
  } else {
    FuzzAttributeCheck(!entry.written && text.find(']') == std::string_view::npos);
    FuzzAttributeCheck(text.find(entry.source) != std::string_view::npos);
  }
  // Without a property every value entry stays one.
  const qv::links::FieldAttributeEntry all = qv::links::ParseFieldAttributeEntry(text, "");
  if (entry.kind != FieldAttributeKind::Method) FuzzAttributeCheck(all.kind == entry.kind && all.source == entry.source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string property = lineEnd == std::string::npos ? std::string() : input.substr(0, lineEnd);
  const std::string list = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);
  for (const std::string& entry : qv::vb::Split(list, ";")) {
    FuzzAttributeEntry(entry, property);
    FuzzAttributeEntry(entry, "");
  }
  return 0;
}
