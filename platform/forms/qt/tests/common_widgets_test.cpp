// The common controls, grids, option buttons and popup menus as Qt widgets:
// each shows its model, and a person's action reaches the model's events.
#include <filesystem>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "platform/automation/vbruntime.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/flex_grid.h"
#include "platform/forms/form_page.h"
#include "platform/forms/grid.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/list_view.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/qt/form_page_widget.h"
#include "platform/forms/qt/qt_presenter.h"
#include "platform/forms/qt/tests/qt_fixture.h"
#include "platform/forms/row_listing.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/tree_view.h"

namespace qv::forms {
namespace {

using qttest::Find;
using qttest::Settle;
using qttest::WhenModal;
using testing::EventLog;

// One page holding the control under test; the widget goes with the fixture.
class CommonWidgetTest : public qttest::QtTest {
 protected:
  template <class C>
  std::shared_ptr<C> Put(const std::string& name) {
    auto c = page->Add<C>(name);
    // The new control is already counted in Children(), hence the minus 1: the first lands at top
    // 8, the second at 118, the third at 228. With a height of 100 they never overlap, so a click
    // meets just one of them.
    c->Move(8, 8 + 110 * static_cast<double>(page->Children().size() - 1), 300, 100);
    return c;
  }
  // Tests put their controls first and then call this. The widget has to be shown before a test
  // asks for item rectangles or sends mouse events to them.
  QWidget* Build() {
    widget = BuildFormPageWidget(*page, nullptr);
    widget->resize(420, 600);
    widget->show();
    Settle();
    return widget;
  }
  void TearDown() override {
    // The widget goes before the base class tears down and before `page` is destroyed, since
    // members outlive TearDown. Deleting null is harmless if a test never called Build.
    delete widget;
    QtTest::TearDown();
  }
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("Page");
  QWidget* widget = nullptr;
};

TEST_F(CommonWidgetTest, AListViewShowsItsColumnsAndItemsAndTakesClicks) {
  auto view = Put<ListView>("lvwLinks");
  view->AddColumn(Variant(), "name", "Name");
  view->AddColumn(Variant(), "company", "Company");
  // The items go in against their sorted order, so a widget that kept the order of adding would
  // fail the checks below.
  view->AddItem(Variant(), "c1", "Zoe Adams")->SetSubItem(1, "Initech");
  view->AddItem(Variant(), "c2", "Ann Smith")->SetSubItem(1, "Acme");
  view->SetSorted(true);
  Build();
  auto* w = Find<QTreeWidget>(widget, "lvwLinks");
  ASSERT_EQ(w->topLevelItemCount(), 2);
  EXPECT_EQ(w->headerItem()->text(1), "Company");
  // Sorted by the model: Ann first.
  EXPECT_EQ(w->topLevelItem(0)->text(0), "Ann Smith");
  EXPECT_EQ(w->topLevelItem(0)->text(1), "Acme");

  EventLog log(*view);
  // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
  // tree itself. Row 1 is Zoe after sorting, which is why key "c1" is expected although it was
  // added first.
  QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->topLevelItem(1)).center());
  Settle();
  EXPECT_EQ(view->SelectedItem()->Key(), "c1");
  // The names are compared as one string, so this fixes the order of the events and rules out
  // extra ones.
  EXPECT_EQ(log.Names(), "MouseDown ItemClick Click MouseUp");

  log.Clear();
  // This emits the header's signal directly, without a mouse. The log is read before Settle, so
  // ColumnClick has to be raised within the call.
  w->header()->sectionClicked(1);
  EXPECT_EQ(log.Names(), "ColumnClick");
  Settle();

