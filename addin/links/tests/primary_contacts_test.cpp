// The contacts that belong to an item through its links: its companies'
// contacts, the accounts named in its linked items' key fields, the table
// and the lists filled from it, on client items of a real store.
#include "addin/links/primary_contacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/links/client_primary_contacts.h"
#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/ado/fields.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/office/combobox.h"
#include "platform/office/constants.h"

namespace qv::links::test {
namespace {

// Builds contacts, companies and tasks in a test store, asks for the primary contacts of a task,
// and checks the table, the filled list and the links the task ends up with. Two sorts of link are
// in play: Company records its people by entry ID in the link recordset, while TaskLinkedTo adds
// to the Links collection of the task. The folder questions go to the model shared with the base
// fixture, and the companies alias is fixed. People have to be saved before a company is made of
// them, because their stored entry IDs are the links.
struct PrimaryTestFolders : PrimaryContactFolders {
  explicit PrimaryTestFolders(FakeAssociationFolders& m) : model(m) {}
  FakeAssociationFolders& model;
  std::string AliasByFolder(const Variant& folder) override { return model.AliasOf(folder); }
  Variant PairClass(const std::string& first, const std::string& second) override {
    return model.PairClass(first, second);
  }
  std::string CompaniesAlias() override { return "Companies"; }
};

class PrimaryContactsTest : public AssociationItemsTest {
 protected:
  void SetUp() override {
    AssociationItemsTest::SetUp();
    // Contacts belong to their company: the company's key is the primary
    // one, kept in the contact's "qvPrimaryCompanyEntryID".
    pairClass->With("AssociatedKeyIsPrimary", Variant(true))
        .With("AssociatedKeyField", Variant("qvPrimaryCompanyEntryID"));
  }

  // The item is saved before it is returned, so that it has an entry ID to be linked by. Without
  // an email the address is not written at all.
  Variant Person(const std::string& first, const std::string& last, const std::string& email = {}) {
    const Variant item = CallMember(GetMember(contacts, "Items"), "Add", {Variant("IPM.Contact")});
    LetMember(item, "FirstName", Variant(first));
    LetMember(item, "LastName", Variant(last));
    LetMember(item, "FullName", Variant(first + " " + last));
    if (!email.empty()) LetMember(item, "Email1Address", Variant(email));
    CallMember(item, "Save");
    return item;
  }
  // A company whose link recordset holds the people.
  Variant Company(const std::string& name, const std::vector<Variant>& people) {
    // The contact is made with a company name and no full name; the next line gives it the same
    // text as FullName, so both fields name the company.
    const Variant company = NewContact(companies, "", name);
    LetMember(company, "FullName", Variant(name));
    for (const Variant& person : people) records.AddLinkByID(company, runtime::StoredEntryID(person));
    CallMember(company, "Save");
    return company;
  }
  // Passing false for save leaves the task new. That matters to the code under test, which links a
  // new item to the companies its contacts name but leaves a saved one alone unless forced.
  Variant TaskLinkedTo(const std::vector<Variant>& linked, bool save = true) {
    const Variant task = CallMember(GetMember(tasks, "Items"), "Add", {Variant("IPM.Task")});
    LetMember(task, "Subject", Variant("Call"));
    for (const Variant& item : linked) CallMember(GetMember(task, "Links"), "Add", {item});
    if (save) CallMember(task, "Save");
    return task;
  }
  // The tag chooses how the list is filled: "Contacts" takes the companies' contacts by name,
  // "Recipients" takes addresses.
  static std::shared_ptr<office::CommandBarComboBox> List(const std::string& tag) {
    auto list = std::make_shared<office::CommandBarComboBox>(office::mso::ControlComboBox);
    LetMember(Variant(ObjectPtr(list)), "Tag", Variant(tag));
    return list;
  }
  // The wrapper hands out the real list through GetClassItem. Its Tag starts Empty and receives
  // the collection of keys that Keys reads after the call.
  static runtime::test::FakePtr WrapperOf(const std::shared_ptr<office::CommandBarComboBox>& list) {
    auto wrapper = runtime::test::FakeWrapper::Make("clsCommandBarComboBox");
    wrapper->With("GetClassItem", Variant(ObjectPtr(list))).With("Tag", Variant());
    return wrapper;
  }
  PrimaryContactsResult Get(const Variant& item, const Variant& control = Variant::Nothing(),
                            const std::string& sortBy = "FullName", bool force = false) {
    PrimaryContactsRequest request;
    request.item = item;
    request.controlClass = control;
    request.sortBy = sortBy;
    request.forceLink = force;
    return primary.GetPrimaryContactsFromItem(request);
  }
  // The table's rows as "FullName|LastName|FirstName|EmailAddress", in order.
  static std::vector<std::string> Rows(const PrimaryContactsResult& result) {
    std::vector<std::string> rows;
    ado::Recordset& table = *result.table;
    // A table that was never opened has no rows to move through, so it counts as no rows instead
    // of failing the helper.
    if (!table.IsOpen()) return rows;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
      // The positions are those of the table's fields: 0 FullName, 4 LastName, 5 FirstName and 6
      // EmailAddress. Rows are taken in the table's current order, so a comparison checks the
      // sorting as well.
      rows.push_back(table.Value(0).Text() + "|" + table.Value(4).Text() + "|" + table.Value(5).Text() + "|" +
                     table.Value(6).Text());
    }
    return rows;
  }
  static std::vector<std::string> Keys(const runtime::test::FakePtr& wrapper) {
    std::vector<std::string> keys;
    const Variant collection = wrapper->Value("Tag");
    const std::int32_t count = GetMember(collection, "Count").ToLong();
    // The collection counts from 1, and its order is compared with the order of the list entries.
    for (std::int32_t i = 1; i <= count; ++i) keys.push_back(CallMember(collection, "Item", {Variant::Long(i)}).Text());
    return keys;
  }

