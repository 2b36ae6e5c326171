// The form presenter is the forms' face of the one presenter slot.
#include <gtest/gtest.h>

#include "platform/forms/popup_menu.h"
#include "platform/forms/presenter.h"
#include "platform/forms/screen.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/message_box.h"
#include "platform/windows/presenter.h"

namespace qv::forms {
namespace {

class CountingBoxes : public win::NullPresenter {
 public:
  int boxes = 0;
  std::int32_t ShowMessageBox(const win::MessageBoxRequest&) override {
    ++boxes;
    return 4;
  }
};

class CountingMenus : public AbsentPresenter {
 public:
  int menus = 0;
  int TrackPopupMenu(PopupMenu&, long, long) override {
    ++menus;
    return 77;
  }
};

class PresenterSlotTest : public ::testing::Test {
 protected:
  win::EventLoop loop;
  win::ScopedCurrent<win::EventLoop> installLoop{loop};
  CountingBoxes boxes;
  win::ScopedPresenter installBoxes{boxes};
  std::shared_ptr<PopupMenu> menu = PopupMenu::Create();
  void SetUp() override { menu->Append(MenuItem{77, "Reply"}); }
};

TEST_F(PresenterSlotTest, AFormPresenterIsPairedWithTheBoxPresenterInPlace) {
  CountingMenus forms;
  {
    ScopedFormPresenter install(forms);
    EXPECT_NE(&win::CurrentPresenter(), &boxes) << "the pair takes the one slot";
    EXPECT_EQ(win::ShowMessageBox("Go on?", 4, "Quorvel"), 4);
    EXPECT_EQ(boxes.boxes, 1) << "boxes still reach the presenter that was in place";
    EXPECT_EQ(menu->Track(0, 0), 77);
    EXPECT_EQ(forms.menus, 1);
    EXPECT_EQ(&CurrentScreen(), &forms.GetScreen());
  }
  EXPECT_EQ(&win::CurrentPresenter(), &boxes);
  EXPECT_EQ(menu->Track(0, 0), 0) << "a presenter with no form face: nobody chooses";
  EXPECT_EQ(forms.menus, 1);
  EXPECT_NE(&CurrentScreen(), &forms.GetScreen());
}

TEST_F(PresenterSlotTest, PairsNestAndTheInnerFormPresenterWinsForItsScope) {
  CountingMenus outer, inner;
  ScopedFormPresenter installOuter(outer);
  {
    ScopedFormPresenter installInner(inner);
    menu->Track(0, 0);
    win::ShowMessageBox("Inner?", 4, "Quorvel");
  }
  menu->Track(0, 0);
  EXPECT_EQ(inner.menus, 1);
  EXPECT_EQ(outer.menus, 1);
  EXPECT_EQ(boxes.boxes, 1);
}

TEST_F(PresenterSlotTest, APresenterWithBothFacesIsUsedForForms) {
  class Both : public CountingBoxes, public CountingMenus {};
  Both both;
  win::ScopedPresenter install(both);
  EXPECT_EQ(&CurrentFormPresenter(), static_cast<FormPresenter*>(&both));
  EXPECT_EQ(menu->Track(0, 0), 77);
  EXPECT_EQ(win::ShowMessageBox("Both?", 4, "Quorvel"), 4);
  EXPECT_EQ(both.menus, 1);
  EXPECT_EQ(both.boxes, 1);
}

}  // namespace
}  // namespace qv::forms
