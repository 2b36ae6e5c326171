/*
 * Lists the current folder's items as rows and turns selecting, opening and sorting into actions
 * on the model. Sync makes a new Items collection when the folder or view changes and listens to
 * its events, which only mark the list stale; Reload then reads the columns and rows afresh. rows_
 * runs parallel to the tree's rows, so a row number leads to its item. Sorting works on the same
 * collection and ends in a reload, so the model's order is the one shown.
 */
#include "host/gui/item_list_view.h"

#include <QHeaderView>

#include "host/gui/command_bar_view.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/window.h"

#include "platform/mapi/folder.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"
#include "platform/outlook/views.h"

namespace qv::host::gui {

namespace {

QString ItemListText(const std::string& text) { return QString::fromUtf8(text.c_str()); }

}  // namespace

ItemListView::ItemListView(std::shared_ptr<outlook::Explorer> explorer, PersonActions& actions, QWidget* parent)
    : QTreeWidget(parent), explorer_(explorer), actions_(actions) {
  setObjectName("itemList");
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setAlternatingRowColors(true);
  connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    OpenRow(indexOfTopLevelItem(item));
  });
  // Reload clears and selects rows itself; the flag keeps those changes from going to the explorer
  // as the person's choice.
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!syncing_) SelectionChosen();
  });
  header()->setSectionsClickable(true);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (auto menu = ContextMenu()) menu->exec(viewport()->mapToGlobal(at));
  });
}

std::unique_ptr<QMenu> ItemListView::ContextMenu() {
  auto explorer = explorer_.lock();
  if (!explorer || !explorer->IsOpen() || !explorer->Bars()) return nullptr;
  auto bar = explorer->Bars()->Bars()->Find("Context Menu");
  if (!bar) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName("Context Menu");
  FillMenuFromBar(*menu, *bar, actions_);
  return menu;
}

void ItemListView::Sync() {
  auto explorer = explorer_.lock();
  if (!explorer || !explorer->IsOpen()) return;
  const auto& folder = explorer->CurrentFolder();
  const std::string path = outlook::PathOf(*folder);
  const std::string view = outlook::CurrentViewName(explorer->S(), *folder);
  if (path != shownFolder_ || view != shownView_) {
    shownFolder_ = path;
    shownView_ = view;
    announcements_.clear();
    // The sort mark belonged to the former collection; with -1 the first click on any heading
    // sorts ascending again.
    sortColumn_ = -1;
    header()->setSortIndicatorShown(false);
    items_ = std::make_shared<outlook::Items>(explorer->SessionWeak(), folder);
    explorer->S().TrackItems(items_);
    for (const char* event : {"ItemAdd", "ItemChange", "ItemRemove"}) {
      // The handler sets a flag and leaves the reading to the next Sync, so many changes in a row
      // cost one reload.
      announcements_.push_back(items_->Events().On(event, [this](Args&) { stale_ = true; }));
    }
    stale_ = true;
  }
  if (stale_) Reload();
}

// Needs an open explorer and a filled items_, which Sync has seen to before it calls this. The
// flag is cleared first so that a change announced during the reading still counts for the next
// Sync.
void ItemListView::Reload() {
  stale_ = false;
  auto explorer = explorer_.lock();
  const auto& folder = explorer->CurrentFolder();
  outlook::Views views(explorer->SessionWeak(), folder);
  columns_ = outlook::ColumnsOfView(views.Current()->Data(), folder->ContainerClass());
  syncing_ = true;
  clear();
  rows_.clear();
  QStringList headings;
  for (const auto& column : columns_) headings << ItemListText(column.heading);
  setHeaderLabels(headings);
  const auto& selected = explorer->SelectedItems();
  for (const auto& value : items_->Enumerate()) {
    auto item = outlook::AsItem(value);
    // A value that is no item gets neither a row nor an entry in rows_, which keeps the two in
    // step.
    if (!item) continue;
    auto* row = new QTreeWidgetItem(this);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      row->setText(static_cast<int>(c), ItemListText(outlook::ShownFieldText(*item, columns_[c].field)));
    }
    if (item->UnRead()) {
      QFont bold = row->font(0);
      bold.setBold(true);
      for (int c = 0; c < columnCount(); ++c) row->setFont(c, bold);
    }
    // The clear above lost the selection, so the rows of the explorer's selected items are marked
    // again.
    for (const auto& chosen : selected) {
      if (chosen == item) row->setSelected(true);
    }
    rows_.push_back(item);
  }
  for (int c = 0; c < columnCount(); ++c) resizeColumnToContents(c);
  syncing_ = false;
}

void ItemListView::SortByColumn(int column) {
  if (!items_ || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return;
  // Clicking heading 2 three times gives ascending, descending, ascending; a click on heading 0
  // after that starts with ascending.
  const bool descending = column == sortColumn_ && !sortDescending_;
  const std::string field = columns_[static_cast<std::size_t>(column)].field;
  bool sorted = false;
  auto items = items_;
  // sorted is set only after Sort has returned, so a Sort that throws leaves it false and the old
  // mark in place. The lambda refers to this local variable, so the action has to run before Run
  // returns.
  actions_.Run([items, field, descending, &sorted] {
    items->Sort(field, descending);
    sorted = true;
  });
  if (!sorted) return;
  sortColumn_ = column;
  sortDescending_ = descending;
  header()->setSortIndicatorShown(true);
  header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  // Sorting changes no folder or view, so the list must be marked stale for Sync to read the new
  // order.
  stale_ = true;
  Sync();
}

void ItemListView::OpenRow(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
  // The item is copied out first, since a reload during the action would replace rows_.
  outlook::ItemPtr item = rows_[static_cast<std::size_t>(row)];
  std::weak_ptr<outlook::Explorer> weak = explorer_;
  actions_.Run([weak, item] {
    // A person opens it from the folder view, whose window comes first.
    if (auto explorer = weak.lock(); explorer && explorer->IsOpen()) explorer->ActivateWindow();
    item->Display();
  });
}

// Hands over the whole selection in row order, not just what changed; with no row selected the
// explorer gets an empty list.
void ItemListView::SelectionChosen() {
  std::vector<outlook::ItemPtr> chosen;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected() && static_cast<std::size_t>(i) < rows_.size()) chosen.push_back(rows_[static_cast<std::size_t>(i)]);
  }
  std::weak_ptr<outlook::Explorer> weak = explorer_;
  actions_.Run([weak, chosen] {
    if (auto explorer = weak.lock(); explorer && explorer->IsOpen()) explorer->Select(chosen);
  });
}

}  // namespace qv::host::gui
