// Window forms as Qt windows: shown modally they run a nested event loop
// that ends when the form hides or unloads; the person's ticks, clicks, keys
// and the close box reach the form through its User* entries.
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/qt/qt_presenter.h"
#include "platform/forms/qt/tests/qt_fixture.h"
#include "platform/forms/text_controls.h"
#include "platform/forms/tree_view.h"
#include "platform/forms/window_form.h"
#include "platform/windows/event_loop.h"

namespace qv::forms {
namespace {

using qttest::Find;
using qttest::Settle;
using qttest::WhenModal;

// Tables to tick, OK enabled while one is ticked, Cancel the cancel button.
class TablesDialog : public WindowForm {
 public:
  TablesDialog() : WindowForm("frmImportTables") {}
  std::vector<std::string> chosen;
  // Makes the form refuse its close box; an Unload() by the program still goes through.
  bool refuseClose = false;
  // Every query's mode in order, so a test can tell who asked for the unload and how often.
  std::vector<int> queryModes;

 protected:
  void Design() override {
    // Design() runs again when the form is shown after an unload. The connections to the earlier
    // controls are dropped first, so they do not pile up.
    wiring_.clear();
    SetCaption("Import Access Data");
    SetClientSize(6600, 3300);
    auto list = Add<ListBox>("lstTables");
    // Style 1 gives the rows check boxes, whose ticks raise ItemCheck.
    list->SetStyle(1);
    list->Move(120, 120, 4000, 2400);
    for (const char* t : {"Contacts", "Companies"}) list->AddItem(Variant(t));
    auto ok = Add<CommandButton>("cmdOK");
    ok->SetCaption("&OK");
    ok->SetEnabled(false);
    ok->Move(4300, 120, 1500, 400);
    auto cancel = Add<CommandButton>("cmdCancel");
    cancel->SetCaption("C&ancel");
    // Makes this the button that Escape presses.
    cancel->SetCancel(true);
    cancel->Move(4300, 660, 1500, 400);
    wiring_.push_back(list->Events().On("ItemCheck", [this](Args&) {
      auto l = Ctl<ListBox>("lstTables");
      bool any = false;
      // All rows are looked at again on each tick, because removing one tick must leave OK enabled
      // while another row is still ticked.
      for (long r = 0; r < l->ListCount(); ++r) any = any || l->Selected(r);
      Ctl<CommandButton>("cmdOK")->SetEnabled(any);
    }));
    wiring_.push_back(ok->Events().On("Click", [this](Args&) {
      auto l = Ctl<ListBox>("lstTables");
      for (long r = 0; r < l->ListCount(); ++r) {
        if (l->Selected(r)) chosen.push_back(l->TextOf(r));
      }
      // Hiding ends the modal loop but leaves the form loaded, so the caller can still read it;
      // the choice is stored before that.
      Hide();
    }));
    // Unload() asks OnQueryUnload with the mode Code, which this form does not refuse.
    wiring_.push_back(cancel->Events().On("Click", [this](Args&) { Unload(); }));
  }
  void OnQueryUnload(bool& cancel, UnloadMode mode) override {
    queryModes.push_back(static_cast<int>(mode));
    // Both conditions must hold: with refuseClose set, the close box is refused and an unload by
    // code is not.
    cancel = refuseClose && mode == UnloadMode::ControlMenu;
  }

