// The window program on the shipped default folder set, offscreen: the main
// window over the client's explorer, an item window over a contact, the
// add-in's bar buttons, the client's save question as a Qt box, and the
// setup wizard on a new profile. Each test runs the program in this
// process; screenshots of the windows go to the working directory (the
// build tree) for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QStatusBar>
#include <QToolBox>
#include <QTreeWidget>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "host/commands.h"
#include "host/gui/button_faces.h"
#include "host/gui/explorer_window.h"
#include "host/gui/tests/gui_test_app.h"
#include "host/gui/folder_tree_view.h"
#include "host/gui/guide_window.h"
#include "host/gui/item_list_view.h"
#include "host/gui/item_window.h"
#include "host/gui/outlook_bar_view.h"
#include "host/gui/window_program.h"
#include "host/gui/window_shell.h"
#include "host/tests/item_scenario_fixture.h"
#include "platform/forms/qt/qt_presenter.h"
#include "platform/mapi/folder.h"
#include "platform/office/button.h"
#include "platform/office/face_icons.h"
#include "platform/office/office.h"
#include "platform/office/window.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/panes.h"
#include "platform/outlook/view_columns.h"
#include "platform/outlook/views.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/message_box.h"
#include "testing/temp_folder.h"

namespace qv::host::gui {
namespace {

QApplication& WindowsTestApp() { return test::GuiTestApp(); }

QString Q(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Lets Qt handle what the actions queued, then brings the windows up to date.
void Settle(WindowShell& shell) {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  shell.Sync();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Saves a picture of the window into the working directory; it must be a
// real picture of a window of some size.
void Screenshot(QWidget& window, const char* file) {
  QPixmap picture = window.grab();
  ASSERT_GE(picture.width(), 300) << file;
  ASSERT_GE(picture.height(), 200) << file;
  ASSERT_TRUE(picture.save(file)) << file;
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// A button of a visible top-level window by its caption ("&" ignored).
QAbstractButton* ButtonOf(QWidget& window, const std::string& caption) {
  for (auto* button : window.findChildren<QAbstractButton*>()) {
    if (button->isVisible() && win::StripAccessKey(button->text().toStdString()) == caption) return button;
  }
  return nullptr;
}

// Answers the next modal box that shows with the button of that caption, as
// a person does; the box's text is kept in `seen`. Polls while the program
// waits inside the box (its own event loop runs the timer).
void AnswerNextBox(const std::string& caption, std::string& seen) {
  auto* poll = new QTimer(&WindowsTestApp());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, caption, &seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) seen = box->text().toStdString();
    if (QAbstractButton* button = ButtonOf(*modal, caption)) {
      poll->stop();
      poll->deleteLater();
      button->click();
    }
  });
  poll->start(10);
}

const std::string kQuorvelRoot = "\\\\Public Folders\\All Public Folders\\Quorvel";

// The faces of a window's shown buttons that would not be drawn from the
// icon theme (a face the office table does not know, or one the theme
// lacks): "caption (face)" of each; empty when every face is the theme's.
std::string FacesNotFromTheTheme(const office::CommandBarSet& bars) {
  std::string missing;
  for (const auto& control : bars.AllControls()) {
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
    if (!button || !button->Showing(true)) continue;
    std::string icon;
    if (auto picture = button->FacePicture()) {
      icon = std::string(office::PictureFileIconName(picture->source));
      if (icon.empty()) continue;  // a picture of its own, drawn as it is
    } else if (button->FaceId() > 0) {
      icon = std::string(office::FaceIconName(button->FaceId()));
    } else {
      continue;
    }
    if (icon.empty() || ThemeFace(icon).isNull()) {
      missing += button->Caption() + " (" + std::to_string(button->FaceId()) + ") ";
    }
  }
  return missing;
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowsTestApp();
    // The profile as a person's first start leaves it (the wizard answered
    // in the terminal), with one contact.
    auto script = folder.Write("setup.txt", std::string(host::test::kItemScenarioWizard) +
                                                "folder \"" + kQuorvelRoot + "\\Contacts\"\n"
                                                "new\n"
                                                "set FullName \"Ada Lovelace\"\n"
                                                "set Email1Address ada@example.com\n"
                                                "set BusinessTelephoneNumber 555-0100\n"
                                                "save\n"
                                                "close\n"
                                                "new\n"
                                                "set FullName \"Alan Turing\"\n"
                                                "save\n"
                                                "close\n"
                                                "quit\n");
    std::ostringstream out, err;
    ASSERT_EQ(Main({"--profile", profile(), "--script", script.string()}, out, err), 0) << out.str() << err.str();
  }

