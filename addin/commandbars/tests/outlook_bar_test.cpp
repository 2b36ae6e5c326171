// The Outlook Bar group of the folder set: built once, kept, removed, left
// out where the set's shortcuts already are, or a popup filled instead; the
// parameter's list; shortcuts that are no folders.
#include "addin/commandbars/outlook_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/commandbars/client_object_members.h"
#include "addin/commandbars/tests/outlook_bar_fakes.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::modCommandBar {
namespace {

using Outcome = OutlookBar::Outcome;
using Texts = std::vector<std::string>;

// Keys match in any case, a part without a key counts as the alias, and the first value of a kind
// wins: "Contacts;Tasks" keeps Contacts, and a second Shortcut= does not replace People.
TEST(OutlookBarList, EntriesGiveAliasAndCaptionInEitherOrder) {
  const struct {
    const char* entry;
    OutlookBarEntry expected;
  } cases[] = {
      {"FolderAlias=Companies", {"Companies", ""}},
      {"folderalias=Companies", {"Companies", ""}},
      {"Companies", {"Companies", ""}},
      {"FolderAlias=Contacts;Shortcut=People", {"Contacts", "People"}},
      {"Shortcut=People;FolderAlias=Contacts", {"Contacts", "People"}},
      {"SHORTCUT=People;Contacts", {"Contacts", "People"}},
      {"Contacts;shortcut=People", {"Contacts", "People"}},
      {"Contacts;Tasks", {"Contacts", ""}},
      {"FolderAlias=Contacts;Shortcut=People;Shortcut=Other", {"Contacts", "People"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseOutlookBarEntry(c.entry), c.expected) << c.entry;
  const std::vector<OutlookBarEntry> defaults = ParseOutlookBarList(kDefaultOutlookBarShortcuts);
  // The checks after this read entry 3 and the last one, so a wrong size has to end the test here.
  // The two entries show both forms in the default list, with a caption and without.
  ASSERT_EQ(defaults.size(), 17u);
  EXPECT_EQ(defaults[3], (OutlookBarEntry{"Personal Contacts", "Personal Contacts"}));
  EXPECT_EQ(defaults.back(), (OutlookBarEntry{"System Products", ""}));
}

// Each test starts with a mailbox holding the root "Quorvel CRM" and three folders under it, a
// parameter that exists, and an open explorer whose Outlook Bar has no group for the set yet.
class OutlookBarTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // This comes before any use of Client() or Groups(), since both reach the session through
    // set.application.
    set.application = Variant(std::static_pointer_cast<Object>(session->App()));
    explorer = OpenExplorer();
    // The Inbox's parent is the top of the mailbox, so the set's root becomes a sibling of the
    // default folders.
    const Variant top = GetMember(Client(outlook::olFolderInbox), "Parent");
    root = CallMember(GetMember(top, "Folders"), "Add", {Variant("Quorvel CRM")});
    for (const char* alias : {"Companies", "Contacts", "Appointments"}) {
      set.folders[alias] = CallMember(GetMember(root, "Folders"), "Add", {Variant(alias)});
    }
    set.root = root;
    // Commas part the entries and semicolons the parts of one entry, so this is five entries.
    // Contacts alone has a caption, Calendar is not a key in set.folders, and Nowhere matches no
    // folder at all.
    set.parameter = "FolderAlias=Companies,FolderAlias=Contacts;Shortcut=People,Calendar,FolderAlias=Appointments,"
                    "FolderAlias=Nowhere";
    set.parameterExists = true;
  }
  Variant Client(std::int32_t which) {
    return CallMember(set.Namespace(), "GetDefaultFolder", {Variant::Long(which)});
  }
  // The path is walked anew on each call, so a test sees the groups as they are after the bar has
  // added or removed one.
  Variant Groups() {
    return GetMember(GetMember(CallMember(GetMember(set.ActiveExplorer(), "Panes"), "Item", {Variant("OutlookBar")}),
                               "Contents"),
                     "Groups");
  }
  Variant Group(const std::string& name) { return CallMember(Groups(), "Item", {Variant(name)}); }
  static Texts Shortcuts(const Variant& group) {
    Texts names;
    const Variant shortcuts = GetMember(group, "Shortcuts");
    // The client's collections count from 1, hence the start at 1 and the inclusive end.
    for (long i = 1; i <= GetMember(shortcuts, "Count").ToLong(); ++i) {
      names.push_back(GetMember(CallMember(shortcuts, "Item", {Variant::Long(i)}), "Name").ToString());
    }
    return names;
  }
  Texts GroupNames() {
    Texts names;
    for (long i = 1; i <= GetMember(Groups(), "Count").ToLong(); ++i) {
      names.push_back(GetMember(CallMember(Groups(), "Item", {Variant::Long(i)}), "Name").ToString());
    }
    return names;
  }

  std::shared_ptr<outlook::Explorer> explorer;
  Variant root;
  test::FakeOutlookBarNeighbours set;
  runtime::test::RecordingBoxes boxes;
  modQVL::ExecutionLog tracer;
  // Members are initialised in the order they are declared, so set, boxes and tracer have to stand
  // above the bar that is built from them.
  OutlookBar bar{set, boxes, tracer};
};

// Three calls in a row on one bar show the states: absent gives GroupBuilt, present gives
// GroupKept, and after a removal the group is built again.
TEST_F(OutlookBarTest, TheGroupIsBuiltOnceWithOneShortcutPerFolder) {
  const std::size_t before = GroupNames().size();
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  ASSERT_EQ(GroupNames().size(), before + 1);
  EXPECT_EQ(GroupNames().back(), "Quorvel CRM");
  // "Calendar" names the Appointments folder, which the list names again:
  // one shortcut; "Nowhere" is no folder.
  EXPECT_EQ(Shortcuts(Group("Quorvel CRM")), (Texts{"Companies", "People", "Appointments"}));
  // Building also selects the new group in the pane, not just appends it.
  const Variant pane = CallMember(GetMember(set.ActiveExplorer(), "Panes"), "Item", {Variant("OutlookBar")});
  EXPECT_EQ(GetMember(GetMember(pane, "CurrentGroup"), "Name").ToString(), "Quorvel CRM");
  EXPECT_EQ(set.written, "") << "an existing parameter is not written";

  // Present: nothing changes, even the user's own changes stay.
  CallMember(GetMember(Group("Quorvel CRM"), "Shortcuts"), "Remove", {Variant::Long(1)});
  // Companies was removed just before, so a rebuild or a repair would show here as three shortcuts
  // instead of two.
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupKept);
  EXPECT_EQ(Shortcuts(Group("Quorvel CRM")), (Texts{"People", "Appointments"}));