  // An item added by the program's own code announces nothing: the host
  // has the page read its models, and it shows in its sorted place.
  view->AddItem(Variant(), "c3", "Bea Cole");
  Settle();
  // Still 2 after Settle: this is the check that AddItem alone does not reach the widget.
  EXPECT_EQ(w->topLevelItemCount(), 2);
  RefreshWidgets(widget);
  ASSERT_EQ(w->topLevelItemCount(), 3);
  // Bea sorts between Ann and Zoe, so she takes index 1 and not the last place.
  EXPECT_EQ(w->topLevelItem(1)->text(0), "Bea Cole");
}

// The setup wizard's folder tree: nodes, their expansion and a click.
TEST_F(CommonWidgetTest, ATreeViewShowsItsNodesAndPassesExpandAndClickToTheModel) {
  auto tree = Put<TreeView>("tvwFolders");
  auto root = tree->AddNode(Variant(), TreeView::Last, "root", "Public Folders");
  auto all = tree->AddNode(Variant(root), TreeView::Child, "all", "All Public Folders");
  tree->AddNode(Variant(all), TreeView::Child, "qv", "Quorvel");
  // Only the root is opened. "All Public Folders" stays closed, which leaves something for the
  // expandItem call below to change.
  root->SetExpanded(true);
  Build();
  auto* w = Find<QTreeWidget>(widget, "tvwFolders");
  ASSERT_EQ(w->topLevelItemCount(), 1);
  QTreeWidgetItem* top = w->topLevelItem(0);
  EXPECT_EQ(top->text(0), "Public Folders");
  EXPECT_TRUE(top->isExpanded());
  ASSERT_EQ(top->childCount(), 1);
  QTreeWidgetItem* middle = top->child(0);
  EXPECT_FALSE(middle->isExpanded());
  EXPECT_EQ(middle->child(0)->text(0), "Quorvel");

  EventLog log(*tree);
  // Expands the widget's item as a person would. The model must follow and raise Expand just once,
  // so the refresh that comes back from the model must not be taken for a second action.
  w->expandItem(middle);
  Settle();
  EXPECT_TRUE(all->Expanded());
  EXPECT_EQ(log.Names(), "Expand");

  log.Clear();
  // Walked again from the top, so the test does not rely on the earlier item pointers surviving a
  // refresh. The leaf has a rectangle to click only because both nodes above it are now open.
  QTreeWidgetItem* leaf = w->topLevelItem(0)->child(0)->child(0);
  QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(leaf).center());
  Settle();
  ASSERT_NE(tree->SelectedItem(), nullptr);
  EXPECT_EQ(tree->SelectedItem()->Key(), "qv");
  EXPECT_EQ(log.Names(), "MouseDown NodeClick Click MouseUp");
  EXPECT_EQ(w->currentItem()->text(0), "Quorvel");

  // A collapse by code closes the widget's node.
  root->SetExpanded(false);
  // Settle is enough here, without RefreshWidgets: unlike the list view's AddItem, this change
  // reaches the widget by itself.
  Settle();
  EXPECT_FALSE(w->topLevelItem(0)->isExpanded());
}

TEST_F(CommonWidgetTest, ATabStripClickAsksBeforeClickWhichMayCancel) {
  auto strip = Put<TabStrip>("tabSteps");
  strip->AddTab(Variant(), "one", "&General");
  strip->AddTab(Variant(), "two", "&Details");
  bool cancel = true;
  // The handler writes its answer into the first argument. `cancel` is captured by reference, so
  // the test can change the answer between the two clicks without another handler.
  auto sink = strip->Events().On("BeforeClick", [&](Args& a) { a[0] = Variant(cancel); });
  Build();
  auto* w = Find<QTabBar>(widget, "tabSteps");
  ASSERT_EQ(w->count(), 2);
  EXPECT_EQ(w->tabText(1), "&Details");
  QTest::mouseClick(w, Qt::LeftButton, {}, w->tabRect(1).center());
  Settle();
  EXPECT_EQ(strip->SelectedItem()->Key(), "one");
  // QTabBar moves to a clicked tab by itself, so a refusal has to bring the widget back to tab 0
  // as well as keep the model on "one".
  EXPECT_EQ(w->currentIndex(), 0);
  // The same click again, now allowed: model and widget both have to move.
  cancel = false;
  QTest::mouseClick(w, Qt::LeftButton, {}, w->tabRect(1).center());
  Settle();
  EXPECT_EQ(strip->SelectedItem()->Key(), "two");
  EXPECT_EQ(w->currentIndex(), 1);
}

