// The explorer's new-item commands on the client's own folders: the
// Tag-driven new item (alias, action, type and caption, the create right,
// an alias without a folder class) and New Item of the current folder
// (each kind of folder, the cached copy of a public folder never
// synchronised).
#include "addin/commands/new_item_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/session.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Plays the session for the Tag-driven command. Questions are answered from the fields a test
// sets, while what is done to the new item is appended to `calls`, so a test can assert both the
// steps and their order.
struct TagSession : TagNewItemSession {
  // An alias has three states here: no entry means no class at all, an entry holding Nothing means
  // a class without a folder, and an entry holding a folder is the normal case. The command treats
  // the first two differently, so keep them apart.
  std::map<std::string, Variant> classFolders;
  bool canCreate = true;
  std::vector<std::string> calls;
  // What linking the selection links (the explorer's selected items).
  std::vector<Variant> selection;
  bool systemLinks = false;
  std::function<Variant(std::int32_t)> defaultFolder;
  std::optional<Variant> ClassFolder(const std::string& alias) override {
    auto found = classFolders.find(alias);
    if (found == classFolders.end()) return std::nullopt;
    return found->second;
  }
  bool MessageCanCreate(const Variant&) override { return canCreate; }
  // Precondition: the alias has an entry in `classFolders`, because the optional is dereferenced
  // unchecked. An alias without a class must therefore be settled through ClassFolder first.
  Variant FolderByAlias(const std::string& alias) override { return *ClassFolder(alias); }
  Variant DefaultFolder(std::int32_t which) override { return defaultFolder(which); }
  // The call is recorded before the loop, so "links" appears even when `selection` is empty. The
  // first test depends on that.
  void AddSelectionAsLinks(const Variant& item) override {
    calls.push_back("links");
    for (const auto& selected : selection) CallMember(GetMember(item, "Links"), "Add", {selected});
  }
  bool HasSystemLinks(const Variant&) override { return systemLinks; }
  std::string CurrentUserAddress() override { return "user@example.com"; }
  Variant SafeItem(const Variant& item) override { return item; }
  void AddAttendee(const Variant&, const std::string& address) override { calls.push_back("attendee " + address); }
  void ClearItemChanged(const Variant&) override { calls.push_back("unchanged"); }
  void DoEvents() override {}
};

class NewItemCommandsTest : public links::test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    // The session cannot reach the fixture's folders itself. Calling an empty std::function
    // throws, so this must be set before a command asks for a default folder.
    tagSession.defaultFolder = [this](std::int32_t which) { return DefaultFolder(which); };
  }

  // Runs the command on a click of a control with the tested Tag and that
  // caption; answers the tested Tag afterwards.
  std::string Run(ChainCommand& command, const std::string& tag, const std::string& caption = "New") {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(caption));
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    // Reset on every run, so a check of `cancelDefault` speaks of the latest click alone.
    cancelDefault = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancelDefault);
    // The dispatch starts with the full Tag. A command that takes the click leaves it empty, so
    // Run answers "" for a click that was taken and the unchanged Tag for one that was passed
    // over.
    DispatchClick dispatch{click, tag};
    command.Run(dispatch);
    return dispatch.testedTag;
  }

  // The items shown in windows since the test began, by message class.
  std::vector<std::string> Shown() const {
    std::vector<std::string> classes;
    for (const auto& window : client->InspectorList()->List()) {
      if (window->Shown()) classes.push_back(window->CurrentItem()->GetField("MessageClass").ToString());
    }
    return classes;
  }
  // The index counts the client's whole inspector list, not the filtered result of Shown(). The
  // two agree as long as no window in the list is hidden; an index past the end throws.
  Variant ParentOfShown(std::size_t i) const {
    return GetMember(Variant(ObjectPtr(client->InspectorList()->List().at(i)->CurrentItem())), "Parent");
  }
  std::string IdOf(const Variant& folder) const { return GetMember(folder, "EntryID").ToString(); }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  bool cancelDefault = false;
  TagSession tagSession;
  runtime::test::RecordingBoxes boxes;
  // Built from `boxes` and `tagSession`, so it has to stay declared after them.
  TagNewItem tagNewItem{{tracer, boxes, tagSession}};
};