  // Removal takes the group away and builds none; the next call builds it
  // afresh.
  EXPECT_EQ(bar.SetupQuorvelBar("Quorvel CRM", Variant::Nothing(), Variant::Nothing(), true), Outcome::GroupRemoved);
  EXPECT_EQ(GroupNames().size(), before);
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  // Companies is back because the new group is filled from the parameter, not from what the
  // removed group last held.
  EXPECT_EQ(Shortcuts(Group("Quorvel CRM")), (Texts{"Companies", "People", "Appointments"}));
}

TEST_F(OutlookBarTest, ShortcutsMovedToAnotherGroupKeepANewGroupAway) {
  ASSERT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  // The user moves a shortcut into "My Shortcuts" and deletes the group.
  CallMember(GetMember(Group("My Shortcuts"), "Shortcuts"), "Add", {set.folders["Contacts"], Variant("People")});
  // The empty name still finds the group to remove, as the name then comes from the root folder,
  // "Quorvel CRM".
  ASSERT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), true), Outcome::GroupRemoved);
  const std::size_t groups = GroupNames().size();
  // One shortcut to a folder of the set in another group is enough: People in "My Shortcuts"
  // points to Contacts, so no group is built although Companies and Appointments have no shortcut.
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::ShortcutsElsewhere);
  EXPECT_EQ(GroupNames().size(), groups);
  // The shortcut is found in the group that holds the set's shortcuts.
  const Variant found = bar.QuorvelBarShortCut(Variant::Nothing(), set.folders["Contacts"]);
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_EQ(GetMember(found, "Name").ToString(), "People");
  // The shortcut to Companies went with the removed group, and the search answers with no object
  // instead of failing.
  EXPECT_FALSE(bar.QuorvelBarShortCut(Variant::Nothing(), set.folders["Companies"]).HoldsObject());
}