// A handler of one control changes others that announce nothing (rows added
// to a list): the page reads all its models after the person's action.
TEST_F(CommonWidgetTest, WhatAClickHandlerDoesToOtherControlsShows) {
  auto list = Put<ListBox>("lstFound");
  auto find = Put<CommandButton>("cmdFind");
  find->SetCaption("&Find");
  auto sink = find->Events().On("Click", [&](Args&) {
    list->AddItem(Variant("Acme"));
    list->AddItem(Variant("Globex"));
  });
  Build();
  QTest::mouseClick(Find<QPushButton>(widget, "cmdFind"), Qt::LeftButton);
  // Nothing here calls RefreshWidgets, so the two rows can show only if the person's action itself
  // makes the page read its models.
  Settle();
  auto* w = Find<QTreeWidget>(widget, "lstFound");
  ASSERT_EQ(w->topLevelItemCount(), 2);
  EXPECT_EQ(w->topLevelItem(1)->text(0), "Globex");
}

// Controls the program adds or removes while the page shows (Controls.Add,
// Controls.Remove) come and go with their widgets.
TEST_F(CommonWidgetTest, ControlsAddedOrRemovedByTheProgramComeAndGo) {
  auto more = Put<CommandButton>("cmdMore");
  more->SetCaption("&More");
  auto sink = more->Events().On("Click", [&](Args&) {
    // Goes through members looked up by name, as a script would, so "Forms.TextBox.1" has to lead
    // to a real TextBox; the FindAs at the end of the test confirms it.
    Variant added = CallMember(GetMember(Variant(ObjectPtr(page)), "Controls"), "Add",
                               {Variant("Forms.TextBox.1"), Variant("txtExtra")});
    LetMember(added, "Text", Variant("added"));
    page->RemoveControl("lblOld");
  });
  // Put after the handler was connected, which is fine because the handler looks the label up by
  // name only when the click comes.
  Put<Label>("lblOld")->SetCaption("old");
  Build();
  // Shows that the box is absent before the click, so finding it afterwards proves that the
  // handler made it.
  EXPECT_EQ(widget->findChild<QLineEdit*>("txtExtra"), nullptr);
  QTest::mouseClick(Find<QPushButton>(widget, "cmdMore"), Qt::LeftButton);
  Settle();
  auto* extra = Find<QLineEdit>(widget, "txtExtra");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->text(), "added");
  EXPECT_TRUE(extra->isVisible());
  // The removed control's widget is expected to be hidden but still there: Find has to return it
  // for this check to work.
  EXPECT_TRUE(Find<QLabel>(widget, "lblOld")->isHidden());
  // The new widget takes a person's typing like the others.
  QTest::keyClicks(extra, "!");
  Settle();
  // QLineEdit's setText leaves the caret at the end, so "!" is appended: SimpleTextEdited sees
  // "added" grow to "added!" and passes on only the new character.
  EXPECT_EQ(page->FindAs<TextBox>("txtExtra")->Text(), "added!");
}

