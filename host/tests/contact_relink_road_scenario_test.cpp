// The road of one contact through the program, on the shipped default folder
// set, as the example script docs/examples/contact-relink-road.txt walks it:
// companies listed and captioned by name, a contact linked to one company
// through its form's company button and then to another, its window showing
// what the item holds while it is open, the phone kept, the history read
// where a person looks - and all of it there again after a restart. The
// control actions of the same windows follow: each says what it did, and
// one that did nothing is no success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

// What "eval EXPRESSION" printed the n-th time it ran: the value after "= ".
std::string RelinkRoadValue(const std::string& out, const std::string& command, int nth = 1) {
  const std::string printed = test::PrintedAfter(out, command, nth);
  if (printed.rfind("= ", 0) != 0) return "(missing)";
  return printed.substr(2, printed.find('\n') - 2);
}

constexpr const char* kRelinkRoadSearchKey =
    "eval Application.ClientObject.GetSearchKey(Application.ActiveInspector.CurrentItem)";

TEST_F(ItemEventScenario, TheExampleRoadRelinksAContactAndShowsWhatItHoldsBeforeAndAfterARestart) {
  std::ifstream file(qv::testing::SourcePath("docs/examples/contact-relink-road.txt"));
  std::stringstream script;
  script << file.rdbuf();
  ASSERT_FALSE(script.str().empty());
  auto r = Run(script.str());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // Companies are named by their CompanyName: the window's caption, the
  // folder's list and the search window's list.
  EXPECT_EQ(test::PrintedAfter(r.out, "windows"), "1.   Explorer  Companies - Quorvel\n2. * Inspector  Bolt Ltd - Contact\n");
  const std::string listed = "1. ContactItem  Acme Ltd\n2. ContactItem  Bolt Ltd\n";
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 1), listed) << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 2), listed) << r.out;

  // While the window is open it shows what "Link and Close" and the program
  // put into the item.
  const std::string general = test::PrintedAfter(r.out, "page General");
  EXPECT_TRUE(Has(general, "cboCompany combo: \"Acme Ltd\"")) << general;
  EXPECT_TRUE(Has(general, "txtPhone text: \"555 0100\"")) << general;

  // Relinked: the company box, the kept phone and the Open button.
  EXPECT_EQ(test::PrintedAfter(r.out, "get CompanyName", 1), "CompanyName = Bolt Ltd\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "get BusinessTelephoneNumber"), "BusinessTelephoneNumber = 555 0100\n");
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "page General click cmdOpenCompany"),
                  "done: click cmdOpenCompany\nwindow: Bolt Ltd - Contact\n"))
      << r.out;
  // Acme lets the contact go, Bolt lists it.
  EXPECT_FALSE(Has(test::PrintedAfter(r.out, "page Contacts", 1), "Bea Link")) << r.out;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "page Contacts", 2), "\n    Bea Link\n")) << r.out;
  // The history switch saved by the parameter's close took effect at once.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items", 3), "PostItem  Bea Link\n")) << r.out;
  // The companies' own histories name the company they record.
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items", 3), "PostItem  Acme Ltd added: CompanyName")) << r.out;
  EXPECT_FALSE(Has(r.out, "(no subject)")) << r.out;

  // After a restart all of it is there.
  auto again = Run(Folder("Companies") + "open 1\n" + kRelinkRoadSearchKey + "\nclose discard\nopen 2\n" +
                   kRelinkRoadSearchKey + "\nclose discard\n" + Folder("Contacts") +
                   "open 1\n"
                   "get qvPrimaryCompanySearchKey\n"
                   "get qvLinks\n"
                   "page General\n"
                   "close discard\n" +
                   Folder("System\\Field Changes") + "items\nquit\n");
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  const std::string acmeKey = RelinkRoadValue(again.out, kRelinkRoadSearchKey, 1);
  const std::string boltKey = RelinkRoadValue(again.out, kRelinkRoadSearchKey, 2);
  ASSERT_NE(acmeKey, "(missing)") << again.out;
  ASSERT_NE(boltKey, "(missing)") << again.out;
  EXPECT_EQ(test::PrintedAfter(again.out, "get qvPrimaryCompanySearchKey"), "qvPrimaryCompanySearchKey = " + boltKey + "\n");
  const std::string links = test::PrintedAfter(again.out, "get qvLinks");
  EXPECT_TRUE(Has(links, boltKey + ";")) << links;
  EXPECT_FALSE(Has(links, acmeKey)) << links;
  const std::string shown = test::PrintedAfter(again.out, "page General");
  EXPECT_TRUE(Has(shown, "cboCompany combo: \"Bolt Ltd\"")) << shown;
  EXPECT_TRUE(Has(shown, "txtPhone text: \"555 0100\"")) << shown;

  // The history of the job title's change, read in its grid and its fields.
  const std::string history = ItemNumber(test::PrintedAfter(again.out, "items"), "Bea Link", true);
  ASSERT_FALSE(history.empty()) << again.out;
  auto read = Run(Folder("System\\Field Changes") + "open " + history + "\npage Message\nfields\nquit\n");
  ASSERT_EQ(read.status, 0) << read.out << read.err;
  EXPECT_TRUE(Has(test::PrintedAfter(read.out, "page Message"), "\n    #5 > JobTitle |  | Buyer | E")) << read.out;
  const std::string fields = test::PrintedAfter(read.out, "fields");
  // A short table: its cells cut, the link recordsets it holds only named.
  EXPECT_TRUE(Has(fields, "qvXML  (user): a recordset of 7 rows\n    MessageID | StoreID | OutlookFieldName | OldValue"))
      << fields;
  EXPECT_TRUE(Has(fields, " | JobTitle |  | Buyer | E | ")) << fields;
  EXPECT_TRUE(Has(fields, " | qvRS | (a recordset")) << fields;
  EXPECT_FALSE(Has(fields, "<xml")) << fields;
}

