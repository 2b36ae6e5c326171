// The Outlook Bar group and the explorer's Shortcuts popup of a session
// started on the shipped default folder set: both list the set's folders.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/outlook/folder.h"

namespace qv::session {
namespace {

class OutlookBarSessionTest : public test::StartedSessionTest {
 protected:
  Variant Groups() {
    const Variant pane = CallMember(GetMember(Variant(ObjectPtr(explorer)), "Panes"), "Item", {Variant("OutlookBar")});
    return GetMember(GetMember(pane, "Contents"), "Groups");
  }
  std::vector<std::string> ShortcutsOf(const std::string& group) {
    std::vector<std::string> names;
    const Variant groups = Groups();
    for (long g = 1; g <= GetMember(groups, "Count").ToLong(); ++g) {
      const Variant found = CallMember(groups, "Item", {Variant::Long(g)});
      if (GetMember(found, "Name").ToString() != group) continue;
      const Variant shortcuts = GetMember(found, "Shortcuts");
      for (long s = 1; s <= GetMember(shortcuts, "Count").ToLong(); ++s) {
        names.push_back(GetMember(CallMember(shortcuts, "Item", {Variant::Long(s)}), "Name").ToString());
      }
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names) {
      if (n == name) return true;
    }
    return false;
  }
};

TEST_F(OutlookBarSessionTest, TheGroupAndTheShortcutsPopupListTheSetsFolders) {
  const std::string root = GetMember(Variant(ObjectPtr(client->WrapFolder(set.root))), "Name").ToString();
  const std::vector<std::string> shortcuts = ShortcutsOf(root);

  for (const char* folder : {"Companies", "Contacts", "Opportunities", "Appointments", "Tasks", "Personal Contacts"}) {
    EXPECT_TRUE(Has(shortcuts, folder)) << folder << " in the group " << root;
  }
  const Variant pane = CallMember(GetMember(Variant(ObjectPtr(explorer)), "Panes"), "Item", {Variant("OutlookBar")});
  const Variant current = GetMember(pane, "CurrentGroup");
  ASSERT_TRUE(current.HoldsObject());
  EXPECT_EQ(GetMember(current, "Name").ToString(), root);

  // The toolbar's Shortcuts popup: one button per folder, its Tag the way
  // to the folder.
  const Variant popup = CallMember(GetMember(Variant(ObjectPtr(explorer)), "CommandBars"), "FindControl",
                                   {Variant(), Variant(), Variant("Shortcuts")});
  ASSERT_TRUE(popup.HoldsObject());
  const Variant controls = GetMember(popup, "Controls");
  std::vector<std::string> captions;
  for (long i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
    const Variant button = CallMember(controls, "Item", {Variant::Long(i)});
    captions.push_back(GetMember(button, "Caption").ToString());
    EXPECT_EQ(GetMember(button, "Tag").ToString().rfind("QV GOTO=", 0), 0u) << captions.back();
  }
  EXPECT_TRUE(Has(captions, "Companies"));
  EXPECT_TRUE(Has(captions, "Contacts"));

  // The group is removed and built again through ClientObject, as the
  // language chooser does.
  CallMember(clientObject, "SetupQuorvelBar", {Variant(root), Variant::Nothing(), Variant::Nothing(), Variant(true)});
  EXPECT_TRUE(ShortcutsOf(root).empty());
  CallMember(clientObject, "SetupQuorvelBar", {Variant(root)});
  EXPECT_EQ(ShortcutsOf(root), shortcuts);
  const Variant group = CallMember(Groups(), "Item", {Variant(root)});
  const Variant found = CallMember(clientObject, "QuorvelBarShortCut", {group, Folder("Companies")});
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_EQ(GetMember(found, "Name").ToString(), "Companies");
}

// The list of the group's shortcuts is a parameter the start writes when
// it finds none; every later read, in the same start or the next one (which
// reads the parameters by their English names), must find that item rather
// than store the parameter again.
TEST_F(OutlookBarSessionTest, StartingTwiceStoresTheShortcutListOnce) {
  // The names stored more than once, and how often the list's name is.
  const std::string name = "Outlook Bar Default ShortCuts";
  const auto stored = [&](int& listItems) {
    std::map<std::string, int> counts;
    const Variant items = GetMember(Folder("Parameters"), "Items");
    for (long i = 1; i <= GetMember(items, "Count").ToLong(); ++i) {
      ++counts[GetMember(CallMember(items, "Item", {Variant::Long(i)}), "Subject").ToString()];
    }
    listItems = counts[name];
    std::vector<std::string> twice;
    for (const auto& [subject, count] : counts) {
      if (count > 1) twice.push_back(subject);
    }
    return twice;
  };
  int listItems = 0;
  EXPECT_EQ(stored(listItems), std::vector<std::string>{}) << "after the first start";
  EXPECT_EQ(listItems, 1);
  Variant custom;
  connect.OnDisconnection(outlook::kDisconnectUserClosed, custom);
  Start();
  EXPECT_EQ(stored(listItems), std::vector<std::string>{}) << "after the second start";
  EXPECT_EQ(listItems, 1);
}

}  // namespace
}  // namespace qv::session