TEST_F(CommonWidgetTest, ProgressAndStatusBarsShowTheirModels) {
  auto bar = Put<ProgressBar>("pbCopy");
  bar->SetMax(200);
  bar->SetProgress(50);
  auto status = Put<StatusBar>("sbStatus");
  // A new status bar already has one panel, numbered from 1. With the one added next there are
  // two, hence the two labels below.
  status->PanelAt(Variant(1))->SetText("Ready");
  status->AddPanel(Variant(), "count", "12 items");
  Build();
  // The widget counts in thousandths of the range: 50 of 200 gives 250, and 200 of 200 gives the
  // 1000 checked at the end.
  EXPECT_EQ(Find<QProgressBar>(widget, "pbCopy")->value(), 250);
  auto labels = Find<QWidget>(widget, "sbStatus")->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  EXPECT_EQ(labels[0]->text(), "Ready");
  EXPECT_EQ(labels[1]->text(), "12 items");
  // Style 1 replaces the panels by the single simple text, so the labels drop from two to one.
  status->SetStyle(1);
  status->SetSimpleText("Copying");
  bar->SetProgress(200);
  Settle();
  // Looked up anew, since the list taken above describes the two-panel layout.
  labels = Find<QWidget>(widget, "sbStatus")->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), "Copying");
  EXPECT_EQ(Find<QProgressBar>(widget, "pbCopy")->value(), 1000);
}

TEST_F(CommonWidgetTest, AGridShowsItsRowsAndAPersonsEditGoesThroughTheSource) {
  auto rows = std::make_shared<MemoryRows>(std::vector<std::string>{"Name", "City"});
  rows->AddRow({Variant("Acme"), Variant("Leeds")});
  rows->AddRow({Variant("Globex"), Variant("York")});
  auto grid = Put<Grid>("grdCompanies");
  // The first argument is the heading and the second the field of the row source, so "Company"
  // shows "Name" and "Town" shows "City".
  grid->AddColumn("Company", "Name");
  grid->AddColumn("Town", "City");
  grid->SetRowSource(rows);
  Build();
  auto* w = Find<QTableWidget>(widget, "grdCompanies");
  ASSERT_EQ(w->rowCount(), 2);
  EXPECT_EQ(w->horizontalHeaderItem(1)->text(), "Town");
  EXPECT_EQ(w->item(1, 0)->text(), "Globex");

  EventLog log(*grid);
  // Setting the item's text makes the table report a changed cell, which stands for a person's
  // edit. Row 1, column 1 is the City of Globex.
  w->item(1, 1)->setText("Hull");
  Settle();
  EXPECT_EQ(rows->Value(1, "City").Text(), "Hull");
  // The whole sequence is fixed: the move to the cell, the question a handler may refuse, the
  // change and the end of the edit.
  EXPECT_EQ(log.Names(), "RowColChange BeforeColEdit Change AfterColEdit");

  // A handler that cancels the edit: the source keeps its value, the cell shows it again.
  auto sink = grid->Events().On("BeforeColEdit", [](Args& a) { a[1] = Variant(true); });
  // In BeforeColEdit the cancel flag is the second argument, a[1], where the tab strip's
  // BeforeClick has it in a[0]. setText has already put "Initech" in the cell, so the refusal must
  // also restore the widget.
  w->item(0, 0)->setText("Initech");
  Settle();
  EXPECT_EQ(rows->Value(0, "Name").Text(), "Acme");
  EXPECT_EQ(w->item(0, 0)->text(), "Acme");
}

TEST_F(CommonWidgetTest, AFlexGridShowsRowZeroAsItsHeader) {
  auto grid = Put<FlexGrid>("flxLinks");
  grid->SetCols(2);
  // The three rows include the heading row, so the table has two. Model row r shows at table row r
  // - 1: the text set at (2, 1) is read back from item(1, 1).
  grid->SetRows(3);
  grid->SetTextMatrix(0, 0, "Name");
  grid->SetTextMatrix(0, 1, "Role");
  grid->SetTextMatrix(2, 1, "Buyer");
  Build();
  auto* w = Find<QTableWidget>(widget, "flxLinks");
  EXPECT_EQ(w->rowCount(), 2);
  EXPECT_EQ(w->horizontalHeaderItem(1)->text(), "Role");
  EXPECT_EQ(w->item(1, 1)->text(), "Buyer");
}

