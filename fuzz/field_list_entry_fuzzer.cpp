// Feeds arbitrary text to the reader of a folder class's field-list entries,
// as an associated and as an associating entry. Every text gives an entry or
// a reason, never both: an entry names a target and a source, each a piece
// of the text holding no "=", and an alias holding neither ":" nor "=".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/links/field_list_entry.h"

namespace {

void FieldListFuzzCheck(bool holds) {
  if (!holds) std::abort();
}

void FieldListFuzzOne(std::string_view text, qv::links::FieldListKind kind) {
  const qv::links::ParsedFieldListEntry parsed = qv::links::ParseFieldListEntry(text, kind);
  FieldListFuzzCheck(parsed.ok == parsed.problem.empty());
  if (!parsed.ok) return;
  const qv::links::FieldListEntry& entry = parsed.entry;
  FieldListFuzzCheck(!entry.target.empty() && !entry.source.empty());
  for (const std::string* part : {&entry.alias, &entry.target, &entry.source}) {
    FieldListFuzzCheck(text.find(*part) != std::string_view::npos);
    FieldListFuzzCheck(part->find('=') == std::string::npos);
  }
  FieldListFuzzCheck(entry.alias.find(':') == std::string::npos);
  const qv::links::ParsedFieldListEntry again = qv::links::ParseFieldListEntry(text, kind);
  FieldListFuzzCheck(again.entry.alias == entry.alias && again.entry.target == entry.target &&
                     again.entry.source == entry.source);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FieldListFuzzOne(text, qv::links::FieldListKind::Associated);
  FieldListFuzzOne(text, qv::links::FieldListKind::Associating);
  return 0;
}