// What a person does in a form's controls from the console is done as the
// person does it, and a change the form did not take is never reported done.
TEST_F(ItemEventScenario, AControlActionIsDoneAsAPersonDoesItOrSaysWhyNot) {
  struct ControlActionRow {
    const char* what;
    std::string folder;
    std::string action;     // on the General page of a new item
    std::string field;      // read afterwards
    std::string value;      // what it holds then
    std::string error;      // on standard error; "" for none
  };
  const std::vector<ControlActionRow> rows = {
      {"a list filled when it drops down", "Companies", "pick cboCountry \"United Kingdom\"", "BusinessAddressCountry",
       "United Kingdom", ""},
      {"a phone box that takes no typing", "Contacts", "fill txtPhone \"555 0100\"", "BusinessTelephoneNumber", "",
       "error: txtPhone did not take \"555 0100\": the form refused the keys typed"},
      {"a box that takes typing", "Contacts", "fill txtEmail \"bea@example.com\"", "Email1Address", "bea@example.com",
       ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(Folder(row.folder) + "new\npage General " + row.action + "\nget " + row.field + "\nclose discard\nquit\n");
    EXPECT_EQ(test::PrintedAfter(r.out, "get " + row.field), row.field + " = " + row.value + "\n") << r.out;
    if (row.error.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(test::PrintedAfter(r.out, "page General " + row.action).rfind("done: ", 0), 0U) << r.out;
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(Has(r.err, row.error)) << r.err;
      EXPECT_FALSE(Has(r.out, "done: ")) << r.out;
    }
  }
}

// The session's answers a person can act on: which items a selection took,
// which pages a window has, which of two folders of one name was taken and
// how to name the other; and a script's calls of default members.
TEST_F(ItemEventScenario, TheSessionSaysWhatItTookAndScriptsCallDefaultMembers) {
  auto made = Run(Folder("Companies") + "new\nset CompanyName \"Acme Ltd\"\nsave\nclose save\nnew\n"
                  "set CompanyName \"Bolt Ltd\"\nsave\nclose save\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const char* user = std::getenv("USER");
  const std::string mailbox = "\\\\Mailbox - " + std::string(user && *user ? user : "user");
  struct SessionAnswerRow {
    const char* what;
    std::string commands;
    std::string command;  // whose answer is checked
    std::string answer;   // what it printed
  };
  const std::vector<SessionAnswerRow> rows = {
      {"a selection names its items", Folder("Companies") + "select 2 1\n", "select 2 1",
       "selected 2 items: 2. Bolt Ltd, 1. Acme Ltd\n"},
      {"a window's pages", Folder("Companies") + "open 1\npage\n", "page", "General\nContacts\n"},
      {"the mailbox's Contacts first, the folder set's named by its path", "folder Contacts\n", "folder Contacts",
       "folder: " + mailbox + "\\Contacts\n(another folder of that name: folder \"" + test::kItemScenarioRoot + "Contacts\")\n"},
      {"Folder.Items(n) in a script", Folder("Companies"),
       "eval Application.ActiveExplorer.CurrentFolder.Items(2).CompanyName", "= Bolt Ltd\n"},
      {"Item.UserProperties(\"x\") in a script", Folder("Companies") + "open 1\n",
       "eval Application.ActiveInspector.CurrentItem.UserProperties(\"qvSearchKey\").Name", "= qvSearchKey\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto r = Run(row.commands + (row.commands.find(row.command) == std::string::npos ? row.command + "\n" : "") +
                 "quit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(test::PrintedAfter(r.out, row.command), row.answer) << r.out;
  }
}

// "close save" and "close discard" answer the save question their close
// raises with their own mode; the lines after them stay commands.
TEST_F(ItemEventScenario, TheCloseModeAnswersTheSaveQuestionItRaises) {
  struct CloseModeRow {
    std::string mode;
    std::string answer;
    std::string listed;  // the folder's list afterwards
  };
  const std::vector<CloseModeRow> rows = {
      {"discard", "No", "(no items)\n"},
      {"save", "Yes", "1. ContactItem  Cy Closed\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    LayFreshProfile();
    auto r = Run(Folder("Contacts") + "new\nset FullName \"Cy Closed\"\nclose " + row.mode + "\nitems\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(test::PrintedAfter(r.out, "close " + row.mode),
                    "[box: Quorvel] Do you want to save changes? -> " + row.answer + " (close " + row.mode +
                        ")\nclosed\n"))
        << r.out;
    EXPECT_EQ(test::PrintedAfter(r.out, "items"), row.listed) << r.out;
  }
}

}  // namespace
}  // namespace qv::host
