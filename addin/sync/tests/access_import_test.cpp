// The database import's run over real database files (SQLite samples, the
// Access fixture and damaged copies of it) and a session of fakes: the
// table dialog's choice, the key columns, the lists of tables, the link
// columns, the checks of the forms, the questions, the steps it calls and
// what it answers.
#include "addin/sync/access_import.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/not_built.h"
#include "addin/sync/access_import_database.h"
#include "addin/sync/test_support/import_sample.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::sync {
namespace {

using sync::testing::RoadSampleTables;
using sync::testing::SampleTable;
using sync::testing::WriteSampleDatabase;

// What stands for a client folder.
class FakeClientFolder : public Object {
 public:
  std::string TypeName() const override { return "MAPIFolder"; }
  const MemberTable& Members() const override {
    // Members returns a reference, so the empty table has to outlive the call; all instances share
    // it.
    static const MemberTable table;
    return table;
  }
};

// A folder class of the set: its alias, its associations, its folder (a
// plain object standing for the client folder) and its key field.
class FakeFolderClass : public Object, public runtime::FolderClassFace {
 public:
  // Each class makes a folder object of its own. ProbeForm relies on this when it looks for the
  // class that a folder belongs to by comparing pointers.
  explicit FakeFolderClass(std::string alias) : alias_(std::move(alias)), folder_(std::make_shared<FakeClientFolder>()) {}
  std::string TypeName() const override { return "clsFolder"; }
  const MemberTable& Members() const override {
    static const MemberTable table;
    return table;
  }
  std::string FolderAlias() override { return alias_; }
  std::string ParentFolderAlias() override { return {}; }
  Variant Folder() override { return Variant(ObjectPtr(folder_)); }
  std::string DefaultField() override { return "Subject"; }
  std::string FolderItem() override { return alias_; }
  std::string FolderItems() override { return alias_; }
  std::string AssociatingKeyField() override { return {}; }
  std::string AssociatedKeyField() override { return {}; }
  const ObjectPtr& FolderObject() const { return folder_; }

 private:
  std::string alias_;
  ObjectPtr folder_;
};

// English singular and plural of the words the tests use.
std::string SingularOf(const std::string& text) {
  std::vector<std::string> words;
  for (std::string w : vb::Split(vb::Trim(text), " ")) {
    // The "ies" test has to come first: "Companies" becomes "Company", while the plain "s" branch
    // would leave "Companie". Words are changed one by one, so "Associations Contacts to
    // Companies" becomes "Association Contact to Company".
    if (vb::Like(vb::LCase(w), "*ies")) {
      w = w.substr(0, w.size() - 3) + "y";
    } else if (vb::Like(vb::LCase(w), "*s")) {
      w.pop_back();
    }
    words.push_back(w);
  }
  std::string joined;
  for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
  return joined;
}

// Looks only at the last letter of the whole text: "Company" gives "Companies", "Order" gives
// "Orders" and "Contacts" stays as it is. Empty text goes back at once because back() needs at
// least one character.
std::string PluralOf(const std::string& text) {
  if (text.empty()) return text;
  if (text.back() == 'y') return text.substr(0, text.size() - 1) + "ies";
  if (text.back() == 's') return text;
  return text + "s";
}

// Plays both the session and its progress window: Progress() returns this same object, so boxes
// from either side use one queue of answers and are recorded in one list. A test sets up the
// folders, forms and answers, runs the import and then reads what was recorded.
class ImportSessionFake : public AccessImportNeighbours, public ImportProgress {
 public:
  // The folder set: aliases in order.
  std::vector<std::shared_ptr<FakeFolderClass>> classes;
  // Aliases whose folder has no client folder.
  std::set<std::string> withoutFolder;
  // Per alias: the message class of a new item and the fields its form has.
  std::map<std::string, std::string> formClass;
  // The alias must be spelled here, and in the other sets and maps keyed by alias, exactly as in
  // the folder class; only Class() ignores case.
  std::map<std::string, std::set<std::string>> formFields;
  // Aliases for which ProbeForm raises an error instead of answering.
  std::set<std::string> probeFails;

  std::string programFolder = "/nowhere";
  std::vector<std::string> chosen;
  std::string chosenDatabase;  // the dialog's file after it closed; empty: the one proposed
  // The starting text lets a test tell a dialog that was never opened from one that was opened
  // with an empty path.
  std::string proposed = "(not asked)";
  std::deque<std::int32_t> answers;  // the boxes' answers, in order
  std::vector<std::string> boxes;
  std::vector<std::int32_t> styles;
  std::vector<std::string> translated;
  std::vector<std::string> statuses;
  long cancelAfterPolls = -1;  // the cancel flag is set at that poll
  long polls = 0;
  bool statusShown = false;
  bool statusEnded = false;
  modQVL::ExecutionLog log;

  // Gives the class back so that a test can go on changing it. The order of the calls is the order
  // in which FolderAliases lists the set.
  std::shared_ptr<FakeFolderClass> Add(const std::string& alias, std::vector<std::string> associations = {}) {
    auto c = std::make_shared<FakeFolderClass>(alias);
    c->Associations = std::move(associations);
    classes.push_back(c);
    return c;
  }
  // Null when no class has the alias; FolderClass and FolderByAlias turn that into Nothing.
  std::shared_ptr<FakeFolderClass> Class(const std::string& alias) {
    for (auto& c : classes) {
      if (vb::LCase(c->FolderAlias()) == vb::LCase(alias)) return c;
    }
    return nullptr;
  }

