// The database import's two writing steps on a started session over the
// shipped default folder set, with a database of companies, contacts and
// the association table of the two: the rows become items of their folders
// (their columns in the contact form's own fields and the forms' key
// fields), each contact links its company, each contact and its company
// are joined by one association item (the association table's rows found
// again by their keys), and a second import with the existing-items check
// adds nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/session/addin_session.h"
#include "addin/session/tests/import_session_fixture.h"
#include "addin/sync/access_import_steps.h"
#include "addin/sync/import_row_units.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "platform/automation/object.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "testing/temp_folder.h"

namespace qv::session {
namespace {

constexpr const char* kImportAssociationAlias = "Associations Contacts to Companies";

Variant ImportSessionText(const std::string& text) { return Variant(text); }

class ImportStepsSessionTest : public test::ImportSessionTest {
 protected:
  void SetUp() override {
    ImportSessionTest::SetUp();
    path = (folder.Path() / "sample.sqlite").string();
    sync::test::WriteSampleDatabase(
        path, {{"Companies",
                {{"qvCompanyID"}, {"CompanyName"}, {"City"}},
                {{ImportSessionText("C1"), ImportSessionText("Acme"), ImportSessionText("Ghent")}, {ImportSessionText("C2"), ImportSessionText("Bolt & Nut"), ImportSessionText("Bruges")}}},
               {"Contacts",
                {{"qvContactID"}, {"FullName"}, {"E-Mail"}, {"qvCompanyID"}},
                {{ImportSessionText("K1"), ImportSessionText("Ann Lee"), ImportSessionText("ann@acme.example"), ImportSessionText("C1")},
                 {ImportSessionText("K2"), ImportSessionText("Bob Ray"), ImportSessionText("bob@acme.example"), ImportSessionText("C1")},
                 {ImportSessionText("K3"), ImportSessionText("Cid O'Neil"), ImportSessionText("cid@bolt.example"), ImportSessionText("C2")}}},
               {kImportAssociationAlias,
                {{"qvContacttoCompanyID"}, {"qvContactID"}, {"qvCompanyID"}},
                {{ImportSessionText("A1"), ImportSessionText("K1"), ImportSessionText("C1")}, {ImportSessionText("A2"), ImportSessionText("K3"), ImportSessionText("C2")}}}});
  }

  // One run of the two steps over the sample, in catalogue order.
  sync::ImportStepEnd Import(bool checkExisting) {
    return RunImportSteps(path,
                          {{kImportAssociationAlias, "qvContacttoCompanyID"}, {"Companies", "qvCompanyID"}, {"Contacts", "qvContactID"}},
                          {{kImportAssociationAlias, "qvContactID", "Contacts"},
                           {kImportAssociationAlias, "qvCompanyID", "Companies"},
                           {"Contacts", "qvCompanyID", "Companies"}},
                          checkExisting);
  }

  Variant ItemByKey(const std::string& alias, const std::string& key, const std::string& value) {
    return CallMember(clientObject, "FindMessageByKeyField",
                      {Variant(key), Variant(value), Folder(alias), Variant(true), Variant(true)});
  }
  bool Links(const Variant& item, const Variant& linked) {
    const Variant answer = CallMember(clientObject, "LinkExistsByID", {item, linked});
    return !answer.IsEmpty() && answer.ToBool();
  }

