// Every button of the shipped folder set, clicked as a person clicks it:
// the explorer's toolbar, its main menu, Sync menu and context menu, and
// the bars of the item windows of the shipped folders. The execution log
// tells which command each click reached (the dispatcher's chain and the
// item window's own commands trace the command they run); the client's own
// controls the product takes over without a Tag run the client's action,
// and what no command stands behind (a popup itself, the "Del Icon" face,
// the empty face of the mail bar) does nothing. Each row runs in a session
// of its own, on a copy of one profile that holds what the buttons act on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/scoped_env.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::PrintedAfter;

// What a click reaches.
enum class Reach {
  kCommand,    // the product's command: `reached` is its traced name
  kClientOwn,  // no command: the client's own action, which `then` shows (`reached` is its text)
  kNothing,    // the wrapper is reached, and no command: a face without one
  kPopup,      // a popup itself: it opens, and no wrapper hears of it
};

struct ButtonRow {
  const char* window;  // a key of EveryButtonWindows()
  const char* click;   // as `click` takes it: a caption, a Tag or a popup path
  // The button's Tag (a Tag ending in ";" or "=" stands for every Tag that
  // begins so: the link entries carry the item's ID, the go-to entries a
  // folder's) and Id, as the first stage traces the click.
  const char* tag;
  int id;
  Reach reach;
  const char* reached;
  const char* then;  // lines after the click: answers, windows closed, what shows the action
};

std::string EveryButtonFolder(const std::string& alias) {
  return "folder \"" + std::string(test::kItemScenarioRoot) + alias + "\"\n";
}

constexpr const char* kEveryButtonFrench = "explorer in French";

// Where each row's click happens: the lines that bring that window to the
// front.
const std::map<std::string, std::string>& EveryButtonWindows() {
  static const std::map<std::string, std::string> windows = {
      // The explorer on the set's Contacts, Ada selected.
      {"explorer", EveryButtonFolder("Contacts") + "select 1\n"},
      // On the set's Forms, a form template post selected: the publish
      // entries are offered there only.
      {"explorer Forms", EveryButtonFolder("System\\Forms") + "select 1\n"},
      // A session working in French (a profile whose first start was made
      // so), which offers the parameters in English or in its own language.
      {kEveryButtonFrench, EveryButtonFolder("Contacts")},
      // On the user's own Contacts, Pat selected: the import is offered there.
      {"explorer personal Contacts", "folder Contacts\nselect 1\n"},
      // Analytical Engines' window, its Contacts page showing Ada, picked.
      {"company", EveryButtonFolder("Companies") + "open 1\npage Contacts pick ovcQVItems #1\n"},
      // Ada's window: the bar "Quorvel" serves its Appointments page.
      {"contact", EveryButtonFolder("Contacts") + "open 1\n"},
      {"opportunity", EveryButtonFolder("Opportunities") + "new\n"},
      {"appointment", EveryButtonFolder("Appointments") + "new\n"},
      {"task", EveryButtonFolder("Tasks") + "new\n"},
      {"journal", EveryButtonFolder("Journals") + "new\n"},
      {"mail", EveryButtonFolder("E-Mail") + "new\n"},
      {"document", EveryButtonFolder("Documents") + "new\n"},
      {"association", EveryButtonFolder("Associations\\Contacts to Companies") + "open 1\n"},
      {"user", EveryButtonFolder("System\\Users") + "new\n"},
      {"parameter", EveryButtonFolder("System\\Parameters") + "new\n"},
      {"pick list", EveryButtonFolder("System\\PickLists") + "new\n"},
      {"form", EveryButtonFolder("System\\Forms") + "new\n"},
  };
  return windows;
}

using R = Reach;

// What `windows` shows when a click opened nothing.
constexpr const char* kEveryButtonExplorerAlone = "1. * Explorer  Contacts - Quorvel\n";
constexpr const char* kEveryButtonCompanyAlone =
    "1.   Explorer  Companies - Quorvel\n2. * Inspector  Analytical Engines - Contact\n";

