// The command side of a view control's capture, with the routing capturing
// and closing the windows the control's Open makes: the item captured, one
// item at a time for "Remove Link", and the capture put back on every way
// out.
#include "addin/inspectors/view_control_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "addin/inspectors/tests/routing_fixture.h"

namespace qv::inspectors::routing_test {
namespace {

class CaptureTest : public RoutingTest {
 protected:
  CaptureTest() {
    FolderClass(contacts, "Contacts");
    links.itemsById["E-Ann"] = ann;
    links.itemsById["E-Bob"] = bob;
    auto button = FakeObject::Make("CommandBarButton");
    button->With("Tag", Variant("Remove Link"));
    general->CommandBarCtrl = RoutedObject(button);
  }
  // A view control whose Open opens a window on each item, as the client's
  // does, and then raises when `failAfter` says so.
  FakePtr ViewControl(const std::vector<FakePtr>& selected, bool failAfter = false) {
    auto control = FakeObject::Make("ViewCtl");
    control->WithGetter("Open", [this, selected, failAfter](Args&) {
      modeSeenByOpen.push_back(Mode());
      for (const FakePtr& item : selected) Open(Window(item));
      if (failAfter) Raise(0x80004005, "ViewCtl", "The operation failed.");
      return Variant();
    });
    return control;
  }

  FakePtr contacts = Folder("CONTACTS", rootStore, "IPM.Contact");
  FakePtr ann = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Ann");
  FakePtr bob = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Bob");
  FakePtr carl = Item("ContactItem", 40, "IPM.Contact", contacts, rootStore, true, "Carl");
  std::vector<std::string> modeSeenByOpen;
  ViewControlCapture capture{{tracer, objects, session, boxes}};
};

TEST_F(CaptureTest, TheItemOfTheOneWindowOpenedIsCapturedAndItsWindowCloses) {
  EXPECT_EQ(capture.OpenAndCapture(RoutedObject(ViewControl({ann})), "Contacts", false), "E-Ann");
  EXPECT_EQ(modeSeenByOpen, std::vector<std::string>{""});
  EXPECT_TRUE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_EQ(Mode(), "");
  EXPECT_EQ(general->CommandBarOpenItem, "");
  EXPECT_EQ(general->CommandBarOpenAssociated, "");
  EXPECT_TRUE(boxes.prompts.empty());
}

TEST_F(CaptureTest, RemovingTheLinksOfTwoRowsAtOnceIsRefused) {
  EXPECT_EQ(capture.OpenAndCapture(RoutedObject(ViewControl({ann, bob})), "Contacts", false), "");
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kOneItemAtATimeText});
  ASSERT_EQ(wrappers.made.size(), 2u);
  for (const FakePtr& w : wrappers.made) EXPECT_TRUE(w->Value("KillItem").ToBool());
  EXPECT_EQ(Mode(), "");
}

TEST_F(CaptureTest, ToShowTheItemTheWindowStaysOpenUnderVcOpen) {
  EXPECT_EQ(capture.OpenAndCapture(RoutedObject(ViewControl({ann})), "Contacts", true), "");
  EXPECT_EQ(modeSeenByOpen, std::vector<std::string>{kModeViewControlOpen});
  EXPECT_FALSE(LastWrapper()->Value("KillItem").ToBool());
  EXPECT_EQ(Mode(), "");
  EXPECT_EQ(general->CommandBarOpenAssociated, "");
}

TEST_F(CaptureTest, AFailedOpenPutsTheCaptureBackSoLaterWindowsOpen) {
  for (const auto& selected : {std::vector<FakePtr>{ann}, std::vector<FakePtr>{ann, bob}}) {
    SCOPED_TRACE(selected.size());
    boxes.prompts.clear();
    try {
      capture.OpenAndCapture(RoutedObject(ViewControl(selected, true)), "Contacts", false);
      ADD_FAILURE() << "the error of Open reaches the caller";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Description(), "The operation failed.");
    }
    EXPECT_EQ(Mode(), "");
    EXPECT_EQ(general->CommandBarOpenItem, "");
    EXPECT_EQ(general->CommandBarOpenAssociated, "");

    // The user opens an item afterwards: it opens.
    general->CommandBarCtrl = Variant::Nothing();
    Open(Window(carl));
    EXPECT_EQ(LastWrapper()->Value("ItemID").ToString(), "E-Carl");
    EXPECT_FALSE(LastWrapper()->Value("KillItem").ToBool());
    auto button = FakeObject::Make("CommandBarButton");
    button->With("Tag", Variant("Remove Link"));
    general->CommandBarCtrl = RoutedObject(button);
  }
}

}  // namespace
}  // namespace qv::inspectors::routing_test
