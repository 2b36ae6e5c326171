// The one notification views of a control hear: after every event, every
// member set or called by name, and every silent change a model announces.
#include <gtest/gtest.h>

#include "platform/forms/button_controls.h"
#include "platform/forms/common_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {
namespace {

TEST(ViewObserver, HearsEventsMembersByNameAndSilentChanges) {
  auto box = std::make_shared<TextBox>("txtName");
  auto label = std::make_shared<Label>("lblName");
  auto bar = std::make_shared<ProgressBar>("pbStatus");
  int boxHeard = 0, labelHeard = 0, barHeard = 0;
  box->AddViewObserver([&] { ++boxHeard; });
  label->AddViewObserver([&] { ++labelHeard; });
  bar->AddViewObserver([&] { ++barHeard; });

  box->SetText("Acme");  // raises Change
  EXPECT_EQ(boxHeard, 1);
  box->SetText("Acme");  // no change, no event: nothing to read again
  EXPECT_EQ(boxHeard, 1);
  box->Let("Locked", Variant(true));  // by name, no event
  EXPECT_EQ(boxHeard, 2);
  EXPECT_TRUE(box->Locked());

  label->SetCaption("Name:");
  label->SetVisible(false);
  label->SetEnabled(false);
  EXPECT_EQ(labelHeard, 3);

  bar->SetProgress(40);
  bar->SetMax(30);  // pulls the value down
  EXPECT_EQ(barHeard, 2);
  EXPECT_EQ(bar->Value(), 30);
}

TEST(ViewObserver, ARemovedObserverHearsNothingAndOthersStillDo) {
  auto list = std::make_shared<ListBox>("lstLinks");
  list->AddItem(Variant("a"));
  int first = 0, second = 0;
  auto id = list->AddViewObserver([&] { ++first; });
  list->AddViewObserver([&] { ++second; });
  list->RemoveViewObserver(id);
  list->SetListIndex(0);  // Change, Click
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
}

TEST(ViewObserver, AnObserverMayEndViewsWhileItRuns) {
  auto button = std::make_shared<CommandButton>("cmdOK");
  int later = 0;
  std::uint64_t laterId = 0;
  std::uint64_t selfId = 0;
  // The first view goes away, taking the second with it, on the first news.
  selfId = button->AddViewObserver([&] {
    button->RemoveViewObserver(laterId);
    button->RemoveViewObserver(selfId);
  });
  laterId = button->AddViewObserver([&] { ++later; });
  button->SetCaption("&OK");
  EXPECT_EQ(later, 0);
  button->SetCaption("OK");
  EXPECT_EQ(later, 0);
}

}  // namespace
}  // namespace qv::forms