  modQVL::ExecutionLog& Tracer() override { return log; }
  std::string Singular(const std::string& text) override { return SingularOf(text); }
  std::string Plural(const std::string& text) override { return PluralOf(text); }
  std::string ProgramFolder() override { return programFolder; }
  bool FileExists(const std::string& path) override { return std::filesystem::is_regular_file(path); }
  // The path goes in as the proposal and comes out as the file picked, which stays the proposal
  // while chosenDatabase is empty. An empty list of tables stands for the dialog's Cancel.
  std::vector<std::string> ChooseTables(std::string& database) override {
    proposed = database;
    if (!chosenDatabase.empty()) database = chosenDatabase;
    return chosen;
  }
  std::unique_ptr<ImportDatabase> OpenDatabase(const std::string& path) override { return OpenImportDatabase(path); }
  Variant FolderClass(const std::string& alias) override {
    auto c = Class(alias);
    return c ? Variant(ObjectPtr(c)) : Variant::Nothing();
  }
  std::vector<std::string> FolderAliases() override {
    std::vector<std::string> aliases;
    for (auto& c : classes) aliases.push_back(c->FolderAlias());
    return aliases;
  }
  Variant FolderByAlias(const std::string& alias) override {
    auto c = Class(alias);
    // The set is asked with the class's own spelling of the alias, so the caller's upper or lower
    // case makes no difference.
    if (!c || withoutFolder.count(c->FolderAlias())) return Variant::Nothing();
    return c->Folder();
  }
  FormProbe ProbeForm(const Variant& folder, const std::vector<std::string>& names) override {
    for (auto& c : classes) {
      // The folder is recognised by object identity, not by name. One that belongs to no class in
      // the set falls through to the error after the loop.
      if (c->FolderObject() != folder.AsObject()) continue;
      const std::string alias = c->FolderAlias();
      if (probeFails.count(alias)) Raise(-2147221233, "Outlook", "The form cannot be opened");
      FormProbe probe;
      probe.messageClass = formClass.count(alias) ? formClass[alias] : "IPM.Note";
      // Gives one flag for each name, in the order asked. An alias without an entry gets an empty
      // set here, so its form has none of the fields.
      for (const std::string& n : names) probe.has.push_back(formFields[alias].count(n) > 0);
      return probe;
    }
    Raise(91, "Outlook", "Object variable not set");
  }
  std::string Translate(const std::string& text) override {
    // The text is kept with its braces, so a test can see which parts were marked as values, while
    // the caller gets it without them.
    translated.push_back(text);
    return RemoveBraces(text);
  }
  std::int32_t Box(const std::string& text, std::int32_t style) override {
    translated.push_back(text);
    boxes.push_back(RemoveBraces(text));
    styles.push_back(style);
    // With the queue empty a box answers 1, so a test has to queue answers for the questions only
    // and not for the closing message.
    if (answers.empty()) return 1;
    const std::int32_t a = answers.front();
    answers.pop_front();
    return a;
  }
  ImportProgress& Progress() override { return *this; }
  void ShowStatusWindow(const std::string&) override { statusShown = true; }
  void HideStatusWindow() override {}
  void ShowProgressBar() override {}
  void EndStatusWindow() override { statusEnded = true; }

  void SetStatus(const std::string& text) override {
    translated.push_back(text);
    statuses.push_back(RemoveBraces(text));
  }
  void SetProgress(long, long) override {}
  void DoEvents() override {}
  // Polls are counted only while the limit is not negative, because the first test ends the
  // expression otherwise. A limit of 0 cancels at the first poll (1 > 0), a limit of 2 at the
  // third (3 > 2).
  bool CancelRequested() override { return cancelAfterPolls >= 0 && ++polls > cancelAfterPolls; }
  std::int32_t ShowMessage(const std::string& text, std::int32_t style) override { return Box(text, style); }

  // What translation does with a text: the braces of its values go.
  static std::string RemoveBraces(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c != '{' && c != '}') out += c;
    }
    return out;
  }
};

// What one ImportRows call was given, copied during the call so that it can be checked after the
// run has ended.
struct RecordsCall {
  std::string table;
  std::string key;
  long rows = 0;
  bool checkExisting = false;
  std::vector<std::string> links;
};

class RecordsFake : public ImportRecordsStep {
 public:
  std::vector<RecordsCall> calls;
  ImportStepEnd answer = ImportStepEnd::Done;
  // Takes only the row count from the recordset and reads no row. The same answer is given for
  // each table, so a test that sets Cancelled or Failed stops the run at its first table.
  ImportStepEnd ImportRows(const ImportTable& table, ado::Recordset& rows, ImportRun& run) override {
    RecordsCall call{table.table, table.keyField, rows.RecordCount(), run.checkExisting, {}};
    for (const ImportLink& l : run.links) call.links.push_back(l.Text());
    calls.push_back(call);
    return answer;
  }
};