  PrimaryTestFolders primaryFolders{folderModel};
  // Takes primaryFolders, so it has to be declared after it; the other parts belong to the base
  // fixture and exist by then.
  PrimaryContacts primary{
      {primaryFolders, folderModel, records, lookup, linking, fields, identity, entryIds, pump, tracer}};
};

TEST_F(PrimaryContactsTest, AnItemLinkedToSeveralCompaniesListsTheirContactsWithTheirNames) {
  const Variant ann = Person("Ann", "Lee", "ann@acme.test");
  const Variant bob = Person("Bob", "Ray", "bob@beta.test");
  const Variant zoe = Person("Zoe", "Adams");
  const Variant acme = Company("Acme", {zoe, ann});
  // Ann belongs to both companies, so the table has two rows for her: four rows from three people.
  const Variant beta = Company("Beta", {bob, ann});
  const Variant task = TaskLinkedTo({acme, beta});

  const struct {
    const char* what;
    bool wrapped;
    // A list given directly shows every row, Ann twice. A wrapped one shows her once, because its
    // entries go with keys made from the entry ID and both her rows have the same one.
    std::vector<std::string> listed;
  } cases[] = {
      {"a list given directly", false, {"Ann Lee", "Ann Lee", "Bob Ray", "Zoe Adams"}},
      {"a list in a wrapper", true, {"Ann Lee", "Bob Ray", "Zoe Adams"}},
  };
  for (const auto& c : cases) {
    auto list = List("Contacts");
    // Shows that the old content is dropped before filling; the expected entries do not contain
    // it.
    list->AddItem("stale entry");
    auto wrapper = WrapperOf(list);
    const PrimaryContactsResult result =
        Get(task, c.wrapped ? Variant(ObjectPtr(wrapper)) : Variant(ObjectPtr(list)));
    EXPECT_FALSE(result.failure.has_value()) << c.what;
    EXPECT_EQ(Rows(result), (std::vector<std::string>{"Ann Lee|Lee|Ann|ann@acme.test", "Ann Lee|Lee|Ann|ann@acme.test",
                                                      "Bob Ray|Ray|Bob|bob@beta.test", "Zoe Adams|Adams|Zoe|"}))
        << c.what;
    EXPECT_EQ(list->Entries(), c.listed) << c.what;
    if (c.wrapped) {
      const std::string store = GetMember(contacts, "StoreID").ToString();
      // Each key is the shown name, the entry ID and the store ID joined by semicolons, in the
      // same order as the entries, so an entry's position also finds its key.
      EXPECT_EQ(Keys(wrapper), (std::vector<std::string>{"Ann Lee;" + runtime::StoredEntryID(ann) + ";" + store,
                                                         "Bob Ray;" + runtime::StoredEntryID(bob) + ";" + store,
                                                         "Zoe Adams;" + runtime::StoredEntryID(zoe) + ";" + store}))
          << c.what;
    }
  }
  // The two links are the ones to Acme and Beta that the task was made with, unchanged after both
  // calls.
  EXPECT_EQ(OutlookLinks(task), 2) << "a saved item gains no link";
}

// The accounts named in a linked contact's company key field: linked and
// used for a new item, or when forced; otherwise passed over.
TEST_F(PrimaryContactsTest, ANewItemIsLinkedToTheCompanyItsContactNames) {
  const Variant ann = Person("Ann", "Lee");
  const Variant bob = Person("Bob", "Ray");
  const Variant acme = Company("Acme", {ann, bob});
  // Ann alone names the company in her key field. The task is linked to Ann and not to Acme, so
  // the company can be found through this field and in no other way.
  fields.WriteUserProperty(ann, "qvPrimaryCompanyEntryID", Variant(runtime::StoredEntryID(acme)));
  CallMember(ann, "Save");
  const struct {
    const char* what;
    bool save;
    bool force;
    bool linked;
  } cases[] = {
      {"a new item", false, false, true},
      {"a saved item", true, false, false},
      {"a saved item, forced", true, true, true},
  };
  for (const auto& c : cases) {
    const Variant task = TaskLinkedTo({ann}, c.save);
    // For the new task the path runs from Ann to her key field to Acme. Acme is added as a second
    // link, and its two people, Ann and Bob, become the rows. The saved task without force stops
    // before that, with one link and no table.
    const PrimaryContactsResult result = Get(task, Variant::Nothing(), "FullName", c.force);
    EXPECT_FALSE(result.failure.has_value()) << c.what;
    EXPECT_EQ(OutlookLinks(task), c.linked ? 2 : 1) << c.what;
    EXPECT_EQ(Rows(result).size(), c.linked ? 2u : 0u) << c.what;
    EXPECT_EQ(result.table->IsOpen(), c.linked) << c.what << ": no primary item, no table";
  }
}

// Two linked contacts of two companies: a new item is linked to both
// accounts and lists the contacts of each.
TEST_F(PrimaryContactsTest, ANewItemTakesEveryAccountItsContactsName) {
  const Variant ann = Person("Ann", "Lee");
  const Variant bob = Person("Bob", "Ray");
  const Variant cat = Person("Cat", "Day");
  const Variant acme = Company("Acme", {ann, cat});
  const Variant beta = Company("Beta", {bob});
  fields.WriteUserProperty(ann, "qvPrimaryCompanyEntryID", Variant(runtime::StoredEntryID(acme)));
  fields.WriteUserProperty(bob, "qvPrimaryCompanyEntryID", Variant(runtime::StoredEntryID(beta)));
  CallMember(ann, "Save");
  CallMember(bob, "Save");
  // Left unsaved on purpose, since a saved task would not take over the accounts.
  const Variant task = TaskLinkedTo({ann, bob}, false);

  const PrimaryContactsResult result = Get(task);

  EXPECT_FALSE(result.failure.has_value());
  // Two contacts linked at the start and the two companies they name make four.
  EXPECT_EQ(OutlookLinks(task), 4);
  // Cat is not linked to the task and names no company; she is listed because Acme has her among
  // its people. The rows of both companies are sorted together by FullName.
  EXPECT_EQ(Rows(result), (std::vector<std::string>{"Ann Lee|Lee|Ann|", "Bob Ray|Ray|Bob|", "Cat Day|Day|Cat|"}));
  // Asked again, the accounts are linked already: they count as the linked
  // companies they now are, and no link is added twice.
  EXPECT_EQ(Rows(Get(task)).size(), 3u);
  EXPECT_EQ(OutlookLinks(task), 4);
}

TEST_F(PrimaryContactsTest, WithoutPrimaryItemsTheTableIsNeverOpenedAndTheListIsEmptied) {
  const Variant ann = Person("Ann", "Lee");
  // Two ways of having no primary item: no links at all, and a link to a contact whose key field
  // names no company.
  for (const Variant& task : {TaskLinkedTo({}), TaskLinkedTo({ann})}) {
    auto list = List("Contacts");
    list->AddItem("stale entry");
    const PrimaryContactsResult result = Get(task, Variant(ObjectPtr(list)));
    EXPECT_FALSE(result.table->IsOpen());
    // The result carries a table object even here, but no fields were defined on it, so callers
    // have to check IsOpen before reading rows.
    EXPECT_EQ(result.table->Definitions().size(), 0u);
    EXPECT_TRUE(list->Entries().empty());
    EXPECT_FALSE(result.failure.has_value());
  }
}

// A recipients list: first the linked items with an address, then the
// companies' contacts by address once each; an address with an apostrophe
// is looked up as it is.
TEST_F(PrimaryContactsTest, ARecipientsListTakesEachAddressOnce) {
  const Variant ann = Person("Ann", "O'Brien", "ann.o'brien@acme.test");
  const Variant ann2 = Person("Annie", "O'Brien", "ann.o'brien@acme.test");
  const Variant bob = Person("Bob", "Ray");
  const Variant cat = Person("Cat", "Day", "cat@acme.test");
  // Ann and Annie share one address and Bob has none, so of the three people one row remains, that
  // of Ann, who comes first.
  const Variant acme = Company("Acme", {ann, ann2, bob});
  fields.WriteUserProperty(acme, "Email1Address", Variant(""));
  // The company needs an address of its own to appear among the linked items in a recipients list.
  LetMember(acme, "Email1Address", Variant("office@acme.test"));
  CallMember(acme, "Save");
  const Variant task = TaskLinkedTo({acme, cat});
  auto list = List("Recipients");
  auto wrapper = WrapperOf(list);

  const PrimaryContactsResult result = Get(task, Variant(ObjectPtr(wrapper)));

  EXPECT_FALSE(result.failure.has_value());
  EXPECT_EQ(Rows(result), (std::vector<std::string>{"Ann O'Brien|O'Brien|Ann|ann.o'brien@acme.test"}));
  // The list and the table differ: Acme and Cat Day come from the task's own links and are put in
  // the list only, while Ann O'Brien comes from the company and is in both.
  EXPECT_EQ(list->Entries(), (std::vector<std::string>{"Acme", "Cat Day", "Ann O'Brien"}));
}

TEST_F(PrimaryContactsTest, TheExtraFieldIsTheSortNameUnlessItIsTheName) {
  const Variant ann = Person("Ann", "Lee");
  // Gives the extra field a value, so that the JobTitle case can check its content and not just
  // that it exists.
  LetMember(ann, "JobTitle", Variant("Buyer"));
  CallMember(ann, "Save");
  const Variant task = TaskLinkedTo({Company("Acme", {ann})});
  const struct {
    const char* sortBy;
    // Seven fields are always defined, and a sort name other than FullName adds an eighth.
    // "fullNAME" still gives seven, so the name is compared without regard to case.
    std::size_t fieldCount;
    bool failed;
  } cases[] = {
      {"FullName", 7, false},
      {"fullNAME", 7, false},
      {"JobTitle", 8, false},
      {"FileAs", 0, true},  // a field the table has already
  };
  for (const auto& c : cases) {
    const PrimaryContactsResult result = Get(task, Variant::Nothing(), c.sortBy);
    // A name the table already has fails while the fields are being defined, which comes before
    // opening, so the failed table is closed.
    EXPECT_EQ(result.table->IsOpen(), !c.failed) << c.sortBy;
    if (!c.failed) {
      EXPECT_EQ(result.table->Definitions().size(), c.fieldCount) << c.sortBy;
    }
    EXPECT_EQ(result.failure.has_value(), c.failed) << c.sortBy;
    if (c.fieldCount == 8) {
      result.table->MoveFirst();
      // The extra field is added behind the seven fixed ones, hence position 7.
      EXPECT_EQ(result.table->Value(7).Text(), "Buyer");
      // Although JobTitle was given as the sort name, the table stays sorted by FullName; the name
      // adds a field that a caller can sort by.
      EXPECT_EQ(result.table->Sort(), "FullName");
    }
  }
}

// A failure that ends the gathering is reported, with the table as far as
// it got; ClientObject shows it in the standard error report.
TEST_F(PrimaryContactsTest, AGatheringEndedEarlyIsReported) {
  const Variant ann = Person("Ann", "Lee", "ann@acme.test");
  const Variant task = TaskLinkedTo({Company("Acme", {ann})});
  auto list = List("Contacts");

  // "EntryID" is used as the sort name because the table already has that field, which makes the
  // gathering fail at a known point, before the list is filled.
  const PrimaryContactsResult result = Get(task, Variant(ObjectPtr(list)), "EntryID");
  ASSERT_TRUE(result.failure.has_value()) << "the table cannot take a second EntryID field";
  EXPECT_FALSE(result.table->IsOpen());
  EXPECT_TRUE(list->Entries().empty());

  runtime::test::RecordingBoxes boxes;
  // Wraps the same primary object in the member that scripts call, with a recorder in place of
  // message boxes so that an error report can be counted and read.
  ClientPrimaryContacts members(primary, boxes);
  HandMembers(members);
  const Variant client = Variant(ObjectPtr(global));
  const struct {
    const char* sortBy;
    std::size_t boxes;
    // -1 means that the rows are not asked for, because the table of the failed case was never
    // opened.
    std::int32_t rows;
  } cases[] = {
      {"EntryID", 1, -1},
      {"FullName", 0, 1},
  };
  for (const auto& c : cases) {
    // The recorder lives through both cases, so the report of the failed one would otherwise be
    // counted against the good one.
    boxes.prompts.clear();
    const Variant table = CallMember(client, "GetPrimaryContactsFromItem",
                                     {task, Variant(ObjectPtr(List("Contacts"))), Variant(c.sortBy)});
    // The caller gets a table object in both cases; a failure shows in the report and in the
    // closed table, not in a missing result.
    ASSERT_TRUE(table.HoldsObject()) << c.sortBy;
    ASSERT_EQ(boxes.prompts.size(), c.boxes) << c.sortBy;
    if (c.boxes) {
      // rfind with position 0 tests for a beginning: it gives 0 when the report starts with the
      // member's name and npos otherwise.
      EXPECT_EQ(boxes.prompts[0].rfind("GetPrimaryContactsFromItem - ", 0), 0u) << boxes.prompts[0];
    }
    if (c.rows >= 0) {
      EXPECT_EQ(GetMember(table, "RecordCount").ToLong(), c.rows) << c.sortBy;
    }
  }
}

}  // namespace
}  // namespace qv::links::test
