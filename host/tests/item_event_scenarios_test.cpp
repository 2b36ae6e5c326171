// Item windows in the program, as a person works them on the shipped
// default folder set: a contact opened, edited, saved and closed, a task
// sent, a window the product does not let open, a save the store refuses.
// What the product did is read back in order from its execution log (the
// program folder's "logging.txt" logs every session): the item wrapper's
// events, the common handlers they reach and the end of the wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/commands.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

constexpr const char* kItemScenarioWizard =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";
constexpr const char* kItemScenarioRoot = "\\\\Public Folders\\All Public Folders\\Quorvel\\";

// What a script reaches to make the store refuse the next saves of the
// item's session ("Unable to save this item."), as a form with an empty
// required field makes it refuse them:
// CreateObject("ItemScenario.SaveFaults").FailNextSaves(item, count).
class ItemScenarioSaveFaults : public Object {
 public:
  std::string TypeName() const override { return "ItemScenarioSaveFaults"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Method<ItemScenarioSaveFaults>("FailNextSaves", [](ItemScenarioSaveFaults&, Args& a) {
        ArgCount(a, 2, 2, "FailNextSaves");
        auto* item = dynamic_cast<outlook::Item*>(a[0].AsObject().get());
        if (!item) Raise(13, "FailNextSaves", "Type mismatch");
        item->S().InjectSaveFault(outlook::SaveFault::UnableToSave, static_cast<int>(a[1].ToLong()));
        return Variant();
      });
      return t;
    }();
    return table;
  }
};

class ItemEventScenario : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
    // "module procedure step" of each line of the execution log, in order.
    std::vector<std::string> trace;
  };

  void SetUp() override {
    auto r = Run(std::string(kItemScenarioWizard) + "quit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // From now on every session logs what the product does.
    std::ofstream(profile() / "program" / "logging.txt") << "";
  }

  // The parameter item "Log Field Changes", as an administrator changes it:
  // the next session loads it.
  void SwitchOnFieldChangeLog() {
    auto listed = Run(Folder("System\\Parameters") + "items\nquit\n");
    const auto named = listed.out.find("  Log Field Changes\n");
    ASSERT_NE(named, std::string::npos) << listed.out;
    const auto lineStart = listed.out.rfind('\n', named) + 1;
    const std::string number = listed.out.substr(lineStart, listed.out.find('.', lineStart) - lineStart);
    auto setup = Run(Folder("System\\Parameters") + "open " + number +
                     "\n"
                     "set Body True\n"
                     "close save\n"
                     "quit\n");
    ASSERT_EQ(setup.status, 0) << setup.out << setup.err;
  }

  // The number of the (first, or last) item an "items" listing shows with
  // that text ("3. ContactItem  Gil Before"); empty when it shows none.
  static std::string ItemNumber(const std::string& listing, const std::string& text, bool last = false) {
    std::string number;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
      const auto dot = line.find(". ");
      if (dot == std::string::npos || line.size() < text.size() ||
          line.compare(line.size() - text.size(), text.size(), text) != 0) {
        continue;
      }
      const std::string digits = line.substr(0, dot);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      number = digits;
      if (!last) break;
    }
    return number;
  }

  std::filesystem::path profile() const { return folder.Path() / "profile"; }

  Result Run(const std::string& script) {
    std::filesystem::remove(profile() / "program" / "Quorvel.log");
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    Result r;
    r.status = Main({"--profile", profile().string(), "--script", file.string()}, out, err);
    r.out = out.str();
    r.err = err.str();
    r.trace = ReadTrace();
    return r;
  }

  static std::string Folder(const std::string& alias) {
    return "folder \"" + std::string(kItemScenarioRoot) + alias + "\"\n";
  }

  std::vector<std::string> ReadTrace() const {
    std::vector<std::string> lines;
    std::ifstream log(profile() / "program" / "Quorvel.log");
    std::string line;
    while (std::getline(log, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::vector<std::string> fields;
      std::stringstream cells(line);
      std::string cell;
      while (std::getline(cells, cell, '\t')) {
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        if (!cell.empty()) fields.push_back(cell);
      }
      if (fields.size() >= 3) {
        const auto n = fields.size();
        // A line of the outermost call has no tab between the time of day
        // ("#.000") and the module.
        std::string module = fields[n - 3];
        const auto dot = module.find('.');
        if (dot != std::string::npos && dot + 4 <= module.size() &&
            std::all_of(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(dot + 4),
                        [](char c) { return c == '.' || (c >= '0' && c <= '9'); })) {
          module = module.substr(dot + 4);
        }
        lines.push_back(module + " " + fields[n - 2] + " " + fields[n - 1]);
      }
    }
    return lines;
  }

  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  static std::size_t CountOf(const std::vector<std::string>& trace, const std::string& entry) {
    return static_cast<std::size_t>(std::count(trace.begin(), trace.end(), entry));
  }
  // The entries appear in the trace in this order (others may lie between).
  static ::testing::AssertionResult InOrder(const std::vector<std::string>& trace,
                                            const std::vector<std::string>& entries) {
    auto at = trace.begin();
    for (const auto& entry : entries) {
      at = std::find(at, trace.end(), entry);
      if (at == trace.end()) {
        std::string all;
        for (const auto& t : trace) all += "  " + t + "\n";
        return ::testing::AssertionFailure() << "\"" << entry << "\" is missing, or out of order, in:\n" << all;
      }
      ++at;
    }
    return ::testing::AssertionSuccess();
  }

  qv::testing::TempFolder folder{"item-event-scenario"};
  ScopedProgId saveFaults{"ItemScenario.SaveFaults",
                          [] { return std::static_pointer_cast<Object>(std::make_shared<ItemScenarioSaveFaults>()); }};
};