// The table: every button of the shipped folder set, where a person finds
// it, and what its click reaches.
const std::vector<ButtonRow>& EveryButtonRows() {
  static const std::vector<ButtonRow> rows = {
      // The explorer's toolbar "Quorvel".
      {"explorer", "QVL About", "QVL About", 1, R::kCommand, "row 27 About", "click cmdOK\n"},
      {"explorer", "Shortcuts", "Shortcuts", 1, R::kPopup, kEveryButtonExplorerAlone, "windows\n"},
      {"explorer", "Shortcuts/Companies", "QV GOTO=", 1, R::kCommand, "row 53 Go To", ""},
      {"explorer", "QVL New", "QVL New", 1, R::kCommand, "row 29 New Item in Folder", "close discard\n"},
      {"explorer", "QV Print", "QV Print", 1, R::kCommand, "row 17 Print", ""},
      {"explorer", "_New Company", "_New Company", 1, R::kCommand, "row 43 New Company", "close discard\n"},
      {"explorer", "_New Contact", "_New Contact", 1, R::kCommand, "row 42 New Contact", "close discard\n"},
      {"explorer", "New Appointment with Contact", "Alias=Appointments;Action=Add", 1106, R::kCommand,
       "row 19 New Item by Tag", "close discard\n"},
      {"explorer", "Meeting Request", "Alias=Appointments;Action=Add;Type=Request", 1754, R::kCommand,
       "row 19 New Item by Tag", "close discard\n"},
      {"explorer", "Task", "Alias=Tasks;Action=Add", 1100, R::kCommand, "row 19 New Item by Tag", "close discard\n"},
      {"explorer", "Task Request", "Alias=Tasks;Action=Add;Type=Request", 2006, R::kCommand, "row 19 New Item by Tag",
       "close discard\n"},
      {"explorer", "Journal Entry", "Alias=Journals;Action=Add", 1990, R::kCommand, "row 19 New Item by Tag",
       "close discard\n"},
      {"explorer", "Mail Message", "", 1757, R::kClientOwn, "Untitled - Message", "windows\nclose discard\n"},
      {"explorer", "Open Recent", "Open Recent", 1, R::kCommand, "row 21 Open Recent", ""},
      {"explorer", "Email Recent", "Email Recent", 1, R::kCommand, "row 22 Email Recent", ""},
      {"explorer personal Contacts", "Export to Quorvel", "Export to Quorvel", 1, R::kCommand,
       "row 32 Export to Quorvel", "Cancel\n"},
      {"explorer", "LinkMail", "LinkMail", 1, R::kCommand, "row 44 Link Mail", ""},
      {"explorer", "QVL Help", "QVL Help", 1, R::kCommand, "row 31 Help", ""},
      // Its Sync menu.
      {"explorer", "Sync", "Sync", 1, R::kPopup, kEveryButtonExplorerAlone, "windows\n"},
      {"explorer", "Synchronize Contact", "Synchronize Contact", 1, R::kCommand, "row 45 Synchronize Contact", "No\n"},
      {"explorer", "Synchronize All Contacts", "Synchronize All Contacts", 1, R::kCommand,
       "row 47 Synchronize All Contacts", "No\n"},
      {"explorer", "Deselect Contacts", "Deselect Contacts", 1, R::kCommand, "row 49 Deselect Contacts", "No\n"},
      {"explorer", "Open Sync Contact", "Open Sync Contact", 1, R::kCommand, "row 46 Open Sync Contact", "No\n"},
      {"explorer", "ReSynchronize All Contacts", "ReSynchronize All Contacts", 1, R::kCommand,
       "row 48 Resynchronize All Contacts", "No\n"},
      // The client's Delete, taken over without a Tag: the selected contact
      // goes.
      {"explorer", "Delete", "", 478, R::kClientOwn, "(no items)", "items\n"},
      // The main menu "Quorvel".
      {"explorer", "Quorvel", "Quorvel", 1, R::kPopup, kEveryButtonExplorerAlone, "windows\n"},
      {"explorer", "Folder Setup Wizard", "Folder Setup Wizard", 1, R::kCommand, "row 28 Setup Wizard",
       "click cmdCancel\n"},
      {"explorer Forms", "Publish Quorvel Forms", "", 1, R::kPopup, "1. * Explorer  Forms - Quorvel\n", "windows\n"},
      {"explorer Forms", "Publish Form to Folder", "Publish Form to Folder", 1, R::kCommand, "row 34 Publish to Folder",
       "No\n"},
      {"explorer Forms", "Publish Forms to Personal Forms Library", "Publish Forms to Personal Forms Library", 1,
       R::kCommand, "row 35 Publish to Personal", "No\n"},
      {"explorer Forms", "Publish Form to Organizational Library", "Publish Form to Organizational Library", 1,
       R::kCommand, "row 36 Publish to Organization", "No\n"},
      {"explorer", "Restore Folder Defaults", "Restore Folder Defaults", 1, R::kCommand,
       "row 38 Restore Folder Defaults", "No\n"},
      {"explorer", "Save Folder Defaults", "Save Folder Defaults", 1, R::kCommand, "row 39 Save Folder Defaults",
       "No\n"},
      {"explorer", "Verify Custom Fields", "Verify Custom Fields", 1, R::kCommand, "row 40 Verify Custom Fields", ""},
      {"explorer", "Import Data", "Import Data", 1, R::kCommand, "row 41 Import Data", "click cmdCancel\n"},
      {"explorer", "Create TTX", "Create TTX", 1, R::kCommand, "row 52 Create TTX", "No\n"},
      {"explorer", "Clear Recent", "Clear Recent", 1, R::kCommand, "row 23 Clear Recent", "No\n"},
      {"explorer", "Save Views", "Save Views", 1, R::kCommand, "row 24 Save Views", "No\n"},
      {"explorer", "Restore Views", "Restore Views", 1, R::kCommand, "row 25 Restore Views", "OK\n"},
      {"explorer", "Setup Favorites", "Setup Favorites", 1, R::kCommand, "row 30 Setup Favorites", "No\n"},
      {"explorer", "Language Settings", "Language Settings", 1, R::kCommand, "row 54 Language Settings",
       "click cmdClose\n"},
      {"explorer", "Process Conflicts", "Process Conflicts", 1, R::kCommand, "row 55 Process Conflicts", "No\n"},
      {kEveryButtonFrench, "English Parameters currently active", "Parameters Language: English", 1, R::kCommand,
       "row 1 Parameters Language", "No\n"},
      {"explorer", "Quorvel/PickLists", "QV GOTO=", 1, R::kCommand, "row 53 Go To", ""},
      {"explorer", "Quorvel/Parameters", "QV GOTO=", 1, R::kCommand, "row 53 Go To", ""},
      // The logging switch is the first stage's own.
      {"explorer", "Logging", "Logging", 1, R::kClientOwn, "clicked Set Program Execution Logging Off", ""},
      // The context menu: the client's own New Message to Contact, and the
      // New commands the product takes over by Tag. Its New Appointment
      // shares its caption with the toolbar's: it is run as the menu runs it.
      {"explorer", "New Message to Contact", "", 5671, R::kClientOwn, "NewMessageToContact in", "actions\n"},
      {"explorer",
       "eval Application.ActiveExplorer.CommandBars.Item(\"Context Menu\").Controls.Item(2).Execute",
       "Alias=Appointments;Action=Add", 5433, R::kCommand, "row 19 New Item by Tag", "close discard\n"},
      {"explorer", "New Meeting Request to Contact", "Alias=Appointments;Action=Add;Type=Request", 1980, R::kCommand,
       "row 19 New Item by Tag", "close discard\n"},
      {"explorer", "New Task for Contact", "Alias=Tasks;Action=Add", 1979, R::kCommand, "row 19 New Item by Tag",
       "close discard\n"},
      {"explorer", "New Journal Entry for Contact", "Alias=Journals;Action=Add", 5677, R::kCommand,
       "row 19 New Item by Tag", "close discard\n"},

      // A company's window: its Standard bar.
      {"company", "Save and Close", "Save and Close", 1975, R::kClientOwn, "1. * Explorer", "windows\n"},
      {"company", "Delete", "", 478, R::kClientOwn, "(no items)", "items\n"},
      {"company", "QV Print", "QV Print", 1, R::kCommand, "row 17 Print", ""},
      // Its bar "Quorvel", for the Contacts page.
      {"company", "QV New;Alias=Contacts", "QV New;Alias=Contacts", 1, R::kCommand, "item window New Item",
       "close discard\n"},
      {"company", "QV New Association", "QV New Association", 1, R::kCommand, "item window New Association",
       "close discard\n"},
      {"company", "QV Open;Alias=Contacts", "QV Open;Alias=Contacts", 1, R::kCommand, "item window Open Item",
       "close discard\n"},
      {"company", "QV Open Association", "QV Open Association", 1, R::kCommand, "item window Open Association",
       "close discard\n"},
      {"company", "Del Icon", "Del Icon", 1, R::kNothing, kEveryButtonCompanyAlone, "windows\n"},
      {"company", "QV Delete", "QV Delete", 1, R::kPopup, kEveryButtonCompanyAlone, "windows\n"},
      {"company", "Delete/Contact", "QV Delete", 1, R::kCommand, "row 2 Delete or Remove Link", "No\n"},
      {"company", "Remove Link", "Remove Link", 1, R::kCommand, "row 3 Delete or Remove Link", "No\n"},
      {"company", "Quorvel Search;Alias=Contacts", "Quorvel Search;Alias=Contacts", 1, R::kCommand,
       "row 6 Tab Page Search", ""},
      {"company", "Quorvel Direct", "Quorvel Direct", 1, R::kCommand, "row 5 Direct View", ""},
      {"company", "QVL Help", "QVL Help", 1, R::kCommand, "row 31 Help", ""},
      // Its Activity bar.
      {"company", "Linked Journal", "Linked Journal", 1, R::kCommand, "row 12 Linked Activity", ""},
      {"company", "Linked Task", "Linked Task", 1, R::kCommand, "row 12 Linked Activity", ""},
      {"company", "Linked Appointment", "Linked Appointment", 1, R::kCommand, "row 12 Linked Activity", ""},
      // Its Mail bar: the face beside Save Attachments has no Tag.
      {"company", "Link to Quorvel", "Link to Quorvel", 1, R::kCommand, "row 7 Link to Quorvel", ""},
      {"company", "Save Attachments", "Save Attachments", 1, R::kCommand, "row 14 Save Attachments", ""},
      {"company", "eval Application.ActiveInspector.CommandBars.Item(\"Quorvel Mail\").Controls.Item(2).Execute", "", 1,
       R::kNothing, kEveryButtonCompanyAlone, "windows\n"},
      // Its Links bar.
      {"company", "QV Open Link", "QV Open Link", 1, R::kCommand, "item window Open Link", ""},
      {"company", "QV Remove Link", "QV Remove Link", 1, R::kCommand, "row 4 Remove Link from List", "OK\n"},
      {"company", "Links Popup", "Links Popup", 1, R::kPopup, kEveryButtonCompanyAlone, "windows\n"},
      {"company", "Link/Companies", "QV Link to Company;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Contacts", "QV Link to Contact;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Opportunities", "QV Link to Opportunity;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Appointments", "QV Link to Appointment;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Tasks", "QV Link to Task;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Journals", "QV Link to Journal;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Notes", "QV Link to Note;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/E-Mail", "QV Link to E-Mail;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Link/Documents", "QV Link to Document;", 1, R::kCommand, "item window Link To", ""},
      {"company", "Related Items", "Related Items", 1, R::kPopup, kEveryButtonCompanyAlone, "windows\n"},
      {"company", "Related Companies", "Related Companies", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Contacts", "Related Contacts", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Opportunities", "Related Opportunities", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Appointments", "Related Appointments", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Tasks", "Related Tasks", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Journals", "Related Journals", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Notes", "Related Notes", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related E-Mail", "Related E-Mail", 1, R::kCommand, "row 16 Related Items", ""},
      {"company", "Related Documents", "Related Documents", 1, R::kCommand, "row 16 Related Items", ""},

      // A contact's window: the bar "Quorvel" for its Appointments page.
      {"contact", "QV New;Alias=Appointments", "QV New;Alias=Appointments", 1, R::kCommand, "item window New Item",
       "close discard\n"},
      {"contact", "QV Open;Alias=Appointments", "QV Open;Alias=Appointments", 1, R::kCommand, "item window Open Item",
       ""},
      {"contact", "Quorvel Search;Alias=Appointments", "Quorvel Search;Alias=Appointments", 1, R::kCommand,
       "row 6 Tab Page Search", ""},
      // The post windows' own Save and Close; a mail's recipients.
      {"opportunity", "Save and Close", "Save and Close", 1, R::kClientOwn, "1. * Explorer", "windows\n"},
      {"mail", "Load Recipients", "Load Recipients", 1, R::kCommand, "row 15 Load Recipients", "close discard\n"},
  };
  return rows;
}

// The first stage's trace of a row's click begins so.
std::string EveryButtonKey(const ButtonRow& row) {
  const std::string tag = row.tag;
  const std::string start = "clsCommandBarButton oCommandBarButton_Click - ";
  if (!tag.empty() && (tag.back() == ';' || tag.back() == '=')) return start + tag;
  return start + tag + "|" + std::to_string(row.id) + "|";
}

bool EveryButtonStarts(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }
bool EveryButtonHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The profile every row starts from: the wizard's, with Analytical Engines
// and Ada associated, a post in Forms and a contact of the user's own.
constexpr const char* kEveryButtonProfileScript =
    "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Companies\"\n"
    "new\nset CompanyName \"Analytical Engines\"\nclose save\n"
    "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Contacts\"\n"
    "new\nset FullName \"Ada Lovelace\"\nset Email1Address ada@example.com\nclose save\n"
    "eval TypeName(Application.ClientObject.CreateAssociationItem("
    "Application.ClientObject.GetFolderByAlias(\"Contacts\").Items.Item(1), "
    "Application.ClientObject.GetFolderByAlias(\"Companies\").Items.Item(1)))\n"
    "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\System\\Forms\"\n"
    "new\nset Subject \"Contact Template\"\nclose save\n"
    "folder Contacts\n"
    "new\nset FullName \"Pat Personal\"\nclose save\n"
    "quit\n";

class EveryButton : public ItemEventScenario {
 protected:
  void SetUp() override {
    ItemEventScenario::SetUp();
    namespace fs = std::filesystem;
    const char* user = std::getenv("USER");
    const fs::path kept = test::ScenarioPlace().Path() / ("every-button-" + std::string(user ? user : ""));
    if (fs::exists(kept)) {
      fs::remove_all(profile());
      fs::copy(kept, profile(), fs::copy_options::recursive);
      return;
    }
    auto made = Run(kEveryButtonProfileScript);
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    ASSERT_TRUE(Has(made.out, "= ContactItem")) << made.out;
    fs::copy(profile(), kept, fs::copy_options::recursive);
  }

  static std::string Script(const ButtonRow& row) {
    const std::string click = row.click;
    const std::string line = EveryButtonStarts(click, "eval ") ? click : "click \"" + click + "\"";
    return EveryButtonWindows().at(row.window) + line + "\n" + row.then + "quit\n";
  }
};

class EveryButtonRow : public EveryButton, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    if (EveryButtonRows().at(GetParam()).window != std::string(kEveryButtonFrench)) {
      EveryButton::SetUp();
      return;
    }
    // The session's language is the user's locale at the first start, kept
    // for the folder set afterwards.
    french_.emplace("LC_ALL", "fr_FR.UTF-8");
    namespace fs = std::filesystem;
    const char* user = std::getenv("USER");
    const fs::path kept = test::ScenarioPlace().Path() / ("every-button-french-" + std::string(user ? user : ""));
    fs::remove_all(profile());
    if (fs::exists(kept)) {
      fs::copy(kept, profile(), fs::copy_options::recursive);
      return;
    }
    auto made = Run(std::string(test::kItemScenarioWizard) + "quit\n");
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    std::ofstream(profile() / "program" / "logging.txt") << "";
    fs::copy(profile(), kept, fs::copy_options::recursive);
  }
 private:
  std::optional<::qv::testing::ScopedEnv> french_;
};