  std::string profile() const { return (folder.Path() / "profile").string(); }

  // Runs the window program on the profile; `drive` acts in its windows.
  void RunWindows(const std::function<void(WindowShell&, outlook::Session&)>& drive) {
    WindowProgramHooks hooks;
    outlook::Session* running = nullptr;
    hooks.drive = [&](WindowShell& shell) {
      running = &shell.Session();
      Settle(shell);
      drive(shell, *running);
      return 0;
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunWindowProgram({"--profile", profile()}, out, err, hooks), 0) << err.str();
    EXPECT_NE(running, nullptr) << err.str();
  }

  static ExplorerWindow& MainWindow(WindowShell& shell, outlook::Session& session) {
    auto explorer = outlook::ActiveExplorer(session);
    EXPECT_TRUE(explorer);
    ExplorerWindow* window = explorer ? shell.WindowOf(*explorer) : nullptr;
    if (!window) throw std::runtime_error("the explorer has no window");
    return *window;
  }

  // Chooses a folder in the folder list, as a person clicks it.
  static void ChooseFolder(WindowShell& shell, ExplorerWindow& window, const std::string& path) {
    QTreeWidgetItem* item = window.FolderTree().ItemOfPath(path);
    ASSERT_NE(item, nullptr) << path;
    window.FolderTree().setCurrentItem(item);
    Settle(shell);
  }

  static int RowOf(ItemListView& list, const std::string& text) {
    for (int r = 0; r < list.topLevelItemCount(); ++r) {
      for (int c = 0; c < list.columnCount(); ++c) {
        if (list.topLevelItem(r)->text(c) == Q(text)) return r;
      }
    }
    return -1;
  }