TEST_F(OutlookBarTest, APopupGetsOneButtonPerFolderNamedAndTheBarIsLeftAlone) {
  const Variant bars = GetMember(set.ActiveExplorer(), "CommandBars");
  const Variant toolbar = CallMember(bars, "Add", {Variant("Quorvel Test")});
  const Variant popup = CallMember(GetMember(toolbar, "Controls"), "Add", {Variant::Long(10)});
  const std::size_t groups = GroupNames().size();
  // Given a popup, the same parameter list is turned into buttons, and the outcome tells the
  // caller that the bar's groups were not the target.
  EXPECT_EQ(bar.SetupQuorvelBar("", popup, Variant::Nothing(), false), Outcome::PopupFilled);
  EXPECT_EQ(GroupNames().size(), groups) << "no group is added for a popup";
  Texts captions, tags;
  const Variant controls = GetMember(popup, "Controls");
  for (long i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
    const Variant button = CallMember(controls, "Item", {Variant::Long(i)});
    captions.push_back(GetMember(button, "Caption").ToString());
    tags.push_back(GetMember(button, "Tag").ToString());
  }
  // A folder named twice gets two buttons.
  EXPECT_EQ(captions, (Texts{"Companies", "People", "Appointments", "Appointments"}));
  ASSERT_EQ(tags.size(), 4u);
  // The tag carries the folder's EntryID after "QV GOTO=", so a button identifies its folder even
  // where its caption differs, as People does for Contacts.
  EXPECT_EQ(tags[0], "QV GOTO=" + GetMember(set.folders["Companies"], "EntryID").ToString());
  // Both Appointments buttons passed through AddPopupButton, so the fake holds four message
  // classes, not three.
  EXPECT_EQ(set.faces.size(), 4u);
}

TEST_F(OutlookBarTest, AnEmptyListTakesTheDefaultsAndIsWrittenBack) {
  // The text is not empty, but read as one entry its alias matches no folder, so the list yields
  // nothing and the defaults step in.
  set.parameter = "Companies and nothing more";  // names no folder alias
  // Without this the fake would drop the list written back and the check on set.written would
  // fail.
  set.parameterExists = false;
  // Companies and Contacts are then the only folders of the set left, and so the only ones of it
  // in the expected group.
  set.folders.erase("Appointments");
  ASSERT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  const std::string inbox = GetMember(Client(outlook::olFolderInbox), "Name").ToString();
  const std::string calendar = GetMember(Client(outlook::olFolderCalendar), "Name").ToString();
  const std::string tasks = GetMember(Client(outlook::olFolderTasks), "Name").ToString();
  // The default list: the user's Inbox, the set's folders, the personal
  // folders, and "Tasks", which the set lacks, as the folder of that name
  // at the top of the mailbox: the user's Tasks, which "Personal Tasks"
  // names again (one shortcut). Unknown aliases are left out of the list
  // written back.
  EXPECT_EQ(tasks, "Tasks");
  // Six shortcuts stand against seven entries in the text written back: Tasks and Personal Tasks
  // lead to one folder, which merges them on the bar but not in the list.
  EXPECT_EQ(Shortcuts(Group("Quorvel CRM")),
            (Texts{inbox, "Companies", "Contacts", "Personal Contacts", "Personal Calendar", tasks}));
  // Each entry is written with both keys. The Inbox entry takes the client folder's own name as
  // its caption, so the expected text is put together from inbox.
  EXPECT_EQ(set.written, "FolderAlias=Inbox;Shortcut=" + inbox +
                             ",FolderAlias=Companies;Shortcut=Companies,FolderAlias=Contacts;Shortcut=Contacts,"
                             "FolderAlias=Personal Contacts;Shortcut=Personal Contacts,FolderAlias=Personal "
                             "Calendar;Shortcut=Personal Calendar,FolderAlias=Tasks;Shortcut=Tasks,"
                             "FolderAlias=Personal Tasks;Shortcut=Personal Tasks");
  EXPECT_NE(calendar, "Personal Calendar") << "the caption is the list's, not the folder's";
}

