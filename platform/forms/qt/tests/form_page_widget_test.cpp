// A form page as Qt widgets: each widget shows its control's model, a
// person's click or typing reaches the model's events through its User*
// entry points, and the page can be photographed.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "platform/forms/button_controls.h"
#include "platform/forms/form_page.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/multipage.h"
#include "platform/forms/qt/form_page_widget.h"
#include "platform/forms/qt/tests/qt_fixture.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {
namespace {

using qttest::Find;
using qttest::Settle;
using testing::EventLog;

// A click on a check box's square (its text may end before the widget does).
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Builds one page with a control of most kinds and shows it as widgets. The tests change the
// models through the shared pointers kept here, or act on the widgets found by control name, and
// then compare the two sides. A Settle() between is what lets the widgets catch up.
class FormPageWidgetTest : public qttest::QtTest {
 protected:
  void SetUp() override {
    // The base makes the QApplication, which has to exist before the first widget is built below.
    QtTest::SetUp();
    auto label = page->Add<Label>("lblName");
    label->SetCaption("Name:");
    label->Move(8, 8, 90, 18);
    name = page->Add<TextBox>("txtName");
    name->SetText("Acme");
    name->Move(100, 8, 220, 18);
    active = page->Add<CheckBox>("chkActive");
    active->SetCaption("Active");
    active->Move(8, 32, 120, 18);
    company = page->Add<ComboBox>("cboCompany");
    company->Move(100, 56, 220, 18);
    // Adding the items picks none of them, so the combo must still show no selection.
    for (const char* c : {"Acme", "Globex", "Initech"}) company->AddItem(Variant(c));
    auto frame = page->Add<Frame>("fraLinks");
    frame->SetCaption("Links");
    frame->Move(8, 84, 320, 120);
    links = frame->Add<ListBox>("lstLinks");
    links->Move(8, 20, 300, 90);
    links->SetColumnCount(2);
    // The second column has width 0: it is there to carry the ids and is not meant to be seen.
    links->SetColumnWidths("100;0");
    links->AddItem(Variant("Ann Smith"));
    // AddItem fills column 0 of a new row; SetList(row, column, value) then fills the second
    // column.
    links->SetList(0, 1, Variant("id-1"));
    links->AddItem(Variant("Bob Jones"));
    links->SetList(1, 1, Variant("id-2"));
    save = page->Add<CommandButton>("cmdSave");
    save->SetCaption("&Save");
    save->Move(240, 210, 80, 24);
    tabs = page->Add<MultiPage>("mpgItems");
    tabs->Move(8, 240, 320, 100);
    tabs->AddPage("pgContacts", "Contacts")->Add<TextBox>("txtOnPage")->Move(8, 8, 100, 18);
    tabs->AddPage("pgTasks", "Tasks");
    widget = BuildFormPageWidget(*page, nullptr);
    widget->resize(480, 480);
    widget->show();
    // The widgets take over their models' state while Qt handles its queue, so the tests start
    // from a settled page.
    Settle();
  }
  void TearDown() override {
    // The widget was built without a parent, so the fixture deletes it. That happens while the
    // models still exist, as they go with the fixture object afterwards.
    delete widget;
    QtTest::TearDown();
  }