class LinksFake : public ImportLinksStep {
 public:
  int calls = 0;
  ImportStepEnd answer = ImportStepEnd::Done;
  std::vector<std::string> notes;
  ImportStepEnd CreateLinks(ImportRun& run) override {
    ++calls;
    // Notes have to be added to the run before the answer is given; they are the lines that the
    // closing message shows below "Import Complete".
    for (const std::string& n : notes) run.notes.push_back(n);
    return answer;
  }
};

ado::FieldDef Col(const std::string& name, int type = ado::adVarWChar) {
  ado::FieldDef f;
  f.name = name;
  f.type = type;
  f.definedSize = type == ado::adVarWChar ? 40 : 4;
  f.attributes = ado::adFldIsNullable;
  return f;
}

// Makes every column a text column, key and link columns included, which is enough for the tests
// that go by column names. Without rows the table is written empty.
SampleTable Table(const std::string& name, const std::vector<std::string>& columns,
                  std::vector<std::vector<Variant>> rows = {}) {
  SampleTable t{name, {}, std::move(rows)};
  for (const std::string& c : columns) t.fields.push_back(Col(c));
  return t;
}

// Each test starts with the three folders of the road sample, whose forms hold every key and link
// column, so a run passes the form checks unless the test takes something away.
class AccessImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Add("Companies");
    session.Add("Contacts");
    session.Add("Associations Contacts to Companies", {"Contacts", "Companies"});
    for (const char* alias : {"Companies", "Contacts", "Associations Contacts to Companies"}) {
      // Gives classes such as "IPM.Contact.QVCompanies". The part after "IPM.Contact" makes the
      // form a custom one; the form of a plain "IPM.Contact" is not checked for its fields.
      session.formClass[alias] = std::string("IPM.Contact.QV") + alias;
    }
    session.formFields["Companies"] = {"qvCompanyID"};
    session.formFields["Contacts"] = {"qvContactID", "qvCompanyID"};
    session.formFields["Associations Contacts to Companies"] = {"qvContacttoCompanyID", "qvContactID", "qvCompanyID"};
    path = (dir.Path() / "sample.sqlite").string();
  }

  // The road's sample, all three tables chosen, both questions answered.
  void RoadSample() {
    WriteSampleDatabase(path, RoadSampleTables());
    session.chosen = {"Companies", "Contacts", "Associations Contacts to Companies"};
  }

  // Both lists are empty by default, which leaves in every table chosen in the dialog.
  bool Import(const std::string& include = {}, const std::string& exclude = {}) {
    return import.ImportMDB(path, include, exclude);
  }

  bool BoxShown(const std::string& start) const {
    for (const std::string& b : session.boxes) {
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // box begins with the text.
      if (b.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  qv::testing::TempFolder dir;
  std::string path;
  ImportSessionFake session;
  RecordsFake records;
  LinksFake links;
  // Declared after the session and the two steps because it is built from them, and members are
  // initialised in the order of their declaration.
  AccessImport import{session, records, links};
};

TEST_F(AccessImportTest, TheRoadImportsTheChosenTablesAndAnswersTrueOnlyAtItsEnd) {
  RoadSample();
  session.answers = {6, 7};  // Import 3 tables? Yes; check for existing items? No
  EXPECT_TRUE(Import());
  EXPECT_EQ(session.proposed, path);
  // The first two boxes use up the queued answers; the third finds the queue empty and gets 1.
  ASSERT_EQ(session.boxes.size(), 3U) << session.boxes.front();
  EXPECT_EQ(session.boxes[0], "Import 3 Selected Table(s)?");
  EXPECT_EQ(session.styles[0], 292);
  EXPECT_EQ(session.boxes[1], "Check for existing items?");
  EXPECT_EQ(session.styles[1], 35);
  EXPECT_EQ(session.boxes[2], "Import Complete");
  // Catalogue order (by name), each with its key column, its rows and the
  // link columns found.
  ASSERT_EQ(records.calls.size(), 3U);
  // Each text reads table:column;folder:column. The association table brings two links and
  // Contacts one, while Companies brings none because its only qv column is its own key.
  const std::vector<std::string> expectedLinks = {
      "Associations Contacts to Companies:qvContactID;Contacts:qvContactID",
      "Associations Contacts to Companies:qvCompanyID;Companies:qvCompanyID",
      "Contacts:qvCompanyID;Companies:qvCompanyID"};
  const struct {
    const char* table;
    const char* key;
    long rows;
  } expected[] = {{"Associations Contacts to Companies", "qvContacttoCompanyID", 3},
                  {"Companies", "qvCompanyID", 2},
                  {"Contacts", "qvContactID", 3}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(records.calls[i].table, expected[i].table);
    EXPECT_EQ(records.calls[i].key, expected[i].key);
    EXPECT_EQ(records.calls[i].rows, expected[i].rows);
    EXPECT_FALSE(records.calls[i].checkExisting);
    // The first call already carries all three links, so they have to be found for the whole set
    // of tables before any rows are imported.
    EXPECT_EQ(records.calls[i].links, expectedLinks);
  }
  EXPECT_EQ(links.calls, 1);
  // The key columns stay the classes' ConnectKeyField.
  EXPECT_EQ(session.Class("Contacts")->ConnectKeyField, "qvContactID");
  EXPECT_TRUE(session.statusEnded);
}

// The counts show where a run stops. Answers 6 and 2 end it at the second question, so neither
// step is called. Rows that are cancelled or fail end it after one table of three and before the
// links, while cancelled links come after all 3 row calls. Only "Yes to the check" gets to the
// end, which shows that checking for existing items does not change the result.
TEST_F(AccessImportTest, EveryWayOutBeforeTheEndAnswersFalse) {
  const struct {
    const char* what;
    std::deque<std::int32_t> answers;
    ImportStepEnd records;
    ImportStepEnd links;
    bool checkExisting;
    std::size_t recordCalls;
    int linkCalls;
    bool result;
  } cases[] = {
      {"No to the import", {7}, ImportStepEnd::Done, ImportStepEnd::Done, false, 0, 0, false},
      {"Cancel to the check", {6, 2}, ImportStepEnd::Done, ImportStepEnd::Done, false, 0, 0, false},
      {"Yes to the check", {6, 6}, ImportStepEnd::Done, ImportStepEnd::Done, true, 3, 1, true},
      {"the rows cancelled", {6, 7}, ImportStepEnd::Cancelled, ImportStepEnd::Done, false, 1, 0, false},
      {"the rows failed", {6, 7}, ImportStepEnd::Failed, ImportStepEnd::Done, false, 1, 0, false},
      {"the links cancelled", {6, 7}, ImportStepEnd::Done, ImportStepEnd::Cancelled, false, 3, 1, false},
  };
  RoadSample();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fakes serve all the cases, so what the last case recorded and the answers it left have
    // to go before the next run.
    session.boxes.clear();
    session.answers = c.answers;
    records.calls.clear();
    records.answer = c.records;
    links.calls = 0;
    links.answer = c.links;
    EXPECT_EQ(Import(), c.result);
    EXPECT_EQ(records.calls.size(), c.recordCalls);
    EXPECT_EQ(links.calls, c.linkCalls);
    // A run that ends at a question has recorded no call, and calls[0] must not be read then.
    if (!records.calls.empty()) {
      EXPECT_EQ(records.calls[0].checkExisting, c.checkExisting);
    }
    // The closing message and the True result have to come together: neither may appear without
    // the other.
    EXPECT_EQ(BoxShown("Import Complete"), c.result);
  }
}

TEST_F(AccessImportTest, TheDialogsCancelEndsTheRunWithoutAWordAndTheDefaultFileIsProposedWhenThere) {
  WriteSampleDatabase(path, RoadSampleTables());
  session.programFolder = dir.Path().string();
  session.chosen = {};
  EXPECT_FALSE(import.ImportMDB("", "", ""));
  EXPECT_EQ(session.proposed, "") << "no Quorvel.MDB in the program folder";
  EXPECT_TRUE(session.boxes.empty());
  EXPECT_FALSE(session.statusShown);
  // The copy only has to exist, since FileExists asks for no more than a regular file. No table is
  // chosen yet, so this run ends after the dialog as well.
  std::filesystem::copy_file(path, dir.Path() / "Quorvel.MDB");
  EXPECT_FALSE(import.ImportMDB("", "", ""));
  EXPECT_EQ(session.proposed, (dir.Path() / "Quorvel.MDB").string());
  // The file the person picked in the dialog is the one read.
  session.chosen = {"Companies"};
  // The path passed below is only proposed; the dialog puts this one in its place.
  session.chosenDatabase = path;
  session.answers = {6, 7};
  EXPECT_TRUE(import.ImportMDB("/elsewhere/other.mdb", "", ""));
  EXPECT_EQ(session.proposed, "/elsewhere/other.mdb");
  // One table was chosen, so one call is expected although the file holds three tables.
  ASSERT_EQ(records.calls.size(), 1U);
}

// An empty include list lets every table in, while one that matches nothing lets none in.
// "Companies" without its ";" is such a list. The exclude list has the last word: with
// "Contacts;Companies;" to include and "Contacts;" to exclude, only Companies is left. Upper and
// lower case make no difference in either list.
TEST_F(AccessImportTest, TheListsOfTablesLeaveTablesInAndOut) {
  const struct {
    const char* include;
    const char* exclude;
    std::vector<std::string> imported;
  } cases[] = {
      {"", "", {"Associations Contacts to Companies", "Companies", "Contacts"}},
      {"Companies;Contacts;", "", {"Companies", "Contacts"}},
      {"COMPANIES;", "", {"Companies"}},
      // The name followed by ";" anywhere in the list.
      {"Personal Contacts;", "", {"Contacts"}},
      {"Companies", "", {}},
      // "Associations Contacts to Companies;" is not in the list.
      {"", "contacts;", {"Associations Contacts to Companies", "Companies"}},
      {"Contacts;Companies;", "Contacts;", {"Companies"}},
      {"Orders;", "", {}},
  };
  RoadSample();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.include) + " / " + c.exclude);
    records.calls.clear();
    session.boxes.clear();
    // Replaces the queue instead of adding to it, because a case that leaves out every table asks
    // nothing and leaves both answers unused.
    session.answers = {6, 7};
    // The run answers True exactly when at least one table is left to import.
    EXPECT_EQ(Import(c.include, c.exclude), !c.imported.empty());
    std::vector<std::string> imported;
    for (const auto& call : records.calls) imported.push_back(call.table);
    EXPECT_EQ(imported, c.imported);
    // Every table left out: the run ends without a word.
    if (c.imported.empty()) {
      EXPECT_TRUE(session.boxes.empty());
    }
  }
}