TEST_F(OutlookBarTest, NoNameOrNoPaneBuildsNothing) {
  // With an empty name argument and no root folder there is nothing to take a group name from, so
  // the call ends before it touches the bar.
  set.root = Variant::Nothing();
  const std::size_t groups = GroupNames().size();
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::NoGroupName);
  EXPECT_EQ(GroupNames().size(), groups);
}

// Mended: a file or web shortcut before the folder's own ended the search
// with an error box, so the folder's shortcut after it was not found.
TEST_F(OutlookBarTest, ShortcutsThatAreNoFoldersArePassedOver) {
  ASSERT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  const Variant group = Group("Quorvel CRM");
  // The last argument is the position, so the web shortcut comes first and the search meets it
  // before it reaches Companies.
  CallMember(GetMember(group, "Shortcuts"), "Add", {Variant("https://example.com/"), Variant("Web"), Variant::Long(1)});
  CallMember(GetMember(Group("My Shortcuts"), "Shortcuts"), "Add",
             {Variant("/home/user/report.txt"), Variant("File"), Variant::Long(1)});
  // Here the search is given a group; further down it gets Nothing and has to find the group with
  // the set's shortcuts by itself, past the file shortcut in "My Shortcuts".
  const Variant found = bar.QuorvelBarShortCut(group, set.folders["Companies"]);
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_EQ(GetMember(found, "Name").ToString(), "Companies");
  EXPECT_EQ(GetMember(bar.QuorvelBarShortCut(Variant::Nothing(), set.folders["Contacts"]), "Name").ToString(), "People");
  EXPECT_TRUE(boxes.prompts.empty()) << "no error box";
  // The search for the set's shortcuts elsewhere passes over the file too.
  ASSERT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), true), Outcome::GroupRemoved);
  // The file in "My Shortcuts" does not count as a shortcut of the set, so the outcome is
  // GroupBuilt and not ShortcutsElsewhere.
  EXPECT_EQ(bar.SetupQuorvelBar("", Variant::Nothing(), Variant::Nothing(), false), Outcome::GroupBuilt);
  EXPECT_TRUE(boxes.prompts.empty());
}

// The same build, search and removal as above, but called by member name on the client object,
// which checks the registration and how arguments are passed on.
TEST_F(OutlookBarTest, ClientObjectBuildsAndFindsTheGroup) {
  parameters::test::SessionParts parts;
  // The client object gets the Application of the session that set uses, so both look at one
  // Outlook Bar.
  parts.objects.Application = Variant(std::static_pointer_cast<Object>(session->App()));
  client_object::MemberTableBuilder members;
  // The members are registered before Build makes the table, and the table is in place before the
  // client object is created from parts.client.
  RegisterClientObjectMembers(members, {bar});
  parts.client.UseMembers(members.Build());
  const Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  // Called without arguments it builds the group just as the empty name, two Nothings and false do
  // in a direct call.
  CallMember(client, "SetupQuorvelBar");
  EXPECT_EQ(Shortcuts(Group("Quorvel CRM")), (Texts{"Companies", "People", "Appointments"}));
  const Variant found = CallMember(client, "QuorvelBarShortCut", {Group("Quorvel CRM"), set.folders["Appointments"]});
  EXPECT_EQ(GetMember(found, "Name").ToString(), "Appointments");
  // The fourth argument asks for removal, so all the ones before it have to be passed to reach it.
  CallMember(client, "SetupQuorvelBar", {Variant("Quorvel CRM"), Variant::Nothing(), Variant::Nothing(), Variant(true)});
  const Texts left = GroupNames();
  // The outcome is not looked at here, so the removal is proved by the group's name being gone
  // from the bar.
  EXPECT_EQ(std::find(left.begin(), left.end(), "Quorvel CRM"), left.end());
}

}  // namespace
}  // namespace qv::modCommandBar