TEST_F(CommonWidgetTest, OptionButtonsOfAGroupAreClearedByTheModel) {
  auto a = Put<OptionButton>("optAll");
  a->SetCaption("All");
  auto b = Put<OptionButton>("optMine");
  b->SetCaption("Mine");
  a->SetChecked(true);
  Build();
  EventLog log(*b);
  auto* wb = Find<QRadioButton>(widget, "optMine");
  // Clicks near the left edge, on the round indicator. A radio button reacts only over its
  // indicator and text, and the centre of a control this wide may lie beyond both.
  QTest::mouseClick(wb, Qt::LeftButton, {}, QPoint(6, wb->height() / 2));
  Settle();
  EXPECT_TRUE(b->Checked());
  // Only b was clicked. The widgets do not exclude each other, so a is cleared by the model and
  // its widget follows.
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(wb->isChecked());
  EXPECT_FALSE(Find<QRadioButton>(widget, "optAll")->isChecked());
  // The log listens to b alone. Change comes before Click, so a Click handler already finds the
  // new value.
  EXPECT_EQ(log.Names(), "Enter MouseDown Change Click MouseUp");
}

TEST_F(CommonWidgetTest, TypingInAComboThatSpellsARowMakesItCurrent) {
  auto combo = Put<ComboBox>("cboCompany");
  for (const char* c : {"Acme", "Globex"}) combo->AddItem(Variant(c));
  Build();
  auto* w = Find<QComboBox>(widget, "cboCompany");
  ASSERT_NE(w->lineEdit(), nullptr);
  EventLog log(*combo);
  QTest::keyClicks(w->lineEdit(), "Glo");
  Settle();
  // The text is exactly what was typed: a partial match is not completed to "Globex". Each of the
  // three keys raises its own Change.
  EXPECT_EQ(combo->Text(), "Glo");
  EXPECT_EQ(log.Count("Change"), 3);
  QTest::keyClicks(w->lineEdit(), "bex");
  Settle();
  // "Glo" and "bex" together spell the second row, and rows count from 0, so both the model and
  // the widget move to 1.
  EXPECT_EQ(combo->ListIndex(), 1);
  EXPECT_EQ(w->currentIndex(), 1);
}

TEST_F(CommonWidgetTest, ADatePickerPassesAPickedDate) {
  auto picker = Put<DTPicker>("dtpDue");
  picker->SetValue(Variant(vb::DateSerial(2026, 12, 14)));
  Build();
  auto* w = Find<QDateEdit>(widget, "dtpDue");
  EXPECT_EQ(w->date(), QDate(2026, 12, 14));
  EventLog log(*picker);
  // A date set on the widget raises the same signal as a date picked by a person, so it takes the
  // path to the model that is being tested.
  w->setDate(QDate(2027, 1, 5));
  Settle();
  EXPECT_EQ(vb::DateToString(picker->GetValue().ToDate()), vb::DateToString(vb::DateSerial(2027, 1, 5)));
  // Exactly one Change, so the refresh that follows the pick must not be heard as another pick.
  EXPECT_EQ(log.Names(), "Change");
}

