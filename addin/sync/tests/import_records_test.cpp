// The rows of an imported table becoming items: each column by its own
// name, by a synonym or as a "qv" user property; the whole value of a
// column; the street lines in their numbered order; numbers read with
// their digit grouping; a new user property typed by its column; the
// existing-items check, keys imported earlier in the run included; the
// activities of "Journals"; an item that cannot be made; a key column the
// catalogue does not list.
#include "addin/sync/import_records.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "addin/sync/import_columns.h"
#include "addin/sync/test_support/import_sample_tables.h"
#include "addin/sync/tests/import_steps_fakes.h"
#include "platform/ado/constants.h"
#include "platform/windows/message_box.h"
#include "testing/temp_folder.h"

namespace qv::sync {
namespace {

using test::StepItemPtr;

Variant RecordsText(const char* text) { return Variant(std::string(text)); }

// A test describes a table as a SampleTable, hands it to Import, and then looks at the folder's
// items, `made`, `notes` and `progress`. The fixture is fresh for each test but not for each case
// inside a test, so loops over cases have to empty the folders and reset the flags themselves.
class ImportRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number beside a property name is the type the folder's form lends it, and the tests rely
    // on it to decide how a text value is read: under 3 "12 pcs" becomes 12, under 6 "perhaps" is
    // not written at all.
    contacts = n.AddFolder("Contacts", "IPM.Contact.Quorvel",
                           {{"qvContactID", 1}, {"qvQuantity", 3}, {"qvNotes", 1}, {"qvRate", 14}, {"qvActive", 6},
                            {"qvMet", 5}});
    // qvDuration is lent here as type 3 so that a text column of the same name can show that the
    // lent type wins over the column's.
    journals = n.AddFolder("Journals", "IPM.Activity.Quorvel", {{"qvJournalID", 1}, {"qvDuration", 3}});
  }
  // The table written and imported into the folder of its name, keyed by
  // `key`.
  // The table written and handed to the step as the run hands it: opened
  // by its name, filtered to the rows with a key.
  ImportStepEnd Import(const test::SampleTable& table, const std::string& key) {
    // The counter gives each call a file of its own (db1, db2 and so on), so a test that imports
    // several tables or cases never writes into the file of an earlier call.
    const std::string path = (folder.Path() / ("db" + std::to_string(++files) + ".sqlite")).string();
    test::WriteSampleDatabase(path, {table});
    test::SampleDatabase database(path);
    // The table's name serves as the folder alias too, so a test table must be named after a
    // folder made in SetUp. The key goes in as the test spelled it, which leaves the lookup in the
    // catalogue to the step.
    const ImportTable imported{table.name, table.name, Variant::Nothing(), n.FolderByAlias(table.name), key,
                               database.Columns(table.name)};
    std::shared_ptr<ado::Recordset> rows = database.OpenTable(table.name);
    // An empty name means the catalogue does not list the key column. No filter is set then, and
    // the step receives all the rows and has to pass the table over by itself.
    const std::string keyName = database.ColumnName(table.name, key);
    // Only the catalogue's spelling is put between the brackets, never the key as the test wrote
    // it. The filter drops the rows whose key is Null before the step sees them.
    if (!keyName.empty()) rows->SetFilter(Variant("[" + keyName + "] <> Null"));
    const std::vector<ImportTable> tables{imported};
    // The run starts with the items and notes that earlier calls left in the fixture, so two calls
    // in a row behave like two tables of one run. A test that wants a new run clears `made` first.
    ImportRun run{database, progress, checkExisting, tables, links, made, notes};
    run.itemsHeldMost = itemsHeldMost;
    const ImportStepEnd end = step.ImportRows(imported, *rows, run);
    // Copied back whatever the step returned, so a cancelled or failed import can be examined as
    // well.
    made = run.imported;
    notes = run.notes;
    return end;
  }
  // Returns the folder's own list, not a copy, so clear() on it really empties the folder. An
  // alias that was never added throws from at().
  std::vector<StepItemPtr>& Items(const std::string& alias) { return n.folders.at(alias)->items; }