  qv::testing::TempFolder folder{"import-session"};
  std::string path;
};

TEST_F(ImportStepsSessionTest, CompaniesContactsTheirLinksAndAssociationItemsAndASecondRunAddsNothing) {
  const long associationsBefore = Count(kImportAssociationAlias);
  ASSERT_EQ(Import(false), sync::ImportStepEnd::Done) << ::testing::PrintToString(progress.messages);
  ASSERT_EQ(Count("Companies"), 2);
  ASSERT_EQ(Count("Contacts"), 3);

  const Variant acme = ItemByKey("Companies", "qvCompanyID", "C1");
  const Variant bolt = ItemByKey("Companies", "qvCompanyID", "C2");
  ASSERT_TRUE(acme.HoldsObject() && bolt.HoldsObject());
  EXPECT_EQ(GetMember(acme, "CompanyName").Text(), "Acme");
  EXPECT_EQ(GetMember(bolt, "BusinessAddressCity").Text(), "Bruges");
  const struct {
    const char* key;
    const char* fullName;
    const char* email;
    const Variant& company;
  } contacts[] = {{"K1", "Ann Lee", "ann@acme.example", acme},
                  {"K2", "Bob Ray", "bob@acme.example", acme},
                  {"K3", "Cid O'Neil", "cid@bolt.example", bolt}};
  for (const auto& c : contacts) {
    SCOPED_TRACE(c.key);
    const Variant contact = ItemByKey("Contacts", "qvContactID", c.key);
    ASSERT_TRUE(contact.HoldsObject());
    EXPECT_EQ(GetMember(contact, "FullName").Text(), c.fullName);
    EXPECT_EQ(GetMember(contact, "FileAs").Text(), c.fullName);
    EXPECT_EQ(UserText(contact, "qvCompanyID"), UserText(c.company, "qvCompanyID"));
    EXPECT_TRUE(Links(contact, c.company)) << "the contact links its company";
    EXPECT_FALSE(Links(contact, &c.company == &acme ? bolt : acme));
  }
  // Each row of the association table is an association item of its two;
  // the set associates contacts with companies, so the contacts' link
  // column joins the third pair (K2, C1) by an association item too, and
  // the pairs the table named are found again by their keys, not doubled.
  EXPECT_EQ(Count(kImportAssociationAlias), associationsBefore + 3);
  const Variant a1 = ItemByKey(kImportAssociationAlias, "qvContacttoCompanyID", "A1");
  ASSERT_TRUE(a1.HoldsObject());
  EXPECT_EQ(UserText(a1, "qvAssociatingEntryID"),
            GetMember(ItemByKey("Contacts", "qvContactID", "K1"), "EntryID").Text());
  EXPECT_EQ(UserText(a1, "qvAssociatedEntryID"), GetMember(acme, "EntryID").Text());

  // The same import again, checking for existing items: nothing new.
  ASSERT_EQ(Import(true), sync::ImportStepEnd::Done);
  EXPECT_EQ(Count("Companies"), 2);
  EXPECT_EQ(Count("Contacts"), 3);
  EXPECT_EQ(Count(kImportAssociationAlias), associationsBefore + 3);
}

// The link step takes up the contacts the rows step made instead of opening
// them again, but only while the store holds what each saved: a contact
// another object stored between the steps is opened afresh, so the link
// step's saves keep that change and are not refused as a save over it.
TEST_F(ImportStepsSessionTest, AContactStoredElsewhereBetweenTheStepsIsLinkedAsStoredNow) {
  bool changed = false;
  progress.onStatus = [&](const std::string& status) {
    if (changed || status.rfind("Create Associations", 0) != 0) return;
    changed = true;
    const Variant ann = ItemByKey("Contacts", "qvContactID", "K1");
    ASSERT_TRUE(ann.HoldsObject());
    const mapi::MessagePtr elsewhere = store.mailbox->OpenMessage(mapi::FromHexId(GetMember(ann, "EntryID").Text()));
    elsewhere->Set(mapi::tags::PR_TITLE, mapi::PropValue::String("Changed Elsewhere"));
    elsewhere->SaveChanges();
  };
  ASSERT_EQ(Import(false), sync::ImportStepEnd::Done) << ::testing::PrintToString(progress.messages);
  progress.onStatus = nullptr;
  ASSERT_TRUE(changed);

  const Variant ann = ItemByKey("Contacts", "qvContactID", "K1");
  const Variant acme = ItemByKey("Companies", "qvCompanyID", "C1");
  ASSERT_TRUE(ann.HoldsObject() && acme.HoldsObject());
  EXPECT_EQ(GetMember(ann, "JobTitle").Text(), "Changed Elsewhere");
  EXPECT_TRUE(Links(ann, acme)) << "the contact links its company";
  EXPECT_TRUE(Links(acme, ann)) << "the company links the contact";
}

// A save of the link step that the store refuses midway, after its rows are
// written, is undone alone, as a save that is its own: the saves of its row
// before it stay, a later save of the same item writes what it held, and the
// rows after it go on. The first association row makes nine saves: the
// first, one between and the last are refused in turn.
class ImportLinkSaveRefusedTest : public ImportStepsSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImportLinkSaveRefusedTest, TheRowsOtherSavesStayAndTheImportEndsWhole) {
  const long associationsBefore = Count(kImportAssociationAlias);
  const int refusedSave = GetParam();
  int linkSaves = 0;
  store.mailbox->SetFaultHook([&](std::string_view stage) {
    // Only the link step's statuses begin so; the rows step's name a table.
    const bool linking = !progress.statuses.empty() && progress.statuses.back().rfind("Creat", 0) == 0;
    if (linking && stage == "message.commit" && ++linkSaves == refusedSave) {
      mapi::Fail(mapi::err::NO_ACCESS, "the store refused the save");
    }
  });
  ASSERT_EQ(Import(false), sync::ImportStepEnd::Done);
  store.mailbox->SetFaultHook(nullptr);
  ASSERT_GT(linkSaves, refusedSave) << "the refused save was one of the link step's";