TEST_F(CommonWidgetTest, AnUnknownKindShowsThroughTheHostsBuilderOrAsAPlaceholder) {
  // A control class known only to this test, so no built-in widget can match it and the
  // placeholder, its name followed by its type name in brackets, has to appear.
  class Gauge : public Control {
   public:
    using Control::Control;
    std::string TypeName() const override { return "Gauge"; }
    std::string InterfaceName() const override { return "IGauge"; }
  };
  auto gauge = std::make_shared<Gauge>("ggeLoad");
  // Adopt takes a control that the test made itself; Put would have the page create it.
  page->Adopt(gauge);
  Build();
  EXPECT_EQ(Find<QLabel>(widget, "ggeLoad")->text(), "ggeLoad (Gauge)");

  // The host's builder goes first, for any kind; null leaves the control to
  // this library.
  auto name = page->Add<TextBox>("txtName");
  auto note = page->Add<TextBox>("txtNote");
  WidgetOptions options;
  options.buildOther = [](Control& c, QWidget* parent) -> QWidget* {
    // Null for this one name exercises the way back to the library, which then has to build its
    // usual QLineEdit.
    if (c.Name() == "txtNote") return nullptr;
    auto* w = new QLabel(parent);
    w->setText(QString::fromStdString("built for " + c.Name()));
    return w;
  };
  // A second widget over the same page, next to the one from Build. The fixture does not own it,
  // so the test deletes it at the end, while the page is still alive.
  QWidget* other = BuildFormPageWidget(*page, nullptr, options);
  EXPECT_EQ(Find<QLabel>(other, "ggeLoad")->text(), "built for ggeLoad");
  EXPECT_EQ(Find<QLabel>(other, "txtName")->text(), "built for txtName");
  EXPECT_NE(Find<QLineEdit>(other, "txtNote"), nullptr);
  // The library keeps the host's widget in step with its control's visibility.
  name->SetVisible(false);
  Settle();
  // The host built this label without any binding of its own, so it can be hidden only by the
  // library following the control.
  EXPECT_TRUE(Find<QLabel>(other, "txtName")->isHidden());
  delete other;
}

// A control listing rows of text, as the view control lists a folder's items.
class FolderListing : public Control, public RowListing {
 public:
  using Control::Control;
  std::string TypeName() const override { return "ViewCtl"; }
  std::string InterfaceName() const override { return "IOVCtl"; }
  std::vector<std::string> ListingColumns() const override { return {"Name", "Type"}; }
  std::vector<std::vector<std::string>> ListingRows() const override { return rows; }
  std::vector<long> ListingSelection() const override { return selected; }
  void UserSelectRows(const std::vector<long>& r) override {
    // The selection is stored before the event is raised, so a handler that asks for it gets the
    // new rows.
    selected = r;
    Raise("SelectionChange");
  }
  // Appends instead of replacing, so a double click that opened the selection twice would leave
  // {0, 0} and fail the test.
  void UserOpenSelection() override { opened.insert(opened.end(), selected.begin(), selected.end()); }

  std::vector<std::vector<std::string>> rows;
  std::vector<long> selected;
  std::vector<long> opened;
};

TEST_F(CommonWidgetTest, AListingControlShowsItsRowsAndTakesSelectionAndOpen) {
  auto listing = std::make_shared<FolderListing>("ovcItems");
  listing->Move(8, 8, 300, 120);
  listing->rows = {{"Ann Smith", "IPM.Contact"}, {"Acme", "IPM.Contact.QVCompany"}};
  // Set before Build, to check that a selection the model already has shows when the widget is
  // made.
  listing->selected = {1};
  page->Adopt(listing);
  Build();
  auto* w = Find<QTreeWidget>(widget, "ovcItems");
  ASSERT_EQ(w->topLevelItemCount(), 2);
  EXPECT_EQ(w->headerItem()->text(1), "Type");
  EXPECT_EQ(w->topLevelItem(1)->text(1), "IPM.Contact.QVCompany");
  EXPECT_TRUE(w->topLevelItem(1)->isSelected());

  EventLog log(*listing);
  QRect first = w->visualItemRect(w->topLevelItem(0));
  QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, first.center());
  Settle();
  // The click replaces the preset selection {1} with {0}; it does not add to it.
  EXPECT_EQ(listing->selected, (std::vector<long>{0}));
  EXPECT_EQ(log.Count("SelectionChange"), 1);
  QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, first.center());
  Settle();
  EXPECT_EQ(listing->opened, (std::vector<long>{0}));

  // Rows the listing gained announce themselves through its views.
  listing->rows.push_back({"Bob Jones", "IPM.Contact"});
  listing->ViewChanged();
  Settle();
  EXPECT_EQ(w->topLevelItemCount(), 3);
}

