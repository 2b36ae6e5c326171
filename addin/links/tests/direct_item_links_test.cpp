// Two items joined where the system has no association folder for their
// pair: the links and parent keys CreateAssociationItem writes instead.
#include "addin/links/direct_item_links.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/outlook/constants.h"

namespace qv::links::test {
namespace {

// Tests what Create does for two items whose pair has no association folder: it returns no object
// in the tests that check, and the link goes into the items' own fields. Each test builds contacts
// and tasks through the inherited fixture, sets the shared request and folder model, calls Create
// once, then reads links and parent keys back from the items. Setup has to be finished before
// Create, because Create's outcome depends on it. The parameterized fixture further down reuses
// this one but gives the pair a folder class again, so that the folder classes decide which side
// is linked.
class DirectLinksTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    // No association class joins the pairs these tests use.
    folderModel.pairClasses.clear();
  }
  bool Links(const Variant& item, const Variant& linked) { return records.LinkExistsByID(item, linked); }
  // The item open in a window: linking a contact into it leaves its key
  // fields to the window.
  void OpenInWindow(const Variant& item) {
    // The wrapper is filed under the item's stored entry ID, so this has to run before Create for
    // the task to count as open.
    wrappers.byEntryId[runtime::StoredEntryID(item)] = Variant(ObjectPtr(runtime::test::FakeWrapper::Make("clsTaskItem")));
  }
  // A contacts folder below the default Contacts folder.
  Variant SubContacts() {
    const Variant folder = CallMember(GetMember(contacts, "Folders"), "Add",
                                      {Variant("Sub"), Variant::Long(outlook::olFolderContacts)});
    // The alias is registered under the new folder's ID before the folder is returned, so items
    // created in it already belong to an aliased folder.
    folderModel.aliasById[runtime::StoredEntryID(folder)] = "Sub Contacts";
    return folder;
  }
};

TEST_F(DirectLinksTest, ATaskLinksItsContactAndTakesItsSearchKeyAsParentKey) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  // The parent fields are created empty because Create fills a parent key only where the property
  // exists; ATaskWithoutTheParentKeyPropertyGetsTheLinkOnly covers a task without it.
  fields.WriteUserProperty(task, kParentSearchKeyField, Variant(""));
  fields.WriteUserProperty(task, kParentFullNameField, Variant(""));
  CallMember(task, "Save");
  OpenInWindow(task);

  EXPECT_FALSE(Create(task, contact).HoldsObject());

  EXPECT_TRUE(Links(task, contact));
  EXPECT_EQ(OutlookLinks(task), 1);
  EXPECT_EQ(Text(task, kParentSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(task, kParentFullNameField), "") << "written only beside the other rule's parent key";
  // One recorded call, for the associated side, shows that the open task had its fields handled
  // through the field lists; a task without a window records none.
  EXPECT_EQ(fieldLists.calls, std::vector<std::string>{"associated"});
  EXPECT_FALSE(Links(contact, task)) << "a contact links contacts only";
  // The task's own key comes first and the contact's second, each closed by a semicolon, so keys T
  // and C give "T;C;".
  EXPECT_EQ(Text(task, kLinkListField), identity.SearchKey(task) + ";" + identity.SearchKey(contact) + ";")
      << "rebuilt";
  EXPECT_TRUE(GetMember(task, "Saved").ToBool());
  EXPECT_EQ(ItemCount(associationFolder), 0);
}

// Same setup as the test before except for OpenInWindow. That alone changes two results: the full
// name is filled, and no field list is called.
TEST_F(DirectLinksTest, ATaskNoWindowHasTakesTheParentKeysWithTheLinkAndNoFieldsAfterwards) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  fields.WriteUserProperty(task, kParentSearchKeyField, Variant(""));
  fields.WriteUserProperty(task, kParentFullNameField, Variant(""));
  CallMember(task, "Save");

  Create(task, contact);

  EXPECT_TRUE(Links(task, contact));
  EXPECT_EQ(Text(task, kParentSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(task, kParentFullNameField), "Ann Lee") << "the linked contact's key fields";
  EXPECT_TRUE(fieldLists.calls.empty()) << "the parent key is there already";
}

TEST_F(DirectLinksTest, ATaskWithoutTheParentKeyPropertyGetsTheLinkOnly) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");

  Create(task, contact);

  EXPECT_TRUE(Links(task, contact));
  // Create must not add the property itself; the link is written all the same.
  EXPECT_FALSE(modQVL::FormFieldExists(tracer, task, kParentSearchKeyField));
}

// The arguments are swapped, yet the link and the parent key still land on the task. What differs
// from the task-first call is that the name is written too and the field list call is for the
// associating side.
TEST_F(DirectLinksTest, TheContactAsAssociatingItemLinksTheTaskTheSameWayWithItsName) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  fields.WriteUserProperty(task, kParentSearchKeyField, Variant(""));
  fields.WriteUserProperty(task, kParentFullNameField, Variant(""));
  CallMember(task, "Save");
  OpenInWindow(task);

  Create(contact, task);

  EXPECT_TRUE(Links(task, contact));
  EXPECT_EQ(Text(task, kParentSearchKeyField), identity.SearchKey(contact));
  EXPECT_EQ(Text(task, kParentFullNameField), "Ann Lee");
  EXPECT_EQ(fieldLists.calls, std::vector<std::string>{"associating"});
  EXPECT_TRUE(GetMember(task, "Saved").ToBool());
}