  qv::testing::TempFolder folder{"import-records"};
  int files = 0;
  test::StepNeighbours n;
  test::StepFolderPtr contacts;
  test::StepFolderPtr journals;
  test::StepProgress progress;
  // Must stay below `n`: members are initialised in the order they are declared, and the step is
  // built from `n`.
  ImportRecords step{n};
  // What the run keeps from table to table.
  bool checkExisting = false;
  std::vector<ImportedItems> made;
  std::vector<std::string> notes;
  // The run's link columns and its bound on the items held for them.
  std::vector<ImportLink> links;
  // Far above what these tables produce, so the bound has no effect unless a test lowers it.
  std::size_t itemsHeldMost = 20000;
};

// One row with a key and one more column per case. All values are text, so the conversion seen
// comes from the type of the target property. Text is kept whole, semicolons included; a value
// that does not fit its type, an unlent "qv" name on a contact, or a name that is neither property
// nor synonym writes nothing.
TEST_F(ImportRecordsTest, EachColumnGoesWhereItsNameSays) {
  const struct {
    test::SampleColumn column;
    const char* value;
    const char* property;  // own property, or "user:<name>"
    const char* expected;  // "(none)": nothing written
  } cases[] = {
      {{"LastName"}, "Smith; Jones", "LastName", "Smith; Jones"},
      {{"CompanyName"}, "Acme", "CompanyName", "Acme"},
      {{"E-Mail"}, "a@b.example", "Email1Address", "a@b.example"},
      {{"Web Page"}, "www.example.org", "WebPage", "www.example.org"},
      {{"Tel(W)"}, "555 1234", "BusinessTelephoneNumber", "555 1234"},
      {{"Town"}, "Ghent", "BusinessAddressCity", "Ghent"},
      {{"Contact Name"}, "Ann", "FirstName", "Ann"},
      {{"qvNotes"}, "first; second", "user:qvNotes", "first; second"},
      {{"qvQuantity"}, "12 pcs", "user:qvQuantity", "12"},
      {{"qvQuantity"}, "1,234.50", "user:qvQuantity", "1234.5"},
      {{"qvQuantity"}, "-7", "user:qvQuantity", "-7"},
      {{"qvQuantity"}, "many", "user:qvQuantity", "(none)"},
      {{"qvRate"}, "2,500", "user:qvRate", "2500"},
      {{"qvActive"}, "True", "user:qvActive", "True"},
      {{"qvActive"}, "perhaps", "user:qvActive", "(none)"},
      {{"qvMet"}, "2024-03-05", "user:qvMet", "3/5/2024"},
      {{"qvMet"}, "someday", "user:qvMet", "(none)"},
      {{"qvUnknown"}, "x", "user:qvUnknown", "(none)"},
      {{"Colour"}, "blue", "Colour", "(none)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column.name + std::string(" = ") + c.value);
    // Without this, front() below would still be the item of the first case.
    Items("Contacts").clear();
    const test::SampleTable table{"Contacts", {{"qvContactID"}, c.column}, {{RecordsText("K1"), RecordsText(c.value)}}};
    ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Done);
    ASSERT_EQ(Items("Contacts").size(), 1u);
    const StepItemPtr& item = Items("Contacts").front();
    const std::string property = c.property;
    // Stays "(none)" when the property is absent, so a case expecting "(none)" proves that nothing
    // was written, not that an empty value was.
    std::string written = "(none)";
    // rfind with position 0 matches only at the start, which makes it a prefix test; substr(5)
    // then cuts off the five characters of "user:".
    if (property.rfind("user:", 0) == 0) {
      auto found = item->user.find(property.substr(5));
      if (found != item->user.end()) written = found->second.value;
    } else {
      auto found = item->own.find(property);
      if (found != item->own.end()) written = found->second;
    }
    EXPECT_EQ(written, c.expected);
    // The key is there even where the other value was dropped: a bad value costs its own column,
    // not the item.
    EXPECT_EQ(item->user.at("qvContactID").value, "K1");
  }
}