TEST_P(EveryButtonRow, ReachesWhatItsTagNames) {
  const ButtonRow& row = EveryButtonRows().at(GetParam());
  SCOPED_TRACE(std::string(row.window) + ": " + row.click);
  auto r = Run(Script(row));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The row's lines answer every question its click asks, and close what it
  // opens.
  EXPECT_FALSE(Has(r.out, "(no answer)") || Has(r.out, "answer with a button's number or caption") ||
               Has(r.out, "(closing "))
      << r.out;
  // The click, as the first stage traced it; a popup itself reaches no
  // wrapper.
  const std::string key = EveryButtonKey(row);
  std::size_t at = 0;
  while (at < r.trace.size() && !(EveryButtonStarts(r.trace[at], key) && Has(r.trace[at], " Initialize"))) ++at;
  std::string all;
  for (const auto& line : r.trace) {
    if (Has(line, "oCommandBarButton_Click") || EveryButtonStarts(line, "CommandChain ")) all += "  " + line + "\n";
  }
  if (row.reach == R::kPopup) {
    EXPECT_EQ(at, r.trace.size()) << "a popup opens; no wrapper hears of it:\n" << all;
    at = 0;
  } else {
    ASSERT_LT(at, r.trace.size()) << "the click reached no wrapper:\n" << all << r.out;
  }
  std::vector<std::string> reached;
  for (std::size_t i = at; i < r.trace.size(); ++i) {
    if (EveryButtonStarts(r.trace[i], "CommandChain ") && Has(r.trace[i], " Initialize")) reached.push_back(r.trace[i]);
  }
  switch (row.reach) {
    case R::kCommand:
      // A command that lets the chain go on may come first (the recent
      // items' guard).
      EXPECT_NE(std::find(reached.begin(), reached.end(), "CommandChain " + std::string(row.reached) + " Initialize"),
                reached.end())
          << "not reached: " << row.reached << "\n"
          << all << r.out;
      break;
    case R::kClientOwn:
      EXPECT_TRUE(reached.empty()) << all;
      EXPECT_TRUE(Has(r.out, row.reached)) << row.reached << " in:\n" << r.out;
      break;
    case R::kNothing:
    case R::kPopup:
      EXPECT_TRUE(reached.empty()) << all;
      // Nothing else either: the window is still the one in front, alone.
      EXPECT_TRUE(Has(r.out, row.reached)) << row.reached << " in:\n" << r.out;
      break;
  }
}