  EXPECT_EQ(Count(kImportAssociationAlias), associationsBefore + 3);
  const Variant acme = ItemByKey("Companies", "qvCompanyID", "C1");
  const Variant bolt = ItemByKey("Companies", "qvCompanyID", "C2");
  ASSERT_TRUE(acme.HoldsObject() && bolt.HoldsObject());
  const struct {
    const char* contact;
    const char* association;
    const Variant& company;
  } pairs[] = {{"K1", "A1", acme}, {"K2", nullptr, acme}, {"K3", "A2", bolt}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.contact);
    const Variant contact = ItemByKey("Contacts", "qvContactID", p.contact);
    ASSERT_TRUE(contact.HoldsObject());
    EXPECT_TRUE(Links(contact, p.company));
    EXPECT_EQ(UserText(contact, "qvPrimaryCompanyEntryID"), GetMember(p.company, "EntryID").Text());
    if (p.association == nullptr) continue;
    const Variant association = ItemByKey(kImportAssociationAlias, "qvContacttoCompanyID", p.association);
    ASSERT_TRUE(association.HoldsObject()) << "made by a save before the refused one";
    EXPECT_EQ(UserText(association, "qvAssociatingEntryID"), GetMember(contact, "EntryID").Text());
    EXPECT_EQ(UserText(association, "qvAssociatedEntryID"), GetMember(p.company, "EntryID").Text());
  }
}

INSTANTIATE_TEST_SUITE_P(FirstBetweenAndLastOfTheFirstRow, ImportLinkSaveRefusedTest, ::testing::Values(1, 5, 9));

// Several links per item, as the contacts' link column alone makes them:
// every contact is joined to its company by an association item, and each
// of the three lists the other two. What is stored on both sides is held
// to what the rows say: each item's link list is its own search key, then
// those of what it links in the order the rows linked them (a company: each
// contact of it, then that contact's association item), its link records
// name the same items by EntryID, and each association item names its two.
class ImportLinkListsSessionTest : public test::ImportSessionTest {
 protected:
  void SetUp() override {
    ImportSessionTest::SetUp();
    path = (folder.Path() / "lists.sqlite").string();
    sync::test::SampleTable companies{"Companies", {{"qvCompanyID"}, {"CompanyName"}}, {}};
    for (const auto& [key, name] : kCompanies) companies.rows.push_back({Variant(std::string(key)), Variant(std::string(name))});
    sync::test::SampleTable contacts{"Contacts", {{"qvContactID"}, {"FullName"}, {"qvCompanyID"}}, {}};
    for (const auto& c : kContacts) {
      contacts.rows.push_back({Variant(std::string(c.key)), Variant(std::string(c.name)), Variant(std::string(c.company))});
    }
    sync::test::WriteSampleDatabase(path, {companies, contacts});
  }