// A value that cannot be read does not stop the import: K1 is still made without its quantity, and
// the rows after it go on.
TEST_F(ImportRecordsTest, AValueThatIsNoNumberIsReportedWithItsTableAndColumn) {
  const test::SampleTable table{"Contacts",
                          {{"qvContactID"}, {"qvQuantity"}},
                          {{RecordsText("K1"), RecordsText("many")}, {RecordsText("K2"), RecordsText("3")}, {RecordsText("K3"), Variant::Null()}}};
  ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Done);
  ASSERT_EQ(notes.size(), 1u) << "a Null value has nothing to report";
  // The braces mark the values put into the message, the same convention ItemNotMadeMessage
  // follows.
  EXPECT_EQ(notes[0], "The value {many} of column {qvQuantity} in table {Contacts} is no number and was not imported.");
  ASSERT_EQ(Items("Contacts").size(), 3u);
  EXPECT_EQ(Items("Contacts")[1]->user.at("qvQuantity").value, "3");
}

// The order comes from the number in the column's name, not from its place in the table. "Address
// 2" standing before "Address 1" still gives "1 Main St Suite 5", and a second line on its own
// gives "Rear" with no blank in front.
TEST_F(ImportRecordsTest, TheStreetLinesJoinInTheirNumberedOrderWhateverTheColumnOrder) {
  const struct {
    std::vector<test::SampleColumn> columns;
    std::vector<Variant> values;
    const char* street;
  } cases[] = {
      {{{"Address 1"}, {"Address 2"}}, {RecordsText("1 Main St"), RecordsText("Suite 5")}, "1 Main St Suite 5"},
      {{{"Address 2"}, {"Address 1"}}, {RecordsText("Suite 5"), RecordsText("1 Main St")}, "1 Main St Suite 5"},
      {{{"add2"}, {"address line 1"}}, {RecordsText("Floor 2"), RecordsText("3 Quay")}, "3 Quay Floor 2"},
      {{{"Address1"}}, {RecordsText("9 Dock Rd")}, "9 Dock Rd"},
      {{{"Address L2"}}, {RecordsText("Rear")}, "Rear"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.street);
    Items("Contacts").clear();
    test::SampleTable table{"Contacts", {{"qvContactID"}}, {{RecordsText("K1")}}};
    // Columns and values are appended in step behind the key, because a value belongs to the
    // column at the same index.
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      table.columns.push_back(c.columns[i]);
      table.rows[0].push_back(c.values[i]);
    }
    ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Done);
    ASSERT_EQ(Items("Contacts").size(), 1u);
    EXPECT_EQ(Items("Contacts").front()->own.at("BusinessAddressStreet"), c.street);
  }
}

TEST_F(ImportRecordsTest, ANewUserPropertyTakesItsTypeFromItsOwnColumn) {
  // Journals' activities carry only the properties their folder's form
  // lends them; the others are made for the columns, each typed by its own
  // column, not by the column before it.
  const test::SampleTable table{"Journals",
                          {{"qvJournalID"},
                           {"qvCount", ado::adInteger},
                           {"qvWhen", ado::adDate},
                           {"qvDone", ado::adBoolean},
                           {"qvCost", ado::adCurrency},
                           {"qvMemo", ado::adLongVarWChar},
                           {"qvBig", ado::adBigInt},
                           {"qvDuration", ado::adVarWChar}},
                          {{RecordsText("J1"), Variant::Long(4), Variant::Date(vb::DateSerial(2024, 3, 5)), Variant::Boolean(true),
                            Variant::Currency(12.5), RecordsText("long text"), Variant::Long(9), RecordsText("90 min")}}};
  ASSERT_EQ(Import(table, "qvJournalID"), ImportStepEnd::Done);
  ASSERT_EQ(Items("Journals").size(), 1u);
  const StepItemPtr& item = Items("Journals").front();
  // The step leaves the plain class on the activity instead of the folder's own; the link step
  // changes it later.
  EXPECT_EQ(item->messageClass, "IPM.Activity");
  // Six of the eight properties are typed by their columns. qvJournalID and qvDuration are lent by
  // the form, so qvDuration is type 3 although its column is text, and "90 min" is stored as "90".
  const struct {
    const char* name;
    std::int32_t type;
  } expected[] = {{"qvJournalID", 1}, {"qvCount", 3}, {"qvWhen", 5},  {"qvDone", 6},
                  {"qvCost", 14},     {"qvMemo", 1},  {"qvBig", 3},   {"qvDuration", 3}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(item->user.count(e.name), 1u);
    EXPECT_EQ(item->user.at(e.name).type, e.type);
  }
  EXPECT_EQ(item->user.at("qvDuration").value, "90") << "the lent property keeps its number type";
  EXPECT_EQ(item->user.at("qvDone").value, "True");
  // These EntryIDs are how the link step tells the activities of this run from those that were in
  // Journals before, so an item missing here would keep its plain form.
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].alias, "Journals");
  EXPECT_EQ(made[0].entryIds, std::vector<std::string>{item->entryId});
}

