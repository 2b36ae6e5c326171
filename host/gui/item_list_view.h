#pragma once
// The explorer's item list: the current folder's items under the current
// view's columns. Selecting rows selects the items in the explorer
// (SelectionChange); opening a row (double click, Enter) displays the item,
// which opens its item window; a click on a column's heading sorts by it.
#include <QMenu>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "host/gui/person_action.h"
#include "platform/automation/events.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_columns.h"

namespace qv::outlook {
class Explorer;
class Items;
}  // namespace qv::outlook

namespace qv::host::gui {

class ItemListView : public QTreeWidget {
 public:
  ItemListView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent);
  // Shows the current folder's items under the current view's columns; read
  // again when the folder or view changed or the client announced a change
  // of the folder's items.
  void Sync();
  const std::vector<outlook::ViewColumn>& Columns() const { return columns_; }
  // Opens the item of a row (0-based), as a double click does.
  void OpenRow(int row);
  // Sorts the rows by a column (0-based), as a click on its heading does:
  // ascending first, descending when the same heading is clicked again. A
  // field the folder cannot sort by leaves the order as it was.
  void SortByColumn(int column);
  // The explorer's context menu (its "Context Menu" bar) as a person's
  // right click shows it; the person's choice runs before it returns. Null
  // when the explorer has no such bar.
  std::unique_ptr<QMenu> ContextMenu();

 private:
  void Reload();
  void SelectionChosen();

  std::weak_ptr<outlook::Explorer> explorer_;
  PersonActions& actions_;
  std::string shownFolder_, shownView_;
  bool stale_ = true;
  bool syncing_ = false;
  std::shared_ptr<outlook::Items> items_;
  std::vector<Connection> announcements_;
  std::vector<outlook::ViewColumn> columns_;
  std::vector<outlook::ItemPtr> rows_;
  int sortColumn_ = -1;
  bool sortDescending_ = false;
};

}  // namespace qv::host::gui
