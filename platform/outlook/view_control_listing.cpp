// The view control as rows of text, for the presenters that show it: the
// columns of the view it shows (the folder's current view when it names
// none), each listed item's value of each column's field.
#include <algorithm>

#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/view_columns.h"
#include "platform/outlook/view_control.h"
#include "platform/outlook/views.h"

namespace qv::outlook {

namespace {

mapi::ObjectId ListingIdOf(const ItemPtr& item) { return item && item->Message() ? item->Message()->Id() : 0; }

}  // namespace

std::vector<ViewColumn> ViewControl::ShownColumns() const {
  if (!folder_) return {{"Subject", "Subject"}};
  std::vector<ViewColumn> columns;
  bool read = Try([&] {
    Views views(session_, folder_);
    auto view = view_.empty() ? views.Current() : views.Item(Variant(view_));
    columns = ColumnsOfView(view->Data(), folder_->ContainerClass());
  });
  if (!read) columns = ColumnsOfView(ViewData{}, folder_->ContainerClass());
  return columns;
}

std::vector<std::string> ViewControl::ListingColumns() const {
  std::vector<std::string> headings;
  for (const auto& c : ShownColumns()) headings.push_back(c.heading);
  return headings;
}

// A row for every entry listed, so row numbers stay those UserSelectRows
// takes; an item gone since the last refresh shows empty until the next.
std::vector<std::vector<std::string>> ViewControl::ListingRows() const {
  std::vector<std::vector<std::string>> rows;
  if (!folder_) return rows;
  auto columns = ShownColumns();
  Session& s = S();
  for (auto id : Listed()) {
    std::vector<std::string> row(columns.size());
    Try([&] {
      ItemPtr item = s.WrapMessage(folder_->OpenMessage(id));
      for (std::size_t c = 0; c < columns.size(); ++c) row[c] = ShownFieldText(*item, columns[c].field);
    });
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<long> ViewControl::ListingSelection() const {
  std::vector<long> rows;
  for (const auto& item : selected_) {
    const std::vector<mapi::ObjectId>& listed = Listed();
    auto it = std::find(listed.begin(), listed.end(), ListingIdOf(item));
    if (it != listed.end()) rows.push_back(static_cast<long>(it - listed.begin()));
  }
  return rows;
}

}  // namespace qv::outlook