// With the check on, a key counts as present if the folder held it or an earlier row made it, and
// blanks around it are ignored: with A in the folder, the keys A, B and " B " make one item, for
// B. With it off, each row makes an item, duplicates included.
TEST_F(ImportRecordsTest, TheExistingItemsCheckCountsKeysImportedEarlierInTheRun) {
  const struct {
    const char* name;
    bool check;
    std::vector<std::string> before;  // keys of the folder's items before
    std::vector<const char*> keys;    // the table's keys
    std::size_t made;
  } cases[] = {
      {"check, empty folder, a key twice", true, {}, {"A", "A", "B"}, 2},
      {"no check, empty folder, a key twice", false, {}, {"A", "A", "B"}, 3},
      {"check, the folder holds A", true, {"A"}, {"A", "B", " B "}, 1},
      {"no check, the folder holds A", false, {"A"}, {"A", "B"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Items("Contacts").clear();
    // Drops the record of the last case's items, so the case starts as a new run.
    made.clear();
    checkExisting = c.check;
    for (const std::string& key : c.before) n.Existing("Contacts", {{"qvContactID", key}});
    test::SampleTable table{"Contacts", {{"qvContactID"}, {"LastName"}}, {}};
    for (const char* key : c.keys) table.rows.push_back({RecordsText(key), RecordsText("Name")});
    ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Done);
    // Items that were in the folder before stay there, so they are added to the number made.
    EXPECT_EQ(Items("Contacts").size(), c.before.size() + c.made);
  }
}

// The items made are held open for the link step only when the run has
// links to make, and no more than the run's bound over all its tables: the
// first ones, beside their EntryIDs.
TEST_F(ImportRecordsTest, TheItemsHeldForTheLinksAreBoundedOverTheRun) {
  const struct {
    const char* name;
    bool links;
    std::size_t most;
    std::size_t heldFirst;
    std::size_t heldSecond;
  } cases[] = {
      {"no links", false, 20000, 0, 0},
      {"links, under the bound", true, 20000, 3, 2},
      {"links, the bound reached in the first table", true, 2, 2, 0},
      {"links, the bound reached in the second table", true, 4, 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Items("Contacts").clear();
    Items("Journals").clear();
    // Items still held from the last case would otherwise be carried into this one, and the size
    // check below would see more than two entries.
    made.clear();
    links.clear();
    // One link in the run is enough for the items of both tables to be held.
    if (c.links) links.push_back({"Journals", "qvContactID", "Contacts"});
    itemsHeldMost = c.most;
    test::SampleTable contactRows{"Contacts", {{"qvContactID"}, {"LastName"}}, {}};
    for (const char* key : {"A", "B", "C"}) contactRows.rows.push_back({RecordsText(key), RecordsText("Name")});
    ASSERT_EQ(Import(contactRows, "qvContactID"), ImportStepEnd::Done);
    test::SampleTable journalRows{"Journals", {{"qvJournalID"}, {"qvContactID"}}, {}};
    for (const char* key : {"J1", "J2"}) journalRows.rows.push_back({RecordsText(key), RecordsText("A")});
    ASSERT_EQ(Import(journalRows, "qvJournalID"), ImportStepEnd::Done);
    ASSERT_EQ(made.size(), 2u);
    // The bound limits only the items held open; the EntryIDs are recorded in full, so the link
    // step still knows every item made.
    ASSERT_EQ(made[0].entryIds.size(), 3u);
    ASSERT_EQ(made[1].entryIds.size(), 2u);
    ASSERT_EQ(made[0].items.size(), c.heldFirst);
    ASSERT_EQ(made[1].items.size(), c.heldSecond);
    for (std::size_t i = 0; i < made[0].items.size(); ++i) {
      // The held items are the first ones in row order, so index i means the same item in both
      // lists, although `items` may be the shorter one.
      EXPECT_EQ(test::ItemOf(made[0].items[i])->entryId, made[0].entryIds[i]) << "held beside its EntryID";
    }
  }
}

TEST_F(ImportRecordsTest, RowsWithoutAKeyAndAKeyColumnTheCatalogueDoesNotListMakeNoItems) {
  const test::SampleTable table{"Contacts",
                          {{"qvContactID"}, {"LastName"}},
                          {{RecordsText("K1"), RecordsText("One")}, {Variant::Null(), RecordsText("No key")}, {RecordsText("K3"), RecordsText("Three")}}};
  // The table spells the column "qvContactID"; the key differs only in case and is still resolved.
  ASSERT_EQ(Import(table, "qvcontactid"), ImportStepEnd::Done) << "the catalogue's spelling is used";
  ASSERT_EQ(Items("Contacts").size(), 2u);
  EXPECT_EQ(Items("Contacts")[0]->own.at("LastName"), "One");
  EXPECT_EQ(Items("Contacts")[1]->own.at("LastName"), "Three");
  // None of these names a column, including the one that contains brackets and the empty one. The
  // step answers Done and not Failed, so such a table does not end the run.
  for (const char* key : {"qvMissingID", "] OR 1=1 OR [x", ""}) {
    SCOPED_TRACE(key);
    Items("Contacts").clear();
    EXPECT_EQ(Import(table, key), ImportStepEnd::Done);
    EXPECT_TRUE(Items("Contacts").empty()) << "a key column the catalogue does not list: the table is passed over";
  }
}

TEST_F(ImportRecordsTest, AContactTakesItsFileAsAndSubjectFromItsNameAndGetsItsIcon) {
  const test::SampleTable table{"Contacts",
                          {{"qvContactID"}, {"FullName"}, {"Company"}},
                          {{RecordsText("K1"), RecordsText("Ann Lee"), RecordsText("Acme")}}};
  ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Done);
  ASSERT_EQ(Items("Contacts").size(), 1u);
  const StepItemPtr& item = Items("Contacts").front();
  EXPECT_EQ(item->own.at("FileAs"), "Ann Lee");
  EXPECT_EQ(item->own.at("Subject"), "Ann Lee");
  EXPECT_EQ(item->own.at("CompanyName"), "Acme");
  EXPECT_TRUE(item->iconReset);
  EXPECT_TRUE(item->linkFieldsWritten);
  // The fields, the link fields and the icon are all covered by a single save per new item.
  EXPECT_EQ(item->saves, 1);
}

// The table has two rows but only one message is expected: the step stops at the first item it
// cannot make instead of reporting each row.
TEST_F(ImportRecordsTest, AnItemThatCannotBeMadeEndsTheRunWithTheMessageItsValuesAsPlaceholders) {
  contacts->refuseNewItems = true;
  const test::SampleTable table{"Contacts", {{"qvContactID"}}, {{RecordsText("K1")}, {RecordsText("K2")}}};
  ASSERT_EQ(Import(table, "qvContactID"), ImportStepEnd::Failed);
  ASSERT_EQ(progress.messages.size(), 1u);
  EXPECT_EQ(progress.messages[0].first, "{The form cannot be found.} - Folder : {Contacts}");
  EXPECT_EQ(progress.messages[0].second, win::mb::Critical);
  // Braces inside the error text become parentheses, since a brace there would be taken for the
  // edge of a placeholder.
  EXPECT_EQ(ItemNotMadeMessage("x {y}", "A"), "{x (y)} - Folder : {A}");
}

TEST_F(ImportRecordsTest, CancelEndsTheRunAfterTheRowUnderWay) {
  // Counted in pumps since `progress` was made, not in rows.
  progress.cancelAfterPumps = 3;
  const test::SampleTable table{"Contacts", {{"qvContactID"}, {"LastName"}}, {{RecordsText("K1"), RecordsText("A")}, {RecordsText("K2"), RecordsText("B")}}};
  EXPECT_EQ(Import(table, "qvContactID"), ImportStepEnd::Cancelled);
  // Checks only that the import stopped short, without fixing the row on which the third pump
  // falls.
  EXPECT_LT(Items("Contacts").size(), 2u);
}

// The step opens one run of rows before its first item and must close it on each way out, so the
// depth is 1 while items are made and 0 afterwards. Items pile up in the folder from case to case,
// which does no harm because only the counters are compared.
TEST_F(ImportRecordsTest, EveryItemIsMadeWithinOneRunOfRowsThatEndsWithTheStepHoweverItEnds) {
  const test::SampleTable table{"Contacts", {{"qvContactID"}, {"LastName"}}, {{RecordsText("K1"), RecordsText("A")}, {RecordsText("K2"), RecordsText("B")}}};
  const struct {
    const char* name;
    std::function<void()> arrange;
    ImportStepEnd end;
  } cases[] = {
      {"to its end", [] {}, ImportStepEnd::Done},
      {"cancelled", [&] { progress.cancelAfterPumps = 3; }, ImportStepEnd::Cancelled},
      {"an item that cannot be made", [&] { contacts->refuseNewItems = true; }, ImportStepEnd::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    n.rowsRunsBegun = 0;
    n.rowsRunDepthAtItems.clear();
    // The cancel mark of 3 is an absolute count, so pumps left over from the case before would
    // trigger it too early.
    progress.pumps = 0;
    c.arrange();
    EXPECT_EQ(Import(table, "qvContactID"), c.end);
    EXPECT_EQ(n.rowsRunsBegun, 1);
    EXPECT_EQ(n.rowsRunDepth, 0) << "the run ended with the step";
    // Only a full run has a known number of items; the other two may stop with fewer or none, and
    // the loop below then has nothing to check.
    if (c.end == ImportStepEnd::Done) {
      EXPECT_EQ(n.rowsRunDepthAtItems.size(), 2u);
    }
    for (const int depth : n.rowsRunDepthAtItems) EXPECT_EQ(depth, 1) << "an item made outside the run";
    // What `arrange` set lives in the fixture and would leak into the next case; -1 means no
    // cancel.
    progress.cancelAfterPumps = -1;
    contacts->refuseNewItems = false;
  }
}

// A comma counts as grouping only when exactly three digits follow it: "1,234,567" is read whole,
// but "12,5" stops at 12 and "1,2345" at 1. Leading blanks are skipped and text after the number
// is ignored, while text or a comma in front means there is no number.
TEST(ImportColumnsTest, NumbersAreReadWithTheirDigitGrouping) {
  const struct {
    const char* text;
    const char* number;  // "" for none
  } cases[] = {
      {"1,234.50", "1234.5"}, {"12 pcs", "12"},     {"1,234,567", "1234567"}, {"12,5", "12"},
      {"1,23", "1"},          {"  42", "42"},       {"-3.25 kg", "-3.25"},    {"0", "0"},
      {"pcs 12", ""},         {"", ""},             {",123", ""},             {"1,2345", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto number = LeadingNumberText(c.text);
    // No number compares as "", which keeps it apart from a real zero, read as "0".
    EXPECT_EQ(number.value_or(""), c.number);
  }
}

// Names match without regard to case. "Names" gives LastName while "Name" gives FirstName, so a
// change to the table's entries or their order can send a column to another property.
TEST(ImportColumnsTest, TheSynonymTableIsReadFromTheTop) {
  const struct {
    const char* column;
    const char* property;
    // The place of a street line, 1 or 2, by which the lines are later joined; 0 for a column that
    // is no numbered line.
    int line;
  } cases[] = {
      {"EMAIL", "Email1Address", 0},   {"Home Page", "WebPage", 0},  {"ID", "CustomerID", 0},
      {"Address", "BusinessAddress", 0}, {"ADD1", "BusinessAddressStreet", 1},
      {"address line 2", "BusinessAddressStreet", 2}, {"Names", "LastName", 0}, {"Name", "FirstName", 0},
      {"Business", "CompanyName", 0},  {"e mail", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    // Starts at a value no case expects, so the check also proves that `line` is set to 0 when no
    // synonym matches, as for "e mail".
    int line = -1;
    EXPECT_EQ(SynonymProperty(c.column, line), c.property);
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
}  // namespace qv::sync
