// The link step of a database import: the sides of each link column, plain
// links from the items that carry a link value to their target, association
// items (found by the association folder's key, else by the two items' keys
// in a quoted filter), a table that joins a folder to itself, the primary
// key fields, a table keyed by FullName, the activities of "Journals" (only
// those the run imported), a table that cannot be read, and Cancel.
#include "addin/sync/import_links.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addin/sync/import_row_units.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "addin/sync/tests/import_steps_fakes.h"
#include "testing/temp_folder.h"

namespace qv::sync {
namespace {

using test::StepItemPtr;

Variant LinksText(const std::string& text) { return Variant(text); }

TEST(ImportLinkSidesTest, ALinkJoinsItsTableToItsTargetAndAnAssociationTablePairsItsTwoLinks) {
  const std::vector<ImportLink> plain{{"Contacts", "qvCompanyID", "Companies"}};
  const std::vector<ImportLink> association{{"Associations Contacts to Companies", "qvContactID", "Contacts"},
                                            {"Associations Contacts to Companies", "qvCompanyID", "Companies"}};
  const std::vector<ImportLink> secondFirst{{"Relations", "qvContact2ID", "Contacts"},
                                            {"Relations", "qvCompanyID", "Companies"}};
  const struct {
    const char* name;
    const std::vector<ImportLink>& links;
    std::size_t index;
    std::size_t associations;
    ImportLinkSides sides;
  } cases[] = {
      {"plain", plain, 0, 0, {"Contacts", "Contacts", "Companies", "qvCompanyID", false}},
      {"association", association, 0, 2,
       {"Associations Contacts to Companies", "Contacts", "Companies", "qvCompanyID", true}},
      {"second key first", secondFirst, 0, 2, {"Relations", "Companies", "Contacts", "qvContact2ID", true}},
      {"association's last link", association, 1, 2,
       {"Associations Contacts to Companies", "Associations Contacts to Companies", "Companies", "qvCompanyID",
        false}},
      {"one association", association, 0, 1,
       {"Associations Contacts to Companies", "Associations Contacts to Companies", "Contacts", "qvContactID",
        false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportLinkSides sides = LinkSidesOf(c.links, c.index, c.associations);
    EXPECT_EQ(sides.source, c.sides.source);
    EXPECT_EQ(sides.aliasA, c.sides.aliasA);
    EXPECT_EQ(sides.aliasB, c.sides.aliasB);
    EXPECT_EQ(sides.columnB, c.sides.columnB);
    EXPECT_EQ(sides.paired, c.sides.paired);
  }
}

class ImportLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    n.AddFolder("Contacts", "IPM.Contact.Quorvel", {{"qvContactID", 1}, {"qvCompanyID", 1}});
    n.AddFolder("Companies", "IPM.Post.Company",
                {{"qvCompanyID", 1}, {"qvPrimaryContactSearchKey", 1}, {"qvPrimaryContactEntryID", 1}});
    n.AddFolder("Journals", "IPM.Activity.Quorvel", {{"qvJournalID", 1}});
  }
  // The step over the tables written, with the links and the items made
  // that the run hands it.
  ImportStepEnd Links(const std::vector<test::SampleTable>& tables, const std::vector<ImportLink>& links) {
    const std::string path = (folder.Path() / ("db" + std::to_string(++files) + ".sqlite")).string();
    test::WriteSampleDatabase(path, tables);
    test::SampleDatabase database(path);
    const std::vector<ImportTable> set;
    ImportRun run{database, progress, false, set, links, made, notes};
    return ImportLinks(n).CreateLinks(run);
  }
  StepItemPtr Contact(const std::string& key, const std::string& company) {
    return n.Existing("Contacts", {{"qvContactID", key}, {"qvCompanyID", company}});
  }
  StepItemPtr Company(const std::string& key) { return n.Existing("Companies", {{"qvCompanyID", key}}); }

  qv::testing::TempFolder folder{"import-links"};
  int files = 0;
  test::StepNeighbours n;
  test::StepProgress progress;
  std::vector<ImportedItems> made;
  std::vector<std::string> notes;
};

TEST_F(ImportLinksTest, EveryItemCarryingTheLinkValueLinksItsTargetOnce) {
  const StepItemPtr ann = Contact("K1", "C1");
  const StepItemPtr bob = Contact("K2", "C1");
  const StepItemPtr cid = Contact("K3", "C9");
  const StepItemPtr acme = Company("C1");
  const StepItemPtr other = Company("C2");
  const test::SampleTable contacts{"Contacts",
                             {{"qvContactID"}, {"LastName"}, {"qvCompanyID"}},
                             {{LinksText("K1"), LinksText("Lee"), LinksText("C1")},
                              {LinksText("K2"), LinksText("Ray"), LinksText("C1")},
                              {LinksText("K3"), LinksText("Cid"), LinksText("C9")}}};
  n.classes.at("Contacts")->ConnectKeyField = "qvContactID";
  ASSERT_EQ(Links({contacts}, {{"Contacts", "qvCompanyID", "Companies"}}), ImportStepEnd::Done);
  for (const StepItemPtr& contact : {ann, bob}) {
    ASSERT_EQ(contact->links.size(), 1u) << "the second row finds the links in place";
    EXPECT_EQ(contact->links[0], acme);
    ASSERT_EQ(contact->keyParents.size(), 1u);
    EXPECT_EQ(contact->keyParents[0], acme);
    EXPECT_TRUE(contact->linkFieldsWritten);
    EXPECT_EQ(contact->saves, 2) << "the link-field update saves, then the item is saved";
  }
  EXPECT_TRUE(cid->links.empty()) << "no company carries C9";
  EXPECT_TRUE(other->links.empty() && acme->links.empty()) << "plain links run one way";
  EXPECT_EQ(n.classes.at("Companies")->ConnectKeyField, "qvCompanyID") << "the folder key of each side";
  EXPECT_TRUE(n.associations.empty());
}

TEST_F(ImportLinksTest, AnAssociationTableMakesAnAssociationItemPerRowFoundByItsKeyOrByTheQuotedKeysOfItsItems) {
  runtime::FolderClassFace& association =
      n.AddAssociation("Associations Contacts to Companies", "Contacts", "Companies");
  association.ConnectKeyField = "qvContacttoCompanyID";
  association.AssociatedKeyIsPrimary = true;
  const StepItemPtr ann = Contact("K1", "");
  const StepItemPtr obrien = Contact("O'Neil", "");
  const StepItemPtr acme = Company("C1");
  const StepItemPtr earlier =
      n.Existing("Associations Contacts to Companies", {{"qvContacttoCompanyID", "A1"}});
  const test::SampleTable table{"Associations Contacts to Companies",
                          {{"qvContacttoCompanyID"}, {"qvContactID"}, {"qvCompanyID"}},
                          {{LinksText("A1"), LinksText("K1"), LinksText("C1")},
                           {Variant::Null(), LinksText("O'Neil"), LinksText("C1")},
                           {LinksText("A3"), LinksText("K404"), LinksText("C1")}}};
  const std::string alias = "Associations Contacts to Companies";
  ASSERT_EQ(Links({table}, {{alias, "qvContactID", "Contacts"}, {alias, "qvCompanyID", "Companies"}}),
            ImportStepEnd::Done);
  ASSERT_EQ(n.associations.size(), 2u) << "the row whose contact is not found makes none";
  EXPECT_EQ(n.associations[0].a, ann);
  EXPECT_EQ(n.associations[0].b, acme);
  EXPECT_EQ(n.associations[0].existing, earlier) << "found by the association folder's key";
  EXPECT_EQ(n.associations[1].a, obrien);
  EXPECT_EQ(n.associations[1].existing, nullptr);
  ASSERT_EQ(n.filters.size(), 1u);
  EXPECT_EQ(n.filters[0], alias + ": [qvContactID] = 'O''Neil' And [qvCompanyID] = 'C1'");
  // The associated item holds its primary contact's keys.
  EXPECT_EQ(acme->user.at("qvPrimaryContactSearchKey").value, "SK-" + obrien->entryId);
  EXPECT_EQ(acme->user.at("qvPrimaryContactEntryID").value, obrien->entryId);
  EXPECT_EQ(acme->saves, 2);
  EXPECT_EQ(ann->user.count("qvPrimaryCompanySearchKey"), 0u) << "the associating key is not primary";
}

TEST_F(ImportLinksTest, PrimaryKeysRideOnTheSavesOfTheAssociationWhenThatLeavesWhatItWritesAsItWas) {
  n.folders.at("Contacts")->formFields["qvPrimaryCompanySearchKey"] = 1;
  n.folders.at("Contacts")->formFields["qvPrimaryCompanyEntryID"] = 1;
  const std::string alias = "Associations Contacts to Companies";
  const struct {
    const char* name;
    const char* ownKey;  // the key the making of an association writes itself
    bool makingSaves;
    int contactSaves;  // each contact's
    int companySaves;
  } cases[] = {
      // Keys of other names than the making's own: written first, carried
      // by the making's saves of both items.
      {"no key of its own", "", true, 1, 2},
      // The company's keys are the making's own: while they are empty the
      // making writes them (from the first contact), so they follow it
      // with a save of their own; once filled they go first.
      {"the company's keys its own", "qvPrimaryContactEntryID", true, 1, 3},
      // A making that saves nothing: each item is saved for its keys.
      {"no saves of its own", "", false, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    n = test::StepNeighbours();
    SetUp();
    n.folders.at("Contacts")->formFields["qvPrimaryCompanySearchKey"] = 1;
    n.folders.at("Contacts")->formFields["qvPrimaryCompanyEntryID"] = 1;
    runtime::FolderClassFace& association = n.AddAssociation(alias, "Contacts", "Companies");
    association.AssociatingKeyIsPrimary = true;
    association.AssociatedKeyIsPrimary = true;
    n.classes.at(alias)->associatingKey = c.ownKey;
    const StepItemPtr ann = Contact("K1", "");
    const StepItemPtr bob = Contact("K2", "");
    const StepItemPtr acme = Company("C1");
    for (const StepItemPtr& item : {ann, bob, acme}) item->saves = 0;
    const std::string ownKey = c.ownKey;
    const bool makingSaves = c.makingSaves;
    n.making = [&](const StepItemPtr& a, const StepItemPtr& b) {
      // The making's own key goes into the associated item while its key
      // or search key is empty.
      if (!ownKey.empty()) {
        const std::string searchKey = "qvPrimaryContactSearchKey";
        if (b->user[ownKey].value.empty() || b->user[searchKey].value.empty()) {
          n.WriteUserProperty(Variant(ObjectPtr(b)), ownKey, a->entryId, 1);
          n.WriteUserProperty(Variant(ObjectPtr(b)), searchKey, "SK-" + a->entryId, 1);
        }
      }
      if (makingSaves) {
        n.Save(Variant(ObjectPtr(a)));
        n.Save(Variant(ObjectPtr(b)));
      }
    };
    const test::SampleTable table{alias,
                                  {{"qvContactID"}, {"qvCompanyID"}},
                                  {{LinksText("K1"), LinksText("C1")}, {LinksText("K2"), LinksText("C1")}}};
    ASSERT_EQ(Links({table}, {{alias, "qvContactID", "Contacts"}, {alias, "qvCompanyID", "Companies"}}),
              ImportStepEnd::Done);
    ASSERT_EQ(n.associations.size(), 2u);
    // What is stored at the end is what a save after each association
    // stored: the last contact is the company's primary one.
    EXPECT_EQ(acme->user.at("qvPrimaryContactEntryID").value, bob->entryId);
    EXPECT_EQ(acme->user.at("qvPrimaryContactSearchKey").value, "SK-" + bob->entryId);
    for (const StepItemPtr& contact : {ann, bob}) {
      EXPECT_EQ(contact->user.at("qvPrimaryCompanyEntryID").value, acme->entryId);
      EXPECT_EQ(contact->user.at("qvPrimaryCompanySearchKey").value, "SK-" + acme->entryId);
      EXPECT_EQ(contact->saves, c.contactSaves);
      EXPECT_FALSE(contact->unsaved) << "nothing is left unsaved";
    }
    EXPECT_EQ(acme->saves, c.companySaves);
    EXPECT_FALSE(acme->unsaved);
  }
}

TEST_F(ImportLinksTest, ATableThatJoinsAFolderToItselfFindsItsSecondItemByTheSecondKey) {
  n.AddAssociation("Associations Contacts to Contacts", "Contacts", "Contacts");
  const StepItemPtr ann = Contact("K1", "");
  const StepItemPtr bob = Contact("K2", "");
  const std::string alias = "Associations Contacts to Contacts";
  const test::SampleTable table{alias,
                          {{"qvKeyField"}, {"qvContactID"}, {"qvContact2ID"}},
                          {{LinksText("R1"), LinksText("K1"), LinksText("K2")}}};
  ASSERT_EQ(Links({table}, {{alias, "qvContactID", "Contacts"}, {alias, "qvContact2ID", "Contacts"}}),
            ImportStepEnd::Done);
  ASSERT_EQ(n.associations.size(), 1u);
  EXPECT_EQ(n.associations[0].a, ann);
  EXPECT_EQ(n.associations[0].b, bob);
}

TEST_F(ImportLinksTest, ASourceKeyedByFullNameFindsNoItemsOnceItsKeyIsTheFolderKey) {
  const StepItemPtr ann = Contact("K1", "C1");
  Company("C1");
  n.classes.at("Contacts")->ConnectKeyField = "FullName";
  const test::SampleTable contacts{"Contacts", {{"FullName"}, {"qvCompanyID"}}, {{LinksText("Ann Lee"), LinksText("C1")}}};
  ASSERT_EQ(Links({contacts}, {{"Contacts", "qvCompanyID", "Companies"}}), ImportStepEnd::Done);
  EXPECT_EQ(n.classes.at("Contacts")->ConnectKeyField, "qvContactID");
  EXPECT_TRUE(ann->links.empty());
}

TEST_F(ImportLinksTest, OnlyTheActivitiesTheRunImportedTakeTheJournalsForm) {
  const struct {
    const char* name;
    bool imported;
  } cases[] = {{"one imported", true}, {"none imported", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    n.folders.at("Journals")->items.clear();
    made.clear();
    const StepItemPtr before = n.Existing("Journals", {});
    before->messageClass = before->own["MessageClass"] = "IPM.Activity";
    const StepItemPtr fresh = n.Existing("Journals", {});
    fresh->messageClass = fresh->own["MessageClass"] = "IPM.Activity";
    if (c.imported) made.push_back({"Journals", {fresh->entryId}});
    ASSERT_EQ(Links({}, {}), ImportStepEnd::Done);
    EXPECT_EQ(before->messageClass, "IPM.Activity");
    EXPECT_EQ(before->saves, 0);
    EXPECT_EQ(fresh->messageClass, c.imported ? "IPM.Activity.Quorvel" : "IPM.Activity");
    EXPECT_EQ(fresh->saves, c.imported ? 1 : 0);
  }
}

// The links of a step are made inside one run of links, which ends with
// the step however it ends: nothing the run kept outlives it.
TEST_F(ImportLinksTest, EveryAssociationIsMadeInsideOneRunOfLinksThatEndsWithTheStep) {
  n.AddAssociation("Associations Contacts to Companies", "Contacts", "Companies");
  Contact("K1", "C1");
  Contact("K2", "C1");
  Company("C1");
  n.classes.at("Contacts")->ConnectKeyField = "qvContactID";
  const test::SampleTable contacts{"Contacts",
                                   {{"qvContactID"}, {"qvCompanyID"}},
                                   {{LinksText("K1"), LinksText("C1")}, {LinksText("K2"), LinksText("C1")}}};
  const struct {
    const char* name;
    long cancelAfter;  // pumps until the cancel flag is set; 0 for none
    ImportStepEnd end;
    std::size_t associations;  // the row under way when the flag is found ends first
  } cases[] = {{"to its end", 0, ImportStepEnd::Done, 2}, {"cancelled", 1, ImportStepEnd::Cancelled, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    n.runsBegun = 0;
    n.runDepthAtAssociations.clear();
    progress.cancelAfterPumps = c.cancelAfter == 0 ? -1 : progress.pumps + c.cancelAfter;
    EXPECT_EQ(Links({contacts}, {{"Contacts", "qvCompanyID", "Companies"}}), c.end);
    EXPECT_EQ(n.runsBegun, 1);
    EXPECT_EQ(n.runDepth, 0) << "the run ended with the step";
    EXPECT_EQ(n.runDepthAtAssociations.size(), c.associations);
    for (const int depth : n.runDepthAtAssociations) EXPECT_EQ(depth, 1);
  }
}

TEST_F(ImportLinksTest, ATableThatCannotBeReadIsPassedOverAndCancelEndsTheStep) {
  const StepItemPtr ann = Contact("K1", "C1");
  Company("C1");
  const test::SampleTable contacts{"Contacts", {{"qvContactID"}, {"qvCompanyID"}}, {{LinksText("K1"), LinksText("C1")}}};
  EXPECT_EQ(Links({contacts}, {{"Companies", "qvCompanyID", "Companies"}, {"Contacts", "qvCompanyID", "Companies"}}),
            ImportStepEnd::Done);
  EXPECT_EQ(ann->links.size(), 1u) << "the link after the table that cannot be read is made";

  const StepItemPtr fresh = n.Existing("Journals", {});
  made.push_back({"Journals", {fresh->entryId}});
  progress.cancelAfterPumps = progress.pumps + 1;
  EXPECT_EQ(Links({contacts}, {{"Contacts", "qvCompanyID", "Companies"}}), ImportStepEnd::Cancelled);
  EXPECT_EQ(fresh->saves, 0) << "a cancelled run leaves Journals alone";
}

// Into an association folder that held nothing, a row's search for an
// association of its pair is left out where only the items the entry made
// could answer and none of them carries the pair; a pair that comes again
// finds the item made for it, in the same unit of rows or a later one; a
// folder that held an item is searched on every row.
struct KnownPairsCase {
  const char* name;
  bool folderHeldAnItem;
  // Each row's contact and company keys.
  std::vector<std::pair<std::string, std::string>> pairs;
  // The rows (from 1) that search the folder.
  std::vector<int> searchedRows;
  // The row whose association item each row found (0: none).
  std::vector<int> foundItemOf;
};

std::vector<std::pair<std::string, std::string>> KnownPairsDistinct(int rows) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 1; i <= rows; ++i) pairs.push_back({"K" + std::to_string(i), i % 2 ? "C1" : "C2"});
  return pairs;
}

class ImportLinksKnownPairsTest : public ImportLinksTest, public ::testing::WithParamInterface<KnownPairsCase> {};

TEST_P(ImportLinksKnownPairsTest, OnlyASearchTheItemsMadeCouldAnswerIsLeftOut) {
  const KnownPairsCase& c = GetParam();
  const std::string alias = "Associations Contacts to Companies";
  n.AddAssociation(alias, "Contacts", "Companies").ConnectKeyField = "qvContacttoCompanyID";
  n.associationFolder = alias;
  n.answerFilters = true;
  if (c.folderHeldAnItem) n.Existing(alias, {{"qvContactID", "K99"}, {"qvCompanyID", "C9"}});
  const std::size_t before = n.folders.at(alias)->items.size();
  Company("C1");
  Company("C2");
  std::map<std::string, bool> made;
  test::SampleTable table{alias, {{"qvContactID"}, {"qvCompanyID"}}, {}};
  for (const auto& [contact, company] : c.pairs) {
    if (!made[contact]) Contact(contact, "");
    made[contact] = true;
    table.rows.push_back({LinksText(contact), LinksText(company)});
  }
  ASSERT_EQ(Links({table}, {{alias, "qvContactID", "Contacts"}, {alias, "qvCompanyID", "Companies"}}),
            ImportStepEnd::Done);

  std::vector<std::string> searched;
  for (const int row : c.searchedRows) {
    const auto& [contact, company] = c.pairs[static_cast<std::size_t>(row - 1)];
    searched.push_back(alias + ": [qvContactID] = '" + contact + "' And [qvCompanyID] = '" + company + "'");
  }
  EXPECT_EQ(n.filters, searched);
  ASSERT_EQ(n.associations.size(), c.pairs.size());
  const auto& items = n.folders.at(alias)->items;
  for (std::size_t row = 0; row < c.pairs.size(); ++row) {
    SCOPED_TRACE(row + 1);
    const int of = c.foundItemOf[row];
    // The items made: one for each row that found none, in row order.
    int index = 0;
    for (int earlier = 0; of != 0 && earlier < of - 1; ++earlier) index += c.foundItemOf[static_cast<std::size_t>(earlier)] == 0;
    EXPECT_EQ(n.associations[row].existing, of == 0 ? nullptr : items[before + static_cast<std::size_t>(index)]);
  }
}

constexpr int kKnownPairsPerUnit = static_cast<int>(ImportRowUnits::kRowsPerUnit);

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportLinksKnownPairsTest,
    ::testing::Values(
        KnownPairsCase{"DistinctPairs", false, {{"K1", "C1"}, {"K2", "C1"}, {"K1", "C2"}}, {}, {0, 0, 0}},
        KnownPairsCase{"APairAgain", false, {{"K1", "C1"}, {"K2", "C1"}, {"K1", "C1"}}, {3}, {0, 0, 1}},
        KnownPairsCase{"FolderHeldAnItem", true, {{"K1", "C1"}, {"K2", "C1"}, {"K1", "C1"}}, {1, 2, 3}, {0, 0, 1}},
        KnownPairsCase{"ASecondUnit", false, KnownPairsDistinct(kKnownPairsPerUnit + 2), {},
                       std::vector<int>(static_cast<std::size_t>(kKnownPairsPerUnit + 2), 0)},
        KnownPairsCase{"APairAgainInTheNextUnit", false,
                       [] {
                         auto pairs = KnownPairsDistinct(kKnownPairsPerUnit + 1);
                         pairs.push_back(pairs.front());
                         return pairs;
                       }(),
                       {kKnownPairsPerUnit + 2},
                       [] {
                         std::vector<int> of(static_cast<std::size_t>(kKnownPairsPerUnit + 2), 0);
                         of.back() = 1;
                         return of;
                       }()}),
    [](const ::testing::TestParamInfo<KnownPairsCase>& pairsCase) { return std::string(pairsCase.param.name); });

}  // namespace
}  // namespace qv::sync

