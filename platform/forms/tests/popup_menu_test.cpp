// Popup menus shown through the headless presenter: choices by text and
// through sub-menus, the owner's measure and paint requests, and refusals.
#include <gtest/gtest.h>

#include "platform/forms/headless_presenter.h"
#include "platform/forms/popup_menu.h"
#include "platform/windows/event_loop.h"

namespace qv::forms {
namespace {

class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    presenter.SetFailureHandler([this](const std::string& m) { failures.push_back(m); });
    menu->Append({.id = 2049, .text = "&Reply", .ownerDraw = true, .icon = 0, .itemData = 354});
    menu->Append({.id = 2050, .text = "Reply &All", .ownerDraw = true, .itemData = 355});
    menu->Append({.separator = true});
    auto sub = PopupMenu::Create();
    sub->Append({.id = 2060, .text = "To &Contact", .ownerDraw = true});
    sub->Append({.id = 2061, .text = "To &Company", .enabled = false});
    menu->Append({.id = 2051, .text = "&Link", .submenu = sub});
    menu->Append({.id = 2052, .text = "&Delete\tCtrl+D", .checked = true});
    menu->onMeasure = [this](MeasureRequest& m) {
      measured.push_back(m.id);
      m.width = 120;
      m.height = 22;
    };
    menu->onPaint = [this](const PaintRequest& p) { painted.push_back(p); };
    menu->onInitPopup = [this](PopupMenu& m) { opened.push_back(&m); };
    menu->onHighlight = [this](int id) { highlighted.push_back(id); };
    menu->onExit = [this] { ++exits; };
  }
  std::unique_ptr<win::EventLoop> loop = win::EventLoop::WithVirtualClock();
  HeadlessFormPresenter presenter{loop.get()};
  ScopedFormPresenter scope{presenter};
  std::shared_ptr<PopupMenu> menu = PopupMenu::Create();
  std::vector<std::string> failures;
  std::vector<int> measured;
  std::vector<PaintRequest> painted;
  std::vector<PopupMenu*> opened;
  std::vector<int> highlighted;
  int exits = 0;
};

TEST_F(PopupMenuTest, ChoosingAnItemReturnsItsCommandAfterMeasuringAndPaintingTheOwnerDrawnItems) {
  presenter.OnMenu().Choose("reply all");
  EXPECT_EQ(menu->Track(100, 20), 2050);
  EXPECT_EQ(measured, (std::vector<int>{2049, 2050}));
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[1].id, 2050);
  EXPECT_EQ(painted[1].itemData, 355);
  EXPECT_EQ(painted[1].top, 22);  // below the first item's measured height
  EXPECT_EQ(painted[1].bottom, 44);
  EXPECT_EQ(opened, std::vector<PopupMenu*>{menu.get()});
  EXPECT_EQ(highlighted, std::vector<int>{2050});
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(presenter.Log().front(), "menu: Reply | Reply All | Link | Delete");
}

TEST_F(PopupMenuTest, ASubMenuIsOpenedOnTheWayToItsItem) {
  presenter.OnMenu().Choose("Link > To Contact");
  EXPECT_EQ(menu->Track(0, 0), 2060);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], menu->Items()[3].submenu.get());
  EXPECT_EQ(measured.back(), 2060);
  EXPECT_EQ(highlighted, (std::vector<int>{2051, 2060}));
}

TEST_F(PopupMenuTest, RefusedChoicesFailAndReturnNothing) {
  struct Bad {
    const char* path;
    const char* why;
  } table[] = {{"Link>To Company", "cannot be chosen"},
               {"Link", "opens a sub-menu"},
               {"Forward", "has no item"},
               {"Reply>Again", "has no sub-menu"}};
  for (auto& b : table) {
    failures.clear();
    presenter.OnMenu().Choose(b.path);
    EXPECT_EQ(menu->Track(0, 0), 0) << b.path;
    ASSERT_EQ(failures.size(), 1u) << b.path;
    EXPECT_NE(failures[0].find(b.why), std::string::npos) << failures[0];
  }
}

TEST_F(PopupMenuTest, DismissingReturnsZeroAndAMenuWithoutAStepFails) {
  presenter.OnMenu().Dismiss();
  EXPECT_EQ(menu->Track(0, 0), 0);
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(menu->Track(0, 0), 0);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("#5 [x] Delete"), std::string::npos) << failures[0];
  EXPECT_EQ(exits, 2);
}

TEST_F(PopupMenuTest, AnEmptyMenuShowsNothing) {
  auto empty = PopupMenu::Create();
  EXPECT_EQ(empty->Track(0, 0), 0);
  EXPECT_TRUE(presenter.Log().empty());
}

TEST_F(PopupMenuTest, ItemsAreFoundByCommandAndTextAcrossSubMenus) {
  EXPECT_EQ(menu->Find(2061)->text, "To &Company");
  EXPECT_EQ(menu->MenuOf(2061), menu->Items()[3].submenu.get());
  EXPECT_EQ(menu->FindText("delete")->id, 2052);
  EXPECT_EQ(PopupMenu::PlainText("Save && &Close\tCtrl+S"), "Save & Close");
  EXPECT_TRUE(menu->InsertBefore(2061, {.id = 2062, .text = "To &User"}));
  EXPECT_EQ(menu->Items()[3].submenu->Items()[1].id, 2062);
  EXPECT_TRUE(menu->Remove(2060));
  EXPECT_FALSE(menu->Remove(2060));
  EXPECT_EQ(menu->Find(2060), nullptr);
}

}  // namespace
}  // namespace qv::forms