TEST_F(ItemEventScenario, ANewContactIsWrappedEditedSavedAndClosedAndItsWrapperGoes) {
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Ann Scenario\"\n"
               "save\n"
               "close save\n" +
               Folder("Contacts") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "ContactItem  Ann Scenario")) << "the contact is stored:\n" << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "ThisOutlookSession oInspectors_NewInspector Initialize",
                                   "ThisOutlookSession oInspectors_NewInspector Terminate",
                                   "clsContactItem oContactItem_Open Initialize",
                                   "modQVL SetAssociated Initialize",
                                   "modQVL CommonOpenEventHandler Initialize",
                                   "clsGeneral CommonAssociatedOpenEvent Initialize",
                                   "clsContactItem oContactItem_Open Terminate",
                                   "clsContactItem oContactItem_PropertyChange Initialize",
                                   "modQVL LogFieldChanges Initialize",
                                   "modQVL CommonPropertyChangeEventHandler Initialize",
                                   "clsContactItem oContactItem_PropertyChange Terminate",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "modQVL CommonWriteEventHandler Initialize",
                                   "clsGeneral WriteItem Initialize",
                                   "modQVL CommonSaveEventHandler Initialize",
                                   "clsContactItem oContactItem_Write Terminate",
                                   // Written, the window holds no user changes: the item's Close
                                   // closes it without a prompt, and the window's own wrapper hears
                                   // that close and ends the item's wrapper.
                                   "clsContactItem oContactItem_Close Initialize",
                                   "mod2007 CleanUpCommandBars Initialize",
                                   "clsInspector oInspector_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                                   "clsContactItem ShutDown Initialize",
                                   "clsGeneral CloseItem Terminate",
                                   "clsInspector oInspector_Close Terminate",
                                   "clsContactItem oContactItem_Close Terminate",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Open Initialize"), 1U);
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Close Initialize"), 1U);
  EXPECT_EQ(CountOf(r.trace, "clsInspector oInspector_Close Initialize"), 1U);
}

TEST_F(ItemEventScenario, ASentTaskIsWrittenAndClosedAfterItsSendAndItsWrapperGoes) {
  // The user's own Tasks folder: a task of the folder set's is the public
  // copy of one of these.
  auto r = Run("folder Tasks\n"
               "new\n"
               "set Subject \"Call Ann\"\n"
               "to ann@example.com\n"
               "send\n"
               "windows\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsTaskItem oTaskItem_Open Terminate",
                                   "clsTaskItem oTaskItem_Send Initialize",
                                   "modQVL CommonSendEventHandler Initialize",
                                   "clsTaskItem oTaskItem_Send Terminate",
                                   "clsTaskItem oTaskItem_Write Initialize",
                                   "modQVL CommonWriteEventHandler Initialize",
                                   "clsGeneral WriteNewItemID Initialize",
                                   "clsTaskItem oTaskItem_Write Terminate",
                                   "clsTaskItem oTaskItem_Close Initialize",
                                   "modQVL CommonCloseEventHandler Initialize",
                                   "clsGeneral CloseItem Initialize",
                                   "clsTaskItem oTaskItem_Close Terminate",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsTaskItem oTaskItem_Close Initialize"), 1U);
}

TEST_F(ItemEventScenario, AWindowInAFolderNotSetUpDoesNotOpenAndLeavesNoWrapper) {
  auto r = Run(Folder("Contacts") +
               "eval Application.ActiveExplorer.CurrentFolder.Folders.Add(\"Loose\").Name\n" + Folder("Contacts\\Loose") +
               "new IPM.Note\n"
               "OK\n"
               "windows\n" +
               Folder("Contacts") +
               "new\n"
               "set FullName \"Cy After\"\n"
               "close save\n"
               "quit\n");
  EXPECT_TRUE(Has(r.out, "This folder has not been setup for use by Quorvel! Please contact your System Administrator.") ||
              Has(r.out, "Please use the Quorvel Tab on the Folder Properties Page to configure this folder for use with "
                         "Quorvel."))
      << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsMailItem oMailItem_Open Initialize",
                                   "clsMailItem oMailItem_Open Terminate",
                                   "clsContactItem oContactItem_Open Initialize",
                                   "clsContactItem oContactItem_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsMailItem oMailItem_Close Initialize"), 0U) << "the window never showed";
  EXPECT_EQ(CountOf(r.trace, "clsInspector oInspector_Close Initialize"), 1U) << "only the contact's window closed";
  const auto windows = r.out.find("> windows\n");
  ASSERT_NE(windows, std::string::npos);
  EXPECT_FALSE(Has(r.out.substr(windows, r.out.find("> folder", windows) - windows), "Message")) << r.out;
}

