// The explorer windows as the add-in's session joins them: the wrappers in
// the explorer list, the real toolbar builder and the bar builders over the
// client's command bars.
#include <gtest/gtest.h>

#include "addin/session/tests/addin_session_fixture.h"

#include <memory>
#include <string>

#include "addin/session/addin_session.h"
#include "addin/session/cls_explorers.h"
#include "addin/session/explorer_session_services.h"
#include "platform/automation/object.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

// Bar and Find go through the automation layer, so a test reads the bars by name and tag instead
// of through the builders' own records.
class ExplorerSessionTest : public test::AddinSessionTest {
 protected:
  std::shared_ptr<outlook::Explorer> Window(std::int32_t which) {
    auto explorer = client->ExplorerList()->Add(outlook::DefaultFolder(*client, which));
    explorer->Display();
    return explorer;
  }
  Variant Bar(const std::shared_ptr<outlook::Explorer>& explorer, const std::string& name) {
    // Item throws AutomationError when the window has no bar of that name, and the later-window
    // test relies on that to prove that no toolbar exists yet.
    return CallMember(GetMember(Variant(ObjectPtr(explorer)), "CommandBars"), "Item", {Variant(name)});
  }
  // The empty first two arguments leave control type and id open, so the tag alone decides. A tag
  // that is not there gives Nothing, but a missing Quorvel bar already throws inside Bar.
  Variant Find(const std::shared_ptr<outlook::Explorer>& explorer, const std::string& tag) {
    return CallMember(Bar(explorer, "Quorvel"), "FindControl", {Variant(), Variant(), Variant(tag)});
  }

};

TEST_F(ExplorerSessionTest, TheStartingWindowGetsItsWrapperAndTheProductsBars) {
  auto first = Window(outlook::olFolderDrafts);
  ExplorerWindowList& windows = addin->ExplorerWindows();
  // The first window must be open by now, because the wrapper read below is the one made for it.
  windows.CreateExplorers();
  windows.SetupMainMenuBar(Variant(ObjectPtr(first)), true);
  Variant wrapper = windows.LastWrapper();
  EXPECT_EQ(Target(wrapper).TypeName(), "clsExplorer");
  EXPECT_TRUE(GetMember(wrapper, "IsDefault").ToBool());
  for (const char* tag : {"QVL About", "QVL New", "LinkMail", "QVL Help", "Switch Quorvel Folders"}) {
    EXPECT_FALSE(Find(first, tag).IsNothing()) << tag;
  }
  EXPECT_FALSE(windows.ToolbarControl("Switch Quorvel Folders").IsNothing())
      << "the switch button's wrapper is among the default window's controls";
  // The menu is fetched by its caption, accelerator mark included, while its tag is the plain
  // name.
  Variant menu = CallMember(GetMember(Bar(first, "Menu Bar"), "Controls"), "Item", {Variant("Q&uorvel")});
  EXPECT_EQ(GetMember(menu, "Tag").ToString(), "Quorvel");
}

TEST_F(ExplorerSessionTest, ALaterWindowGetsItsToolbarAtItsFirstFolderSwitch) {
  auto first = Window(outlook::olFolderDrafts);
  ExplorerWindowList& windows = addin->ExplorerWindows();
  windows.CreateExplorers();
  windows.SetupMainMenuBar(Variant(ObjectPtr(first)), true);
  // This window opens after CreateExplorers has run, and no further setup call follows. The
  // identity check below shows that the newest wrapper belongs to it.
  auto second = Window(outlook::olFolderTasks);
  Variant wrapper = windows.LastWrapper();
  EXPECT_EQ(CallMember(wrapper, "GetExplorerObject").AsObject(), ObjectPtr(second));
  EXPECT_FALSE(GetMember(wrapper, "IsDefault").ToBool());
  EXPECT_THROW(Bar(second, "Quorvel"), AutomationError) << "no toolbar before the first switch";
  // Moving from Tasks to the Inbox is this window's first switch. The toolbar is built during the
  // call, so the Find after it no longer throws.
  second->SetCurrentFolder(outlook::DefaultFolder(*client, outlook::olFolderInbox));
  Variant newButton = Find(second, "QVL New");
  ASSERT_FALSE(newButton.IsNothing());
  EXPECT_TRUE(Find(second, "Switch Quorvel Folders").IsNothing()) << "only the default window has it";
  // A mailbox's Inbox: New makes a mail.
  EXPECT_TRUE(GetMember(newButton, "Enabled").ToBool());
  EXPECT_EQ(GetMember(newButton, "TooltipText").ToString(), "New Mail Message");
  EXPECT_EQ(GetMember(newButton, "FaceId").ToLong(), kMailFaceId);
  // This button stands in the first window and is reached through the window list, so its state is
  // checked after a switch made in the second window.
  EXPECT_FALSE(GetMember(windows.ToolbarControl("Switch Quorvel Folders"), "Enabled").ToBool());
  // Each window should have gained the same bars by different routes, the first by
  // SetupMainMenuBar and the second by its folder switch. A bar left over from a repeated build
  // would make the counts differ.
  EXPECT_EQ(GetMember(GetMember(Variant(ObjectPtr(second)), "CommandBars"), "Count").ToLong(),
            GetMember(GetMember(Variant(ObjectPtr(first)), "CommandBars"), "Count").ToLong())
      << "the window's own bar, built once";
}

}  // namespace
}  // namespace qv::session
