#pragma once
// The filters a view control is given to list the items linked to the open
// item, in the view control's dialect (platform/outlook/view_filter.h). Every
// value taken from an item or a Tag goes in quoted, so a key, a name or a
// prefix with quotation marks, apostrophes or "=" stays one value.
#include <string>
#include <string_view>
#include <vector>

namespace qv::controls {

// [<field>] = "<value>", the value quoted.
std::string ViewFilterTerm(std::string_view field, std::string_view value);

// The items whose link list holds the key: [<prefix>Links] = "<key>;".
std::string LinkedToKeyFilter(std::string_view prefix, std::string_view searchKey);

// One [FullName] term per name, joined by " OR ", in order; with no name the
// filter on the one character of code 255, which no item's name is.
std::string FullNameFilter(const std::vector<std::string>& fullNames);

// One term per non-empty entry of a ";"-separated link list, joined by
// " OR ": [<prefix>SearchKey] = "<entry>" when `bySearchKey`, else
// [<prefix>Links] = "<entry>;". With no entry, [<prefix>Links] = "dummy key;",
// which matches nothing.
std::string LinkListFilter(std::string_view prefix, std::string_view linkList, bool bySearchKey);

}  // namespace qv::controls
