// The view control as rows of text, for the presenters that show it.
#include <algorithm>

#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"

namespace qv::outlook {

namespace {
mapi::ObjectId ListingIdOf(const ItemPtr& item) { return item && item->Message() ? item->Message()->Id() : 0; }
}  // namespace

std::vector<std::string> ViewControl::ListingColumns() const { return {"Name", "Type"}; }

// A row for every entry listed, so row numbers stay those UserSelectRows
// takes; an item gone since the last refresh shows empty until the next.
std::vector<std::vector<std::string>> ViewControl::ListingRows() const {
  std::vector<std::vector<std::string>> rows;
  if (!folder_) return rows;
  Session& s = S();
  for (auto id : listed_) {
    std::vector<std::string> row(2);
    Try([&] {
      ItemPtr item = s.WrapMessage(folder_->OpenMessage(id));
      row = {item->DisplayText(), item->MessageClass()};
    });
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<long> ViewControl::ListingSelection() const {
  std::vector<long> rows;
  for (const auto& item : selected_) {
    auto it = std::find(listed_.begin(), listed_.end(), ListingIdOf(item));
    if (it != listed_.end()) rows.push_back(static_cast<long>(it - listed_.begin()));
  }
  return rows;
}

}  // namespace qv::outlook