// The key made from the table's name is expected before FullName, even where FullName is the first
// column, and FullName before qvKeyField. The answer is spelled as the column is, so QVCOMPANYID
// comes back in upper case. When no rule fits, as with CompanyName and qvCompanyKey, the answer is
// empty.
TEST_F(AccessImportTest, KeyColumnsFollowTheConventionInItsOrder) {
  // Orders gets no folder class in this test, yet its cases expect a key, so the table's name
  // alone has to be enough.
  session.Add("Key Accounts");
  session.Add("Contact Associations");
  session.Add("Contacts to Contacts", {"Contacts", "Contacts"});
  const struct {
    const char* table;
    std::vector<std::string> columns;
    const char* key;
  } cases[] = {
      {"Companies", {"Name", "qvCompanyID"}, "qvCompanyID"},
      {"Companies", {"QVCOMPANYID"}, "QVCOMPANYID"},
      {"Companies", {"FullName", "qvKeyField", "qvCompanyID"}, "qvCompanyID"},
      // The table key keeps the blanks between words; the folder key has none.
      {"Key Accounts", {"qvKey AccountID", "qvKeyAccountID"}, "qvKey AccountID"},
      {"Key Accounts", {"qvKeyAccountID"}, "qvKeyAccountID"},
      {"Contact Associations", {"qvContactID"}, "qvContactID"},
      {"Associations Contacts to Companies", {"qvContactID", "qvCompanyID", "qvContacttoCompanyID"}, "qvContacttoCompanyID"},
      {"Contacts to Contacts", {"qvContacttoContactID", "qvContactID"}, "qvContacttoContactID"},
      {"Companies", {"FullName", "qvKeyField"}, "FullName"},
      {"Companies", {"qvKeyField"}, "qvKeyField"},
      {"Orders", {"qvOrderID"}, "qvOrderID"},
      {"Orders", {"qvKeyField"}, "qvKeyField"},
      {"Companies", {"CompanyName", "qvCompanyKey"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<ado::ColumnInfo> columns;
    // No database is needed here: the cases differ in the column names alone, and type and size
    // are the same for all.
    for (const std::string& name : c.columns) columns.push_back({name, ado::adVarWChar, 40, 0, 0, 0});
    EXPECT_EQ(import.GetImportKeyField(c.table, columns), c.key) << c.table << " " << c.columns.front();
  }
}

// One table at fault stops the whole run. In the second case Companies has a usable key of its
// own, yet no rows are imported for it either. The first box names the very column that each table
// would need, made from the table's name.
TEST_F(AccessImportTest, TablesWithoutAKeyOrSharingOneAreNamedAndNothingIsImported) {
  // Two tables keyed by FullName: the second used to drop out without a
  // word; now the person reads which table it is and why.
  const struct {
    const char* what;
    std::vector<SampleTable> tables;
    std::string box;
  } cases[] = {
      {"no key column in either",
       {Table("Companies", {"CompanyName"}), Table("Contacts", {"LastName"})},
       "Please add Key Fields to the following Tables: \r\n\r\nCompanies: qvCompanyID\r\nContacts: qvContactID\r\n"},
      {"one key column for two tables",
       {Table("Companies", {"FullName"}), Table("Contacts", {"FullName"})},
       "Each Table needs a Key Field of its own; these Tables were not imported:\r\n\r\nContacts: FullName is "
       "also the key of Companies\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSampleDatabase(path, c.tables);
    session.chosen = {"Companies", "Contacts"};
    session.boxes.clear();
    records.calls.clear();
    EXPECT_FALSE(Import());
    ASSERT_EQ(session.boxes.size(), 1U);
    EXPECT_EQ(session.boxes[0], c.box);
    EXPECT_EQ(session.styles[0], 48);
    EXPECT_TRUE(records.calls.empty());
  }
}

TEST_F(AccessImportTest, TheAccessFixtureHasNoKeyColumnAndItsFolderIsNamed) {
  // Without this class, Class("DateTest") further down would give a null pointer.
  session.Add("DateTest");
  path = qv::testing::SourcePath("platform/ado/tests/data/DateTestDatabase.mdb");
  session.chosen = {"DateTest"};
  EXPECT_FALSE(Import());
  ASSERT_EQ(session.boxes.size(), 1U);
  EXPECT_EQ(session.boxes[0], "Please add Key Fields to the following Tables: \r\n\r\nDateTest: qvDateTestID\r\n");
  // A search that finds no key must leave the class's field empty.
  EXPECT_EQ(session.Class("DateTest")->ConnectKeyField, "");
  // The status names the file without its folder, although the whole path was passed in.
  EXPECT_EQ(session.statuses.front(), "Importing Tables from DateTestDatabase.mdb...");
}

// A table's own key is not among its links: qvContactID gives none for Contacts, but it does for
// "Contacts to Contacts", whose key is qvContacttoContactID.
TEST_F(AccessImportTest, LinkColumnsFindTheirFolders) {
  // For qvOrderID the middle part is "Order", which PluralOf turns into "Orders", the folder added
  // here. For qvInvoiceID it would be "Invoices", which no class in the set is called, so that
  // column gives no link.
  session.Add("Orders");
  session.Add("Contacts to Contacts", {"Contacts", "Contacts"});
  session.formFields["Contacts"].insert("qvContact2ID");
  const struct {
    const char* table;
    std::vector<std::string> columns;
    std::vector<std::string> links;
  } cases[] = {
      {"Contacts", {"qvContactID", "qvCompanyID", "Notes"}, {"Contacts:qvCompanyID;Companies:qvCompanyID"}},
      // Upper case is a link column and finds its folder by the folder key.
      {"Contacts", {"qvContactID", "QVCOMPANYID"}, {"Contacts:QVCOMPANYID;Companies:QVCOMPANYID"}},
      // No folder key matches: the plural of the middle part, when a folder
      // has that name.
      {"Contacts", {"qvContactID", "qvOrderID", "qvInvoiceID"}, {"Contacts:qvOrderID;Orders:qvOrderID"}},
      // The second key of a folder joined to itself; upper case is not
      // tried against second keys.
      {"Contacts to Contacts",
       {"qvContacttoContactID", "qvContactID", "qvContact2ID"},
       {"Contacts to Contacts:qvContactID;Contacts:qvContactID",
        "Contacts to Contacts:qvContact2ID;Contacts:qvContact2ID"}},
      {"Contacts to Contacts", {"qvContacttoContactID", "qvContactID", "QVCONTACT2ID"},
       {"Contacts to Contacts:qvContactID;Contacts:qvContactID"}},
  };
  session.withoutFolder.insert("Invoices");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.back());
    WriteSampleDatabase(path, {Table(c.table, c.columns)});
    // db is destroyed at the end of each pass, before the next case removes the file and writes it
    // anew.
    auto db = OpenImportDatabase(path);
    // DiscoverLinks is called without the rest of the run, so the table entry is filled by hand,
    // with the key found by the same method that the run uses.
    std::vector<ImportTable> tables(1);
    tables[0].table = c.table;
    tables[0].alias = c.table;
    tables[0].keyField = import.GetImportKeyField(c.table, db->Columns(c.table));
    std::vector<std::string> found;
    for (const ImportLink& l : import.DiscoverLinks(*db, tables)) found.push_back(l.Text());
    EXPECT_EQ(found, c.links);
  }
}

// A field missing from one form can be named twice. With the Companies form emptied, qvCompanyID
// is reported first as the key of Companies, with the alias bare, and then as the far end of the
// link from Contacts, with the alias in brackets. A form that cannot be made is reported twice for
// the same reason.
TEST_F(AccessImportTest, TheFormsMustHoldTheKeysAndLinkColumns) {
  const struct {
    const char* what;
    // Lambdas without captures convert to this pointer, so a case can change only the session it
    // is handed.
    void (*change)(ImportSessionFake&);
    std::string lines;
  } cases[] = {
      {"every form holds them", [](ImportSessionFake&) {}, ""},
      {"a custom form without the key",
       [](ImportSessionFake& s) { s.formFields["Companies"].clear(); },
       "The Primary Key [qvCompanyID] does not exist on Folder Alias Companies\r\n"
       "The Primary Key [qvCompanyID] does not exist on Folder Alias [Companies]\r\n"},
      {"a standard form is not tested",
       [](ImportSessionFake& s) {
         s.formFields["Companies"].clear();
         s.formClass["Companies"] = "IPM.Contact";
       },
       ""},
      {"a form that cannot be made", [](ImportSessionFake& s) { s.probeFails.insert("Companies"); },
       "The form cannot be opened. Folder Alias Companies\r\nThe form cannot be opened. Folder Alias Companies\r\n"},
  };
  WriteSampleDatabase(path, {RoadSampleTables()[0], RoadSampleTables()[1]});
  auto db = OpenImportDatabase(path);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a session of its own with copies of the form maps, so what one case takes
    // away is there again for the next. The folder classes are shared objects, which keeps the
    // folders the same for ProbeForm's comparison.
    ImportSessionFake fresh;
    for (auto& cls : session.classes) fresh.classes.push_back(cls);
    fresh.formClass = session.formClass;
    fresh.formFields = session.formFields;
    c.change(fresh);
    AccessImport checker{fresh, records, links};
    std::vector<ImportTable> tables;
    for (const char* alias : {"Companies", "Contacts"}) {
      ImportTable t;
      t.table = t.alias = alias;
      t.folder = fresh.Class(alias)->Folder();
      t.keyField = checker.GetImportKeyField(alias, db->Columns(alias));
      tables.push_back(t);
    }
    const std::vector<ImportLink> found = checker.DiscoverLinks(*db, tables);
    bool goOn = false;
    // CheckForms returns its lines with the names still in braces for the translation; they are
    // taken off here so that the cases can hold plain text.
    EXPECT_EQ(ImportSessionFake::RemoveBraces(checker.CheckForms(tables, found, goOn)), c.lines);
    // goOn stays true although lines were returned: it tells whether the checks were cancelled,
    // not whether they found something.
    EXPECT_TRUE(goOn);
  }
  // A missing folder class and a second key a form lacks.
  ImportTable contacts;
  contacts.table = contacts.alias = "Contacts";
  contacts.folder = session.Class("Contacts")->Folder();
  contacts.keyField = "qvContactID";
  bool goOn = false;
  // The links are written by hand as table, column and folder, so no database is read here.
  const std::string lines = import.CheckForms(
      {contacts}, {{"Contacts", "qvOrderID", "Orders"}, {"Contacts", "qvContact2ID", "Contacts"}}, goOn);
  // The order link gives two lines, one for the field that the Contacts form lacks and one for the
  // folder that does not exist. The link of Contacts to itself adds no line, although its form has
  // no qvContact2ID either.
  EXPECT_EQ(ImportSessionFake::RemoveBraces(lines),
            "The Primary Key [qvOrderID] does not exist on Folder Alias [Contacts]\r\n"
            "Cannot find Folder Alias [Orders]\r\n");
  // The cancel flag stops the checks.
  session.cancelAfterPolls = 0;
  // No poll has been counted until now because the limit was negative, so the first poll of this
  // call cancels.
  EXPECT_EQ(import.CheckForms({contacts}, {}, goOn), "");
  EXPECT_FALSE(goOn);
}

