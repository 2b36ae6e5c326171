#pragma once
// The pick-value list box of a pick-list or field-mapping post's form: the
// list box tagged "Field=qvPickValues" (any case) on the pages of the item's
// window, frames and multipage pages included, whose entries the post's save
// takes into "qvPickValues".
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::items {

inline constexpr const char* kPickValueListTag = "Field=qvPickValues";

// The entries of the first such list box on the window's pages (the pages
// in their order, each depth first), in the list's order; nullopt when the
// form has none. Raises when the window's pages cannot be read.
std::optional<std::vector<std::string>> PickValueListEntries(const Variant& window);

}  // namespace qv::items