TEST_F(DirectLinksTest, TwoContactsSideBySideAreLinkedBothWays) {
  const Variant ann = NewContact(contacts, "Ann Lee");
  const Variant acme = NewContact(companies, "", "Acme");

  Create(ann, acme);

  EXPECT_TRUE(Links(ann, acme));
  EXPECT_TRUE(Links(acme, ann));
}

TEST_F(DirectLinksTest, AContactBelowTheOthersFolderLinksItOnly) {
  const Variant parent = NewContact(contacts, "Acme Group");
  const Variant child = NewContact(SubContacts(), "Ann Lee");
  fields.WriteUserProperty(child, kParentSearchKeyField, Variant(""));
  CallMember(child, "Save");

  Create(child, parent);

  EXPECT_TRUE(Links(child, parent));
  EXPECT_EQ(Text(child, kParentSearchKeyField), identity.SearchKey(parent));
  // The parent stays unlinked here because the child had no link to it before the call; the next
  // test starts with that link and gets the opposite result.
  EXPECT_FALSE(Links(parent, child));
}

TEST_F(DirectLinksTest, AContactThatLinksTheOneAboveAlreadyIsLinkedBackByTheLastRule) {
  const Variant parent = NewContact(contacts, "Acme Group");
  const Variant child = NewContact(SubContacts(), "Ann Lee");
  // The link exists before Create runs, so the only new link expected is the one from parent to
  // child.
  linking.AddLink(child, parent);
  CallMember(child, "Save");

  Create(child, parent);

  EXPECT_TRUE(Links(parent, child));
  // Comparing the whole list catches a duplicate, which LinkExistsByID would not show.
  EXPECT_EQ(records.LinkedEntryIDs(child), std::vector<std::string>{runtime::StoredEntryID(parent)}) << "kept, once";
}

TEST_F(DirectLinksTest, WithoutSavingTheLinksAreWrittenAndNothingIsSaved) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  request.saveAssociation = false;

  Create(task, contact);

  EXPECT_TRUE(Links(task, contact));
  // The new link leaves the task modified, so Saved stays false; with saving left on, the earlier
  // tests expect true.
  EXPECT_FALSE(GetMember(task, "Saved").ToBool());
  EXPECT_EQ(saves.saves, 0);
}

// A folder class for the pair without an association folder.
struct FolderlessCase {
  // Also becomes the test name suffix, so it must stay unique after every character that is not a
  // letter or digit turns into an underscore.
  const char* name;
  bool associatedIsContact;  // B: a contact, else a task
  bool associatingTopLevel;  // A's folder lies directly below the root
  bool allowLinks;           // of the class of A's alias (B a contact) or B's (B a task)
  // Expected result: whether A ends up with a link to B. The next field is the same for B to A.
  bool associatingLinksB;
  bool associatedLinksA;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's raw bytes.
void PrintTo(const FolderlessCase& c, std::ostream* os) { *os << c.name; }

class DirectFolderlessTest : public DirectLinksTest, public ::testing::WithParamInterface<FolderlessCase> {};

TEST_P(DirectFolderlessTest, TheFolderClassesDecideWhichSideIsLinked) {
  const FolderlessCase& c = GetParam();
  // SetUp emptied the pair classes, so the pair gets its class here, in the test body; the next
  // line then marks the same pair as having no folder.
  MakePairClass("Contacts", c.associatedIsContact ? "Companies" : "Tasks", associationFolder);
  folderModel.noFolder.insert({"Contacts", c.associatedIsContact ? "Companies" : "Tasks"});
  // Assignment replaces the whole set, so Contacts is top level only when the case adds it below.
  folderModel.topLevel = {"Companies", "Tasks"};
  if (c.associatingTopLevel) folderModel.topLevel.insert("Contacts");
  (c.associatedIsContact ? contactsClass : tasksClass)->With("AllowLinks", Variant(c.allowLinks));
  const Variant a = NewContact(contacts, "Ann Lee");
  const Variant b = c.associatedIsContact ? NewContact(companies, "", "Acme") : NewTask(tasks, "Call Ann");

  EXPECT_FALSE(Create(a, b).HoldsObject());

  // With contacts, top level folders give links both ways even though AllowLinks is false; below
  // the top level only A can link B, and only if AllowLinks is true. With a task, A never links B,
  // and B links A exactly when AllowLinks is true.
  EXPECT_EQ(Links(a, b), c.associatingLinksB);
  EXPECT_EQ(Links(b, a), c.associatedLinksA);
  EXPECT_EQ(ItemCount(associationFolder), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, DirectFolderlessTest,
    ::testing::Values(FolderlessCase{"contacts below the top level not allowing links", true, false, false, false, false},
                      FolderlessCase{"contacts below the top level allowing links", true, false, true, true, false},
                      FolderlessCase{"contacts of top level folders", true, true, false, true, true},
                      FolderlessCase{"task whose class allows links", false, true, true, false, true},
                      FolderlessCase{"task whose class forbids links", false, true, false, false, false}),
    [](const ::testing::TestParamInfo<FolderlessCase>& param_info) {
      std::string name;
      // GoogleTest accepts only letters, digits and underscores here, so "task whose class allows
      // links" becomes "task_whose_class_allows_links". The cast matters because isalnum is
      // undefined for negative char values.
      for (const char ch : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(DirectLinksTest, ACheckOnlyCallStillLinksDirectly) {
  const Variant contact = NewContact(contacts, "Ann Lee");
  const Variant task = NewTask(tasks, "Call Ann");
  // The flag does not hold back the direct path: the link is written as in a normal call.
  request.checkOnly = true;

  Create(task, contact);

  EXPECT_TRUE(Links(task, contact));
}

}  // namespace
}  // namespace qv::links::test