  Variant ItemByKey(const std::string& alias, const std::string& key, const std::string& value) {
    return CallMember(clientObject, "FindMessageByKeyField",
                      {Variant(key), Variant(value), Folder(alias), Variant(true), Variant(true)});
  }
  // The association item whose associating side is the item of that EntryID.
  Variant AssociationOf(const std::string& entryId) {
    const Variant items = GetMember(Folder(kImportAssociationAlias), "Items");
    Variant found = Variant::Nothing();
    const long count = GetMember(items, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      const Variant item = CallMember(items, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
      if (UserText(item, "qvAssociatingEntryID") != entryId) continue;
      EXPECT_FALSE(found.HoldsObject()) << "one association item per pair";
      found = item;
    }
    return found;
  }
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  // The EntryIDs the item's link records name, in their order (in capitals).
  static std::vector<std::string> RecordIds(const Variant& item) {
    std::vector<std::string> ids;
    const std::string text = UserText(item, "qvRS");
    const std::string mark = "EntryID='";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      at += mark.size();
      ids.push_back(Upper(text.substr(at, text.find('\'', at) - at)));
    }
    return ids;
  }

  struct Contact {
    const char* key;
    const char* name;
    const char* company;
  };
  static constexpr std::pair<const char*, const char*> kCompanies[] = {{"C1", "Acme"}, {"C2", "Bolt"}};
  static constexpr Contact kContacts[] = {{"K1", "Ann Lee", "C1"}, {"K2", "Bob Ray", "C2"}, {"K3", "Cid Fox", "C1"},
                                          {"K4", "Dan Orr", "C1"}, {"K5", "Eve Poe", "C2"}, {"K6", "Fay Ude", "C1"}};
  qv::testing::TempFolder folder{"import-lists"};
  std::string path;
};

TEST_F(ImportLinkListsSessionTest, EachSideListsWhatItLinksInTheOrderOfTheRowsAndEachAssociationNamesItsTwo) {
  ASSERT_EQ(RunImportSteps(path, {{"Companies", "qvCompanyID"}, {"Contacts", "qvContactID"}},
                           {{"Contacts", "qvCompanyID", "Companies"}}, false),
            sync::ImportStepEnd::Done)
      << ::testing::PrintToString(progress.messages);
  for (const auto& [companyKey, companyName] : kCompanies) {
    SCOPED_TRACE(companyKey);
    const Variant company = ItemByKey("Companies", "qvCompanyID", companyKey);
    ASSERT_TRUE(company.HoldsObject());
    const std::string companyId = GetMember(company, "EntryID").Text();
    const std::string companySearchKey = UserText(company, "qvSearchKey");
    ASSERT_FALSE(companySearchKey.empty());
    std::string companyList = companySearchKey + ";";
    std::vector<std::string> companyRecords;
    for (const Contact& c : kContacts) {
      if (std::string(c.company) != companyKey) continue;
      SCOPED_TRACE(c.key);
      const Variant contact = ItemByKey("Contacts", "qvContactID", c.key);
      ASSERT_TRUE(contact.HoldsObject());
      const std::string contactId = GetMember(contact, "EntryID").Text();
      const std::string contactSearchKey = UserText(contact, "qvSearchKey");
      ASSERT_FALSE(contactSearchKey.empty());
      const Variant association = AssociationOf(contactId);
      ASSERT_TRUE(association.HoldsObject());
      const std::string associationId = GetMember(association, "EntryID").Text();
      const std::string associationSearchKey = UserText(association, "qvSearchKey");
      ASSERT_FALSE(associationSearchKey.empty());

      EXPECT_EQ(UserText(contact, "qvLinks"), contactSearchKey + ";" + companySearchKey + ";" + associationSearchKey + ";");
      EXPECT_EQ(RecordIds(contact), (std::vector<std::string>{Upper(companyId), Upper(associationId)}));
      EXPECT_EQ(UserText(contact, "qvPrimaryCompanyEntryID"), companyId);

      EXPECT_EQ(UserText(association, "qvAssociatedEntryID"), companyId);
      EXPECT_EQ(UserText(association, "qvAssociatingSearchKey"), contactSearchKey);
      EXPECT_EQ(UserText(association, "qvAssociatedSearchKey"), companySearchKey);
      EXPECT_EQ(UserText(association, "qvContactID"), c.key);
      EXPECT_EQ(UserText(association, "qvCompanyID"), companyKey);
      const std::string associationList = UserText(association, "qvLinks");
      EXPECT_EQ(associationList.rfind(associationSearchKey + ";", 0), 0u) << associationList;
      EXPECT_NE(associationList.find(contactSearchKey + ";"), std::string::npos) << associationList;
      EXPECT_NE(associationList.find(companySearchKey + ";"), std::string::npos) << associationList;

      companyList += contactSearchKey + ";" + associationSearchKey + ";";
      companyRecords.push_back(Upper(contactId));
      companyRecords.push_back(Upper(associationId));
    }
    EXPECT_EQ(UserText(company, "qvLinks"), companyList);
    EXPECT_EQ(RecordIds(company), companyRecords);
  }
}