  qv::testing::TempFolder folder{"quorvel-gui"};
};

TEST_F(Windows, TheMainWindowShowsTheFolderSetTheViewsColumnsAndTheBars) {
  RunWindows([&](WindowShell& shell, outlook::Session& session) {
    ExplorerWindow& window = MainWindow(shell, session);
    EXPECT_EQ(window.windowTitle().toStdString(), outlook::ActiveExplorer(session)->Caption());
    // Every folder of the folder set stands in the folder list.
    mapi::FolderPtr root;
    std::function<void(const mapi::FolderPtr&)> find = [&](const mapi::FolderPtr& f) {
      if (outlook::PathOf(*f) == kQuorvelRoot) root = f;
      for (const auto& sub : f->Subfolders()) find(sub);
    };
    for (const auto& store : session.Profile().Stores()) find(store->Root());
    ASSERT_TRUE(root);
    int folders = 0;
    std::function<void(const mapi::FolderPtr&)> check = [&](const mapi::FolderPtr& f) {
      ++folders;
      QTreeWidgetItem* item = window.FolderTree().ItemOfPath(outlook::PathOf(*f));
      ASSERT_NE(item, nullptr) << outlook::PathOf(*f);
      EXPECT_EQ(item->text(0).toStdString(), f->Name());
      for (const auto& sub : f->Subfolders()) check(sub);
    };
    check(root);
    EXPECT_GT(folders, 5);
    for (const char* alias : {"Companies", "Contacts", "System"}) {
      EXPECT_NE(window.FolderTree().ItemOfPath(kQuorvelRoot + "\\" + alias), nullptr) << alias;
    }

    // A switch a handler refuses leaves the explorer, and the folder list,
    // on the folder shown.
    auto explorer = outlook::ActiveExplorer(session);
    const std::string before = outlook::PathOf(*explorer->CurrentFolder());
    {
      Connection refuse = explorer->Events().On("BeforeFolderSwitch", [](Args& a) { a[1] = Variant(true); });
      ChooseFolder(shell, window, kQuorvelRoot + "\\Companies");
    }
    EXPECT_EQ(outlook::PathOf(*explorer->CurrentFolder()), before);
    ASSERT_NE(window.FolderTree().currentItem(), nullptr);
    EXPECT_EQ(window.FolderTree().currentItem(), window.FolderTree().ItemOfPath(before));

    // The folder chosen is the explorer's; its items show under its view's columns.
    ChooseFolder(shell, window, kQuorvelRoot + "\\Contacts");
    EXPECT_EQ(outlook::PathOf(*explorer->CurrentFolder()), kQuorvelRoot + "\\Contacts");
    outlook::Views views(explorer->SessionWeak(), explorer->CurrentFolder());
    const auto columns = outlook::ColumnsOfView(views.Current()->Data(), explorer->CurrentFolder()->ContainerClass());
    ItemListView& list = window.ItemList();
    ASSERT_EQ(list.columnCount(), static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(list.headerItem()->text(static_cast<int>(c)).toStdString(), columns[c].heading);
    }
    EXPECT_EQ(list.headerItem()->text(0).toStdString(), "Full Name");
    const int ada = RowOf(list, "Ada Lovelace");
    ASSERT_GE(ada, 0);
    EXPECT_EQ(list.topLevelItem(ada)->text(3).toStdString(), "555-0100");  // Business Phone
    // A click on a heading sorts by its column, a second click the other way.
    auto order = [&list] {
      std::string names;
      for (int r = 0; r < list.topLevelItemCount(); ++r) names += list.topLevelItem(r)->text(0).toStdString() + ";";
      return names;
    };
    list.header()->sectionClicked(0);
    Settle(shell);
    EXPECT_EQ(order(), "Ada Lovelace;Alan Turing;");
    list.header()->sectionClicked(0);
    Settle(shell);
    EXPECT_EQ(order(), "Alan Turing;Ada Lovelace;");
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(window.statusBar()->currentMessage().toStdString(), std::to_string(list.topLevelItemCount()) +
                                                                     (list.topLevelItemCount() == 1 ? " Item" : " Items"));

    // The Outlook Bar shows the explorer's groups; a group added later (as
    // the product adds its own) shows too, and its shortcut to a folder
    // switches the explorer there.
    auto pane = explorer->GetPanes()->Bar();
    auto group = pane->Groups()->Add("Quorvel", 0);
    group->Shortcuts()->Add(Variant(kQuorvelRoot + "\\Companies"), "Companies", 0);
    Settle(shell);
    const auto& groups = pane->Groups()->List();
    ASSERT_EQ(window.OutlookBar().count(), static_cast<int>(groups.size()));
    for (std::size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(window.OutlookBar().itemText(static_cast<int>(g)).toStdString(), groups[g]->Name());
    }
    EXPECT_EQ(window.OutlookBar().itemText(static_cast<int>(groups.size()) - 1).toStdString(), "Quorvel");
    window.OutlookBar().ChooseShortcut(static_cast<int>(groups.size()) - 1, 0);
    Settle(shell);
    EXPECT_EQ(outlook::PathOf(*explorer->CurrentFolder()), kQuorvelRoot + "\\Companies");
    EXPECT_EQ(window.FolderTree().currentItem(), window.FolderTree().ItemOfPath(kQuorvelRoot + "\\Companies"));
    ChooseFolder(shell, window, kQuorvelRoot + "\\Contacts");
    // The product's toolbar, with its buttons by their Tags.
    auto* quorvel = window.findChild<QToolBar*>("Quorvel");
    ASSERT_NE(quorvel, nullptr);
    EXPECT_NE(quorvel->findChild<QAction*>("_New Contact"), nullptr);
    EXPECT_NE(quorvel->findChild<QAction*>("QVL About"), nullptr);
    EXPECT_EQ(FacesNotFromTheTheme(*explorer->Bars()), "");
    Screenshot(window, "main-window.png");

    // A right click on a contact: the explorer's context menu, whose entry
    // runs the client's command for the selection.
    list.setCurrentItem(list.topLevelItem(RowOf(list, "Ada Lovelace")));
    Settle(shell);
    ASSERT_EQ(explorer->SelectedItems().size(), 1u);
    EXPECT_EQ(explorer->SelectedItems().front()->DisplayText(), "Ada Lovelace");
    auto menu = list.ContextMenu();
    ASSERT_TRUE(menu);
    QAction* message = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == "New &Message to Contact") message = action;
    }
    ASSERT_NE(message, nullptr);
    session.Office().ClearDefaultActions();
    message->trigger();
    Settle(shell);
    ASSERT_FALSE(session.Office().DefaultActions().empty());
    EXPECT_EQ(session.Office().DefaultActions().back().action, "NewMessageToContact");
  });
}