  // Declared first and therefore destroyed last, after the pointers to its controls.
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("General");
  std::shared_ptr<TextBox> name;
  std::shared_ptr<CheckBox> active;
  std::shared_ptr<ComboBox> company;
  std::shared_ptr<ListBox> links;
  std::shared_ptr<CommandButton> save;
  std::shared_ptr<MultiPage> tabs;
  QWidget* widget = nullptr;
};

TEST_F(FormPageWidgetTest, EachWidgetShowsItsModel) {
  EXPECT_EQ(Find<QLabel>(widget, "lblName")->text(), "Name:");
  EXPECT_EQ(Find<QLineEdit>(widget, "txtName")->text(), "Acme");
  EXPECT_EQ(Find<QCheckBox>(widget, "chkActive")->checkState(), Qt::Unchecked);
  EXPECT_EQ(Find<QPushButton>(widget, "cmdSave")->text(), "&Save");
  auto* combo = Find<QComboBox>(widget, "cboCompany");
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), "Globex");
  // A QComboBox selects its first item by itself when items are added to an empty one, so -1 shows
  // that the model's lack of a choice was put back.
  EXPECT_EQ(combo->currentIndex(), -1);
  auto* frame = Find<QGroupBox>(widget, "fraLinks");
  EXPECT_EQ(frame->title(), "Links");
  // The list sits in its frame and hides the column of width 0.
  auto* list = Find<QTreeWidget>(frame, "lstLinks");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "Bob Jones");
  // A hidden column still holds its text; only its display is suppressed.
  EXPECT_EQ(list->topLevelItem(1)->text(1), "id-2");
  EXPECT_TRUE(list->isColumnHidden(1));
  auto* pages = Find<QTabWidget>(widget, "mpgItems");
  ASSERT_EQ(pages->count(), 2);
  EXPECT_EQ(pages->tabText(0), "Contacts");
  EXPECT_EQ(pages->tabText(1), "Tasks");
  EXPECT_NE(pages->widget(0)->findChild<QLineEdit*>("txtOnPage"), nullptr);
  // Positions are the design's points.
  EXPECT_EQ(Find<QLineEdit>(widget, "txtName")->geometry(), QRect(133, 11, 293, 24));
}

TEST_F(FormPageWidgetTest, ChangesByCodeReachTheWidgets) {
  // All these changes are made before one Settle(), so the widgets have to cope with several
  // changes arriving together.
  name->SetText("Globex Corp");
  active->SetValue(Variant(true));
  company->SetListIndex(2);
  links->SetListIndex(1);
  // A row is added after the selection was set; the selection must stay on row 1.
  links->AddItem(Variant("Carl Diaz"));
  save->SetCaption("&Store");
  tabs->SetValueIndex(1);
  tabs->Pages()[0]->SetCaption("People");
  page->FindControl("lblName")->SetVisible(false);
  Settle();
  EXPECT_EQ(Find<QLineEdit>(widget, "txtName")->text(), "Globex Corp");
  EXPECT_EQ(Find<QCheckBox>(widget, "chkActive")->checkState(), Qt::Checked);
  EXPECT_EQ(Find<QComboBox>(widget, "cboCompany")->currentText(), "Initech");
  auto* list = Find<QTreeWidget>(widget, "lstLinks");
  ASSERT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
  EXPECT_EQ(Find<QPushButton>(widget, "cmdSave")->text(), "&Store");
  auto* pages = Find<QTabWidget>(widget, "mpgItems");
  EXPECT_EQ(pages->currentIndex(), 1);
  // A caption set by code (a page is no control: the tab control's next reading shows it).
  tabs->ViewChanged();
  Settle();
  EXPECT_EQ(pages->tabText(0), "People");
  // isHidden() tells that the label itself was hidden, while isVisible() would also be false if a
  // parent were not shown.
  EXPECT_TRUE(Find<QLabel>(widget, "lblName")->isHidden());
}

TEST_F(FormPageWidgetTest, TypingReachesTheTextBoxThroughItsKeyEvents) {
  EventLog log(*name);
  auto* edit = Find<QLineEdit>(widget, "txtName");
  edit->setFocus();
  // Moves the cursor to the end without selecting, so the typed character is appended and does not
  // replace \"Acme\".
  edit->end(false);
  QTest::keyClicks(edit, "!");
  Settle();
  EXPECT_EQ(name->Text(), "Acme!");
  // The text changes between KeyPress and KeyUp, which is what lets a KeyPress handler alter or
  // drop the character first.
  EXPECT_EQ(log.Names(), "KeyDown KeyPress Change KeyUp");
}

