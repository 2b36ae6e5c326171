#pragma once
// The columns a folder's table shows under a view: a custom view's XML
// lists them as <column> elements (a <heading> and the <prop> shown, by its
// schema name); the standard views carry the columns the client gives them.
// A view that lists none (a card, day or icon view, or XML that names no
// column) shows the columns of the folder kind's first table view.
#include <string>
#include <string_view>
#include <vector>

#include "platform/outlook/views.h"

namespace qv::outlook {

struct ViewColumn {
  std::string heading;
  // The object-model name of the field shown ("FullName"), or a user
  // property's name.
  std::string field;
};

// The columns of a view of a folder of `containerClass`.
std::vector<ViewColumn> ColumnsOfView(const ViewData& view, const std::string& containerClass);

// The columns a view's XML lists, in order; none for XML that cannot be
// read or lists none. A <prop> of a user property
// ("http://schemas.microsoft.com/mapi/string/{...}/Name") names that
// property; a known schema name its object-model field; any other the
// column's heading. At most kMaxViewColumns are read.
std::vector<ViewColumn> ColumnsOfViewXml(std::string_view xml);
inline constexpr std::size_t kMaxViewColumns = 64;

class Item;

// A field as a folder's table shows it in a row: a built-in field of the
// item's class as the client shows it to the person (an unset date empty),
// else the user property of that name, else "".
std::string ShownFieldText(Item& item, const std::string& field);

}  // namespace qv::outlook
