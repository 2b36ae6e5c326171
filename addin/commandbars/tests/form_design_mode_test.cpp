// Whether an item window shows Outlook's form design.
#include "addin/commandbars/form_design_mode.h"

#include <gtest/gtest.h>

#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::modCommandBar {
namespace {

class FormDesignModeTest : public outlook::testing::ClientTest {
 protected:
  runtime::SessionObjects Objects() {
    return runtime::SessionObjects(Variant(std::static_pointer_cast<Object>(session->App())));
  }
};

TEST_F(FormDesignModeTest, TheWindowsFormDesignBarTellsIt) {
  OpenExplorer();
  auto contact = NewItem(outlook::olContactItem);
  auto window = contact->Display();
  ASSERT_TRUE(window);
  const auto objects = Objects();
  for (bool designing : {true, false}) {
    SCOPED_TRACE(designing);
    window->SetDesignMode(designing);
    EXPECT_EQ(FormInDesignMode(objects, Variant(std::static_pointer_cast<Object>(contact))), designing);
    EXPECT_EQ(FormInDesignMode(objects, Variant::Nothing()), designing) << "the active window's item";
  }
}

TEST_F(FormDesignModeTest, NoWindowIsNoDesign) {
  OpenExplorer();
  const auto objects = Objects();
  EXPECT_FALSE(FormInDesignMode(objects, Variant::Nothing())) << "no item window is open";
  auto other = NewItem(outlook::olContactItem);
  other->Display()->SetDesignMode(true);
  auto closed = NewItem(outlook::olTaskItem);
  closed->Display()->Close(outlook::olDiscard);
  EXPECT_FALSE(FormInDesignMode(objects, Variant(std::static_pointer_cast<Object>(closed))))
      << "a closed window is not another window's design";
}

}  // namespace
}  // namespace qv::modCommandBar