// The link step's saves land in units of several rows: after each row but
// every kRowsPerUnit-th the store still holds the open unit, and at the end
// of the step none, however it ends. A cancel stops after the row it came
// with, and the rows before it are stored: a unit left undone would have
// taken their association items back.
struct LinkUnitsCase {
  const char* name;
  int contacts;
  // The row after which the person cancels; 0: never.
  int cancelAfter;
};

class ImportLinkUnitsSessionTest : public test::ImportSessionTest,
                                   public ::testing::WithParamInterface<LinkUnitsCase> {
 protected:
  void SetUp() override {
    ImportSessionTest::SetUp();
    path = (folder.Path() / "units.sqlite").string();
    sync::test::SampleTable companies{"Companies", {{"qvCompanyID"}, {"CompanyName"}}, {}};
    companies.rows.push_back({Variant(std::string("C1")), Variant(std::string("Acme"))});
    companies.rows.push_back({Variant(std::string("C2")), Variant(std::string("Bolt"))});
    sync::test::SampleTable contacts{"Contacts", {{"qvContactID"}, {"FullName"}, {"qvCompanyID"}}, {}};
    for (int i = 1; i <= GetParam().contacts; ++i) {
      const std::string n = std::to_string(i);
      contacts.rows.push_back({Variant("K" + n), Variant("Name" + n + " Last" + n), Variant(std::string(i % 2 ? "C1" : "C2"))});
    }
    sync::test::WriteSampleDatabase(path, {companies, contacts});
  }

  qv::testing::TempFolder folder{"import-units"};
  std::string path;
};

TEST_P(ImportLinkUnitsSessionTest, RowsShareAUnitThatEveryWayOutCommits) {
  const LinkUnitsCase& c = GetParam();
  const long associationsBefore = Count(kImportAssociationAlias);
  constexpr int kPerUnit = static_cast<int>(sync::ImportRowUnits::kRowsPerUnit);
  // Whether a unit was open after each row of the link step, in order.
  std::vector<bool> openAfterRow;
  progress.onStatus = [&](const std::string& status) {
    if (status.rfind("Creating Links for", 0) != 0) return;
    openAfterRow.push_back(store.mailbox->InUnitOfWork());
    if (static_cast<int>(openAfterRow.size()) == c.cancelAfter) progress.cancel = true;
  };
  const sync::ImportStepEnd end = RunImportSteps(path, {{"Companies", "qvCompanyID"}, {"Contacts", "qvContactID"}},
                                                 {{"Contacts", "qvCompanyID", "Companies"}}, false);
  progress.onStatus = nullptr;
  progress.cancel = false;
  EXPECT_EQ(end, c.cancelAfter ? sync::ImportStepEnd::Cancelled : sync::ImportStepEnd::Done);
  EXPECT_FALSE(store.mailbox->InUnitOfWork()) << "the step left its unit open";

  const int rows = c.cancelAfter ? c.cancelAfter : c.contacts;
  std::vector<bool> expected;
  for (int row = 1; row <= rows; ++row) expected.push_back(row % kPerUnit != 0);
  EXPECT_EQ(openAfterRow, expected);
  EXPECT_EQ(Count(kImportAssociationAlias), associationsBefore + rows) << "each row linked before the end is stored";
  EXPECT_EQ(Count("Contacts"), c.contacts);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportLinkUnitsSessionTest,
    ::testing::Values(LinkUnitsCase{"OneUnitAndPartOfTheNext", static_cast<int>(sync::ImportRowUnits::kRowsPerUnit) + 3, 0},
                      LinkUnitsCase{"CancelledInTheFirstUnit", 6, 3}),
    [](const ::testing::TestParamInfo<LinkUnitsCase>& unitsCase) { return std::string(unitsCase.param.name); });

