// The keys of a parent item copied into a linked item, on the client's own
// folders and items, with the folder model's aliases and forms as each test
// sets them.
#include "addin/links/key_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/link_properties.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"

namespace qv::links {
namespace {

// Fixture whose tests link items to a parent through keys.WriteKeyFields and then read the fields
// back from the item. The code under test learns about folders through keyFolders, which is keyed
// by folder EntryID, so a test changes an alias or form there before the link that should see it.
// SetUp gives the three folders an alias each, and tests override these where they need a folder
// outside the folder set.
class KeyFieldsTest : public test::LinkPartsTest {
 protected:
  void SetUp() override {
    LinkPartsTest::SetUp();
    contacts = DefaultFolder(outlook::olFolderContacts);
    tasks = DefaultFolder(outlook::olFolderTasks);
    // Staff is created inside contacts, where the company is kept, so an item in staff lies below
    // its parent's folder and an item in tasks does not.
    staff = CallMember(GetMember(contacts, "Folders"), "Add", {Variant("Staff")});
    Alias(contacts, "Companies");
    Alias(tasks, "Tasks");
    Alias(staff, "Staff");
    // The contact starts without a full name and then gets a company name, so a name copied from
    // it comes out as "Acme" until a test sets FullName.
    company = Of(SavedContact(""));
    LetMember(company, "CompanyName", Variant("Acme"));
    CallMember(company, "Save");
  }
  // Assigning replaces an earlier alias, so a test can undo what SetUp gave. An empty alias puts
  // the folder outside the folder set.
  void Alias(const Variant& folder, const std::string& alias) { keyFolders.aliasByFolderId[IdOf(folder)] = alias; }
  static std::string IdOf(const Variant& object) { return GetMember(object, "EntryID").ToString(); }
  // A saved item of the folder's default kind, holding these text user
  // properties.
  Variant ItemIn(const Variant& folder, const std::vector<std::pair<std::string, std::string>>& properties) {
    const Variant item = CallMember(GetMember(folder, "Items"), "Add", {});
    // A pair with an empty value still creates the field. The tests depend on the difference: a
    // present but empty field can be filled, while an absent one is in most cases left absent.
    for (const auto& [name, value] : properties) fields.WriteUserProperty(item, name, Variant(value));
    // Outlook assigns an EntryID when an item is first saved, and IdOf relies on it.
    CallMember(item, "Save");
    return item;
  }
  // Asked where a missing field has to be told from an empty one, which comparing the text with ""
  // would not settle.
  bool Has(const Variant& item, const std::string& name) { return modQVL::FormFieldExists(tracer, item, name); }
  // The named fields as the item holds them.
  std::vector<std::string> Written(const Variant& item, const std::vector<std::string>& names) {
    // The values keep the order of the names, so the results for two items can be compared
    // position by position.
    std::vector<std::string> values;
    for (const std::string& name : names) values.push_back(Text(item, name));
    return values;
  }

