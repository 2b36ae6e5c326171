// A window's command bars in Qt over the command-bar models alone: what
// shows, and a person's click, choice and menu entry reaching the model's
// fan-out (and a built-in's default action through the window's host).
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "host/gui/command_bar_view.h"
#include "host/gui/tests/gui_test_app.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/commandbars.h"
#include "platform/office/constants.h"
#include "platform/office/controls.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::host::gui {
namespace {

namespace mso = office::mso;

// The shell's side of a person's action: counts the syncs asked for and
// keeps the failures reported.
class RecordingActions : public PersonActions {
 public:
  void SyncSoon() override { ++syncs; }
  void ActionFailed(const std::string& message) override { failures.push_back(message); }
  int syncs = 0;
  std::vector<std::string> failures;
};

// Gives each test a window with one visible bar holding buttons, a drop-down and a popup, plus a
// bare QMainWindow for the view to fill. The tests change the models through the kept pointers and
// look the Qt objects up by the tags given here.
class CommandBarViewTest : public office::testing::OfficeTest {
 protected:
  void SetUp() override {
    explorer = Open(office::WindowKind::Explorer, "Inbox - Quorvel");
    bar = explorer.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
    bar->SetVisible(true);
    about = AddButton(bar, "QVL About");
    about->SetCaption("&About");
    about->SetFaceId(487);
    about->SetStyle(mso::ButtonIconAndCaption);
    // These two cover different cases: an invisible control must get no action at all, while a
    // disabled one must get an action that is greyed out.
    AddButton(bar, "Hidden")->SetVisible(false);
    AddButton(bar, "Off")->SetEnabled(false);
    recent = AsCombo(bar->Controls()->Add(mso::ControlDropdown));
    recent->SetTag("Recent");
    recent->AddItem("Ada Lovelace");
    recent->AddItem("Grace Hopper");
    sync = AsPopup(bar->Controls()->Add(mso::ControlPopup));
    sync->SetCaption("S&ync");
    sync->SetTag("Sync");
    // Added to the popup's own bar, not to the toolbar, so it should appear inside the menu.
    syncNow = AddButton(sync->Bar(), "Sync Now");
    syncNow->SetCaption("Synchronize &Now");
  }

  // findChild searches the whole subtree by object name and returns null when nothing matches,
  // which the tests also use to prove absence.
  template <class T>
  T* Child(QObject& within, const char* name) {
    return within.findChild<T*>(name);
  }

  // Members are initialized in declaration order, so this must stay above the QMainWindow, which
  // cannot be constructed without an application.
  QApplication& app = test::GuiTestApp();  // before any widget
  Window explorer;
  office::BarPtr bar;
  std::shared_ptr<office::CommandBarButton> about, syncNow;
  std::shared_ptr<office::CommandBarComboBox> recent;
  std::shared_ptr<office::CommandBarPopup> sync;
  QMainWindow window;
  RecordingActions actions;
};

TEST_F(CommandBarViewTest, TheBarsShowWhatTheModelsHold) {
  CommandBarView view(window, actions);
  view.Show(*explorer.bars);
  auto* toolBar = Child<QToolBar>(window, "Quorvel");
  ASSERT_NE(toolBar, nullptr);
  QAction* aboutAction = Child<QAction>(*toolBar, "QVL About");
  ASSERT_NE(aboutAction, nullptr);
  EXPECT_EQ(aboutAction->text().toStdString(), "&About");
  EXPECT_FALSE(aboutAction->icon().isNull()) << "a button with a face shows it";
  EXPECT_TRUE(aboutAction->isEnabled());
  EXPECT_EQ(Child<QAction>(*toolBar, "Hidden"), nullptr);
  ASSERT_NE(Child<QAction>(*toolBar, "Off"), nullptr);
  EXPECT_FALSE(Child<QAction>(*toolBar, "Off")->isEnabled());
  auto* box = Child<QComboBox>(*toolBar, "Recent");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 2);
  // Qt counts rows from 0, so row 1 is the second entry added in SetUp.
  EXPECT_EQ(box->itemText(1).toStdString(), "Grace Hopper");
  EXPECT_FALSE(box->isEditable()) << "a drop-down list takes no typing";
  // The built-in bars: the menu bar's menus and the Standard toolbar.
  QStringList menus;
  for (QAction* menu : window.menuBar()->actions()) menus << menu->text();
  EXPECT_TRUE(menus.contains("&File")) << menus.join(",").toStdString();
  EXPECT_TRUE(menus.contains("&Help")) << menus.join(",").toStdString();
  EXPECT_NE(Child<QToolBar>(window, "Standard"), nullptr);
  // Hidden bars do not show.
  EXPECT_EQ(Child<QToolBar>(window, "Advanced"), nullptr);
}