 private:
  std::vector<Connection> wiring_;
};

class WindowFormTest : public qttest::QtTest {
 protected:
  QtPresenter gui;
  std::shared_ptr<TablesDialog> dialog = std::make_shared<TablesDialog>();
};

TEST_F(WindowFormTest, AModalFormRunsUntilAClickHidesIt) {
  // Starts as true, so the check for false after the call fails if the callback did not get this
  // far.
  bool okWasEnabled = true;
  QString title;
  WhenModal([&](QWidget* window) {
    title = window->windowTitle();
    okWasEnabled = Find<QPushButton>(window, "cmdOK")->isEnabled();
    auto* list = Find<QTreeWidget>(window, "lstTables");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // A tick on the second row's box: the form's handler enables OK.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // The tick has to reach the model, whose handler enables OK, and the button then has to read
    // that back before it can be clicked.
    Settle();
    auto* ok = Find<QPushButton>(window, "cmdOK");
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  // Returns once the click on OK has hidden the form; the callback above runs during this call.
  dialog->Show(true);
  EXPECT_EQ(title, "Import Access Data");
  EXPECT_FALSE(okWasEnabled);
  EXPECT_EQ(dialog->chosen, (std::vector<std::string>{"Companies"}));
  EXPECT_FALSE(dialog->Visible());
  // Hidden is not unloaded: the form and its window both remain.
  EXPECT_TRUE(dialog->Loaded());
  EXPECT_TRUE(gui.WindowOf(*dialog)->isHidden());
}

TEST_F(WindowFormTest, EscapePressesTheCancelButtonWhichUnloadsTheForm) {
  // The key goes to the window and not to the button, so the form has to find its cancel button
  // itself.
  WhenModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
  dialog->Show(true);
  EXPECT_FALSE(dialog->Loaded());
  // One query with the mode Code: Escape worked through the button's handler, which calls
  // Unload(), and not as a close box.
  EXPECT_EQ(dialog->queryModes, (std::vector<int>{static_cast<int>(UnloadMode::Code)}));
  EXPECT_EQ(gui.WindowOf(*dialog), nullptr);
}

TEST_F(WindowFormTest, TheCloseBoxAsksTheFormWhichMayRefuse) {
  dialog->refuseClose = true;
  WhenModal([this](QWidget* window) {
    window->close();
    Settle();
    // Refused: still up, still modal.
    EXPECT_TRUE(dialog->Visible());
    EXPECT_TRUE(window->isVisible());
    // From here the form agrees, so the second close() ends the modal loop and lets Show return.
    dialog->refuseClose = false;
    window->close();
  });
  dialog->Show(true);
  EXPECT_FALSE(dialog->Loaded());
  // One entry for the refused close and one for the accepted one, both with the close box's mode,
  // 0.
  EXPECT_EQ(dialog->queryModes, (std::vector<int>{0, 0}));
}

TEST_F(WindowFormTest, AFormShownAgainAfterUnloadGetsAWindowOfItsNewControls) {
  // A modeless Show returns at once, so no WhenModal is needed.
  dialog->Show(false);
  QWidget* first = gui.WindowOf(*dialog);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  dialog->Unload();
  // The first window went with the unload, so `first` must not be used after this; the next Show
  // builds another window.
  EXPECT_EQ(gui.WindowOf(*dialog), nullptr);
  dialog->Show(false);
  QWidget* second = gui.WindowOf(*dialog);
  ASSERT_NE(second, nullptr);
  // The new window shows the design state again.
  EXPECT_FALSE(Find<QPushButton>(second, "cmdOK")->isEnabled());
  dialog->Unload();
}

// A status window with its progress and a Cancel the program sees while it
// pumps, as the long operations show theirs.
TEST_F(WindowFormTest, AModelessStatusWindowFollowsItsProgressAndTakesCancel) {
  bool cancelled = false;
  std::vector<Connection> wiring;
  // The form is designed by the function given here, with no class of its own.
  auto status = std::make_shared<WindowForm>("frmStatus", [&](WindowForm& f) {
    f.SetCaption("Working");
    f.SetClientSize(4800, 1500);
    auto label = f.Add<Label>("lblStatus");
    label->Move(120, 120, 4500, 300);
    auto bar = f.Add<ProgressBar>("pbStatus");
    bar->Move(120, 480, 4500, 300);
    auto cancel = f.Add<CommandButton>("cmdCancel");
    cancel->SetCaption("Cancel");
    cancel->Move(3300, 900, 1300, 400);
    wiring.push_back(cancel->Events().On("Click", [&](Args&) { cancelled = true; }));
  });
  status->Show(false);
  QWidget* window = gui.WindowOf(*status);
  ASSERT_NE(window, nullptr);
  status->Ctl<Label>("lblStatus")->SetCaption("Copying contacts");
  status->Ctl<ProgressBar>("pbStatus")->SetProgress(40);
  // The caption and the progress were set on the models; the widgets show them after this.
  Settle();
  EXPECT_EQ(Find<QLabel>(window, "lblStatus")->text(), "Copying contacts");
  auto* bar = Find<QProgressBar>(window, "pbStatus");
  // The Qt bar counts whole steps, ten for each unit of progress, so 40 shows as 400. The property
  // beside it keeps the model's own value.
  EXPECT_EQ(bar->value(), 400);
  EXPECT_EQ(bar->property("qvValue").toDouble(), 40.0);
  QTest::mouseClick(Find<QPushButton>(window, "cmdCancel"), Qt::LeftButton);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(window->grab().save("status_window.png"));
  status->Unload();
}

TEST_F(WindowFormTest, APhotographOfAWindowFormIsSaved) {
  QPixmap shot;
  WhenModal([&](QWidget* window) {
    // The picture is taken while the form is up, and Hide() then lets Show return.
    shot = window->grab();
    dialog->Hide();
  });
  dialog->Show(true);
  ASSERT_FALSE(shot.isNull());
  // The client area of 6600 x 3300 twips.
  EXPECT_EQ(shot.size(), QSize(440, 220));
  EXPECT_TRUE(shot.save("window_form.png"));
}

TEST_F(WindowFormTest, EnterPressesTheDefaultButton) {
  std::vector<Connection> wiring;
  bool pressed = false;
  auto form = std::make_shared<WindowForm>("frmAsk", [&](WindowForm& f) {
    f.SetCaption("Ask");
    f.SetClientSize(3000, 1500);
    auto ok = f.Add<CommandButton>("cmdOK");
    ok->SetCaption("OK");
    // The default button is the one Enter presses when the key reaches the window.
    ok->SetDefault(true);
    ok->Move(120, 120, 1200, 400);
    wiring.push_back(ok->Events().On("Click", [&](Args&) {
      pressed = true;
      f.Hide();
    }));
  });
  WhenModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); });
  form->Show(true);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(form->Visible());
  // The handler only hid the form, so it is still loaded and is unloaded here.
  form->Unload();
}

// A wizard step in the manner of the setup wizard: a folder tree and Next,
// which only a chosen node enables.
TEST_F(WindowFormTest, AWizardsTreeTakesTheChoiceThatEnablesNext) {
  std::vector<Connection> wiring;
  std::string chosen;
  auto wizard = std::make_shared<WindowForm>("frmWizard", [&](WindowForm& f) {
    f.SetCaption("Quorvel Folder Setup");
    f.SetClientSize(6000, 4500);
    auto tree = f.Add<TreeView>("tvwFolders");
    tree->Move(120, 120, 4000, 3600);
    // The empty Variant means that the node has no relative, so it becomes a root. The next call
    // names this root and places its node below it.
    auto root = tree->AddNode(Variant(), TreeView::Last, "pf", "Public Folders");
    tree->AddNode(Variant(root), TreeView::Child, "qv", "Quorvel");
    auto next = f.Add<CommandButton>("cmdNext");
    next->SetCaption("&Next >");
    next->SetEnabled(false);
    next->Move(4300, 3800, 1500, 400);
    wiring.push_back(tree->Events().On("NodeClick", [&f](Args& a) {
      f.Ctl<CommandButton>("cmdNext")->SetEnabled(a[0].AsObject() != nullptr);
    }));
    wiring.push_back(next->Events().On("Click", [&](Args&) {
      // FullPath() joins the texts from the root down with a backslash, not the keys: \"Public
      // Folders\\Quorvel\" and not \"pf\\qv\".
      chosen = f.Ctl<TreeView>("tvwFolders")->SelectedItem()->FullPath();
      f.Hide();
    }));
  });
  WhenModal([](QWidget* window) {
    auto* tree = Find<QTreeWidget>(window, "tvwFolders");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // The child has no place on screen while its parent is closed, so the root is opened before
    // the child's rectangle is asked for.
    tree->expandItem(tree->topLevelItem(0));
    Settle();
    QTreeWidgetItem* leaf = tree->topLevelItem(0)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leaf).center());
    Settle();
    auto* next = Find<QPushButton>(window, "cmdNext");
    EXPECT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
  });
  wizard->Show(true);
  EXPECT_EQ(chosen, "Public Folders\\Quorvel");
  // Opening the root in the widget must have reached the model's node. The form was hidden and not
  // unloaded, so its tree can still be read.
  EXPECT_TRUE(wizard->Ctl<TreeView>("tvwFolders")->Nodes()[0]->Expanded());
  wizard->Unload();
}

