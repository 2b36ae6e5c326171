// New items made in the folders of the shipped default folder set with each
// folder's own form, and the client item of a CDO message; as C++ calls and
// as ClientObject members.
#include "addin/links/item_creation.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::links::test {
namespace {

// The system folder names and the root are not asked by the creation.
class CreationAliasMap : public stores::SystemFolderAliases {
 public:
  // Throws so that an unexpected question fails the test and does not pass unnoticed with an
  // invented name.
  std::string AliasOf(const std::string& key) override { throw std::logic_error("not asked: " + key); }
};

// Has no root folder to offer: reading it gives Nothing, and an attempt to set one throws.
class CreationRoot : public stores::SessionRoot {
 public:
  Variant QuorvelFolder() override { return Variant::Nothing(); }
  void SetQuorvelFolder(const Variant&) override { throw std::logic_error("not asked"); }
};

// A folder model answering one folder object for every alias.
class OneFolderCreation : public CreationFolders {
 public:
  // Can be replaced between calls, which lets one ItemCreation meet several kinds of faulty
  // folder. It starts as Nothing, which stands for no folder.
  Variant folder = Variant::Nothing();
  Variant GetFolderByAlias(const std::string&) override { return folder; }
  std::string GetFolderMessageClass(const Variant&) override { return "IPM.Contact"; }
};

// Runs the creation against a client whose stores already hold the default folder set. SetUp files
// the folders by alias, and the members below form the chain from the folder set to ItemCreation.
class ItemCreationTest : public LinksSessionTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::MailboxTop);
    // Handed over before the base SetUp, while the lines that use the client come after it.
    laidStores = std::move(made.store);
    LinksSessionTest::SetUp();
    objects.Application = Variant(client->App());
    folders::test::UseDefaultSetIn(*client, made);
    // Moved out last, because UseDefaultSetIn above still reads the made set.
    set = std::move(made.set);
    for (const char* path : {"Companies", "Contacts", "Opportunities", "Appointments", "Tasks", "Journals",
                             "System\\Users", "System\\Field Changes", "System\\Parameters",
                             "Associations\\Contacts to Companies"}) {
      const std::string p = path;
      // The alias is the last part of the path. In System\Users the backslash is at 6, so the text
      // from 7 on is Users; a path without a backslash, such as Companies, is taken whole.
      const std::string alias = p.substr(p.rfind('\\') == std::string::npos ? 0 : p.rfind('\\') + 1);
      folderSet.Put(alias, FolderOf(p));
    }
  }
  Variant FolderOf(const std::string& path) {
    mapi::FolderPtr f = set.Folder(path);
    // A mistyped path stops the test here and does not turn into a missing alias later on.
    if (!f) throw std::logic_error("no folder " + path);
    // The set knows the folder as a store object. The client is asked for its own folder object by
    // the IDs of folder and store, as the creation works with client folders.
    return CallMember(CallMember(Variant(client->App()), "GetNamespace", {Variant(std::string("MAPI"))}),
                      "GetFolderFromID", {Variant(mapi::ToHex(f->EntryId())), Variant(mapi::ToHex(f->GetStore()->EntryId()))});
  }
  static std::string Text(const Variant& object, const char* member) { return GetMember(object, member).ToString(); }
  // Counts the client's item windows, the sign of whether an item was shown.
  long OpenWindows() { return GetMember(GetMember(Variant(client->App()), "Inspectors"), "Count").ToLong(); }

  folders::test::MadeFolderSet set;
  stores::StoreFolders storeFolders{storeContext, storeClasses};
  CreationAliasMap aliasMap;
  CreationRoot root;
  stores::FolderSessionValues values;
  // The order of these members matters: the helpers take references to those above them, and
  // creationFolders and creation are built on the helpers in turn.
  stores::FolderHelpers helpers{tracer, folderSet, storeFolders, keyFields, aliasMap, root, values};
  FolderSetCreationFolders creationFolders{folderSet, helpers};
  stores::test::RecordingBoxes boxes;
  ItemCreation creation{{creationFolders, objects, boxes, tracer}};
};

// One expected result: the alias asked for, the class of the new item and the type name of its
// client object.
struct CreationRow {
  const char* alias;
  const char* messageClass;
  const char* typeName;
};