namespace qv::sync {
namespace {

// A database that counts the catalogue lookups of column names.
struct CatalogueCountingDatabase : test::SampleDatabase {
  using test::SampleDatabase::SampleDatabase;
  std::string ColumnName(const std::string& table, const std::string& column) override {
    ++asked[table + "." + column];
    return test::SampleDatabase::ColumnName(table, column);
  }
  std::map<std::string, int> asked;
};

// The file is read-only for the run: the link step reads the catalogue's
// spelling of each column of a table once, however many rows ask, and
// every row links as it did when each asked the catalogue itself.
TEST_F(ImportLinksTest, ALinkTableAsksTheCatalogueForEachColumnNameOnce) {
  std::vector<StepItemPtr> contacts;
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 6; ++i) {
    const std::string key = "K" + std::to_string(i);
    const std::string company = i % 2 == 0 ? "C1" : "C2";
    contacts.push_back(Contact(key, company));
    rows.push_back({LinksText(key), LinksText("Name " + key), LinksText(company)});
  }
  const StepItemPtr c1 = Company("C1");
  const StepItemPtr c2 = Company("C2");
  n.classes.at("Contacts")->ConnectKeyField = "qvContactID";
  const std::string path = (folder.Path() / "counted.sqlite").string();
  test::WriteSampleDatabase(path, {{"Contacts", {{"qvContactID"}, {"LastName"}, {"qvCompanyID"}}, rows}});
  CatalogueCountingDatabase database(path);
  const std::vector<ImportTable> set;
  const std::vector<ImportLink> links{{"Contacts", "qvCompanyID", "Companies"}};
  ImportRun run{database, progress, false, set, links, made, notes};
  ASSERT_EQ(ImportLinks(n).CreateLinks(run), ImportStepEnd::Done);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    ASSERT_EQ(contacts[i]->links.size(), 1u) << i;
    EXPECT_EQ(contacts[i]->links[0], i % 2 == 0 ? c1 : c2) << i;
  }
  ASSERT_FALSE(database.asked.empty());
  for (const auto& [column, count] : database.asked) EXPECT_EQ(count, 1) << column;
}

}  // namespace
}  // namespace qv::sync