// While the program works and pumps its loop (DoEvents), the person's click
// on Cancel reaches the form.
TEST_F(WindowFormTest, AnAttachedLoopLetsAClickThroughWhileTheProgramPumps) {
  win::EventLoop loop;
  // Once attached, a DoEvents() of the program's loop also runs Qt's queue; the rest of the test
  // relies on that.
  gui.AttachLoop(loop);
  bool cancelled = false;
  std::vector<Connection> wiring;
  auto status = std::make_shared<WindowForm>("frmStatus", [&](WindowForm& f) {
    f.SetCaption("Working");
    auto cancel = f.Add<CommandButton>("cmdCancel");
    cancel->SetCaption("Cancel");
    cancel->Move(120, 120, 1300, 400);
    wiring.push_back(cancel->Events().On("Click", [&](Args&) { cancelled = true; }));
  });
  status->Show(false);
  auto* button = Find<QPushButton>(gui.WindowOf(*status), "cmdCancel");
  // The click waits in Qt's queue as a person's click waits in the window's.
  QMetaObject::invokeMethod(button, [button] { button->click(); }, Qt::QueuedConnection);
  // Queuing the click must not run it; it waits until the program pumps.
  EXPECT_FALSE(cancelled);
  // A few passes are allowed for the click to come through, and the loop ends as soon as it has.
  for (int pass = 0; pass < 3 && !cancelled; ++pass) loop.DoEvents();
  EXPECT_TRUE(cancelled);
  // The caption the program set meanwhile shows after the next pass.
  status->SetCaption("Stopping");
  loop.DoEvents();
  EXPECT_EQ(gui.WindowOf(*status)->windowTitle(), "Stopping");
  // A person's resizing stands until the program sizes the form.
  QWidget* window = gui.WindowOf(*status);
  QSize designed = window->size();
  window->resize(designed + QSize(50, 40));
  loop.DoEvents();
  // The pass must not set the window back to the model's size.
  EXPECT_EQ(window->size(), designed + QSize(50, 40));
  status->SetClientSize(6000, 3000);
  loop.DoEvents();
  // A size set by the program wins over the person's: 6000 / 15 = 400 and 3000 / 15 = 200 pixels.
  EXPECT_EQ(window->size(), QSize(400, 200));
  // The program's hourglass shows over every window while it is set.
  gui.GetScreen().SetMousePointer(11);
  loop.DoEvents();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  gui.GetScreen().SetMousePointer(0);
  loop.DoEvents();
  // With the pointer back at 0 no override may be left, or it would cover the cursors of all
  // windows.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The loop is a local of this test and goes before the fixture's presenter does, so the two are
  // parted first.
  gui.DetachLoop();
  status->Unload();
}

}  // namespace
}  // namespace qv::forms
