// The list view and the tree view of the common controls.
#include <QHeaderView>
#include <QTreeWidget>

#include "platform/forms/list_view.h"
#include "platform/forms/qt/view_binding.h"
#include "platform/forms/row_listing.h"
#include "platform/forms/tree_view.h"

namespace qv::forms::qtui {

namespace {

constexpr int kItemViewRow = Qt::UserRole + 1;

// Keeps one top-level row per model item, in the model's order, so a row's position is enough to
// find its item. Events are turned into calls on the model; the function given to BindView copies
// the model's state the other way.
QWidget* ItemListView(const std::shared_ptr<ListView>& view, QWidget* parent, const BuildContext& context) {
  auto* w = new QTreeWidget(parent);
  w->setRootIsDecorated(false);
  w->setUniformRowHeights(true);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->header()->setSectionsClickable(true);
  std::weak_ptr<ListView> weak = view;
  // The model's item of a row the widget shows, by its position now.
  auto itemOf = [weak](QTreeWidgetItem* row, QTreeWidget* tree) -> std::shared_ptr<ListItem> {
    // Null comes back when the list view is gone, there is no row, or the position lies outside
    // the model's items, so the handlers test the item before using it.
    auto v = weak.lock();
    if (!v || !row) return nullptr;
    int i = tree->indexOfTopLevelItem(row);
    const auto& items = v->Items();
    return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : nullptr;
  };
  QObject::connect(w, &QTreeWidget::itemClicked, w, [w, weak, itemOf, context](QTreeWidgetItem* row, int) {
    auto v = weak.lock();
    auto item = itemOf(row, w);
    if (v && item && v->Interactive()) RunUserAction(context, *v, [&] { v->UserClickItem(item); });
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [w, weak, itemOf, context](QTreeWidgetItem* row, int) {
    auto v = weak.lock();
    auto item = itemOf(row, w);
    if (v && item && v->Interactive()) RunUserAction(context, *v, [&] { v->UserDblClickItem(item); });
  });
  QObject::connect(w, &QTreeWidget::itemChanged, w, [w, weak, itemOf, context](QTreeWidgetItem* row, int column) {
    auto v = weak.lock();
    auto item = itemOf(row, w);
    // itemChanged reports more than ticks, such as changed texts. The tick box sits in column 0,
    // so other columns are dropped, and so is a list without check boxes.
    if (!v || !item || column != 0 || !v->Checkboxes()) return;
    bool checked = row->checkState(0) == Qt::Checked;
    // Equal states mean that the change was not a tick, or that the model knows of it already.
    if (checked == item->Checked()) return;
    if (v->Interactive()) {
      RunUserAction(context, *v, [&] { v->UserCheckItem(item, checked); });
    } else {
      // Qt has flipped the box by now, while the model keeps its old state; the refresh sets the
      // box from the model again.
      v->ViewChanged();
    }
  });
  QObject::connect(w->header(), &QHeaderView::sectionClicked, w, [weak, context](int section) {
    auto v = weak.lock();
    // The widget has one column even when the model has none, so a section number is checked
    // against the model's own count before it is used as an index.
    if (!v || !v->Interactive() || section < 0 || section >= v->ColumnCount()) return;
    RunUserAction(context, *v, [&] { v->UserColumnClick(v->Columns()[static_cast<std::size_t>(section)]); });
  });
  BindView(w, view, context, [w, weak] {
    auto v = weak.lock();
    // Blocks the widget's signals while texts, ticks and selection are written, or itemChanged
    // would run the tick handler on half-updated rows.
    QSignalBlocker block(w);
    // The item's own text needs a column to show in, so a list without column headers still gets
    // one.
    int columns = static_cast<int>(std::max<long>(1, v->ColumnCount()));
    QStringList headers;
    for (const auto& c : v->Columns()) headers << ToQ(c->Text());
    w->setColumnCount(columns);
    // The header shows in view 3 alone, and there only if the model has columns to name.
    w->setHeaderHidden(v->ColumnCount() == 0 || v->View() != 3);
    if (!headers.isEmpty()) w->setHeaderLabels(headers);
    const auto& items = v->Items();
    int count = static_cast<int>(items.size());
    while (w->topLevelItemCount() > count) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
    while (w->topLevelItemCount() < count) w->addTopLevelItem(new QTreeWidgetItem());
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < count; ++i) {
      const auto& item = items[static_cast<std::size_t>(i)];
      QTreeWidgetItem* row = w->topLevelItem(i);
      if (row->text(0) != ToQ(item->Text())) row->setText(0, ToQ(item->Text()));
      // Column 0 holds the item's text, so the sub-items start at 1, the same number as their
      // widget column.
      for (int c = 1; c < columns; ++c) {
        QString sub = ToQ(item->SubItem(c));
        if (row->text(c) != sub) row->setText(c, sub);
      }
      // Leaving out Qt::ItemIsEditable keeps the texts from being edited in place.
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (v->Checkboxes()) {
        flags |= Qt::ItemIsUserCheckable;
        row->setCheckState(0, item->Checked() ? Qt::Checked : Qt::Unchecked);
      } else {
        // An empty value removes the check box; setting Qt::Unchecked would leave an empty box on
        // the row.
        row->setData(0, Qt::CheckStateRole, QVariant());
      }
      row->setFlags(flags);
      row->setData(0, kItemViewRow, i);
      row->setSelected(item->Selected());
      // The first selected item becomes the current one, even if the model marks several.
      if (item->Selected() && !current) current = row;
    }
    // Done after the loop, when the rows have their texts and flags. With nothing selected the
    // current item is left as it was.
    if (current) w->setCurrentItem(current);
  });
  return w;
}

// The tree's nodes as the widget shows them: the model's node behind each
// widget item, kept by the binding.
struct TreeItems {
  // The raw item pointers belong to the tree widget and are valid until it is cleared, so this
  // list has to be emptied together with it. The nodes are held weakly and may vanish first.
  std::vector<std::pair<QTreeWidgetItem*, std::weak_ptr<Node>>> map;
  // Searches the pairs one by one. The result is null for an unknown item and also for one whose
  // node no longer exists.
  std::shared_ptr<Node> NodeOf(QTreeWidgetItem* item) const {
    for (const auto& [i, n] : map) {
      if (i == item) return n.lock();
    }
    return nullptr;
  }
};

// Adds the nodes depth first, recording the pair for each item it makes. selectedItem is shared by
// the whole recursion: it is set when the selected node is met and otherwise left alone, so the
// caller starts it at null.
void TreeFill(QTreeWidgetItem* parentItem, QTreeWidget* tree, const std::vector<std::shared_ptr<Node>>& nodes,
              TreeItems& items, const std::shared_ptr<Node>& selected, QTreeWidgetItem*& selectedItem) {
  for (const auto& node : nodes) {
    // Constructing the item with its parent puts it into the tree at once, which setExpanded below
    // relies on, and gives its ownership to Qt.
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(tree);
    item->setText(0, ToQ(node->Text()));
    items.map.emplace_back(item, node);
    if (node == selected) selectedItem = item;
    TreeFill(item, tree, node->ChildNodes(), items, selected, selectedItem);
    item->setExpanded(node->Expanded());
  }
}

// The tree's shape and texts, to tell whether the widget must be filled again.
void TreeShape(const std::vector<std::shared_ptr<Node>>& nodes, std::string& out) {
  for (const auto& node : nodes) {
    out += node->Text();
    // The parentheses keep the levels apart. An open node A with a closed child B gives A, \x01+,
    // (, B, \x01-, (), ), while A and B side by side would close A's parentheses before B.
    out += node->Expanded() ? "\x01+" : "\x01-";
    out += "(";
    TreeShape(node->ChildNodes(), out);
    out += ")";
  }
}

QWidget* ItemTreeView(const std::shared_ptr<TreeView>& tree, QWidget* parent, const BuildContext& context) {
  auto* w = new QTreeWidget(parent);
  w->setHeaderHidden(true);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // The items and the last shape are shared between the handlers and the refresh, and live as long
  // as the functions that hold them.
  auto items = std::make_shared<TreeItems>();
  auto shape = std::make_shared<std::string>();
  std::weak_ptr<TreeView> weak = tree;
  QObject::connect(w, &QTreeWidget::itemClicked, w, [weak, items, context](QTreeWidgetItem* item, int) {
    auto t = weak.lock();
    auto node = items->NodeOf(item);
    if (t && node && t->Interactive()) RunUserAction(context, *t, [&] { t->UserClickNode(node); });
  });
  QObject::connect(w, &QTreeWidget::itemExpanded, w, [weak, items, context](QTreeWidgetItem* item) {
    auto t = weak.lock();
    auto node = items->NodeOf(item);
    // Acts if the model still has the node collapsed, so an expansion that the model already knows
    // of is not reported twice.
    if (t && node && !node->Expanded()) RunUserAction(context, *t, [&] { t->UserExpand(node); });
  });
  QObject::connect(w, &QTreeWidget::itemCollapsed, w, [weak, items, context](QTreeWidgetItem* item) {
    auto t = weak.lock();
    auto node = items->NodeOf(item);
    if (t && node && node->Expanded()) RunUserAction(context, *t, [&] { t->UserCollapse(node); });
  });
  BindView(w, tree, context, [w, weak, items, shape] {
    auto t = weak.lock();
    // Clearing and filling the tree expands items and moves the current one; with signals on,
    // these would come back as a person's actions.
    QSignalBlocker block(w);
    std::string now;
    TreeShape(t->Roots(), now);
    QTreeWidgetItem* selectedItem = nullptr;
    // Filling again destroys all items, so it is done when texts, nesting or expansion differ from
    // the last fill. An empty tree gives an empty string, equal to the initial shape, and the
    // widget is then empty already.
    if (now != *shape) {
      *shape = now;
      w->clear();
      items->map.clear();
      TreeFill(nullptr, w, t->Roots(), *items, t->SelectedItem(), selectedItem);
    } else {
      // The shape says nothing of the selection, so with the items kept, the selected one is
      // looked up among the recorded pairs.
      for (const auto& [item, node] : items->map) {
        auto n = node.lock();
        if (n && n == t->SelectedItem()) selectedItem = item;
      }
    }
    // A node inside a collapsed one stays out of sight: Qt would open its
    // parents to show it current, and the model's nodes are collapsed.
    for (auto n = t->SelectedItem(); selectedItem && n; n = n->ParentNode()) {
      // The walk goes from the selected node up to its root. The node's own state does not count,
      // but one collapsed ancestor sets selectedItem to null, which also ends the loop.
      if (n != t->SelectedItem() && !n->Expanded()) selectedItem = nullptr;
    }
    w->setCurrentItem(selectedItem);
  });
  return w;
}

// A control that lists rows of text (the view control): a person's
// selection and double click go to its entry points.
QWidget* ItemRowListing(const std::shared_ptr<Control>& control, RowListing& listing, QWidget* parent,
                        const BuildContext& context) {
  auto* w = new QTreeWidget(parent);
  w->setRootIsDecorated(false);
  w->setUniformRowHeights(true);
  w->setSelectionMode(QAbstractItemView::ExtendedSelection);
  std::weak_ptr<Control> weak = control;
  // This points into the same object as the control, so it may be used while the control is
  // locked. The handlers therefore lock the control first.
  RowListing* rows = &listing;
  QObject::connect(w, &QTreeWidget::itemSelectionChanged, w, [w, weak, rows, context] {
    auto c = weak.lock();
    if (!c) return;
    // Row numbers count from 0 here, as they do when ListingSelection is applied below.
    std::vector<long> chosen;
    for (int i = 0; i < w->topLevelItemCount(); ++i) {
      if (w->topLevelItem(i)->isSelected()) chosen.push_back(i);
    }
    // The widget has changed its selection already; the refresh replaces it with the one the model
    // holds.
    if (!c->Interactive()) {
      c->ViewChanged();
      return;
    }
    RunUserAction(context, *c, [&] { rows->UserSelectRows(chosen); });
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [weak, rows, context](QTreeWidgetItem*, int) {
    auto c = weak.lock();
    // The double click passes no row: the listing opens what it has as its selection.
    if (c && c->Interactive()) RunUserAction(context, *c, [&] { rows->UserOpenSelection(); });
  });
  BindView(w, control, context, [w, weak, rows] {
    auto c = weak.lock();
    QSignalBlocker block(w);
    QStringList headers;
    for (const auto& h : rows->ListingColumns()) headers << ToQ(h);
    w->setColumnCount(std::max<int>(1, static_cast<int>(headers.size())));
    w->setHeaderLabels(headers);
    auto listed = rows->ListingRows();
    int count = static_cast<int>(listed.size());
    while (w->topLevelItemCount() > count) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
    while (w->topLevelItemCount() < count) w->addTopLevelItem(new QTreeWidgetItem());
    for (int i = 0; i < count; ++i) {
      QTreeWidgetItem* row = w->topLevelItem(i);
      const auto& texts = listed[static_cast<std::size_t>(i)];
      for (std::size_t col = 0; col < texts.size(); ++col) {
        if (row->text(static_cast<int>(col)) != ToQ(texts[col])) row->setText(static_cast<int>(col), ToQ(texts[col]));
      }
      // Rows are reused, so old selection marks are removed from all of them before the model's
      // rows are marked below.
      row->setSelected(false);
    }
    for (long r : rows->ListingSelection()) {
      // A selection may name rows that the listing does not have; those are skipped, since
      // topLevelItem would return null for them.
      if (r >= 0 && r < count) w->topLevelItem(static_cast<int>(r))->setSelected(true);
    }
  });
  return w;
}

}  // namespace

// RowListing is a separate interface found on the control by a cast, so it is passed as a
// reference beside the shared pointer that tracks the control's life. A control of none of these
// kinds gives null.
QWidget* BuildItemViewControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<ListView>(control)) return ItemListView(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<TreeView>(control)) return ItemTreeView(c, parent, context);
  if (auto* rows = dynamic_cast<RowListing*>(control.get())) return ItemRowListing(control, *rows, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
