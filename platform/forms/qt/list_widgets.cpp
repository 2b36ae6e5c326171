// List boxes and combo boxes.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "platform/automation/vbruntime.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/qt/view_binding.h"

namespace qv::forms::qtui {

namespace {

// The columns a list shows: ColumnCount of them (all ten for -1), those with
// a width of 0 in ColumnWidths hidden.
int ListShownColumns(const ListControl& list) {
  // A negative count stands for all columns, and 0 is raised to 1, so the callers can rely on at
  // least one column.
  int n = list.ColumnCount();
  if (n < 0) n = ListRows::kColumns;
  return std::max(n, 1);
}

// A column is hidden only by a width that is written out and equals 0. With "0;72" column 0 is
// hidden, column 1 shows, and column 2 shows too because the list has no entry for it. Blank or
// unreadable widths do not hide a column.
bool ListColumnHidden(const ListControl& list, int col) {
  auto widths = vb::Split(list.ColumnWidths(), ";");
  if (col >= static_cast<int>(widths.size())) return false;
  std::string w = vb::Trim(widths[static_cast<std::size_t>(col)]);
  double n = 0;
  return !w.empty() && vb::ParseNumber(w, n) && n == 0;
}

// Gives exactly one text per column, so the caller may index the result with any column below the
// given count.
QStringList ListRowTexts(const ListControl& list, long row, int columns) {
  QStringList texts;
  for (int c = 0; c < columns; ++c) texts << ToQ(list.Rows().Cell(row, c).Text());
  return texts;
}

// Whether a person's click on a row toggles its mark (a Forms multi-select
// list) rather than moving to it.
bool ListTogglesOnClick(const ListBox& box) {
  // A WindowForm list of Style 1 is left out whatever its MultiSelect, and its marks are ticked
  // through the check box instead.
  return box.MultiSelect() != 0 && !(box.GetDialect() == Dialect::WindowForm && box.Style() == 1);
}

// Qt's own selection is switched off: the model decides which rows are marked, and the refresh
// paints them with the highlight colours. Clicks reach the model as UserSelect and ticks as
// UserCheck.
QWidget* ListBoxWidget(const std::shared_ptr<ListBox>& box, QWidget* parent, const BuildContext& context) {
  auto* w = new QTreeWidget(parent);
  w->setRootIsDecorated(false);
  w->setHeaderHidden(true);
  w->setSelectionMode(QAbstractItemView::NoSelection);
  w->setUniformRowHeights(true);
  std::weak_ptr<ListBox> weak = box;
  // A tick the person made on a box (VB check-box list): the row's check
  // changed before Qt reports the click, which then must not select again.
  auto ticked = std::make_shared<bool>(false);
  QObject::connect(w, &QTreeWidget::itemChanged, w, [w, weak, context, ticked](QTreeWidgetItem* item, int) {
    auto b = weak.lock();
    if (!b) return;
    long row = w->indexOfTopLevelItem(item);
    bool checked = item->checkState(0) == Qt::Checked;
    // Changes other than a tick leave the check state equal to the model's and stop here, before
    // the flag below is set.
    if (!b->Rows().ValidRow(row) || checked == b->Selected(row)) return;
    *ticked = true;
    if (b->UserCanChange()) {
      RunUserAction(context, *b, [&] { b->UserCheck(row, checked); });
    } else {
      // Puts the box back: Qt has flipped it, but the model did not take the change.
      b->ViewChanged();
    }
  });
  QObject::connect(w, &QTreeWidget::itemClicked, w, [w, weak, context, ticked](QTreeWidgetItem* item, int) {
    auto b = weak.lock();
    if (!b) return;
    if (*ticked) {
      *ticked = false;
      return;
    }
    long row = w->indexOfTopLevelItem(item);
    // A row that can be toggled and a row that can be moved to both go through UserSelect; the
    // model tells the two cases apart.
    if (b->UserCanChange()) RunUserAction(context, *b, [&] { b->UserSelect(row); });
  });
  QObject::connect(w, &QTreeWidget::itemDoubleClicked, w, [w, weak, context](QTreeWidgetItem* item, int) {
    auto b = weak.lock();
    // A double click needs an interactive list but not one whose value may be changed, so it also
    // works where UserCanChange refuses the single click.
    if (!b || !b->Interactive()) return;
    long row = w->indexOfTopLevelItem(item);
    RunUserAction(context, *b, [&] { b->UserDblClickRow(row); });
  });
  BindView(w, box, context, [w, weak] {
    auto b = weak.lock();
    // Texts, ticks and colours set below all raise itemChanged; blocked, they cannot set the
    // ticked flag and swallow a later click.
    QSignalBlocker block(w);
    int columns = ListShownColumns(*b);
    bool boxes = b->HasCheckBoxes();
    // Where a click toggles the row, the box is drawn but Qt must not flip it itself, or one click
    // would count both as a tick and as a selection.
    bool nativeTicks = boxes && !ListTogglesOnClick(*b);
    if (w->columnCount() != columns) w->setColumnCount(columns);
    for (int c = 0; c < columns; ++c) w->setColumnHidden(c, ListColumnHidden(*b, c));
    long count = b->ListCount();
    while (w->topLevelItemCount() > count) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
    while (w->topLevelItemCount() < count) w->addTopLevelItem(new QTreeWidgetItem());
    bool marks = b->MultiSelect() != 0 || boxes;
    for (long r = 0; r < count; ++r) {
      QTreeWidgetItem* item = w->topLevelItem(static_cast<int>(r));
      QStringList texts = ListRowTexts(*b, r, columns);
      for (int c = 0; c < columns; ++c) {
        if (item->text(c) != texts[c]) item->setText(c, texts[c]);
      }
      Qt::ItemFlags flags = Qt::ItemIsEnabled;
      // Without this flag the box is still shown from its check state, but a click on it arrives
      // as a plain row click.
      if (nativeTicks) flags |= Qt::ItemIsUserCheckable;
      item->setFlags(flags);
      if (boxes) {
        item->setCheckState(0, b->Selected(r) ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setData(0, Qt::CheckStateRole, QVariant());
      }
      // Three cases: a list with check boxes highlights no row, as the ticks show its marks; a
      // multi-select list highlights its selected rows; a single-select list highlights the row at
      // ListIndex.
      bool highlighted = marks ? (!boxes && b->Selected(r)) : r == b->ListIndex();
      // Rows are reused, so a row that lost its mark needs the empty brush to return to the normal
      // colours.
      QBrush background = highlighted ? w->palette().highlight() : QBrush();
      QBrush foreground = highlighted ? w->palette().highlightedText() : QBrush();
      for (int c = 0; c < columns; ++c) {
        item->setBackground(c, background);
        item->setForeground(c, foreground);
      }
    }
    if (b->ListIndex() >= 0 && b->ListIndex() < count) {
      // The current item also follows ListIndex in multi-select lists, where it may differ from
      // the marked rows.
      w->setCurrentItem(w->topLevelItem(static_cast<int>(b->ListIndex())));
    } else {
      w->setCurrentItem(nullptr);
    }
  });
  return w;
}

// Entry r of the Qt list is row r of the model, and -1 means no row on both sides, so indexes pass
// through unchanged. An editable combo also sends its typed text to the model as key strokes.
QWidget* ComboBoxWidget(const std::shared_ptr<ComboBox>& combo, QWidget* parent, const BuildContext& context) {
  auto* w = new QComboBox(parent);
  std::weak_ptr<ComboBox> weak = combo;
  // By default Qt adds the typed text to an editable combo's list on Enter, which would put in a
  // row that the model does not have.
  w->setInsertPolicy(QComboBox::NoInsert);
  // The first entry of the Qt list stays the model's "no row".
  QObject::connect(w, &QComboBox::activated, w, [weak, context](int index) {
    auto c = weak.lock();
    if (!c) return;
    if (c->UserCanChange()) {
      RunUserAction(context, *c, [&] { c->UserPick(index); });
    } else {
      c->ViewChanged();
    }
  });
  auto bindEdit = [w, weak, context] {
    // The mark sits on the line edit and not on the combo. Qt makes a new line edit when the combo
    // becomes editable again, and that one has no mark and is connected afresh, while repeated
    // refreshes do not connect twice.
    if (!w->lineEdit() || w->lineEdit()->property("qvBound").toBool()) return;
    w->lineEdit()->setProperty("qvBound", true);
    // textEdited reports a person's edits and not setText, so the refresh does not trigger this.
    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w, [weak, context](const QString& text) {
      auto c = weak.lock();
      if (!c) return;
      std::string edited = FromQ(text);
      const std::string old = c->Text();
      RunUserAction(context, *c, [&] {
        if (!c->UserCanChange()) return;
        // From "Lon" to "Lond" just "d" is typed. From "Lon" to "Lan" the old text is not a
        // prefix, so Back is sent up to three times, stopping once the text is empty, and then
        // "Lan" is typed.
        if (edited.size() > old.size() && edited.compare(0, old.size(), old) == 0) {
          c->UserType(std::string_view(edited).substr(old.size()));
        } else {
          // Anything but typing at the end: the person erased the text and typed anew.
          for (std::size_t i = 0; i < old.size() && !c->Text().empty(); ++i) c->UserKey(key::Back, 0, key::Back);
          c->UserType(edited);
        }
      });
    });
  };
  BindView(w, combo, context, [w, weak, bindEdit] {
    auto c = weak.lock();
    QSignalBlocker block(w);
    bool editable = c->Style() != 2;
    if (w->isEditable() != editable) w->setEditable(editable);
    // Has to follow setEditable, since the line edit exists only in an editable combo.
    if (editable) bindEdit();
    long count = c->ListCount();
    QStringList texts;
    for (long r = 0; r < count; ++r) texts << ToQ(c->TextOf(r));
    QStringList shown;
    for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
    // The list is filled again only when a text differs, as clear() also drops the current index
    // and the edit text. Both are restored below.
    if (shown != texts) {
      w->clear();
      w->addItems(texts);
    }
    int index = c->ListIndex() >= 0 && c->ListIndex() < count ? static_cast<int>(c->ListIndex()) : -1;
    if (w->currentIndex() != index) w->setCurrentIndex(index);
    // Comes after setCurrentIndex, which writes the entry's own text into the line edit. Comparing
    // first keeps the cursor in place while the person types.
    if (editable && w->lineEdit()->text() != ToQ(c->Text())) w->lineEdit()->setText(ToQ(c->Text()));
  });
  return w;
}

}  // namespace

QWidget* BuildListControl(const std::shared_ptr<Control>& control, QWidget* parent, const BuildContext& context) {
  if (auto c = std::dynamic_pointer_cast<ListBox>(control)) return ListBoxWidget(c, parent, context);
  if (auto c = std::dynamic_pointer_cast<ComboBox>(control)) return ComboBoxWidget(c, parent, context);
  return nullptr;
}

}  // namespace qv::forms::qtui