TEST_F(ItemEventScenario, ASaveTheStoreRefusesIsReportedAndTheContactIsNotStored) {
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Bob Refused\"\n"
               "eval CreateObject(\"ItemScenario.SaveFaults\").FailNextSaves(Application.ActiveInspector.CurrentItem, "
               "100)\n"
               "save\n"
               "OK\n"
               "close discard\n"
               "quit\n");
  EXPECT_TRUE(Has(r.out, "[box: Quorvel] Unable to save this item. Please check that all required fields have been "
                         "filled in!"))
      << r.out;
  EXPECT_TRUE(Has(r.err, "error: Unable to save this item.")) << "the save command failed:\n" << r.err;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsContactItem oContactItem_Open Terminate",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "modQVL CommonSaveEventHandler Initialize",
                                   "modQVL CommonSaveEventHandler Terminate",
                                   "clsContactItem oContactItem_Write Terminate",
                                   "clsContactItem oContactItem_Close Initialize",
                                   "clsGeneral CloseItem Initialize",
                               }));
  EXPECT_EQ(CountOf(r.trace, "clsContactItem oContactItem_Close Initialize"), 1U);
  auto after = Run(Folder("Contacts") + "items\nquit\n");
  EXPECT_FALSE(Has(after.out, "Refused")) << after.out;
}

TEST_F(ItemEventScenario, WhileFieldChangesAreLoggedAnEditedContactLeavesAHistoryItem) {
  SwitchOnFieldChangeLog();
  auto check = Run("eval Application.ClientObject.GetParameter(\"Log Field Changes\", \"False\")\nquit\n");
  ASSERT_TRUE(Has(check.out, "= True")) << check.out << check.err;
  auto r = Run(Folder("Contacts") +
               "new\n"
               "set FullName \"Eve Logged\"\n"
               "set CompanyName \"Acme\"\n"
               "save\n"
               "close save\n" +
               Folder("System\\Field Changes") + "items\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "PostItem  Eve Logged")) << "the history names the contact:\n" << r.out;
  EXPECT_TRUE(InOrder(r.trace, {
                                   "clsContactItem oContactItem_PropertyChange Initialize",
                                   "clsContactItem oContactItem_Write Initialize",
                                   "clsFieldChange WriteFieldChanges Initialize",
                                   "clsFieldChange WriteFieldChanges Terminate",
                                   "clsGeneral CloseItem Terminate",
                               }));
}

TEST_F(ItemEventScenario, TheHistoryOfAStoredContactShowsTheValueBeforeTheChange) {
  SwitchOnFieldChangeLog();
  auto made = Run(Folder("Contacts") +
                  "new\n"
                  "set FullName \"Gil Before\"\n"
                  "set CompanyName \"Acme\"\n"
                  "close save\n"
                  "items\nquit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string contact = ItemNumber(made.out, "Gil Before");
  ASSERT_FALSE(contact.empty()) << made.out;

  auto edited = Run(Folder("Contacts") + "open " + contact +
                    "\n"
                    "set CompanyName \"Beta\"\n"
                    "close save\n" +
                    Folder("System\\Field Changes") + "items\nquit\n");
  ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
  const std::string history = ItemNumber(edited.out, "Gil Before", true);
  ASSERT_FALSE(history.empty()) << edited.out;
  auto read = Run(Folder("System\\Field Changes") + "open " + history +
                  "\n"
                  "get qvFieldChangeType\n"
                  "get qvXML\n"
                  "close discard\nquit\n");
  EXPECT_TRUE(Has(read.out, "qvFieldChangeType = E")) << read.out;
  EXPECT_TRUE(Has(read.out, "OutlookFieldName='CompanyName'")) << read.out;
  EXPECT_TRUE(Has(read.out, "OldValue='Acme'")) << "the value before the change:\n" << read.out;
  EXPECT_TRUE(Has(read.out, "NewValue='Beta'")) << read.out;
}

}  // namespace
}  // namespace qv::host