TEST_F(ItemCreationTest, ANewItemHasTheFormOfItsFolderAndStaysUnsaved) {
  // The form decides the class and, through it, the object type: a company is still a ContactItem
  // and an opportunity a PostItem.
  const CreationRow rows[] = {
      {"Companies", "IPM.Contact.QVCompany", "ContactItem"},
      {"Contacts", "IPM.Contact.QVContact", "ContactItem"},
      {"Opportunities", "IPM.Post.QVOpportunity", "PostItem"},
      {"Appointments", "IPM.Appointment.QVAppointment", "AppointmentItem"},
      {"Tasks", "IPM.Task.QVTask", "TaskItem"},
      {"Journals", "IPM.Activity.QVJournal", "JournalItem"},
      {"Users", "IPM.Contact.QVUser", "ContactItem"},
      {"Contacts to Companies", "IPM.Contact.QVAssociation", "ContactItem"},
      {"Field Changes", "IPM.Post.QVFieldChange", "PostItem"},
      // No form of its own: the folder's container class.
      {"Parameters", "IPM.Note", "MailItem"},
  };
  for (const CreationRow& row : rows) {
    const Variant item = creation.CreateNewItem(row.alias, false);
    // Stops the test at the first alias without an item, as the checks below read members of it.
    ASSERT_TRUE(item.IsObject() && !item.IsNothing()) << row.alias;
    EXPECT_EQ(Text(item, "MessageClass"), row.messageClass) << row.alias;
    EXPECT_EQ(item.AsObject()->TypeName(), row.typeName) << row.alias;
    // An EntryID is given by the first save, so empty text shows that the creation did not save on
    // its own.
    EXPECT_EQ(Text(item, "EntryID"), "") << row.alias << ": not saved";
    EXPECT_FALSE(GetMember(item, "Saved").ToBool()) << row.alias;
    // Compares by EntryID, since the two folder objects need not be the same object.
    EXPECT_EQ(Text(GetMember(item, "Parent"), "EntryID"), Text(folderSet.GetFolderByAlias(row.alias), "EntryID"))
        << row.alias << ": made in the alias's folder";
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemCreationTest, SavingTheNewItemStoresItInItsFolder) {
  // The item comes back unsaved, so the caller has to fill it in and save it before the folder's
  // Items can find it.
  const Variant item = creation.CreateNewItem("Companies", false);
  LetMember(item, "CompanyName", Variant(std::string("Acme Created")));
  CallMember(item, "Save");
  const Variant items = GetMember(folderSet.GetFolderByAlias("Companies"), "Items");
  const Variant found = CallMember(items, "Find", {Variant(std::string("[CompanyName] = \"Acme Created\""))});
  ASSERT_FALSE(found.IsNothing());
  EXPECT_EQ(Text(found, "MessageClass"), "IPM.Contact.QVCompany");
}

TEST_F(ItemCreationTest, AnAliasWithoutAFolderGivesNothingWithoutAMessage) {
  // Three ways to have no folder: a name not in the set, no name, and a name shaped like an
  // association. Each is tried with and without a window, as neither may open one or show a box.
  for (const char* alias : {"Prospects", "", "Companies to Nowhere"}) {
    EXPECT_TRUE(creation.CreateNewItem(alias, false).IsNothing()) << alias;
    EXPECT_TRUE(creation.CreateNewItem(alias, true).IsNothing()) << alias;
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(OpenWindows(), 0);
}

TEST_F(ItemCreationTest, ShownInItsWindowTheItemIsTheWindowsAndTheAnswerIsNothing) {
  // Counted first, so that the test rests on the one window added and not on a total.
  const long before = OpenWindows();
  const Variant answer = creation.CreateNewItem("Contacts", true);
  EXPECT_TRUE(answer.IsNothing());
  ASSERT_EQ(OpenWindows(), before + 1);
  // The collection counts from 1, so the window just opened is found at before + 1.
  const Variant window = GetMember(GetMember(Variant(client->App()), "Inspectors"), "Item", {Variant::Long(before + 1)});
  const Variant shown = GetMember(window, "CurrentItem");
  EXPECT_EQ(Text(shown, "MessageClass"), "IPM.Contact.QVContact");
  EXPECT_EQ(Text(shown, "EntryID"), "") << "the window holds the new, unsaved item";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemCreationTest, AFailureIsShownInTheStandardFormAndGivesWhatWasMadeByThen) {
  OneFolderCreation broken;
  ItemCreation failing{{broken, objects, boxes, tracer}};
  // A folder whose Items cannot be read: nothing made.
  broken.folder = Variant(ObjectPtr(runtime::test::FakeObject::Make("MAPIFolder")));
  EXPECT_TRUE(failing.CreateNewItem("Contacts", false).IsNothing());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("CreateNewItem - ", 0), 0u) << boxes.shown[0].prompt;
  // The prompt must carry the error number at the start of a line of its own, with a tab after it.
  EXPECT_NE(boxes.shown[0].prompt.find("\n438\t"), std::string::npos) << boxes.shown[0].prompt;

  // An item that cannot be shown: the item made is the answer.
  auto made = runtime::test::FakeObject::Make("ContactItem");
  auto items = runtime::test::FakeObject::Make("Items");
  // The getter holds its own reference to the item, so the object handed out is the very one
  // compared below.
  items->WithGetter("Add", [made](Args&) { return Variant(ObjectPtr(made)); });
  auto folder = runtime::test::FakeObject::Make("MAPIFolder");
  folder->With("Items", Variant(ObjectPtr(items)));
  broken.folder = Variant(ObjectPtr(folder));
  // The failure comes after the item was made, so the caller gets the item and it is not lost. A
  // successful show would have answered Nothing.
  const Variant held = failing.CreateNewItem("Contacts", true);
  EXPECT_EQ(held.AsObject(), made);
  // The list still holds the box of the first failure, so the second one makes it two.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].prompt.rfind("CreateNewItem - ", 0), 0u);
}

TEST_F(ItemCreationTest, ACdoMessageBecomesTheClientItemWithItsEntryId) {
  auto contact = SavedContact("Ann Converted");
  const Variant message = CdoMessage(contact->EntryId());
  ASSERT_FALSE(message.IsNothing());
  const Variant item = creation.MapiMessage2OutlookItem(message);
  // Compares the object itself and not its EntryID: the client must answer with the contact it
  // already has open, and not with a second object for the same item.
  EXPECT_EQ(item.AsObject(), contact) << "the live item object";
}

TEST_F(ItemCreationTest, NothingForNothingForNoMessageAndForAGoneMessage) {
  EXPECT_TRUE(creation.MapiMessage2OutlookItem(Variant::Nothing()).IsNothing());
  // An empty Variant is no object at all, unlike Nothing; both are answered with Nothing.
  EXPECT_TRUE(creation.MapiMessage2OutlookItem(Variant()).IsNothing());
  EXPECT_TRUE(creation.MapiMessage2OutlookItem(Variant(std::string("00FF"))).IsNothing()) << "text is no message";
  auto contact = SavedContact("Ann Client");
  EXPECT_TRUE(creation.MapiMessage2OutlookItem(Variant(contact)).IsNothing()) << "a client item has no ID";
  auto gone = SavedContact("Ann Gone");
  // The message is fetched while the contact still exists. After the delete it still has an ID,
  // but the client finds no item for it, and that is not reported as a failure.
  const Variant message = CdoMessage(gone->EntryId());
  gone->Delete();
  EXPECT_TRUE(creation.MapiMessage2OutlookItem(message).IsNothing());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemCreationTest, ClientObjectAnswersBothWhileTheCreationLives) {
  auto contact = SavedContact("Ann Member");
  // Lives outside the block below, so that it can be called again after the members have gone.
  auto instance = ClientObject::Create(clientSession);
  {
    // The block sets the lifetime of the members: they are destroyed at its end, before the
    // session is ended.
    ClientItemCreation members{creation};
    HandMembers(members);
    const Variant made = CallMember(Variant(instance), "CreateNewItem", {Variant(std::string("Tasks"))});
    EXPECT_EQ(Text(made, "MessageClass"), "IPM.Task.QVTask");
    const Variant shown = CallMember(Variant(instance), "CreateNewItem", {Variant(std::string("Tasks")), Variant(true)});
    EXPECT_TRUE(shown.IsNothing());
    // One window after two calls: without the second argument the item is not shown, with true it
    // is.
    EXPECT_EQ(OpenWindows(), 1);
    const Variant found = CallMember(Variant(instance), "MapiMessage2OutlookItem", {CdoMessage(contact->EntryId())});
    EXPECT_EQ(found.AsObject(), contact);
  }
  clientSession.End();
  // A blank error to start with; Try fills it in when the call raises one, so the number checked
  // is that of the call.
  AutomationError raised(0, "");
  EXPECT_FALSE(Try([&] { CallMember(Variant(instance), "CreateNewItem", {Variant(std::string("Tasks"))}); }, &raised))
      << "the members leave with the session's item creation";
  EXPECT_EQ(raised.Number(), err::ObjectNotSet);
}

}  // namespace
}  // namespace qv::links::test