// The rows step's saves land in units of several rows too, while no row
// searches the folder: after each contact but every kRowsPerUnit-th the
// store holds the open unit, none at the end of the step however it ends,
// and a cancel keeps the rows made before it. With the existing-items check
// on a folder that holds items each row searches it, outside any unit.
struct RowUnitsCase {
  const char* name;
  int contacts;
  // The contact after whose row the person cancels; 0: never.
  int cancelAfter;
  // The existing-items check, over a Contacts folder holding one item.
  bool searching;
};

class ImportRowUnitsSessionTest : public test::ImportSessionTest,
                                  public ::testing::WithParamInterface<RowUnitsCase> {
 protected:
  void SetUp() override {
    ImportSessionTest::SetUp();
    path = (folder.Path() / "row-units.sqlite").string();
    sync::test::SampleTable contacts{"Contacts", {{"qvContactID"}, {"FullName"}}, {}};
    for (int i = 1; i <= GetParam().contacts; ++i) {
      const std::string n = std::to_string(i);
      contacts.rows.push_back({Variant("K" + n), Variant("Name" + n + " Last" + n)});
    }
    sync::test::WriteSampleDatabase(path, {contacts});
  }

  qv::testing::TempFolder folder{"import-row-units"};
  std::string path;
};

TEST_P(ImportRowUnitsSessionTest, RowsShareAUnitUnlessTheySearch) {
  const RowUnitsCase& c = GetParam();
  if (c.searching) {
    const Variant held = CallMember(GetMember(Folder("Contacts"), "Items"), "Add");
    LetMember(held, "FullName", Variant(std::string("Held Before")));
    CallMember(held, "Save");
  }
  const long contactsBefore = Count("Contacts");
  constexpr int kPerUnit = static_cast<int>(sync::ImportRowUnits::kRowsPerUnit);
  // Whether a unit was open after each contact's row, in order (the status
  // of the table's start, before any row, left out).
  std::vector<bool> openAfterRow;
  bool started = false;
  progress.onStatus = [&](const std::string& status) {
    if (status.rfind("Importing Table", 0) != 0) return;
    if (!started) {
      started = true;
      return;
    }
    openAfterRow.push_back(store.mailbox->InUnitOfWork());
    if (static_cast<int>(openAfterRow.size()) == c.cancelAfter) progress.cancel = true;
  };
  const sync::ImportStepEnd end = RunImportSteps(path, {{"Contacts", "qvContactID"}}, {}, c.searching);
  progress.onStatus = nullptr;
  progress.cancel = false;
  EXPECT_EQ(end, c.cancelAfter ? sync::ImportStepEnd::Cancelled : sync::ImportStepEnd::Done);
  EXPECT_FALSE(store.mailbox->InUnitOfWork()) << "the step left its unit open";

  // The cancel ends the step in the next row's fields, before its save.
  const int rows = c.cancelAfter ? c.cancelAfter : c.contacts;
  std::vector<bool> expected;
  for (int row = 1; row <= rows; ++row) expected.push_back(!c.searching && row % kPerUnit != 0);
  EXPECT_EQ(openAfterRow, expected);
  EXPECT_EQ(Count("Contacts"), contactsBefore + rows) << "each row made before the end is stored";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ImportRowUnitsSessionTest,
    ::testing::Values(RowUnitsCase{"OneUnitAndPartOfTheNext", static_cast<int>(sync::ImportRowUnits::kRowsPerUnit) + 3, 0, false},
                      RowUnitsCase{"CancelledInTheFirstUnit", 6, 3, false},
                      RowUnitsCase{"SearchingRowsCommitEach", 5, 0, true}),
    [](const ::testing::TestParamInfo<RowUnitsCase>& unitsCase) { return std::string(unitsCase.param.name); });

}  // namespace
}  // namespace qv::session