TEST_F(NewItemCommandsTest, AnAliasToAddMakesTheItemInTheUsersOwnFolderAndLinksTheSelectionForAContactEntry) {
  // The class folder is deliberately Contacts. Finding the item in the Calendar then proves that
  // Add went to the user's default folder and not to the folder of the class.
  tagSession.classFolders["Appointments"] = DefaultFolder(outlook::olFolderContacts);
  EXPECT_EQ(Run(tagNewItem, "Alias=Appointments;Action=Add", "New &Appointment with Contact"), "");
  EXPECT_TRUE(cancelDefault);
  ASSERT_EQ(Shown(), std::vector<std::string>{"IPM.Appointment"});
  EXPECT_EQ(IdOf(ParentOfShown(0)), IdOf(DefaultFolder(outlook::olFolderCalendar))) << "the user's own Calendar";
  // The changed mark is cleared after the links are added; the vector comparison fixes that order.
  EXPECT_EQ(tagSession.calls, (std::vector<std::string>{"links", "unchanged"}));

  tagSession.calls.clear();
  tagSession.classFolders["Tasks"] = DefaultFolder(outlook::olFolderContacts);
  EXPECT_EQ(Run(tagNewItem, "Alias=Tasks;Action=Add;Type=Request", "New Task"), "");
  EXPECT_EQ(tagSession.calls, std::vector<std::string>{"unchanged"}) << "no contact in the caption: no links";
  // Index 1, because the appointment's window from the first half is still in the list.
  EXPECT_EQ(IdOf(ParentOfShown(1)), IdOf(DefaultFolder(outlook::olFolderTasks)));
  EXPECT_EQ(client->Actions().back(), "Assign: ") << "a task request is assigned";
}

// A request invites the linked contacts, but for the user.
TEST_F(NewItemCommandsTest, ARequestInvitesTheLinkedContactsButTheUser) {
  auto ann = SavedContact("Ann Able");
  ann->SetField("Email1Address", "ann@example.com");
  ann->Save();
  auto me = SavedContact("Me Myself");
  me->SetField("Email1Address", "user@example.com");
  me->Save();
  // Both contacts are linked, but the second has the address that CurrentUserAddress answers, so a
  // single attendee call is expected for the two links.
  tagSession.selection = {Of(ann), Of(me)};
  tagSession.systemLinks = true;
  tagSession.classFolders["Appointments"] = DefaultFolder(outlook::olFolderCalendar);
  EXPECT_EQ(Run(tagNewItem, "Alias=Appointments;Action=Add;Type=Request", "New Meeting Request with Contact"), "");
  EXPECT_EQ(tagSession.calls, (std::vector<std::string>{"links", "attendee ann@example.com", "unchanged"}));
  tagSession.calls.clear();
  // Same click and same selection with this one answer turned round: the links are still made, yet
  // nobody is invited.
  tagSession.systemLinks = false;
  EXPECT_EQ(Run(tagNewItem, "Alias=Appointments;Action=Add;Type=Request", "New Meeting Request with Contact"), "");
  EXPECT_EQ(tagSession.calls, (std::vector<std::string>{"links", "unchanged"})) << "links of no product folder";
}

// Keys ignore case and the action is compared in upper case; the three
// special aliases are compared as written.
TEST_F(NewItemCommandsTest, KeysAndActionIgnoreCaseAndOpenUsesTheClassFolder) {
  // The map key is in lower case because the map is case-sensitive and the alias reaches the
  // session as the Tag spells it.
  tagSession.classFolders["appointments"] = DefaultFolder(outlook::olFolderContacts);
  EXPECT_EQ(Run(tagNewItem, "alias=appointments;action=open", "New Appointment with Contact"), "");
  EXPECT_FALSE(cancelDefault) << "Open leaves CancelDefault alone";
  ASSERT_EQ(Shown().size(), 1u);
  // Open makes the item in the class folder, here Contacts, where Add in the first test chose the
  // user's Calendar for the same kind of item.
  EXPECT_EQ(IdOf(ParentOfShown(0)), IdOf(DefaultFolder(outlook::olFolderContacts)));
  // The caption does mention a contact, so it is the lower-case alias that keeps the links away.
  EXPECT_TRUE(tagSession.calls.empty()) << "no special alias: no links";
  EXPECT_EQ(Run(tagNewItem, "Alias=appointments;Action=Print"), "Alias=appointments;Action=Print")
      << "another action makes nothing";
}

TEST_F(NewItemCommandsTest, WithoutTheCreateRightTheUserIsToldAndNothingIsMade) {
  tagSession.classFolders["Contacts"] = DefaultFolder(outlook::olFolderContacts);
  tagSession.canCreate = false;
  // A refused click still counts as taken: the Tag is emptied and the default cancelled, although
  // no window opens.
  EXPECT_EQ(Run(tagNewItem, "Alias=Contacts;Action=Add"), "");
  EXPECT_TRUE(cancelDefault);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(boxes.prompts, std::vector<std::string>{kNoCreateRightPrompt});
}

TEST_F(NewItemCommandsTest, AClassWithoutFolderDoesNothingAndAnAliasWithoutClassMakesOnlyTheSpecialOnes) {
  // The entry exists but holds Nothing, so the command steps aside and leaves both the Tag and the
  // default action alone.
  tagSession.classFolders["Contacts"] = Variant::Nothing();
  EXPECT_EQ(Run(tagNewItem, "Alias=Contacts;Action=Add"), "Alias=Contacts;Action=Add");
  EXPECT_FALSE(cancelDefault);
  EXPECT_TRUE(Shown().empty());

  // This alias has no entry at all. The click is taken and the default cancelled, but no item
  // comes of it.
  EXPECT_EQ(Run(tagNewItem, "Alias=Nowhere;Action=Add"), "");
  EXPECT_TRUE(cancelDefault);
  EXPECT_TRUE(Shown().empty());

  // Tasks has no entry either, yet a task appears. The command has to make it without
  // FolderByAlias, which would dereference an empty optional here.
  EXPECT_EQ(Run(tagNewItem, "Alias=Tasks;Action=Add"), "");
  EXPECT_EQ(Shown(), std::vector<std::string>{"IPM.Task"});
  EXPECT_TRUE(boxes.prompts.empty());
}