// The pointer over a control: VB's standard ones, and a cursor file given as
// MouseIcon with MousePointer 99 (the hyperlink hand), hot spot included.
TEST_F(CommonWidgetTest, AControlsMousePointerShowsOverItsWidget) {
  auto link = Put<Label>("lblWebPage");
  link->SetCaption("www.example.com");
  auto busy = Put<Label>("lblBusy");
  // 11 is VB's hourglass, which Qt shows as its wait cursor.
  busy->SetMousePointer(11);
  Build();
  EXPECT_EQ(Find<QLabel>(widget, "lblBusy")->cursor().shape(), Qt::WaitCursor);
  auto* w = Find<QLabel>(widget, "lblWebPage");
  // The attribute tells whether a widget has a cursor of its own. With no pointer set the label
  // must have none, so that it takes its parent's.
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));

  // The cursor file is read from the source tree, so this variable must be set or the test stops
  // here.
  QByteArray root = qgetenv("QUORVEL_SOURCE_DIR");
  ASSERT_FALSE(root.isEmpty());
  auto hand = LoadPicture(std::filesystem::path(root.toStdString()) / "data" / "ie.cur");
  link->SetMouseIcon(Variant(ObjectPtr(hand)));
  link->Let("MousePointer", Variant::Long(99));
  Settle();
  QCursor cursor = w->cursor();
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  // Size and hot spot are compared with what the loaded picture reports, not with fixed numbers,
  // so the test holds for another cursor file too.
  EXPECT_EQ(cursor.pixmap().width(), hand->Picture().width);
  EXPECT_EQ(cursor.hotSpot(), QPoint(hand->Picture().hotSpotX, hand->Picture().hotSpotY));

  link->Let("MousePointer", Variant::Long(0));
  Settle();
  // 0 has to remove the widget's own cursor, not set an arrow: an arrow would leave this attribute
  // on.
  EXPECT_FALSE(w->testAttribute(Qt::WA_SetCursor));
}

// A control's own colours and bold font show; system colours leave the
// widget as the desktop draws it.
TEST_F(CommonWidgetTest, AControlsColoursAndBoldFontShow) {
  auto warning = Put<Label>("lblWarning");
  warning->SetCaption("Overdue");
  auto plain = Put<Label>("lblPlain");
  Build();
  // Taken after Build and before any colour is set, as the measure for a label that nobody
  // touches.
  QPalette before = Find<QLabel>(widget, "lblPlain")->palette();
  // The lowest byte is red, then green, then blue: 0x0000FF is pure red, and 0x00FFFF is red with
  // green, which makes yellow.
  warning->Let("ForeColor", Variant::Long(0x0000FF));  // red
  warning->Let("BackColor", Variant::Long(0x00FFFF));  // yellow
  warning->Let("FontBold", Variant(true));
  Settle();
  auto* w = Find<QLabel>(widget, "lblWarning");
  EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_TRUE(w->font().bold());
  EXPECT_EQ(Find<QLabel>(widget, "lblPlain")->palette(), before);
  EXPECT_FALSE(Find<QLabel>(widget, "lblPlain")->font().bold());
  // Turning bold off must reach the widget too, so the font has to be applied in both directions.
  warning->Let("FontBold", Variant(false));
  Settle();
  EXPECT_FALSE(w->font().bold());
}

TEST_F(CommonWidgetTest, AnImageDrawsAPictureObjectOrAFile) {
  QByteArray root = qgetenv("QUORVEL_SOURCE_DIR");
  ASSERT_FALSE(root.isEmpty());
  auto image = Put<Image>("imgLogo");
  image->SetPicture(Variant(ObjectPtr(LoadPicture(std::filesystem::path(root.toStdString()) / "data" / "ie.cur"))));
  auto missing = Put<Image>("imgMissing");
  // A file that cannot be loaded must give an empty image and no failure while the page is built.
  missing->SetPicture(Variant("/no/such/picture.bmp"));
  Build();
  EXPECT_FALSE(Find<QLabel>(widget, "imgLogo")->pixmap().isNull());
  EXPECT_TRUE(Find<QLabel>(widget, "imgMissing")->pixmap().isNull());
}