// Drives one control of each sort and checks which sinks heard it. The listeners are attached
// before the click, and Forget clears the record between steps so that each expectation sees only
// its own events.
TEST_F(CommandBarViewTest, APersonsClickChoiceAndMenuEntryReachTheModels) {
  office::testing::Ear ear;
  ear.Listen(about, "about");
  ear.Listen(recent, "recent");
  ear.Listen(syncNow, "sync now");
  // Another window's button of the same Tag hears the click too.
  auto other = Open(office::WindowKind::Explorer, "Contacts - Quorvel");
  auto otherBar = other.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  ear.Listen(AddButton(otherBar, "QVL About"), "other about");

  CommandBarView view(window, actions);
  view.Show(*explorer.bars);
  auto* toolBar = Child<QToolBar>(window, "Quorvel");
  ASSERT_NE(toolBar, nullptr);
  Child<QAction>(*toolBar, "QVL About")->trigger();
  // The expected vector fixes the order as well as the content: the clicked window's button is
  // heard first, then the other window's.
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"about:Click", "other about:Click"}));
  EXPECT_GT(actions.syncs, 0) << "the windows are brought up to date after the click";
  ear.Forget();

  auto* box = Child<QComboBox>(*toolBar, "Recent");
  box->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the test
  // emits it by hand.
  emit box->activated(1);
  // The model counts from 1 where Qt counts from 0: row 1 in the box becomes ListIndex 2.
  EXPECT_EQ(recent->ListIndex(), 2);
  EXPECT_EQ(recent->Text(), "Grace Hopper");
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"recent:Change"}));
  ear.Forget();

  auto* syncButton = Child<QToolButton>(*toolBar, "Sync");
  ASSERT_NE(syncButton, nullptr);
  ASSERT_NE(syncButton->menu(), nullptr);
  // Looked up in the button's menu by its tag, "Sync Now"; the caption shown to the person is a
  // different text, "Synchronize &Now".
  QAction* now = Child<QAction>(*syncButton->menu(), "Sync Now");
  ASSERT_NE(now, nullptr);
  now->trigger();
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"sync now:Click"}));

  // A built-in button runs its default action through the window's host.
  QAction* print = nullptr;
  // This button is found by its caption, since the test did not create it and so gave it no tag.
  for (QAction* action : Child<QToolBar>(window, "Standard")->findChildren<QAction*>()) {
    if (action->text() == "&Print") print = action;
  }
  ASSERT_NE(print, nullptr);
  print->trigger();
  ASSERT_FALSE(explorer.host->ran.empty());
  EXPECT_EQ(explorer.host->ran.back().action, "Print");
  // Checked last, so it covers the click, the choice, the menu entry and the built-in button
  // together.
  EXPECT_TRUE(actions.failures.empty());
}

// Compares toolbar pointers to detect a rebuild, then changes the model and finally deletes a
// control to check that the bars follow.
TEST_F(CommandBarViewTest, TheBarsAreBuiltAgainOnlyWhenTheModelsChanged) {
  CommandBarView view(window, actions);
  view.Show(*explorer.bars);
  QToolBar* first = Child<QToolBar>(window, "Quorvel");
  ASSERT_NE(first, nullptr);
  view.Show(*explorer.bars);
  // Pointer equality is the proof here: a rebuilt toolbar would have the same name but be another
  // object.
  EXPECT_EQ(Child<QToolBar>(window, "Quorvel"), first) << "nothing changed: nothing is rebuilt";
  about->SetCaption("&Info");
  about->SetEnabled(false);
  view.Show(*explorer.bars);
  // No event loop runs in this test, so objects handed to deleteLater would linger. Flushing them
  // keeps the lookup by name from finding an old toolbar.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* again = Child<QToolBar>(window, "Quorvel");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Child<QAction>(*again, "QVL About")->text().toStdString(), "&Info");
  EXPECT_FALSE(Child<QAction>(*again, "QVL About")->isEnabled());
  // A control deleted before the bars are shown again: its button left
  // behind reaches no sink and breaks nothing.
  office::testing::Ear ear;
  // The listener is attached before Delete, so silence afterwards means the click did not get
  // through rather than that nobody was listening.
  ear.Listen(about, "about");
  QAction* stale = Child<QAction>(*again, "QVL About");
  about->Delete();
  // The button was disabled earlier, and trigger does nothing on a disabled action. Without
  // enabling it, the check below would pass without testing the deleted control.
  stale->setEnabled(true);
  stale->trigger();
  EXPECT_TRUE(ear.heard.empty());
  view.Show(*explorer.bars);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // After the next Show the leftover action is gone too, while the toolbar itself must still exist
  // for this lookup to work.
  EXPECT_EQ(Child<QAction>(*Child<QToolBar>(window, "Quorvel"), "QVL About"), nullptr);
}

}  // namespace
}  // namespace qv::host::gui