// Plays the session for New Item of the current folder. The answers ignore the folder passed in,
// so a test turns one and the same folder into another kind by changing `isPublic`, `messageClass`
// and `alias`.
struct FolderSession : FolderNewItemSession {
  Variant folder;
  bool isPublic = false;
  std::string messageClass;
  std::string alias;
  std::string mailAlias = "E-Mail";
  bool online = false;
  bool synchronised = true;
  Variant online_folder = Variant::Nothing();
  Variant ActiveExplorerFolder() override { return folder; }
  bool IsPublicStore(const Variant&) override { return isPublic; }
  std::string FolderMessageClass(const Variant&) override { return messageClass; }
  std::string AliasByFolder(const Variant&) override { return alias; }
  // Answers to the exact spelling "E-mail" and gives back `mailAlias`, spelled "E-Mail"; any other
  // key gets an empty alias.
  std::string SystemFolderAlias(const std::string& key) override { return key == "E-mail" ? mailAlias : ""; }
  bool Online() override { return online; }
  bool IsFolderSynchronized(const Variant&) override { return synchronised; }
  Variant PublicFolder(const Variant&) override { return online_folder; }
  void DoEvents() override {}
};

// Each kind of folder the explorer shows: a mailbox folder's default item;
// a public folder's own form (a journal form made an activity), a post for
// a mail form outside the E-Mail folder, and the window the user came from
// in User1.
TEST_F(NewItemCommandsTest, NewItemUsesTheFormOfTheFolderTheExplorerShows) {
  FolderSession folderSession;
  FolderNewItem newItem{objects, folderSession};
  // With `isPublic` still false this is a mailbox folder, and the empty `messageClass` plays no
  // part in the contact that results.
  folderSession.folder = DefaultFolder(outlook::olFolderContacts);
  Run(newItem, "QVL New");
  EXPECT_EQ(Shown(), std::vector<std::string>{"IPM.Contact"});

  struct Case {
    std::string formClass;
    std::string alias;
    std::string shown;
  };
  // The folder stays Contacts for each row. So IPM.Contact in the first row is the folder's
  // default item, made because the alias equals `mailAlias`; under "Notes" the same mail form
  // becomes a post. In the last row IPM.Journal turns into IPM.Activity and the ending .Call is
  // kept.
  const std::vector<Case> cases = {
      {"IPM.Note", "E-Mail", "IPM.Contact"},
      {"IPM.Note", "Notes", "IPM.Post"},
      {"IPM.Contact.Quorvel", "Contacts", "IPM.Contact.Quorvel"},
      {"IPM.Journal.Call", "Activities", "IPM.Activity.Call"},
  };
  folderSession.isPublic = true;
  // Starts at 1 from the mailbox run. Raising it inside the assertion demands exactly one new
  // window per row, so the back of the list is that row's item.
  std::size_t windows = Shown().size();
  for (const Case& c : cases) {
    folderSession.messageClass = c.formClass;
    folderSession.alias = c.alias;
    Run(newItem, "QVL New");
    ASSERT_EQ(Shown().size(), ++windows) << c.formClass;
    EXPECT_EQ(Shown().back(), c.shown) << c.formClass;
  }
  EXPECT_FALSE(cancelDefault);
}

TEST_F(NewItemCommandsTest, NewItemNamesTheWindowTheUserCameFrom) {
  FolderSession folderSession;
  FolderNewItem newItem{objects, folderSession};
  folderSession.folder = DefaultFolder(outlook::olFolderContacts);
  folderSession.isPublic = true;
  folderSession.messageClass = "IPM.Contact.Quorvel";
  auto from = SavedContact("Ann Able");
  CallMember(Of(from), "Display");
  // The contact's own window is made the active one, which is what the command can name as the
  // place the user came from.
  general->With("ActiveInspector", GetMember(Of(from), "GetInspector"));
  general->ActivateFromFolder = false;
  Run(newItem, "QVL New");
  const auto item = client->InspectorList()->List().back()->CurrentItem();
  // The expected text is the contact's EntryID, a semicolon and the StoreID of its parent folder.
  EXPECT_EQ(item->GetField("User1").ToString(),
            from->GetField("EntryID").ToString() + ";" + GetMember(GetMember(Of(from), "Parent"), "StoreID").ToString());
  // The active window is left in place, so the flag alone must keep User1 empty.
  general->ActivateFromFolder = true;
  Run(newItem, "QVL New");
  EXPECT_EQ(client->InspectorList()->List().back()->CurrentItem()->GetField("User1").ToString(), "")
      << "opened from a folder: no window to name";
}

}  // namespace
}  // namespace qv::commands