class PopupMenuTest : public qttest::QtTest {
 protected:
  // Built with its default argument, it becomes the current presenter, so Track in these tests
  // opens real Qt menus. It goes with the fixture after each test.
  QtPresenter gui;
};

// Clicks the item of an open menu whose text is `text`.
void ClickItem(QWidget* popup, const QString& text) {
  auto* menu = qobject_cast<QMenu*>(popup);
  ASSERT_NE(menu, nullptr);
  for (QAction* a : menu->actions()) {
    if (a->text() == text) {
      // The move makes the menu report the item as hovered, which is where onHighlight gets its
      // call; the click then chooses it.
      QTest::mouseMove(menu, menu->actionGeometry(a).center());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      return;
    }
  }
  ADD_FAILURE() << "no item " << text.toStdString();
  // Without this the menu would stay open and the exec in TrackPopupMenu would not return, so a
  // missing item would hang the test.
  menu->close();
}

TEST_F(PopupMenuTest, AChosenItemReturnsItsCommandAfterInitAndBeforeExit) {
  auto menu = PopupMenu::Create();
  menu->Append({.id = 10, .text = "&Reply"});
  // The separator takes a place in Items(): Reply is 0, the separator 1, Forward 2 and Delete 3,
  // the index the handler below changes.
  menu->Append({.separator = true});
  menu->Append({.id = 11, .text = "&Forward", .enabled = false});
  menu->Append({.id = 12, .text = "&Delete"});
  std::vector<std::string> heard;
  menu->onInitPopup = [&](PopupMenu& m) {
    heard.push_back("init");
    // A handler may change the items as the menu opens.
    m.Items()[3].text = "&Delete item";
  };
  menu->onHighlight = [&](int id) { heard.push_back("highlight " + std::to_string(id)); };
  menu->onExit = [&] { heard.push_back("exit"); };
  QStringList shown;
  bool forwardEnabled = true;
  // Set up before Track, because Track returns only when the menu has closed; the function runs
  // while the menu is open.
  WhenModal([&](QWidget* popup) {
    auto* m = qobject_cast<QMenu*>(popup);
    ASSERT_NE(m, nullptr);
    for (QAction* a : m->actions()) {
      shown << a->text();
      if (a->text() == "&Forward") forwardEnabled = a->isEnabled();
    }
    ClickItem(popup, "&Delete item");
  });
  EXPECT_EQ(menu->Track(100, 100), 12);
  // The separator shows as an empty text. The last entry has the text written by onInitPopup,
  // which proves that the handler ran before the menu was filled.
  EXPECT_EQ(shown, (QStringList{"&Reply", "", "&Forward", "&Delete item"}));
  EXPECT_FALSE(forwardEnabled);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), "init");
  EXPECT_EQ(heard.back(), "exit");
  // Searched for rather than expected at a fixed place, as the mouse may pass other items; only
  // "init" first and "exit" last are fixed.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "highlight 12"), heard.end());
}

TEST_F(PopupMenuTest, ADismissedMenuReturnsZeroAndAnEmptyOneIsNotShown) {
  auto menu = PopupMenu::Create();
  menu->Append({.id = 10, .text = "&Reply"});
  bool exited = false;
  menu->onExit = [&] { exited = true; };
  // Closing without a choice makes exec return null, which becomes 0; onExit still has to run.
  WhenModal([](QWidget* popup) { popup->close(); });
  EXPECT_EQ(menu->Track(10, 10), 0);
  EXPECT_TRUE(exited);
  // An empty menu returns 0 before anything opens. No WhenModal is set for it, so a menu that did
  // open would have nothing to close it.
  EXPECT_EQ(PopupMenu::Create()->Track(10, 10), 0);
}

}  // namespace
}  // namespace qv::forms
