// modWinAPI and modFileSystem: whether the user is busy at the machine, the
// logon name, bringing windows forward by caption, and the folder picker.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "addin/runtime/folder_picker.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/runtime/win_api.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/window_registry.h"

namespace qv::runtime::test {
namespace {

class WinApiTest : public RuntimeTest {};

TEST_F(WinApiTest, TheFirstCallCountsTheCursorAwayFromTheOriginAsMovement) {
  struct Case {
    win::Point cursor;
    bool active;
  };
  const std::vector<Case> cases = {{{0, 0}, false}, {{12, 0}, true}, {{0, 7}, true}, {{-3, -3}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor.x) + "," + std::to_string(c.cursor.y));
    modWinAPI::UserActivity activity;
    env.Keyboard().SetCursorPos(c.cursor);
    EXPECT_EQ(activity.IsUserActive(), c.active);
    EXPECT_EQ(activity.LastCursorPosition(), c.cursor);
  }
}

TEST_F(WinApiTest, MovementInXOrInYCountsAndAStillCursorDoesNot) {
  modWinAPI::UserActivity activity;
  env.Keyboard().SetCursorPos({100, 200});
  EXPECT_TRUE(activity.IsUserActive());
  EXPECT_FALSE(activity.IsUserActive()) << "the cursor stands still";
  env.Keyboard().SetCursorPos({100, 201});
  EXPECT_TRUE(activity.IsUserActive()) << "a purely vertical movement";
  env.Keyboard().SetCursorPos({99, 201});
  EXPECT_TRUE(activity.IsUserActive()) << "a purely horizontal movement";
  EXPECT_FALSE(activity.IsUserActive());
}

TEST_F(WinApiTest, KeysFromTheSpaceBarToF15CountModifiersAloneDoNot) {
  struct Case {
    std::string name;
    int key;
    bool active;
  };
  const std::vector<Case> cases = {
      {"space bar", win::vk::Space, true}, {"a letter", 'Q', true},      {"a digit", '7', true},
      {"an arrow key", win::vk::Left, true}, {"F1", win::vk::F1, true},  {"F15", win::vk::F15, true},
      {"Shift", win::vk::Shift, false},     {"Ctrl", win::vk::Control, false}, {"Alt", win::vk::Menu, false},
      {"F16", 0x7F, false},                 {"Enter", win::vk::Return, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modWinAPI::UserActivity activity;
    ASSERT_FALSE(activity.IsUserActive());
    env.Keyboard().SetKeyDown(c.key, true);
    EXPECT_EQ(activity.IsUserActive(), c.active);
    env.Keyboard().SetKeyDown(c.key, false);
    // Let go again: a key pressed since it was last asked still counts once.
    activity.IsUserActive();
  }
}

TEST_F(WinApiTest, AKeyPressedAndReleasedSinceTheLastCallCountsOnce) {
  modWinAPI::UserActivity activity;
  env.Keyboard().SetKeyDown('K', true);
  env.Keyboard().SetKeyDown('K', false);
  EXPECT_TRUE(activity.IsUserActive());
  EXPECT_FALSE(activity.IsUserActive());
}

TEST_F(WinApiTest, TheLogonNameComesBackWithoutItsNulAndEmptyWhenItDoesNotFit) {
  struct Case {
    std::string name;
    std::string logon;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "testuser", "testuser"},
      {"accented, in the code page", "Jos\xC3\xA9", "Jos\xC3\xA9"},
      {"outside the code page", "\xC5\x81ukasz", "?ukasz"},
      {"255 characters fit with the NUL", std::string(255, 'u'), std::string(255, 'u')},
      {"256 characters do not", std::string(256, 'u'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.Machine().SetUserName(c.logon);
    EXPECT_EQ(modWinAPI::GetWindowsUserName(), c.expected);
  }
}

TEST_F(WinApiTest, SetWindowTopMostFindsTheWindowByCaption) {
  auto& windows = env.Windows();
  const win::WindowHandle status = windows.Create("ThunderRT6FormDC", "Quorvel", false);
  const win::WindowHandle other = windows.Create("rctrl_renwnd32", "Inbox - Microsoft Outlook");
  modWinAPI::SetWindowTopMost("quorvel");
  EXPECT_TRUE(windows.Info(status)->topMost);
  EXPECT_TRUE(windows.IsVisible(status)) << "SWP_SHOWWINDOW";
  EXPECT_EQ(windows.TopLevel().front(), status);
  EXPECT_EQ(windows.PositionRequests().back(),
            (win::WindowRegistry::PositionRequest{status, win::hwnd::TopMost, 0x43, true}));

  const auto before = windows.TopLevel();
  modWinAPI::SetWindowTopMost("No Such Window");
  EXPECT_EQ(windows.TopLevel(), before);
  EXPECT_FALSE(windows.Info(other)->topMost);
  EXPECT_FALSE(windows.PositionRequests().back().done);
}

TEST_F(WinApiTest, BringWindowToFrontFollowsTheVersionOfTheMailClient) {
  struct Case {
    std::optional<std::string> version;  // nullopt: no Application
    bool topmostPath;
  };
  const std::vector<Case> cases = {
      {"11.0.8010.0", true},  // contains "10"
      {"10.0.2627.0", true},
      {"9.0.0.3821", false},
      {"12.0.6425.5000", false},
      {std::nullopt, true},  // the version cannot be read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.value_or("(none)"));
    testing::TestEnvironment fresh;
    auto& windows = fresh.Windows();
    const win::WindowHandle search = windows.Create("rctrl_renwnd32", "Search - Companies");
    const win::WindowHandle main = windows.Create("rctrl_renwnd32", "Inbox - Microsoft Outlook");
    windows.SetForeground(main);
    Variant application = Variant::Nothing();
    if (c.version) application = Variant(FakeObject::Make("Application")->With("Version", Variant(*c.version)).shared_from_this());
    SessionObjects session{application};

    modWinAPI::BringWindowToFront(session, "Search - Companies");

    EXPECT_EQ(windows.TopLevel().front(), search);
    EXPECT_FALSE(windows.Info(search)->topMost);
    std::vector<win::WindowHandle> order;
    for (const auto& r : windows.PositionRequests()) order.push_back(r.insertAfter);
    if (c.topmostPath) {
      EXPECT_EQ(order, (std::vector<win::WindowHandle>{win::hwnd::TopMost, win::hwnd::NoTopMost}));
      EXPECT_EQ(windows.Foreground(), search);
    } else {
      EXPECT_EQ(order, (std::vector<win::WindowHandle>{win::hwnd::Top}));
      EXPECT_EQ(windows.Foreground(), main);
    }
  }
}

TEST_F(WinApiTest, BringWindowToFrontOfACaptionNoWindowHasChangesNothing) {
  auto& windows = env.Windows();
  const win::WindowHandle main = windows.Create("rctrl_renwnd32", "Inbox - Microsoft Outlook");
  windows.SetForeground(main);
  const auto before = windows.TopLevel();
  modWinAPI::BringWindowToFront(objects, "No Such Window");
  EXPECT_EQ(windows.TopLevel(), before);
  EXPECT_EQ(windows.Foreground(), main);
}

class FolderPickerTest : public RuntimeTest {
 protected:
  std::shared_ptr<FakeObject> form = FakeObject::Make("frmForms");
  modFileSystem::FolderPicker picker;
  void SetUp() override {
    form->With("Caption", Variant("Forms"));
    owner = env.Windows().Create("ThunderRT6FormDC", "Forms");
  }
  Variant Owner() { return Variant(std::static_pointer_cast<Object>(form)); }
  win::WindowHandle owner = 0;
};

TEST_F(FolderPickerTest, TheTreeOpensOnTheStartFolderAndTheStatusLineShowsTheChoice) {
  env.User().ExpectFolderPicker("Select A Directory").ChooseFolder("/srv/forms/templates");
  EXPECT_EQ(picker.BrowseForFolder(Owner(), "Select A Directory", "/srv/forms"), "/srv/forms/templates");
  EXPECT_EQ(picker.PickerStartFolder(), std::string("/srv/forms") + '\0');
  EXPECT_EQ(picker.Sent(), (std::vector<modFileSystem::PickerMessage>{
                               {modFileSystem::kBffmSetSelectionA, 1, "/srv/forms"},
                               {modFileSystem::kBffmSetStatusTextA, 0, "/srv/forms/templates"}}));
}

TEST_F(FolderPickerTest, AnEmptyStartFolderIsStillSelectedAndCancellingGivesEmpty) {
  env.User().ExpectFolderPicker("*").Cancel();
  EXPECT_EQ(picker.BrowseForFolder(Owner(), "Select A Directory", ""), "");
  EXPECT_EQ(picker.PickerStartFolder(), std::string(1, '\0'));
  EXPECT_EQ(picker.Sent(),
            (std::vector<modFileSystem::PickerMessage>{{modFileSystem::kBffmSetSelectionA, 1, ""}}));
}

TEST_F(FolderPickerTest, APathLongerThanMaxPathCannotBeGivenBack) {
  const std::string deep = "/" + std::string(259, 'd');
  env.User().ExpectFolderPicker("*").ChooseFolder(deep);
  EXPECT_EQ(picker.BrowseForFolder(Owner(), "Select A Directory", "/srv"), "");
  ASSERT_EQ(picker.Sent().size(), 1u) << "no path: the status line stays";
  const std::string fits = "/" + std::string(258, 'd');
  env.User().ExpectFolderPicker("*").ChooseFolder(fits);
  EXPECT_EQ(picker.BrowseForFolder(Owner(), "Select A Directory", "/srv"), fits);
}

TEST_F(FolderPickerTest, AnOwnerWhoseCaptionCannotBeReadReachesTheCaller) {
  EXPECT_THROW(picker.BrowseForFolder(Variant::Nothing(), "Select A Directory", "/srv"), AutomationError);
}

TEST_F(FolderPickerTest, TheCallbackLeavesTheStatusLineForAnItemWithoutAPath) {
  EXPECT_EQ(picker.Callback(modFileSystem::kBffmSelChanged, ""), 0);
  EXPECT_EQ(picker.Callback(modFileSystem::kBffmSelChanged, "/home"), 0);
  EXPECT_EQ(picker.Sent(),
            (std::vector<modFileSystem::PickerMessage>{{modFileSystem::kBffmSetStatusTextA, 0, "/home"}}));
}

}  // namespace
}  // namespace qv::runtime::test