TEST_F(Windows, AContactOpensInItsWindowWithItsFieldsOnItsFormsPage) {
  RunWindows([&](WindowShell& shell, outlook::Session& session) {
    ExplorerWindow& window = MainWindow(shell, session);
    ChooseFolder(shell, window, kQuorvelRoot + "\\Contacts");
    const int ada = RowOf(window.ItemList(), "Ada Lovelace");
    ASSERT_GE(ada, 0);
    window.ItemList().OpenRow(ada);
    Settle(shell);
    auto inspector = outlook::ActiveInspector(session);
    ASSERT_TRUE(inspector);
    ItemWindow* contact = shell.WindowOf(*inspector);
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(contact->isVisible());
    EXPECT_EQ(contact->windowTitle().toStdString(), inspector->Caption());
    // The custom form's pages, each with its controls bound to the contact.
    ASSERT_GT(contact->Pages().count(), 0);
    EXPECT_EQ(contact->Pages().tabText(0).toStdString(), "General");
    auto* fullName = contact->findChild<QLineEdit*>("FullName");
    ASSERT_NE(fullName, nullptr);
    EXPECT_EQ(fullName->text().toStdString(), "Ada Lovelace");
    auto* email = contact->findChild<QLineEdit*>("txtEmail");
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->text().toStdString(), "ada@example.com");
    Screenshot(*contact, "contact-window.png");

    // An unsaved change, then the window's close box: the client asks in a
    // Qt box, and No closes without saving.
    inspector->CurrentItem()->SetField("BusinessTelephoneNumber", Variant(std::string("555-0199")));
    std::string asked;
    AnswerNextBox("No", asked);
    contact->close();
    Settle(shell);
    EXPECT_EQ(asked, "Do you want to save changes?");
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_EQ(shell.WindowOf(*inspector), nullptr);
    EXPECT_EQ(inspector->CurrentItem()->StoredValue("BusinessTelephoneNumber").Text(), "555-0100");
  });
}