std::string EveryButtonName(const ::testing::TestParamInfo<std::size_t>& info) {
  const ButtonRow& row = EveryButtonRows().at(info.param);
  std::string name = std::to_string(info.param) + "_";
  for (const char* p = row.window; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  name += "_";
  const std::string click = EveryButtonStarts(row.click, "eval ") ? "run_by_its_bar" : row.click;
  for (char c : click) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryButtonRow, ::testing::Range<std::size_t>(0, EveryButtonRows().size()),
                         EveryButtonName);

// The lists of the bars, which show no entries while they are empty.
const std::set<std::string> kEveryButtonLists = {"Links", "Related", "Views", "Recipients", "Recent"};

// The Tags each window shows (`bars`), a popup's entries among them, the
// combo boxes' left out: they are chosen, not clicked.
std::set<std::string> EveryButtonTagsShown(const std::string& bars) {
  std::set<std::string> tags;
  std::istringstream lines(bars);
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string& line = all[i];
    const auto open = line.find(" [");
    const auto close = line.find(']', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) continue;
    const bool listed = i + 1 < all.size() && (EveryButtonHas(all[i + 1], " entries: ") ||
                                               EveryButtonHas(all[i + 1], " entry: ") ||
                                               EveryButtonHas(all[i + 1], "shows \""));
    if (listed || kEveryButtonLists.count(line.substr(open + 2, close - open - 2)) == 1) continue;
    std::string tag = line.substr(open + 2, close - open - 2);
    if (EveryButtonStarts(tag, "QV GOTO=")) tag = "QV GOTO=";
    if (EveryButtonStarts(tag, "QV Link to ")) tag = tag.substr(0, tag.find(';') + 1);
    tags.insert(tag);
  }
  return tags;
}

// The table holds a row for every button each window shows with a Tag. The
// windows are brought up one after the other in one session, each item
// window closed after its bars are read.
TEST_F(EveryButton, TheTableHasARowForEveryButtonOfEveryWindow) {
  std::set<std::string> tabled;
  for (const auto& row : EveryButtonRows()) tabled.insert(row.tag);
  std::string script;
  std::vector<std::string> order;
  for (const auto& [window, prefix] : EveryButtonWindows()) {
    // The same bars as the explorer's, in another language.
    if (window == kEveryButtonFrench) continue;
    order.push_back(window);
    script += prefix + "bars\n" + (EveryButtonStarts(window, "explorer") ? "" : "close discard\n");
  }
  auto r = Run(script + "quit\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto shown = EveryButtonTagsShown(PrintedAfter(r.out, "bars", static_cast<int>(i) + 1));
    EXPECT_FALSE(shown.empty()) << order[i] << "\n" << r.out;
    for (const auto& tag : shown) {
      // A Tag the table clicks in another window is the same button there.
      EXPECT_EQ(tabled.count(tag), 1U) << "no row for \"" << tag << "\" of the " << order[i] << " window";
    }
  }
}

}  // namespace
}  // namespace qv::host