TEST_F(FormPageWidgetTest, AKeyPressHandlerThatDropsTheCharacterKeepsItOutOfTheWidget) {
  // A handler that refuses digits: the model keeps its text and so does the box.
  auto sink = name->Events().On("KeyPress", [](Args& args) {
    // The argument is the character's code, and setting it to 0 drops the character. \"7\" is code
    // 55, inside 48 to 57, and is dropped; \"x\" is 120 and passes, which leaves \"Acmex\".
    if (args[0].ToLong() >= '0' && args[0].ToLong() <= '9') args[0] = Variant::Long(0);
  });
  auto* edit = Find<QLineEdit>(widget, "txtName");
  edit->end(false);
  QTest::keyClicks(edit, "7x");
  Settle();
  EXPECT_EQ(name->Text(), "Acmex");
  EXPECT_EQ(edit->text(), "Acmex");
}

TEST_F(FormPageWidgetTest, ClicksReachTheModelsThroughTheirUserEntries) {
  EventLog checkLog(*active);
  EventLog saveLog(*save);
  EventLog listLog(*links);
  ClickBox(Find<QCheckBox>(widget, "chkActive"));
  QTest::mouseClick(Find<QPushButton>(widget, "cmdSave"), Qt::LeftButton);
  auto* list = Find<QTreeWidget>(widget, "lstLinks");
  // visualItemRect() is in the coordinates of the viewport, so the click is sent to the viewport
  // and not to the tree widget around it.
  QRect row = list->visualItemRect(list->topLevelItem(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
  Settle();
  EXPECT_TRUE(active->Checked());
  // A person's click gives the focus first, as in the real controls.
  EXPECT_EQ(checkLog.Names(), "Enter MouseDown Change Click MouseUp Exit");
  EXPECT_EQ(saveLog.Count("Click"), 1);
  EXPECT_EQ(links->ListIndex(), 1);
  // There is no Exit here, as the list was the last control clicked and keeps the focus.
  EXPECT_EQ(listLog.Names(), "Enter Change Click");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
}

// Focus moves with the person (Exit on the control left, Enter on the one
// reached), and the program's SetFocus moves the person's focus.
TEST_F(FormPageWidgetTest, FocusFollowsThePersonAndTheProgram) {
  // Qt reports a widget as focused only while its window is the active one, so the window is
  // activated by hand.
  QApplication::setActiveWindow(widget);
  auto* edit = Find<QLineEdit>(widget, "txtName");
  auto* box = Find<QCheckBox>(widget, "chkActive");
  ClickBox(box);
  Settle();
  EXPECT_TRUE(active->HasFocus());
  // The logs start after the first click, so the check box's own Enter is not in them and its log
  // holds just the Exit.
  EventLog nameLog(*name);
  EventLog boxLog(*active);
  QTest::mouseClick(edit, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(name->HasFocus());
  EXPECT_EQ(boxLog.Names(), "Exit");
  EXPECT_EQ(nameLog.Names(), "Enter");

  // The other direction: the model asks for the focus and, once the queue is handled, the widget
  // must have it.
  active->SetFocus();
  Settle();
  EXPECT_TRUE(box->hasFocus());
}

TEST_F(FormPageWidgetTest, APickInTheComboRaisesDropButtonClickChangeAndClick) {
  EventLog log(*company);
  auto* combo = Find<QComboBox>(widget, "cboCompany");
  combo->setCurrentIndex(1);
  // Qt sends activated() for a person's pick and not for setCurrentIndex(), so the test sends it
  // itself to stand for the pick.
  emit combo->activated(1);
  Settle();
  EXPECT_EQ(company->ListIndex(), 1);
  EXPECT_EQ(company->Text(), "Globex");
  EXPECT_EQ(log.Names(), "DropButtonClick Change Click");
}

TEST_F(FormPageWidgetTest, ALockedOrDisabledControlRefusesAPersonAndTheWidgetKeepsTheModelsState) {
  active->SetLocked(true);
  EventLog log(*active);
  ClickBox(Find<QCheckBox>(widget, "chkActive"));
  Settle();
  EXPECT_FALSE(active->Checked());
  // A QCheckBox flips its own mark when clicked, so the widget is checked as well as the model:
  // the two must not drift apart after a refusal.
  EXPECT_EQ(Find<QCheckBox>(widget, "chkActive")->checkState(), Qt::Unchecked);
  EXPECT_EQ(log.Count("Change"), 0);

  save->SetEnabled(false);
  Settle();
  EXPECT_FALSE(Find<QPushButton>(widget, "cmdSave")->isEnabled());
}

TEST_F(FormPageWidgetTest, ATabClickSelectsThePageThroughTheModel) {
  EventLog log(*tabs);
  auto* pages = Find<QTabWidget>(widget, "mpgItems");
  // The tab's rectangle is in the tab bar's coordinates, so the bar and not the tab widget gets
  // the click.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
  Settle();
  EXPECT_EQ(tabs->Value(), 1);
  EXPECT_EQ(log.Names(), "Change Click");
  EXPECT_EQ(pages->currentIndex(), 1);
}

TEST_F(FormPageWidgetTest, AFailureOfAHandlerIsReportedAndTheWidgetGoesOn) {
  std::vector<std::string> reported;
  WidgetOptions options;
  // Failures of handlers arrive here as text. The exception must not travel on through Qt's event
  // handling, and the test can go on after the click.
  options.onError = [&](const std::string& m) { reported.push_back(m); };
  auto other = std::make_shared<FormPage>("Other");
  auto button = other->Add<CommandButton>("cmdFail");
  auto sink = button->Events().On("Click", [](Args&) { qv::Raise(5, "cmdFail", "Invalid procedure call or argument"); });
  QWidget* w = BuildFormPageWidget(*other, nullptr, options);
  QTest::mouseClick(Find<QPushButton>(w, "cmdFail"), Qt::LeftButton);
  delete w;
  ASSERT_EQ(reported.size(), 1u);
  // The report is made of a fixed opening, the error's number and its description; the source
  // \"cmdFail\" given to Raise is not part of it.
  EXPECT_EQ(reported[0], "the program failed: 5 Invalid procedure call or argument");
}

TEST_F(FormPageWidgetTest, APhotographOfThePageIsSaved) {
  QPixmap shot = widget->grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save("form_page.png"));
  QImage image = shot.toImage();
  // The fixture sized the widget to 480, so the picture has one pixel for each unit of width.
  EXPECT_EQ(image.width(), 480);
  // Something was drawn: the page is not one flat colour.
  QRgb first = image.pixel(0, 0);
  bool varied = false;
  // Every fourth pixel in both directions is compared with the corner, and both loops stop at the
  // first that differs.
  for (int y = 0; y < image.height() && !varied; y += 4) {
    for (int x = 0; x < image.width() && !varied; x += 4) varied = image.pixel(x, y) != first;
  }
  EXPECT_TRUE(varied);
}

TEST_F(FormPageWidgetTest, AWidgetOutlivingItsControlStaysInert) {
  auto other = std::make_shared<FormPage>("Other");
  // No pointer to the text box is kept, so the test does not hold it alive after its removal from
  // the page.
  other->Add<TextBox>("txtGone")->SetText("x");
  QWidget* w = BuildFormPageWidget(*other, nullptr);
  other->RemoveControl("txtGone");
  auto* edit = Find<QLineEdit>(w, "txtGone");
  // The keys go to a widget whose control has left the page; they must find no model to change.
  QTest::keyClicks(edit, "abc");
  Settle();
  delete w;
  // There is nothing to compare: reaching this line without a crash, also through the delete, is
  // the result.
  SUCCEED();
}

}  // namespace
}  // namespace qv::forms
