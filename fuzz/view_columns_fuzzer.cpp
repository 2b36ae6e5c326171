// Feeds arbitrary text to the reader of a view's columns (a view's XML is
// kept in the folder, where any program may have written it). Any input
// must end in a list of columns, none at most: no crash, no hang, no
// undefined behaviour, never more columns than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/outlook/view_columns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto columns = qv::outlook::ColumnsOfViewXml(text);
  if (columns.size() > qv::outlook::kMaxViewColumns) std::abort();
  for (const auto& c : columns) {
    if (c.heading.empty()) std::abort();
  }
  return 0;
}