// The bars of the explorer, a company's window, a search window and an
// activity's window draw every face from the desktop's icon theme: no face
// is left as a tile of its own, nor falls to the missing-picture icon.
TEST_F(Windows, EveryWindowsBarsDrawTheirFacesFromTheIconTheme) {
  auto script = folder.Write("more.txt", "folder \"" + kQuorvelRoot + "\\Companies\"\n"
                                         "new\n"
                                         "set CompanyName \"Acme Ltd\"\n"
                                         "save\n"
                                         "close\n"
                                         "folder \"" + kQuorvelRoot + "\\Journals\"\n"
                                         "new\n"
                                         "set Subject \"Call Acme\"\n"
                                         "save\n"
                                         "close\n"
                                         "quit\n");
  std::ostringstream out, err;
  ASSERT_EQ(Main({"--profile", profile(), "--script", script.string()}, out, err), 0) << out.str() << err.str();
  RunWindows([&](WindowShell& shell, outlook::Session& session) {
    ExplorerWindow& window = MainWindow(shell, session);
    auto opened = [&](const std::string& folderName, const std::string& row) -> ItemWindow* {
      ChooseFolder(shell, window, kQuorvelRoot + "\\" + folderName);
      const int at = RowOf(window.ItemList(), row);
      EXPECT_GE(at, 0) << row;
      if (at < 0) return nullptr;
      window.ItemList().OpenRow(at);
      Settle(shell);
      auto inspector = outlook::ActiveInspector(session);
      EXPECT_TRUE(inspector);
      if (!inspector) return nullptr;
      EXPECT_EQ(FacesNotFromTheTheme(*inspector->Bars()), "") << inspector->Caption();
      return shell.WindowOf(*inspector);
    };
    EXPECT_EQ(FacesNotFromTheTheme(*outlook::ActiveExplorer(session)->Bars()), "");

    ItemWindow* company = opened("Companies", "Acme Ltd");
    ASSERT_NE(company, nullptr);
    // The product's bars are shown, their buttons named after the first
    // tab page's folder and the Activity bar's lists holding the shipped
    // pick lists.
    for (const char* name : {"Standard", "Quorvel", "Quorvel Activity", "Quorvel Mail", "Quorvel Links"}) {
      auto* bar = company->findChild<QToolBar*>(name);
      ASSERT_NE(bar, nullptr) << name;
      EXPECT_TRUE(bar->isVisible()) << name;
    }
    EXPECT_NE(ButtonOf(*company, "New Contact"), nullptr);
    EXPECT_NE(ButtonOf(*company, "Link Contacts"), nullptr);
    int filledLists = 0;
    for (auto* box : company->findChild<QToolBar*>("Quorvel Activity")->findChildren<QComboBox*>()) {
      filledLists += box->isVisible() && box->count() > 2 ? 1 : 0;
    }
    EXPECT_EQ(filledLists, 4) << "status, result, regarding and category";
    Screenshot(*company, "company-window.png");
    company->close();
    Settle(shell);

    ItemWindow* activity = opened("Journals", "Call Acme");
    ASSERT_NE(activity, nullptr);
    Screenshot(*activity, "activity-window.png");
    activity->close();
    Settle(shell);

    // The contact's button beside its company opens a search window on the
    // companies.
    ItemWindow* contact = opened("Contacts", "Ada Lovelace");
    ASSERT_NE(contact, nullptr);
    auto* search = contact->findChild<QAbstractButton*>("cmdLinkCompany");
    ASSERT_NE(search, nullptr);
    search->click();
    Settle(shell);
    auto searchExplorer = outlook::ActiveExplorer(session);
    ASSERT_TRUE(searchExplorer);
    EXPECT_EQ(outlook::PathOf(*searchExplorer->CurrentFolder()), kQuorvelRoot + "\\Companies");
    EXPECT_EQ(FacesNotFromTheTheme(*searchExplorer->Bars()), "");
    ExplorerWindow* searchWindow = shell.WindowOf(*searchExplorer);
    ASSERT_NE(searchWindow, nullptr);
    Screenshot(*searchWindow, "search-window.png");
  });
}

// A face the office table does not know shows the theme's missing-picture
// icon, never a made-up tile; a known one its theme icon.
TEST(ButtonFaces, KnownFacesComeFromTheThemeAndUnknownOnesShowAsMissing) {
  WindowsTestApp();
  const QIcon save = ThemeFace(office::FaceIconName(3));
  ASSERT_FALSE(save.isNull()) << "the icon theme is installed (tools/deps.sh)";
  EXPECT_FALSE(save.pixmap(16, 16).isNull());
  EXPECT_FALSE(ThemeFace(office::kUnknownFaceIcon).isNull());
  EXPECT_TRUE(ThemeFace("").isNull());
  EXPECT_TRUE(ThemeFace("no-such-icon-anywhere").isNull());
}

TEST_F(Windows, BarButtonsMakeAContactThatTheAddInKeysWhenSaveAndCloseSavesIt) {
  RunWindows([&](WindowShell& shell, outlook::Session& session) {
    ExplorerWindow& window = MainWindow(shell, session);
    ChooseFolder(shell, window, kQuorvelRoot + "\\Contacts");
    // File, New, Contact on the menu bar: the client's command, which the
    // bar's Click fan-out runs as its default action.
    QAction* newContact = nullptr;
    for (auto* action : window.menuBar()->findChildren<QAction*>()) {
      if (action->text() == "&Contact") newContact = action;
    }
    ASSERT_NE(newContact, nullptr);
    newContact->trigger();
    Settle(shell);
    auto inspector = outlook::ActiveInspector(session);
    ASSERT_TRUE(inspector);
    ItemWindow* contact = shell.WindowOf(*inspector);
    ASSERT_NE(contact, nullptr);
    EXPECT_TRUE(inspector->CurrentItem()->IsNew());
    auto* fullName = contact->findChild<QLineEdit*>("FullName");
    ASSERT_NE(fullName, nullptr);
    // Typed as a person types, then the window's own Save and Close.
    fullName->setFocus();
    QTest::keyClicks(fullName, "Grace Hopper");
    QTest::keyClick(fullName, Qt::Key_Tab);
    Settle(shell);
    EXPECT_EQ(inspector->CurrentItem()->GetField("FullName").Text(), "Grace Hopper");
    QAction* saveAndClose = nullptr;
    for (auto* toolBar : contact->findChildren<QToolBar*>()) {
      for (auto* action : toolBar->findChildren<QAction*>()) {
        if (action->text() == "&Save and Close") saveAndClose = action;
      }
    }
    ASSERT_NE(saveAndClose, nullptr);
    saveAndClose->trigger();
    Settle(shell);
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_EQ(shell.WindowOf(*inspector), nullptr);
    EXPECT_GE(RowOf(window.ItemList(), "Grace Hopper"), 0);
    // The add-in's save handler gave the new contact its key and linked it
    // to itself.
    const auto& saved = inspector->CurrentItem();
    const std::string key = saved->StoredValue("qvSearchKey").Text();
    EXPECT_EQ(key.size(), 32u) << key;
    EXPECT_NE(saved->StoredValue("qvLinks").Text().find(key + ";"), std::string::npos);
  });
}