  Variant contacts, tasks, staff, company;
};

// The value in before goes into both parent fields. expectParentKey then decides whether the
// parent's values or before itself must be found afterwards.
struct ParentKeyCase {
  const char* what;
  std::string before;
  bool expectParentKey;
};

TEST_F(KeyFieldsTest, AnItemBelowItsParentsFolderTakesTheParentsKeysWhereItsOwnAreEmpty) {
  // With CompanyName already "Acme", a different full name shows which of the two reaches the
  // parent name field: "Acme Holdings" is expected, not "Acme".
  LetMember(company, "FullName", Variant("Acme Holdings"));
  CallMember(company, "Save");
  const std::vector<ParentKeyCase> cases = {
      {"empty", "", true},
      {"filled", "KEPT", false},
  };
  for (const auto& c : cases) {
    const Variant item = ItemIn(staff, {{kParentSearchKeyField, c.before}, {kParentFullNameField, c.before}});

    keys.WriteKeyFields(item, company);

    EXPECT_EQ(Text(item, kParentSearchKeyField), c.expectParentKey ? identity.SearchKey(company) : c.before) << c.what;
    EXPECT_EQ(Text(item, kParentFullNameField), c.expectParentKey ? "Acme Holdings" : c.before) << c.what;
  }
  // An item of a folder that is not below the parent's keeps its fields empty.
  const Variant task = ItemIn(tasks, {{kParentSearchKeyField, ""}});
  // The field is present and empty here, just as in the first case above, so the folder is the one
  // thing that keeps it from being filled.
  keys.WriteKeyFields(task, company);
  EXPECT_EQ(Text(task, kParentSearchKeyField), "");
  // An item without the fields does not get them.
  const Variant bare = ItemIn(staff, {});
  keys.WriteKeyFields(bare, company);
  EXPECT_FALSE(Has(bare, kParentSearchKeyField));
  EXPECT_FALSE(Has(bare, kParentFullNameField));
}

struct PrimaryKeyCase {
  const char* what;
  std::string nameBefore;
  std::string nameAfter;
};

// The id and search key start with old values because a change from an empty field could not tell
// overwriting from filling. For the name, the company has no FullName, so an empty field becomes
// "Acme", while "Acme (old)" stays as it was.
TEST_F(KeyFieldsTest, PrimaryKeysAreOverwrittenAndTheNameOnlyFilledWhenEmpty) {
  const std::vector<PrimaryKeyCase> cases = {
      {"no name yet: the company's name (FullName being empty)", "", "Acme"},
      {"a name kept", "Acme (old)", "Acme (old)"},
  };
  for (const auto& c : cases) {
    // The parent's folder has the alias "Companies", yet the field names are built from the
    // singular "Company". A calendar parent gives "Appointment" in the same way.
    const Variant task = ItemIn(tasks, {{PrimaryEntryIdField("Company"), "OLD-ID"},
                                        {PrimarySearchKeyField("Company"), "OLD-KEY"},
                                        {PrimaryNameField("Company"), c.nameBefore}});

    keys.WriteKeyFields(task, company);

    EXPECT_EQ(Text(task, PrimaryEntryIdField("Company")), IdOf(company)) << c.what;
    EXPECT_EQ(Text(task, PrimarySearchKeyField("Company")), identity.SearchKey(company)) << c.what;
    EXPECT_EQ(Text(task, PrimaryNameField("Company")), c.nameAfter) << c.what;
  }
  // Fields the item lacks are not made.
  const Variant bare = ItemIn(tasks, {});
  // Tasks has an alias here, and for such a folder a link does not create primary fields. The mail
  // folder test below shows the exception.
  keys.WriteKeyFields(bare, company);
  EXPECT_FALSE(Has(bare, PrimaryEntryIdField("Company")));
  EXPECT_FALSE(Has(bare, PrimarySearchKeyField("Company")));
  EXPECT_FALSE(Has(bare, PrimaryNameField("Company")));
}

TEST_F(KeyFieldsTest, AParentInTheCalendarGivesAppointmentKeys) {
  const Variant calendar = DefaultFolder(outlook::olFolderCalendar);
  Alias(calendar, "Calendar");
  const Variant meeting = ItemIn(calendar, {});
  LetMember(meeting, "Subject", Variant("Review"));
  // ItemIn saved the meeting before it had a subject, so it is saved again to store the subject
  // before it serves as a parent.
  CallMember(meeting, "Save");
  const Variant task = ItemIn(tasks, {{PrimarySearchKeyField("Appointment"), ""}});

  keys.WriteKeyFields(task, meeting);

  EXPECT_EQ(Text(task, PrimarySearchKeyField("Appointment")), identity.SearchKey(meeting));
}

// Whether a folder counts as mail is decided by the form set in keyFolders, so an item made in the
// tasks folder can stand for a mail item. For such an item the search key field is created if
// missing, while the EntryID is written just where its field exists.
TEST_F(KeyFieldsTest, AnItemOfAMailFolderOutsideTheFolderSetAlwaysTakesThePrimarySearchKey) {
  Alias(tasks, "");
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Note";
  const Variant task = ItemIn(tasks, {});

  keys.WriteKeyFields(task, company);

  EXPECT_EQ(Text(task, PrimarySearchKeyField("Company")), identity.SearchKey(company));
  EXPECT_FALSE(Has(task, PrimaryEntryIdField("Company"))) << "the EntryID only where the item has the field";

  const Variant withId = ItemIn(tasks, {{PrimaryEntryIdField("Company"), ""}});
  keys.WriteKeyFields(withId, company);
  EXPECT_EQ(Text(withId, PrimaryEntryIdField("Company")), IdOf(company));
}

// Two separate reasons for writing nothing are tried on the same task. Its EntryID field is
// present and empty throughout, so a wrong write in either half would show.
TEST_F(KeyFieldsTest, AnItemOutsideTheFolderSetThatIsNoMailOrAParentWithoutAliasGetsNothing) {
  Alias(tasks, "");
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Task";
  const Variant task = ItemIn(tasks, {{PrimaryEntryIdField("Company"), ""}});
  keys.WriteKeyFields(task, company);
  EXPECT_EQ(Text(task, PrimaryEntryIdField("Company")), "");
  EXPECT_FALSE(Has(task, PrimarySearchKeyField("Company")));

  // The alias of tasks is restored before that of contacts is removed, so the second link can fail
  // to write solely because the parent's folder has no alias.
  Alias(tasks, "Tasks");
  Alias(contacts, "");
  keys.WriteKeyFields(task, company);
  EXPECT_EQ(Text(task, PrimaryEntryIdField("Company")), "");
  // Checked after both links: neither of them asked for associating fields to be copied.
  EXPECT_TRUE(writers.calls.empty());
}

// The class is looked up by the alias of the item's folder, not the parent's. The "Tasks" class
// lists one field and leads to a copy, while the "Staff" class has an empty list and leads to
// none.
TEST_F(KeyFieldsTest, TheItemsFolderClassCopiesItsAssociatingFieldsWhenItListsAny) {
  auto listed = Collection::Create();
  listed->Add(Variant("CompanyName"));
  auto tasksClass = runtime::test::FakeFolderClass::Make();
  tasksClass->With("AssociatingFields", Variant(ObjectPtr(listed)));
  keyFolders.classByAlias["Tasks"] = Variant(ObjectPtr(tasksClass));
  auto none = runtime::test::FakeFolderClass::Make();
  none->With("AssociatingFields", Variant(ObjectPtr(Collection::Create())));
  keyFolders.classByAlias["Staff"] = Variant(ObjectPtr(none));

  const Variant task = ItemIn(tasks, {});
  // The subject appears in the recorded call, which identifies the task as the target.
  LetMember(task, "Subject", Variant("Call"));
  keys.WriteKeyFields(task, company);
  keys.WriteKeyFields(ItemIn(staff, {}), company);

  // Comparing the whole vector also proves that the link into staff added no second call.
  EXPECT_EQ(writers.calls, std::vector<std::string>{"associating  into Call empty check"});
}

// The alias and form apply to the tasks folder. With inStaff set the item is made in staff
// instead, which keeps the alias from SetUp.
struct RunCase {
  const char* what;
  std::string tasksAlias;
  std::string tasksForm;
  bool inStaff;
};

// The same two links are made into two equal items, once singly and once inside a run, and the
// fields must agree. This covers the name as well: the first link fills it with "Acme Holdings",
// and where that happens the second finds it no longer empty.
TEST_F(KeyFieldsTest, ARunOfLinksIntoOneItemWritesWhatSingleLinksWrite) {
  LetMember(company, "FullName", Variant("Acme Holdings"));
  CallMember(company, "Save");
  const Variant other = Of(SavedContact("Bea Link"));
  const std::vector<std::string> names = {kParentSearchKeyField,         kParentFullNameField,
                                          PrimaryEntryIdField("Company"), PrimarySearchKeyField("Company"),
                                          PrimaryNameField("Company")};
  const std::vector<RunCase> cases = {
      {"an item of a system folder", "Tasks", "IPM.Task", false},
      {"an item of a mail folder outside the set", "", "IPM.Note", false},
      {"an item of another folder outside the set", "", "IPM.Task", false},
      {"an item below its parents' folder", "Tasks", "IPM.Task", true},
  };
  for (const auto& c : cases) {
    // Settings in keyFolders outlast a loop pass, so each case sets both the alias and the form.
    Alias(tasks, c.tasksAlias);
    keyFolders.formByFolderId[IdOf(tasks)] = c.tasksForm;
    auto make = [&] {
      std::vector<std::pair<std::string, std::string>> empty;
      // The fields exist from the start, so whatever either way of linking writes has a place to
      // show up.
      for (const std::string& name : names) empty.emplace_back(name, "");
      return ItemIn(c.inStaff ? staff : tasks, empty);
    };
    const Variant single = make();
    keys.WriteKeyFields(single, company);
    keys.WriteKeyFields(single, other);
    const Variant inRun = make();
    keys.BeginRun();
    keys.WriteKeyFields(inRun, company);
    keys.WriteKeyFields(inRun, other);
    keys.EndRun();

    EXPECT_EQ(Written(inRun, names), Written(single, names)) << c.what;
    // No key is expected when the alias is empty and the form is "IPM.Task", which is the third
    // case. With "IPM.Note" and an empty alias the condition is false, so the second parent's key
    // is expected.
    EXPECT_EQ(Text(inRun, PrimarySearchKeyField("Company")), c.tasksAlias.empty() && c.tasksForm == "IPM.Task"
                                                                  ? ""
                                                                  : identity.SearchKey(other))
        << c.what << ": the second link's keys overwrite the first's";
  }
}

TEST_F(KeyFieldsTest, ARunKeepsEachItemsOwnFolderAndLetsGoAtItsEnd) {
  Alias(tasks, "");
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Note";
  const Variant mail = ItemIn(tasks, {{PrimaryNameField("Company"), ""}});
  const Variant inSet = ItemIn(staff, {{PrimaryEntryIdField("Company"), ""}});

  keys.BeginRun();
  keys.BeginRun();  // runs nest: the inner end keeps what the outer run learnt
  keys.WriteKeyFields(mail, company);
  // This closes the inner run while the outer one stays open, so the links that follow still
  // belong to a run.
  keys.EndRun();
  // Another item in the same run is read for its own folder.
  keys.WriteKeyFields(inSet, company);
  EXPECT_EQ(Text(inSet, PrimaryEntryIdField("Company")), IdOf(company));
  EXPECT_FALSE(Has(inSet, PrimarySearchKeyField("Company"))) << "a system folder's item has no mail keys";
  // The link into inSet came in between, so the key held for the mail item has been written
  // although the outer run is still open.
  EXPECT_EQ(Text(mail, PrimarySearchKeyField("Company")), identity.SearchKey(company));
  // An item moved in the run is another item, read in its new folder.
  const Variant moved = CallMember(mail, "Move", {staff});
  const Variant other = Of(SavedContact("Bea Link"));
  keys.WriteKeyFields(moved, other);
  // The name was still empty after the link in the mail folder. Had that link filled it with
  // "Acme", the name would have been kept and "Bea Link" could not appear.
  EXPECT_EQ(Text(moved, PrimaryNameField("Company")), "Bea Link") << "a system folder's item takes the name";
  // Staff items do not get this field created, but the moved item brought it along from the mail
  // folder, so it is overwritten.
  EXPECT_EQ(Text(moved, PrimarySearchKeyField("Company")), identity.SearchKey(other));
  keys.EndRun();

  // After the run a folder's changed form is seen by the next link.
  const Variant later = ItemIn(tasks, {});
  keys.BeginRun();
  keys.WriteKeyFields(later, company);
  keys.EndRun();
  // The form changes between two runs. If the folder's form were remembered past EndRun, the next
  // item would still be treated as mail and get a search key.
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Task";
  const Variant after = ItemIn(tasks, {});
  keys.BeginRun();
  keys.WriteKeyFields(after, company);
  keys.EndRun();
  EXPECT_EQ(Text(later, PrimarySearchKeyField("Company")), identity.SearchKey(company));
  EXPECT_FALSE(Has(after, PrimarySearchKeyField("Company")));
  // An end without a beginning changes nothing.
  keys.EndRun();
  // Linked outside a run after the surplus EndRun: the folder is still read as "IPM.Task" without
  // an alias, so no key is created.
  const Variant unheld = ItemIn(tasks, {});
  keys.WriteKeyFields(unheld, company);
  EXPECT_FALSE(Has(unheld, PrimarySearchKeyField("Company")));
}


struct HeldRunCase {
  const char* what;
  // Indexes into the parents, one link each.
  std::vector<int> links;
};

// Only the last link's keys can remain, because each link overwrites the id and the search key.
// The sequence 0, 1, 0 must therefore end with the company again: skipping a parent already seen
// in the run would leave Bea Link's keys.
TEST_F(KeyFieldsTest, ARunIntoAMailFolderItemEndsWithTheLastParentsKeys) {
  Alias(tasks, "");
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Note";
  const std::vector<Variant> parents = {company, Of(SavedContact("Bea Link")), Of(SavedContact("Cy Link"))};
  const std::vector<std::string> names = {PrimaryEntryIdField("Company"), PrimarySearchKeyField("Company")};
  const std::vector<HeldRunCase> cases = {
      {"one link", {0}},
      {"three parents", {0, 1, 2}},
      {"back to the first parent", {0, 1, 0}},
      {"the same parent twice, then another", {1, 1, 2}},
  };
  for (const auto& c : cases) {
    // The EntryID field is made beforehand because a link does not create it. The search key field
    // is left out, so the run also has to create that one.
    const Variant single = ItemIn(tasks, {{PrimaryEntryIdField("Company"), ""}});
    for (const int p : c.links) keys.WriteKeyFields(single, parents[static_cast<std::size_t>(p)]);
    const Variant inRun = ItemIn(tasks, {{PrimaryEntryIdField("Company"), ""}});
    keys.BeginRun();
    for (const int p : c.links) keys.WriteKeyFields(inRun, parents[static_cast<std::size_t>(p)]);
    keys.EndRun();

    const Variant last = parents[static_cast<std::size_t>(c.links.back())];
    EXPECT_EQ(Written(inRun, names), Written(single, names)) << c.what;
    EXPECT_EQ(Text(inRun, PrimaryEntryIdField("Company")), IdOf(last)) << c.what;
    EXPECT_EQ(Text(inRun, PrimarySearchKeyField("Company")), identity.SearchKey(last)) << c.what;
    // Saved and read again from the store, the two items hold the same.
    CallMember(single, "Save");
    CallMember(inRun, "Save");
    // The message is opened by its EntryID, so the comparison reads what the store holds rather
    // than the item object just written to.
    const Variant singleStored = CdoMessage(IdOf(single));
    const Variant runStored = CdoMessage(IdOf(inRun));
    for (const std::string& name : names) {
      EXPECT_EQ(fields.MAPIFieldValue(runStored, name).Text(), fields.MAPIFieldValue(singleStored, name).Text())
          << c.what << ": " << name;
    }
  }
}

// Keys held in a run belong to one item. Both items get the same two parents in the same order, so
// a run that compared parents alone could wrongly take the second item's links as already done.
TEST_F(KeyFieldsTest, ALinkIntoAnotherItemWritesTheKeysARunHeldForTheFirst) {
  Alias(tasks, "");
  keyFolders.formByFolderId[IdOf(tasks)] = "IPM.Note";
  const Variant other = Of(SavedContact("Bea Link"));
  const Variant first = ItemIn(tasks, {});
  const Variant second = ItemIn(tasks, {});

  keys.BeginRun();
  keys.WriteKeyFields(first, company);
  keys.WriteKeyFields(first, other);
  // Changing to another item makes the run write what it held for the first, which is why the next
  // check can come before EndRun.
  keys.WriteKeyFields(second, company);
  EXPECT_EQ(Text(first, PrimarySearchKeyField("Company")), identity.SearchKey(other))
      << "the first item's keys are written once the run links another item";
  keys.WriteKeyFields(second, other);
  keys.EndRun();

  EXPECT_EQ(Text(second, PrimarySearchKeyField("Company")), identity.SearchKey(other));
  // Outside a run every link writes its own keys at once.
  keys.WriteKeyFields(first, company);
  // The field held the other parent's key until this link, and no EndRun follows it, so the
  // company's key must have been written by the call itself.
  EXPECT_EQ(Text(first, PrimarySearchKeyField("Company")), identity.SearchKey(company));
}

}  // namespace
}  // namespace qv::links
