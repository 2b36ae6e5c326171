// The data grid and the flex grid.
#include <QHeaderView>
#include <QTableWidget>

#include "platform/forms/flex_grid.h"
#include "platform/forms/grid.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms::qtui {

namespace {

// The grid's visible columns, by their number in the model (from 1).
std::vector<long> GridShownColumns(const Grid& grid) {
  // The result maps table columns to model columns: with column 2 of 4 hidden it is {1, 3, 4}, so
  // table column 1 stands for model column 3. The edit handler and the refresh both rebuild it and
  // have to agree on it.
  std::vector<long> shown;
  for (long c = 1; c <= grid.ColumnCount(); ++c) {
    if (grid.ColumnAt(c)->Visible()) shown.push_back(c);
  }
  return shown;
}

QWidget* GridWidget(const std::shared_ptr<Grid>& grid, QWidget* parent, const BuildContext& context) {
  auto* w = new QTableWidget(parent);
  w->setSelectionBehavior(QAbstractItemView::SelectRows);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  // The handlers hold the grid weakly, so the widget does not keep its model alive; an event after
  // the grid is gone finds a null pointer and returns.
  std::weak_ptr<Grid> weak = grid;
  QObject::connect(w, &QTableWidget::cellClicked, w, [weak, context](int row, int) {
    auto g = weak.lock();
    // Qt counts rows from 0 and the model from 1, so a click on table row 0 selects model row 1.
    if (g && g->Interactive()) RunUserAction(context, *g, [&] { g->UserSelectRow(row + 1); });
  });
  QObject::connect(w, &QTableWidget::cellChanged, w, [w, weak, context](int row, int column) {
    auto g = weak.lock();
    if (!g) return;
    auto shown = GridShownColumns(*g);
    // The list is built anew for this event, so a column number outside it has no model column to
    // write to.
    if (column < 0 || column >= static_cast<int>(shown.size())) return;
    std::string text = FromQ(w->item(row, column)->text());
    if (g->Interactive()) {
      RunUserAction(context, *g, [&] { g->UserEditCell(row + 1, shown[static_cast<std::size_t>(column)], Variant(text)); });
    } else {
      // The table already shows the typed text although the model refused it; the refresh writes
      // the model's value back over it.
      g->ViewChanged();
    }
  });
  BindView(w, grid, context, [w, weak] {
    auto g = weak.lock();
    // Without the block, setItem and setText below would raise cellChanged and send the model's
    // own values back as a person's edits.
    QSignalBlocker block(w);
    auto shown = GridShownColumns(*g);
    w->setColumnCount(static_cast<int>(shown.size()));
    QStringList headers;
    for (long c : shown) headers << ToQ(g->ColumnAt(c)->Caption());
    w->setHorizontalHeaderLabels(headers);
    w->setRowCount(static_cast<int>(g->RowCount()));
    w->setEditTriggers(g->AllowEdit() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    for (long r = 1; r <= g->RowCount(); ++r) {
      for (std::size_t i = 0; i < shown.size(); ++i) {
        QString text = ToQ(g->CellValue(r, shown[i]).Text());
        auto* item = w->item(static_cast<int>(r - 1), static_cast<int>(i));
        // Cells are reused between refreshes: an item is made for an empty cell, and its text is
        // set again if it differs.
        if (!item) {
          w->setItem(static_cast<int>(r - 1), static_cast<int>(i), new QTableWidgetItem(text));
        } else if (item->text() != text) {
          item->setText(text);
        }
      }
    }
    // Row() counts from 1, and 0 or less means that no row is selected.
    if (g->Row() > 0) {
      w->selectRow(static_cast<int>(g->Row() - 1));
    } else {
      w->clearSelection();
    }
  });
  return w;
}

// Row 0 of the flex grid is its header row: it shows as the table's header.
QWidget* FlexGridWidget(const std::shared_ptr<FlexGrid>& grid, QWidget* parent, const BuildContext& context) {
  auto* w = new QTableWidget(parent);
  w->setEditTriggers(QAbstractItemView::NoEditTriggers);
  w->verticalHeader()->hide();
  std::weak_ptr<FlexGrid> weak = grid;
  BindView(w, grid, context, [w, weak] {
    auto g = weak.lock();
    int cols = static_cast<int>(g->Cols());
    int rows = static_cast<int>(g->Rows());
    w->setColumnCount(cols);
    // The header row takes one row away, so TextMatrix(1, c) lands in table row 0. With no rows at
    // all the difference is -1, which is raised to 0.
    w->setRowCount(std::max(0, rows - 1));
    QStringList headers;
    // A grid without rows has no row 0 to read, so its headers are blank.
    for (int c = 0; c < cols; ++c) headers << (rows > 0 ? ToQ(g->TextMatrix(0, c)) : QString());
    w->setHorizontalHeaderLabels(headers);
    for (int r = 1; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        QString text = ToQ(g->TextMatrix(r, c));
        auto* item = w->item(r - 1, c);
        if (!item) {
          w->setItem(r - 1, c, new QTableWidgetItem(text));
        } else if (item->text() != text) {
          item->setText(text);
        }
      }
    }
  });
  return w;
}

}  // namespace

// Tries the two grid types in turn and returns null for any other control, which tells the caller
// that no widget was made here.
QWidget* BuildGridControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<Grid>(control)) return GridWidget(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<FlexGrid>(control)) return FlexGridWidget(c, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