// What the client does on its own (work posted to its loop, a timer of the
// add-in) runs while Qt waits, and a window it opens shows.
TEST_F(Windows, WorkTheClientPostsRunsWhileQtWaitsAndItsWindowsShow) {
  RunWindows([&](WindowShell& shell, outlook::Session& session) {
    ExplorerWindow& window = MainWindow(shell, session);
    ChooseFolder(shell, window, kQuorvelRoot + "\\Contacts");
    outlook::Items items(outlook::ActiveExplorer(session)->SessionWeak(),
                         outlook::ActiveExplorer(session)->CurrentFolder());
    auto ada = items.Find("[FullName] = 'Ada Lovelace'");
    ASSERT_TRUE(ada);
    win::EventLoop& loop = win::CurrentLoop();
    loop.Post([ada] { ada->Display(); });
    // Qt's own loop, as it waits for a person; the limit only stops a hung test.
    QElapsedTimer waited;
    waited.start();
    std::shared_ptr<outlook::Inspector> inspector;
    while (!(inspector && shell.WindowOf(*inspector)) && waited.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      inspector = outlook::ActiveInspector(session);
    }
    ASSERT_TRUE(inspector);
    EXPECT_EQ(inspector->CurrentItem(), ada);
    ASSERT_NE(shell.WindowOf(*inspector), nullptr);
    EXPECT_TRUE(shell.WindowOf(*inspector)->isVisible());
    // The client closes the window on its own: the Qt window goes too.
    loop.Post([inspector] { inspector->Close(outlook::olDiscard); });
    waited.restart();
    while (shell.WindowOf(*inspector) && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_EQ(shell.WindowOf(*inspector), nullptr);
  });
}

TEST(FirstStartWindows, TheSetupWizardShowsAsAWindowAndMakesTheFolderSet) {
  WindowsTestApp();
  qv::testing::TempFolder folder{"quorvel-gui-first"};
  const std::string profile = (folder.Path() / "profile").string();
  bool wizardSeen = false;
  std::string asked;
  WindowProgramHooks hooks;
  QPointer<QTimer> wizardPoll;
  hooks.presenterReady = [&](forms::QtPresenter&) {
    // The wizard is the start's own modal window: it is driven from a timer
    // while the start waits in it.
    auto* poll = new QTimer(&WindowsTestApp());
    wizardPoll = poll;
    auto step = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step, &wizardSeen, &asked] {
      QWidget* wizard = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->objectName() == "frmSelectFolder") wizard = top;
      }
      if (!wizard) return;
      // One step a pass, as a person acts on what the window shows now.
      QAbstractButton* next = wizard->findChild<QAbstractButton*>("cmdNext");
      QAbstractButton* cancel = wizard->findChild<QAbstractButton*>("cmdCancel");
      ASSERT_TRUE(next && cancel);
      if (*step == 0) {
        wizardSeen = true;
        Screenshot(*wizard, "setup-wizard.png");
        auto* options = wizard->findChild<QTreeWidget*>("lstOptions");
        ASSERT_NE(options, nullptr);
        ASSERT_GE(options->topLevelItemCount(), 2);
        QTreeWidgetItem* create = options->topLevelItem(1);
        EXPECT_EQ(create->text(0).toStdString(), "Create a new set of Quorvel Public Folders");
        QTest::mouseClick(options->viewport(), Qt::LeftButton, {}, options->visualItemRect(create).center());
        *step = 1;
      } else if (*step == 1 && next->isEnabled() && next->text() == "Next >") {
        *step = 2;
        AnswerNextBox("Yes", asked);
        next->click();
      } else if (*step == 2 && next->isEnabled() && next->text() == "Finish") {
        *step = 3;
        next->click();
      } else if (*step == 3 && cancel->text() == "Done") {
        *step = 4;
        poll->stop();
        poll->deleteLater();
        cancel->click();
      }
    });
    poll->start(20);
  };
  bool productStarted = false;
  hooks.drive = [&](WindowShell& shell) {
    Settle(shell);
    auto explorer = outlook::ActiveExplorer(shell.Session());
    ExplorerWindow* window = explorer ? shell.WindowOf(*explorer) : nullptr;
    EXPECT_NE(window, nullptr);
    productStarted = window && window->findChild<QToolBar*>("Quorvel") &&
                     window->FolderTree().ItemOfPath(kQuorvelRoot + "\\Contacts");
    return 0;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunWindowProgram({"--profile", profile}, out, err, hooks), 0) << err.str();
  delete wizardPoll.data();  // when a step failed and the wizard was closed otherwise
  EXPECT_TRUE(wizardSeen);
  EXPECT_FALSE(asked.empty());
  EXPECT_TRUE(productStarted) << err.str();
}

