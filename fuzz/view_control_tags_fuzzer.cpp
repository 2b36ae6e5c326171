// Feeds arbitrary text to a view control's Tag reading and to the filters
// built from an item's values: the first line is a view control's Tag, the
// rest an item's link list (its ";"-separated keys, also taken as the full
// names of its links). Whatever the values hold, every filter built must
// parse in the view control's dialect, and the Tag's Restriction is the
// whole rest of its element.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "addin/controls/view_control_filters.h"
#include "addin/controls/view_controls.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/view_filter.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void Parses(const std::string& filter) {
  try {
    qv::outlook::CheckViewRestriction(filter);
  } catch (const qv::AutomationError&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t line = text.find('\n');
  const std::string tag = text.substr(0, line);
  const std::string values = line == std::string::npos ? std::string() : text.substr(line + 1);

  const std::string restriction = qv::controls::WholeTagValue(tag, "Restriction");
  Check(restriction.find(';') == std::string::npos);
  Check(restriction.size() <= tag.size());

  Parses(qv::controls::LinkedToKeyFilter("qv", values));
  Parses(qv::controls::LinkListFilter("qv", values, false));
  Parses(qv::controls::LinkListFilter("qv", values, true));
  Parses(qv::controls::FullNameFilter(qv::vb::Split(values, ";")));
  Parses(qv::controls::FullNameFilter({}));
  return 0;
}