TEST_F(AccessImportTest, AFormThatLacksAKeyStopsTheRunBeforeAnythingIsWritten) {
  RoadSample();
  // qvCompanyID is a link column of Contacts and not its key, and the other two forms still hold
  // it, so exactly one line is expected.
  session.formFields["Contacts"].erase("qvCompanyID");
  EXPECT_FALSE(Import());
  // A single box also shows that the run stopped before its first question, which would have been
  // a second one.
  ASSERT_EQ(session.boxes.size(), 1U);
  EXPECT_EQ(session.boxes[0],
            "The forms of the folders cannot hold what the tables bring:\r\n\r\n"
            "The Primary Key [qvCompanyID] does not exist on Folder Alias [Contacts]\r\n");
  EXPECT_TRUE(records.calls.empty());
}

TEST_F(AccessImportTest, ADamagedOrMissingFileEndsTheRunInWords) {
  const std::string fixture = qv::testing::SourcePath("platform/ado/tests/data/DateTestDatabase.mdb");
  std::string bytes;
  {
    std::ifstream in(fixture, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first case keeps 16 * 4096 = 65536 bytes, so the fixture has to be longer than that for
  // the cut to remove anything.
  ASSERT_GT(bytes.size(), 70000U);
  // The overwritten case keeps bytes 0 to 8191, puts 4096 filler bytes in place of the next block
  // and goes on from byte 12288. The length stays the same, so the damage can be noticed only by
  // reading the content.
  const struct {
    const char* what;
    std::string content;  // empty: no file at all
    const char* says;
  } cases[] = {
      {"cut short", bytes.substr(0, 16 * 4096), "is damaged"},
      {"a page overwritten", bytes.substr(0, 2 * 4096) + std::string(4096, '\x5a') + bytes.substr(3 * 4096),
       "is damaged"},
      {"no database at all", std::string(8192, 'x'), "Unrecognized database format"},
      {"missing", "", "Could not find file"},
  };
  session.Add("DateTest");
  session.chosen = {"DateTest"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    path = (dir.Path() / "damaged.mdb").string();
    std::filesystem::remove(path);
    // The stream is a temporary that closes at the end of this statement, so the content is
    // written out before Import opens the file. For the missing case nothing is written after the
    // removal above.
    if (!c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
    session.boxes.clear();
    EXPECT_FALSE(Import());
    ASSERT_EQ(session.boxes.size(), 1U);
    EXPECT_EQ(session.boxes[0].rfind("The database " + path + " cannot be read: ", 0), 0U) << session.boxes[0];
    EXPECT_NE(session.boxes[0].find(c.says), std::string::npos) << session.boxes[0];
    EXPECT_EQ(session.styles[0], 48);
    EXPECT_TRUE(session.statusEnded);
  }
}

// A step that raises ends the run with its error in the person's box
// instead of an import that reports success having done nothing.
class RecordsRaising : public ImportRecordsStep {
 public:
  ImportStepEnd ImportRows(const ImportTable&, ado::Recordset&, ImportRun&) override {
    Raise(91, "ImportRows", "The import of a table's rows failed");
  }
};

// The error arises in the first ImportRows call, after both questions, which makes its box the
// third. The box shows the error's description but not its source, "ImportRows".
TEST_F(AccessImportTest, AStepThatRaisesSaysWhyTheRunStopped) {
  RoadSample();
  RecordsRaising raisingRows;
  AccessImport failing{session, raisingRows, links};
  session.answers = {6, 7};
  EXPECT_FALSE(failing.ImportMDB(path, "", ""));
  ASSERT_EQ(session.boxes.size(), 3U);
  EXPECT_EQ(session.boxes[2], "The import stopped: The import of a table's rows failed");
  EXPECT_EQ(session.styles[2], 16);
}

// Three runs gather texts in one list: one stopped by a form, one stopped by the keys and one that
// goes through to its notes. The list is not cleared in between, so the loop at the end checks the
// texts of all three.
TEST_F(AccessImportTest, TranslationLearnsOnlyTheFixedWords) {
  // Names of tables, folders and columns reach the translation only as
  // values in braces.
  RoadSample();
  session.formFields["Contacts"].erase("qvCompanyID");
  // The result is not looked at; this run and the next are made for the texts that they send to
  // the translation.
  Import();
  // Brings both key faults into one run: Companies has no key column, and the other two tables
  // share FullName.
  WriteSampleDatabase(path, {Table("Companies", {"CompanyName"}), Table("Contacts", {"FullName"}),
                             Table("Associations Contacts to Companies", {"FullName"})});
  session.chosen = {"Companies", "Contacts", "Associations Contacts to Companies"};
  Import();
  links.notes = {"A row of {Contacts} found no item"};
  RoadSample();
  // Puts back the field taken away above; without it the form check would stop the last run too.
  session.formFields["Contacts"].insert("qvCompanyID");
  session.answers = {6, 7};
  EXPECT_TRUE(Import());
  ASSERT_FALSE(session.translated.empty());
  for (const std::string& text : session.translated) {
    std::string fixed;
    int depth = 0;
    for (char c : text) {
      // The depth goes up before the test and comes down after it, so both braces are left out
      // along with what they hold: "a {b}c" leaves "a c".
      if (c == '{') ++depth;
      if (depth == 0) fixed += c;
      // A closing brace without an opening one must not take the depth below 0, or the rest of the
      // text would be left out and go unchecked.
      if (c == '}' && depth > 0) --depth;
    }
    for (const char* name : {"Companies", "Contacts", "qvCompanyID", "qvContactID", "FullName", "sample.sqlite"}) {
      EXPECT_EQ(fixed.find(name), std::string::npos) << "[" << text << "] holds " << name;
    }
  }
  EXPECT_EQ(session.boxes.back(), "Import Complete\r\n\r\nA row of Contacts found no item");
}

// Ties the shipped example to RoadSampleTables: after a change to those tables the example file
// has to be made again, or this test fails. Table names, column names, types, sizes and values are
// compared, the values as text and in row order.
TEST_F(AccessImportTest, TheExamplesSampleIsWhatTheMakerMakes) {
  WriteSampleDatabase(path, RoadSampleTables());
  auto made = OpenImportDatabase(path);
  auto shipped = OpenImportDatabase(qv::testing::SourcePath("docs/examples/import-road/sample.sqlite"));
  ASSERT_EQ(shipped->TableNames(), made->TableNames());
  for (const std::string& table : made->TableNames()) {
    SCOPED_TRACE(table);
    const auto columns = made->Columns(table);
    const auto shippedColumns = shipped->Columns(table);
    ASSERT_EQ(shippedColumns.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      EXPECT_EQ(shippedColumns[i].name, columns[i].name);
      EXPECT_EQ(shippedColumns[i].type, columns[i].type);
      EXPECT_EQ(shippedColumns[i].definedSize, columns[i].definedSize);
    }
    auto a = made->OpenTable(table);
    auto b = shipped->OpenTable(table);
    ASSERT_EQ(b->RecordCount(), a->RecordCount());
    // Both recordsets move together and only the first is tested for its end, which is enough
    // because the equal counts were asserted above.
    for (; !a->Eof(); a->MoveNext(), b->MoveNext()) {
      for (const auto& c : columns) {
        EXPECT_EQ(b->Field(Variant(c.name)).Value().ToString(), a->Field(Variant(c.name)).Value().ToString()) << c.name;
      }
    }
  }
}

TEST(ImportTexts, ValuesStayValuesAndQuotesAreDoubled) {
  const struct {
    const char* value;
    const char* asValue;
    const char* quoted;
  } cases[] = {
      {"Contacts", "{Contacts}", "'Contacts'"},
      {"", "{}", "''"},
      {"O'Brien", "{O'Brien}", "'O''Brien'"},
      {"a}b{c", "{a)b(c}", "'a}b{c'"},
      {"' Or '1'='1", "{' Or '1'='1}", "''' Or ''1''=''1'"},
  };
  for (const auto& c : cases) {
    // Braces within a value are turned into parentheses, "a}b{c" into "{a)b(c}", so that the outer
    // pair is the only one and the value cannot end early.
    EXPECT_EQ(ImportValue(c.value), c.asValue);
    EXPECT_EQ(QuoteFilterValue(c.value), c.quoted);
  }
  // A quoted value is one value of a filter, whatever it holds.
  auto rs = ado::Recordset::Create();
  // This recordset has no connection, so its columns are defined by hand, which ADO allows only
  // before Open.
  rs->Fields().Append("Name", ado::adVarWChar, 40, ado::adFldIsNullable);
  rs->Open();
  for (const char* name : {"O'Brien", "' Or '1'='1", "Other"}) {
    rs->AddNew();
    rs->Field(Variant("Name")).SetValue(Variant(name));
    rs->Update();
  }
  for (const char* name : {"O'Brien", "' Or '1'='1"}) {
    // With its quotes left single, the second name would give Name = '' Or '1'='1', which is two
    // conditions instead of one value. The count of 1 out of three rows shows that the doubled
    // quotes keep it a single text.
    rs->SetFilter(Variant("Name = " + QuoteFilterValue(name)));
    ASSERT_EQ(rs->RecordCount(), 1) << name;
    EXPECT_EQ(rs->Field(Variant("Name")).Value().ToString(), name);
  }
}

}  // namespace
}  // namespace qv::sync