TEST(WindowProgram, ScriptsAndTheConsoleAreRefusedAndHelpIsTold) {
  WindowsTestApp();
  std::ostringstream out, err;
  EXPECT_EQ(RunWindowProgram({"--script", "run.txt"}, out, err), 2);
  EXPECT_NE(err.str().find("quorvel --script FILE"), std::string::npos) << err.str();
  EXPECT_EQ(RunWindowProgram({"--bogus"}, out, err), 2);
  EXPECT_NE(err.str().find("unknown option '--bogus'"), std::string::npos) << err.str();
  EXPECT_EQ(RunWindowProgram({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("Usage: quorvel-gui"), std::string::npos) << out.str();
}

// The toolbar's Help: no help file in the program folder, so the shell is
// asked for the guide page, which comes up in a window of its own.
TEST_F(Windows, HelpShowsTheUsersGuideInAWindow) {
  WindowProgramHooks hooks;
  GuideWindow* guide = nullptr;
  hooks.guideReady = [&](GuideWindow& made) { guide = &made; };
  bool drove = false;
  hooks.drive = [&](WindowShell& shell) {
    Settle(shell);
    ExplorerWindow& window = MainWindow(shell, shell.Session());
    QAction* help = nullptr;
    for (auto* toolBar : window.findChildren<QToolBar*>()) {
      for (auto* action : toolBar->findChildren<QAction*>()) {
        if (action->toolTip() == "Quorvel Help") help = action;
      }
    }
    EXPECT_NE(help, nullptr);
    EXPECT_NE(guide, nullptr);
    if (!help || !guide) return 0;
    EXPECT_EQ(guide->Window(), nullptr) << "no page before Help";
    help->trigger();
    Settle(shell);
    QTextBrowser* page = guide->Window();
    EXPECT_NE(page, nullptr);
    if (!page) return 0;
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->source().fileName(), "Quorvel_Users_Guide.html");
    EXPECT_TRUE(page->toPlainText().contains("The program: quorvel")) << page->toPlainText().left(200).toStdString();
    drove = true;
    return 0;
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunWindowProgram({"--profile", profile()}, out, err, hooks), 0) << err.str();
  EXPECT_TRUE(drove);
}

// The program itself, on a terminal without a display: its help is told,
// no window system is asked for.
TEST(WindowProgram, HelpIsToldWithoutADisplay) {
  const char* program = std::getenv("QUORVEL_PROGRAM_QUORVEL-GUI");
  ASSERT_TRUE(program && *program) << "the program's path is unknown (run the tests through CTest)";
  const std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") + program + "' --help 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int raw = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
  EXPECT_EQ(output.rfind("Usage: quorvel-gui", 0), 0U) << output;
}

}  // namespace
}  // namespace qv::host::gui
