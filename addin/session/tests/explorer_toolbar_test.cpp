/*
 * Runs SetupQuorvelCommandBar against a simulated client and checks the bars, menus and wrappers
 * it leaves behind. A test sets values in ToolbarSourcesFake, opens a window wrapped in
 * BarsWindowFake, builds, and then reads the result back through automation or from the requests
 * that BarBuildersFake recorded. Two parameterised suites compare the whole toolbar and the whole
 * main menu as lists of text rows, and the remaining tests look at single aspects such as
 * rebuilding, failure and taken-over commands. Settings have to be in place before the build, and
 * after any restart of the client, since a restart replaces the sources.
 */
#include "addin/session/explorer_toolbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/logging_switches.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/session/tests/explorer_bars_fakes.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using testing::BarBuildersFake;
using testing::BarsWindowFake;
using testing::CountingBoxes;
using testing::MarkingTranslator;

// The session's values as a test sets them.
class ToolbarSourcesFake : public ExplorerToolbarSources, public inspectors::FolderClassesByAlias {
 public:
  explicit ToolbarSourcesFake(Variant application) : application_(std::move(application)) {}

  // The initial values describe a setup in which the default window gets all the rows of
  // kToolbarDefaultRows. A test changes just the field whose effect it wants to see.
  std::int32_t capacity = 10;
  bool importContacts = true;
  std::string companyAlias = "Companies";
  bool propertyPage = true;
  // The two languages differ on purpose: when both are English, the parameters language entry is
  // expected to be disabled.
  std::string interfaceLanguage = "Français";
  std::string parameterLanguage = "English";
  std::shared_ptr<Collection> recent = Collection::Create();
  std::string version = "11.0";
  // The location decides whether Setup Favorites is enabled. The cases expect it enabled for
  // Mailbox-Online and Exch-Online, and disabled for PST-Offline and PST-Online.
  std::string storeLocation = "Mailbox-Online";
  Variant root = Variant::Nothing();
  std::map<std::string, Variant> folderClasses;
  std::map<std::string, Variant> folders;
  bool wordInstalled = true;
  bool linkPersonalContacts = false;
  bool wordToolbar = false;
  // Counts the calls of IsWordInstalled, so a test can tell "not asked" from "asked and ignored".
  int wordAsked = 0;

  std::int32_t RecentItemsCapacity() override { return capacity; }
  bool ImportContactItems() override { return importContacts; }
  bool LinkPersonalContacts() override { return linkPersonalContacts; }
  std::string CompanyFolderAlias() override { return companyAlias; }
  bool PropertyPageAvailable() override { return propertyPage; }
  std::string InterfaceLanguage() override { return interfaceLanguage; }
  std::string ParameterLanguage() override { return parameterLanguage; }
  Variant RecentItems() override { return Variant(recent); }
  std::string OutlookVersion() override { return version; }
  std::string StoreLocation() override { return storeLocation; }
  Variant RootFolder() override { return root; }
  // A wrong second argument is reported as a non-fatal failure, and the lookup still answers from
  // the alias alone. An unknown alias gives Nothing and adds no entry to the map.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    EXPECT_EQ(second, "");
    auto it = folderClasses.find(alias);
    return it == folderClasses.end() ? Variant::Nothing() : it->second;
  }
  // A test makes a folder unavailable by erasing its alias from the map, as the NoSystemLog case
  // does.
  Variant FolderByAlias(const std::string& alias) override {
    auto it = folders.find(alias);
    return it == folders.end() ? Variant::Nothing() : it->second;
  }
  // Asks the running client on each call, so the folder belongs to the same session as the windows
  // under test.
  Variant DefaultFolder(std::int32_t which) override {
    return CallMember(GetMember(application_, "Session"), "GetDefaultFolder", {Variant(which)});
  }
  bool IsWordInstalled() override {
    ++wordAsked;
    return wordInstalled;
  }
  bool IsWordToolbarPresent() override { return wordToolbar; }

 private:
  Variant application_;
};

// Makes a folder class whose FolderItem is the given text.
Variant ToolbarFolderClass(const std::string& items) {
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->With("FolderItem", Variant(items));
  return Variant(folderClass);
}

class ExplorerToolbarTest : public outlook::testing::ClientTest {
 protected:
  // Each test begins with an 11.0 client. The parameterised tests then call StartClient again with
  // their own version.
  void SetUp() override { StartClient("11.0"); }

  // Starts a client and rebuilds what depends on it. The toolbar is made last because it is handed
  // the builders, sources and logging switches made before it. The translator, boxes, tracer and
  // syncMenuBuilt are not renewed and keep their state across a second call.
  void StartClient(const std::string& version) {
    Start(version);
    application = Variant(session->App());
    objects = std::make_unique<runtime::SessionObjects>(application);
    logging = std::make_unique<modQVL::LoggingSwitches>(*objects, boxes, translator, tracer);
    sources = std::make_unique<ToolbarSourcesFake>(application);
    sources->version = version;
    // The root has to be set after the sources exist, because they look the folder up. Its name,
    // Inbox, is the group that the shortcuts test expects.
    sources->root = sources->DefaultFolder(outlook::olFolderInbox);
    sources->folderClasses["Companies"] = ToolbarFolderClass("Companies");
    sources->folderClasses["Contacts"] = ToolbarFolderClass("Contacts");
    // These two aliases produce the folder entries of the main menu. Mapped to the Notes and
    // Journal folders, they appear as "GOTO Notes" and "GOTO Journal" in kMenuTail.
    sources->folders["PickLists"] = sources->DefaultFolder(outlook::olFolderNotes);
    sources->folders["Parameters"] = sources->DefaultFolder(outlook::olFolderJournal);
    sources->folders["System Log"] = sources->DefaultFolder(outlook::olFolderDrafts);
    builders = std::make_unique<BarBuildersFake>(translator, env.ProgramFolder());
    // The sources object is passed twice because it implements two interfaces, the session's
    // values and the folder classes by alias.
    toolbar = std::make_unique<ExplorerToolbar>(
        ExplorerToolbarNeighbours{*builders, *sources, *sources, translator, boxes, *logging, tracer, syncMenuBuilt});
  }

  // The explorer is also kept in the fixture's list, so that a test can reach its events through
  // explorers.back().
  std::unique_ptr<BarsWindowFake> Window(std::int32_t folder, bool isDefault) {
    auto explorer = OpenExplorer(folder);
    explorers.push_back(explorer);
    return std::make_unique<BarsWindowFake>(Variant(explorer), isDefault);
  }

  static Variant Bars(BarsWindowFake& window) { return GetMember(window.explorer, "CommandBars"); }
  static Variant Bar(BarsWindowFake& window, const std::string& name) {
    return CallMember(Bars(window), "Item", {Variant(name)});
  }
  // Searches the window's menu bar by tag and gives Nothing when the window has no main menu,
  // which is how the tests recognise a window without one.
  static Variant MainMenu(BarsWindowFake& window) {
    return CallMember(Bar(window, kMenuBarName), "FindControl", {Variant(), Variant(), Variant(kMainMenuTag)});
  }

  // One line per control: its Tag, "#<Id>" for a built-in control without
  // one, "GOTO <caption>" for a folder entry, "[<caption>]" for an untagged
  // custom control; " (off)" when disabled, " (hidden)" when invisible.
  static std::vector<std::string> Describe(const Variant& bar) {
    // Turning controls into text lets a single comparison cover order, presence and state, and a
    // mismatch prints readable rows.
    std::vector<std::string> lines;
    for (const Variant& control : Target(GetMember(bar, "Controls")).Enumerate()) {
      std::string tag = GetMember(control, "Tag").ToString();
      std::string line = tag;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The rest of such a tag is the folder's EntryID, which no expected list could spell out, so
      // the caption stands in the row instead.
      if (tag.rfind("QV GOTO=", 0) == 0) {
        line = "GOTO " + GetMember(control, "Caption").ToString();
      } else if (tag.empty()) {
        line = GetMember(control, "BuiltIn").ToBool() ? "#" + GetMember(control, "Id").ToString()
                                                       : "[" + GetMember(control, "Caption").ToString() + "]";
      }
      // The two suffixes are added independently, so a control that is both disabled and invisible
      // reads "Switch Quorvel Folders (off) (hidden)".
      if (!GetMember(control, "Enabled").ToBool()) line += " (off)";
      if (!GetMember(control, "Visible").ToBool()) line += " (hidden)";
      lines.push_back(line);
    }
    return lines;
  }

  // The comparison is case-sensitive, so bars whose names differ only in case are counted apart.
  // The failure test needs this to find its blocking bar.
  static int CountBarsNamed(BarsWindowFake& window, const std::string& name) {
    int count = 0;
    for (const Variant& bar : Target(Bars(window)).Enumerate()) {
      if (GetMember(bar, "Name").ToString() == name) ++count;
    }
    return count;
  }

  // Puts translated text between tildes, so an expected caption shows whether it went through
  // translation.
  MarkingTranslator translator;
  CountingBoxes boxes;
  modQVL::ExecutionLog tracer;
  // The toolbar receives this flag along with its neighbours, and building the Sync popup sets it.
  // Nothing in the fixture clears it between two builds.
  bool syncMenuBuilt = false;
  Variant application;
  std::unique_ptr<runtime::SessionObjects> objects;
  std::unique_ptr<modQVL::LoggingSwitches> logging;
  std::unique_ptr<ToolbarSourcesFake> sources;
  std::unique_ptr<BarBuildersFake> builders;
  std::unique_ptr<ExplorerToolbar> toolbar;
  std::vector<std::shared_ptr<outlook::Explorer>> explorers;
};

// ----- the toolbar per client version, window and folder --------------------

struct ToolbarRowsCase {
  // Becomes part of the test's name, so it has to be unique within its suite and made of letters,
  // digits and underscores.
  const char* name;
  const char* version;
  bool isDefault;
  std::int32_t folder;
  std::int32_t capacity;
  bool importContacts;
  // The rows in the form that Describe returns, from left to right.
  std::vector<std::string> expected;
};

// GoogleTest calls this to print the parameter. Without it, a failing case would be shown as raw
// bytes.
void PrintTo(const ToolbarRowsCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a test class, so WithParamInterface adds just the access to the
// parameter.
class ToolbarRowsTest : public ExplorerToolbarTest, public ::testing::WithParamInterface<ToolbarRowsCase> {};

// The default window's twenty rows. The six "#" rows are built-in commands that carry no tag on
// this bar, and the switch button is present although it is both disabled and hidden.
const std::vector<std::string> kToolbarDefaultRows = {
    "QVL About",     "Shortcuts", "QVL New (off)", "QV Print",     "_New Company",      "_New Contact",
    "#1106",         "#1754",     "#1100",         "#2006",        "#1990",             "#1757",
    "Recent",        "Open Recent", "Email Recent", "Export to Quorvel", "LinkMail", "Sync",
    "Switch Quorvel Folders (off) (hidden)", "QVL Help"};
// Any other window gets these seven rows, without the built-in commands, the Sync popup, the
// export button or the folder switch.
const std::vector<std::string> kToolbarSecondRows = {"QVL About",    "QVL New (off)", "Recent", "Open Recent",
                                                     "Email Recent", "LinkMail",      "QVL Help"};

// Returns a copy of the rows in which the first one equal to the tag is removed or replaced. Whole
// rows are compared, so removing "Recent" from the twenty default rows leaves nineteen and keeps
// "Open Recent". If no row matches, the list comes back unchanged.
std::vector<std::string> ToolbarWithout(std::vector<std::string> rows, const std::string& tag,
                                        const std::string& replacement = "") {
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (*it == tag) {
      if (replacement.empty()) {
        // Erasing invalidates the iterator, so the loop has to end right after this step.
        rows.erase(it);
      } else {
        *it = replacement;
      }
      break;
    }
  }
  return rows;
}

TEST_P(ToolbarRowsTest, BuildsTheRowsOfItsWindow) {
  const ToolbarRowsCase& c = GetParam();
  // The restart comes before the settings, because it creates new sources and would discard values
  // set earlier.
  StartClient(c.version);
  sources->capacity = c.capacity;
  sources->importContacts = c.importContacts;
  auto window = Window(c.folder, c.isDefault);

  toolbar->SetupQuorvelCommandBar(*window);

  Variant bar = Bar(*window, kToolbarName);
  EXPECT_EQ(Describe(bar), c.expected);
  EXPECT_TRUE(GetMember(bar, "Visible").ToBool());
  EXPECT_TRUE(window->toolbarBuilt);
  // The Sync popup appears in the default window's rows alone, so the flag must equal isDefault.
  EXPECT_EQ(syncMenuBuilt, c.isDefault);
  // The main menu is the default window's only.
  EXPECT_EQ(MainMenu(*window).IsNothing(), !c.isDefault);
  // The window shows the folder it showed before.
  EXPECT_EQ(GetMember(GetMember(window->explorer, "CurrentFolder"), "EntryID").ToString(),
            GetMember(sources->DefaultFolder(c.folder), "EntryID").ToString());
}

// The first five cases vary version and folder but expect identical rows, which shows that neither
// changes the default window's toolbar. A capacity of 0 removes the Recent box while the buttons
// beside it stay. Switching the import off hides the export button but keeps its place.
INSTANTIATE_TEST_SUITE_P(
    VersionsWindowsFolders, ToolbarRowsTest,
    ::testing::Values(
        ToolbarRowsCase{"Outlook2003DefaultInbox", "11.0", true, outlook::olFolderInbox, 10, true,
                        kToolbarDefaultRows},
        ToolbarRowsCase{"Outlook2003DefaultContacts", "11.0", true, outlook::olFolderContacts, 10, true,
                        kToolbarDefaultRows},
        ToolbarRowsCase{"Outlook2000DefaultCalendar", "9.0", true, outlook::olFolderCalendar, 10, true,
                        kToolbarDefaultRows},
        ToolbarRowsCase{"Outlook2002DefaultTasks", "10.0", true, outlook::olFolderTasks, 10, true,
                        kToolbarDefaultRows},
        ToolbarRowsCase{"Outlook2007DefaultInbox", "12.0", true, outlook::olFolderInbox, 10, true,
                        kToolbarDefaultRows},
        ToolbarRowsCase{"NoRecentList", "11.0", true, outlook::olFolderInbox, 0, true,
                        ToolbarWithout(kToolbarDefaultRows, "Recent")},
        ToolbarRowsCase{"ImportSwitchedOff", "11.0", true, outlook::olFolderInbox, 10, false,
                        ToolbarWithout(kToolbarDefaultRows, "Export to Quorvel", "Export to Quorvel (hidden)")},
        ToolbarRowsCase{"SecondWindow2003", "11.0", false, outlook::olFolderInbox, 10, true, kToolbarSecondRows},
        ToolbarRowsCase{"SecondWindow2000Contacts", "9.0", false, outlook::olFolderContacts, 10, true,
                        kToolbarSecondRows},
        ToolbarRowsCase{"SecondWindowNoRecentList", "11.0", false, outlook::olFolderInbox, 0, true,
                        ToolbarWithout(kToolbarSecondRows, "Recent")}),
    [](const ::testing::TestParamInfo<ToolbarRowsCase>& rowsCase) { return std::string(rowsCase.param.name); });

// ----- the main menu per version and setting ----------------------------------

struct MainMenuCase {
  const char* name;
  const char* version;
  // When false, the head of the menu shrinks to the Folder Setup Wizard, while the Word entry and
  // the tail remain.
  bool propertyPage;
  bool wordInstalled;
  bool wordToolbar;
  // When false, the test erases the System Log folder, and the menu is expected to lose Verify
  // Custom Fields.
  bool systemLog;
  const char* storeLocation;
  const char* interfaceLanguage;
  std::vector<std::string> expected;
};

void PrintTo(const MainMenuCase& c, std::ostream* os) { *os << c.name; }

class MainMenuTest : public ExplorerToolbarTest, public ::testing::WithParamInterface<MainMenuCase> {};

// The publish popup has no tag, so Describe shows its translated caption in brackets. It is
// disabled in each list that contains it.
const std::vector<std::string> kMenuHead = {"Folder Setup Wizard", "[~&Publish Quorvel Forms~] (off)",
                                            "Restore Folder Defaults", "Save Folder Defaults",
                                            "Verify Custom Fields", "Import Data", "Create TTX", "Clear Recent",
                                            "Save Views", "Restore Views"};
const std::vector<std::string> kMenuTail = {"Setup Favorites", "Language Settings", "Process Conflicts",
                                            "Parameters Language: English", "GOTO Notes", "GOTO Journal",
                                            "Logging"};

// Joins the three parts in menu order. The middle holds the Word entry or nothing: ten head rows,
// one Word row and seven tail rows make eighteen. The head is taken by value, so the shared
// constants stay as they are.
std::vector<std::string> MenuRows(std::vector<std::string> head, std::vector<std::string> middle,
                                  std::vector<std::string> tail) {
  head.insert(head.end(), middle.begin(), middle.end());
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST_P(MainMenuTest, BuildsTheEntriesOfItsSettings) {
  const MainMenuCase& c = GetParam();
  StartClient(c.version);
  sources->propertyPage = c.propertyPage;
  sources->wordInstalled = c.wordInstalled;
  sources->wordToolbar = c.wordToolbar;
  // The erase must follow StartClient, which fills the folder map afresh.
  if (!c.systemLog) sources->folders.erase("System Log");
  sources->storeLocation = c.storeLocation;
  sources->interfaceLanguage = c.interfaceLanguage;
  // The main menu belongs to the default window, so each case opens one.
  auto window = Window(outlook::olFolderInbox, true);

  toolbar->SetupQuorvelCommandBar(*window);

  Variant menu = MainMenu(*window);
  // Stops here when there is no menu, because the checks below read members of it.
  ASSERT_FALSE(menu.IsNothing());
  EXPECT_EQ(GetMember(menu, "Caption").ToString(), kMainMenuCaption);
  EXPECT_EQ(Describe(GetMember(menu, "CommandBar")), c.expected);
}

// The head for version 9.0, equal to kMenuHead except that saving and restoring views is disabled.
const std::vector<std::string> kViewsOff = {"Folder Setup Wizard", "[~&Publish Quorvel Forms~] (off)",
                                            "Restore Folder Defaults", "Save Folder Defaults",
                                            "Verify Custom Fields", "Import Data", "Create TTX", "Clear Recent",
                                            "Save Views (off)", "Restore Views (off)"};

// A Word entry is expected for versions 9.0 and 12.0 when Word is installed: QVInstallWord if its
// toolbar is missing, QVUnInstallWord if it is present. The 10.0 case has Word and its toolbar and
// still expects no entry. ToolbarWithout changes one row per call, so EnglishInterface nests two
// calls to disable two entries.
INSTANTIATE_TEST_SUITE_P(
    VersionsAndSettings, MainMenuTest,
    ::testing::Values(
        MainMenuCase{"Outlook2003", "11.0", true, true, false, true, "Mailbox-Online", "Français",
                     MenuRows(kMenuHead, {}, kMenuTail)},
        MainMenuCase{"Outlook2002", "10.0", true, true, true, true, "Mailbox-Online", "Français",
                     MenuRows(kMenuHead, {}, kMenuTail)},
        MainMenuCase{"Outlook2000WordWithoutBar", "9.0", true, true, false, true, "Mailbox-Online", "Français",
                     MenuRows(kViewsOff, {"QVInstallWord"}, kMenuTail)},
        MainMenuCase{"Outlook2000WordWithBar", "9.0", true, true, true, true, "Mailbox-Online", "Français",
                     MenuRows(kViewsOff, {"QVUnInstallWord"}, kMenuTail)},
        MainMenuCase{"Outlook2000NoWord", "9.0", true, false, false, true, "Mailbox-Online", "Français",
                     MenuRows(kViewsOff, {}, kMenuTail)},
        MainMenuCase{"Outlook2007Word", "12.0", true, true, false, true, "Exch-Online", "Français",
                     MenuRows(kMenuHead, {"QVInstallWord"}, kMenuTail)},
        MainMenuCase{"NoPropertyPage", "12.0", false, true, true, true, "Mailbox-Online", "Français",
                     MenuRows({"Folder Setup Wizard"}, {"QVUnInstallWord"}, kMenuTail)},
        MainMenuCase{"NoSystemLog", "11.0", true, true, false, false, "Mailbox-Online", "Français",
                     MenuRows(ToolbarWithout(kMenuHead, "Verify Custom Fields"), {}, kMenuTail)},
        MainMenuCase{"PersonalFoldersFile", "11.0", true, true, false, true, "PST-Offline", "Français",
                     MenuRows(kMenuHead, {}, ToolbarWithout(kMenuTail, "Setup Favorites", "Setup Favorites (off)"))},
        MainMenuCase{"EnglishInterface", "11.0", true, true, false, true, "PST-Online", "English",
                     MenuRows(kMenuHead, {},
                              ToolbarWithout(ToolbarWithout(kMenuTail, "Setup Favorites", "Setup Favorites (off)"),
                                             "Parameters Language: English",
                                             "Parameters Language: English (off)"))}),
    [](const ::testing::TestParamInfo<MainMenuCase>& menuCase) { return std::string(menuCase.param.name); });

// The sources report Word as installed, so a missing menu entry alone would not show whether they
// had been asked. The counter does.
TEST_F(ExplorerToolbarTest, WordIsNotAskedForInOutlook2002And2003) {
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);
  EXPECT_EQ(sources->wordAsked, 0);
}

TEST_F(ExplorerToolbarTest, PublishMenuHoldsItsThreeEntriesAndBelongsToTheWindow) {
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);

  ASSERT_FALSE(window->publishMenu.IsNothing());
  EXPECT_EQ(GetMember(window->publishMenu, "Caption").ToString(), "~&Publish Quorvel Forms~");
  EXPECT_EQ(GetMember(window->publishMenu, "TooltipText").ToString(), "Publish Form(s)");
  EXPECT_EQ(Describe(GetMember(window->publishMenu, "CommandBar")),
            (std::vector<std::string>{"Publish Form to Folder", "Publish Forms to Personal Forms Library",
                                      "Publish Form to Organizational Library"}));
  // The builder's record shows the request as the toolbar made it: the caption is already
  // translated, while the tool tip is still plain.
  const auto* organizational = builders->ByTag("Publish Form to Organizational Library");
  ASSERT_NE(organizational, nullptr);
  EXPECT_EQ(organizational->request.caption, "~Publish Forms to &Organizational Library~");
  EXPECT_EQ(organizational->request.toolTip, "Publish Forms to Organizational Forms Library");
  EXPECT_EQ(organizational->request.faceId, 1913);
}

// ----- menu position, rebuilding, failures -------------------------------------

TEST_F(ExplorerToolbarTest, MainMenuStandsBeforeHelpOrLastWithoutIt) {
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);
  Variant menuBar = Bar(*window, kMenuBarName);
  // Here the second argument is given, so the Help menu is found by its id and not by a tag.
  Variant help = CallMember(menuBar, "FindControl", {Variant(), Variant(kHelpMenuId)});
  // Positions count from 1, and a difference of one means that the menu stands directly before
  // Help.
  EXPECT_EQ(GetMember(MainMenu(*window), "Index").ToLong() + 1, GetMember(help, "Index").ToLong());

  // With Help gone, the rebuild has no anchor for the menu. Its index must then equal the number
  // of controls, which is the last position.
  CallMember(help, "Delete");
  toolbar->SetupQuorvelCommandBar(*window);
  EXPECT_EQ(GetMember(MainMenu(*window), "Index").ToLong(), GetMember(GetMember(menuBar, "Controls"), "Count").ToLong());
}

TEST_F(ExplorerToolbarTest, ASecondBuildReplacesTheBarTheMenuAndTheWrappers) {
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);
  // Taken before the second build as the reference. If the old wrappers were kept beside the new
  // ones, the later count would be larger.
  const long firstCount = window->controls->Count();
  ASSERT_GT(firstCount, 0);

  toolbar->SetupQuorvelCommandBar(*window);

  EXPECT_EQ(CountBarsNamed(*window, kToolbarName), 1);
  // One reset for each of the two builds.
  EXPECT_EQ(window->resets, 2);
  EXPECT_EQ(window->controls->Count(), firstCount);
  // Every wrapper is one of the second build's: its control is alive.
  for (const Variant& control : window->WrappedControls()) {
    EXPECT_NO_THROW(GetMember(control, "Tag"));
  }
  Variant menuBar = Bar(*window, kMenuBarName);
  // Counts by walking through all controls, since FindControl returns a single match and would
  // hide a duplicate menu.
  int menus = 0;
  for (const Variant& control : Target(GetMember(menuBar, "Controls")).Enumerate()) {
    if (GetMember(control, "Tag").ToString() == kMainMenuTag) ++menus;
  }
  EXPECT_EQ(menus, 1);
}

TEST_F(ExplorerToolbarTest, AToolbarThatCannotBeAddedIsReportedAndNothingElseIsBuilt) {
  auto window = Window(outlook::olFolderInbox, true);
  // A bar whose name differs only in case stays and takes the name.
  Variant blocking = CallMember(Bars(*window), "Add", {Variant("QUORVEL"), Variant(1), Variant(), Variant(true)});
  // The expected box is registered before the build that raises it. Its text is left open here and
  // checked afterwards from the recorded request.
  env.User().ExpectBox("*").Answer(1);
  // Logging has to be on before the build, since the end of the test looks for the failure in the
  // log file.
  tracer.LoggingOn = true;

  toolbar->SetupQuorvelCommandBar(*window);

  ASSERT_EQ(env.User().Boxes().size(), 1u);
  EXPECT_EQ(env.User().Boxes()[0].request.text, "Invalid procedure call or argument");
  // The window counts as built even though the toolbar failed, while the checks below show no
  // wrappers, no builder requests and no main menu.
  EXPECT_TRUE(window->toolbarBuilt);
  EXPECT_EQ(window->controls->Count(), 0);
  EXPECT_TRUE(builders->made.empty());
  EXPECT_TRUE(MainMenu(*window).IsNothing());
  EXPECT_FALSE(syncMenuBuilt);
  // The blocking bar survives the attempt, so the failed build did not remove it.
  EXPECT_EQ(CountBarsNamed(*window, "QUORVEL"), 1);
  // The failure and the missing bar are both in the log.
  std::ifstream log(modQVL::ExecutionLogPath());
  // Reads the whole log into one string. The extra parentheses around the first argument keep the
  // line from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("SetupQuorvelCommandBar - 1 Invalid procedure call or argument"), std::string::npos);
  EXPECT_NE(text.find("SetupQuorvelCommandBar - 2"), std::string::npos);
}

// ----- what the rows carry --------------------------------------------------------

TEST_F(ExplorerToolbarTest, CaptionsAreTranslatedWhereTheRowsSayAndToolTipsByTheBuilder) {
  // The version is 11.0 and the import is on, so each tag in the table below has been requested by
  // the end of the build.
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);

  struct Expect {
    const char* tag;
    const char* caption;
    const char* toolTip;
  };
  // Tildes mark text that was translated before it reached the builder. They occur in captions but
  // in none of the tool tips, which the builder translates itself. "Print" shows a caption passed
  // on untranslated.
  const Expect rows[] = {
      {"QVL About", "", "About Quorvel"},
      {"QV Print", "Print", "Print using Quorvel"},
      {"_New Company", "", "New Company"},
      {"_New Contact", "", "New Contact"},
      {"Recent", "~Re&cent~", ""},
      {"Open Recent", "~Open Recent Item~", ""},
      {"Email Recent", "", "Send Mail to Recent Item"},
      {"Export to Quorvel", "", "Import Contact Item(s) into Quorvel"},
      {"LinkMail", "", "Link Quorvel Mail Items"},
      {"Switch Quorvel Folders", "", "Switch Quorvel Folders"},
      {"QVL Help", "", "Quorvel Help"},
      {"Folder Setup Wizard", "~Folder &Setup Wizard~", ""},
      {"Create TTX", "~Create Report Definition Files~", "Create Crystal Report Definition Files"},
      {"Save Views", "~Save Views~", "Save Views to XML files"},
      {"Setup Favorites", "~Copy Quorvel Folders to Favorites~", "Copy Quorvel Folders to Favorites for Offline Use"},
  };
  for (const Expect& row : rows) {
    SCOPED_TRACE(row.tag);
    const auto* made = builders->ByTag(row.tag);
    // A tag that was not requested ends the test here, before the null record would be read. The
    // trace names the row concerned.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->request.caption, row.caption);
    EXPECT_EQ(made->request.toolTip, row.toolTip);
  }
  // Made directly, so translated here.
  Variant bar = Bar(*window, kToolbarName);
  // This control is read from the bar because its texts are set on the control itself, and its
  // tool tip therefore carries tildes as well.
  Variant newButton = CallMember(bar, "FindControl", {Variant(), Variant(), Variant("QVL New")});
  EXPECT_EQ(GetMember(newButton, "Caption").ToString(), "~New Ite&m~");
  EXPECT_EQ(GetMember(newButton, "TooltipText").ToString(), "~New ~");
  EXPECT_EQ(GetMember(newButton, "Style").ToLong(), 3);
  Variant language =
      CallMember(GetMember(MainMenu(*window), "CommandBar"), "FindControl",
                 {Variant(), Variant(), Variant("Parameters Language: English")});
  EXPECT_EQ(GetMember(language, "Caption").ToString(), "English ~Parameters currently active~");
  EXPECT_EQ(GetMember(language, "TooltipText").ToString(), "Toggle Parameters Native Language");
}

TEST_F(ExplorerToolbarTest, FacesPicturesAndFolderEntries) {
  // The picture file has to exist before the build. QVL About gets its picture because of it,
  // while QVL Help has no such file and stays without one.
  env.WriteProgramFile("QVabout.bmp", "BM");
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);

  EXPECT_TRUE(builders->ByTag("QVL About")->picture);
  EXPECT_FALSE(builders->ByTag("QVL Help")->picture);  // no file: no face
  EXPECT_EQ(builders->ByTag("Export to Quorvel")->request.pictureFile, "QVexport.bmp");
  EXPECT_EQ(builders->ByTag("Export to Quorvel")->request.faceId, 1099);

  // The New button's face is the mail face of the Inbox; the folder entries
  // get the face of their folder's items.
  ASSERT_EQ(builders->faces.size(), 3u);
  // The faces are recorded in build order: first the New button on the toolbar, then the two
  // folder entries of the main menu.
  EXPECT_EQ(GetMember(builders->faces[0].control, "Tag").ToString(), "QVL New");
  EXPECT_EQ(builders->faces[0].messageClass, "IPM.Note");
  EXPECT_EQ(GetMember(builders->faces[0].folder, "Name").ToString(), "Inbox");
  Variant notes = sources->folders["PickLists"];
  // A folder entry's tag is the prefix followed by the folder's EntryID, so the expected value is
  // put together from the folder itself.
  EXPECT_EQ(GetMember(builders->faces[1].control, "Tag").ToString(),
            "QV GOTO=" + GetMember(notes, "EntryID").ToString());
  EXPECT_EQ(builders->faces[1].messageClass, GetMember(notes, "DefaultMessageClass").ToString());
  // The first folder entry starts a new group and the second continues it, so one separator
  // precedes the pair.
  EXPECT_TRUE(GetMember(builders->faces[1].control, "BeginGroup").ToBool());
  EXPECT_FALSE(GetMember(builders->faces[2].control, "BeginGroup").ToBool());

  // The shortcuts popup is filled for the root folder, kept.
  ASSERT_EQ(builders->shortcuts.size(), 1u);
  // The group carries the name of the root folder, which StartClient set to the Inbox.
  EXPECT_EQ(builders->shortcuts[0].group, "Inbox");
  EXPECT_EQ(GetMember(builders->shortcuts[0].popup, "Tag").ToString(), "Shortcuts");
  EXPECT_EQ(GetMember(builders->shortcuts[0].popup, "Caption").ToString(), "~Shortcuts~");
  EXPECT_FALSE(builders->shortcuts[0].remove);
}

TEST_F(ExplorerToolbarTest, RecentButtonsReadTheComboBoxFilledFromTheRecentItems) {
  // The items are added before the build, which copies them into the combo box.
  sources->recent->Add(Variant("Smith, Anna"));
  sources->recent->Add(Variant("Jones, Bob"));
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);

  const auto* recent = builders->ByTag("Recent");
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->request.type, 4);
  EXPECT_EQ(recent->request.width, 200);
  EXPECT_EQ(recent->wrapper->TypeName(), "clsCommandBarComboBox");
  EXPECT_EQ(GetMember(recent->control, "ListCount").ToLong(), 2);
  // The combo box counts from 1, so the item added first is found at index 1.
  EXPECT_EQ(CallMember(recent->control, "List", {Variant(1)}).ToString(), "Smith, Anna");
  for (const char* tag : {"Open Recent", "Email Recent", "Clear Recent"}) {
    SCOPED_TRACE(tag);
    Variant parent = builders->ByTag(tag)->wrapper->Value("ParentItemClass");
    // Checked before AsObject is used, so a missing parent ends the test with a clear message.
    ASSERT_TRUE(parent.IsObject());
    // Compares object identity: the three buttons must refer to the very combo box on this
    // toolbar, not to an equal one.
    EXPECT_EQ(parent.AsObject(), recent->control.AsObject());
  }
}

TEST_F(ExplorerToolbarTest, WithoutARecentListTheRecentButtonsHaveNoParent) {
  // A capacity of 0 means that no combo box is built. The three buttons still exist but have
  // nothing to read from, so their parent is expected to be Nothing.
  sources->capacity = 0;
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);

  EXPECT_EQ(builders->ByTag("Recent"), nullptr);
  EXPECT_TRUE(builders->filled.empty());
  for (const char* tag : {"Open Recent", "Email Recent", "Clear Recent"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(builders->ByTag(tag)->wrapper->Value("ParentItemClass").IsNothing());
  }
}

TEST_F(ExplorerToolbarTest, TakesOverTheNewCommandsFromAContactsFolderAndSwitchesBack) {
  auto window = Window(outlook::olFolderInbox, true);
  std::vector<std::string> folderSwitches;
  // Records the folder's name at each switch, which makes a brief visit to another folder visible
  // although the window ends where it began.
  auto connection = explorers.back()->Events().On("FolderSwitch", [&](Args&) {
    folderSwitches.push_back(GetMember(GetMember(window->explorer, "CurrentFolder"), "Name").ToString());
  });

  toolbar->SetupQuorvelCommandBar(*window);

  // Starting from the Inbox, the build goes to Contacts to reach the commands and then returns,
  // which makes two switches in this order.
  EXPECT_EQ(folderSwitches, (std::vector<std::string>{"Contacts", "Inbox"}));
  struct Expect {
    std::int32_t id;
    const char* tag;
    bool group;
  };
  // The expected state after the takeover. Five commands receive a tag that names an alias and an
  // action, while 1757 gets a wrapper but no tag.
  const Expect takeOvers[] = {{1106, "Alias=Appointments;Action=Add", true},
                              {1754, "Alias=Appointments;Action=Add;Type=Request", false},
                              {1100, "Alias=Tasks;Action=Add", false},
                              {2006, "Alias=Tasks;Action=Add;Type=Request", false},
                              {1990, "Alias=Journals;Action=Add", false},
                              {1757, "", false}};
  // The list is fetched once, before the window moves to Contacts, so it holds the wrappers that
  // the build left.
  std::vector<Variant> wrapped = window->WrappedControls();
  // Looks for the same object, not an equal tag, because some of the taken-over commands have no
  // tag to compare.
  auto isWrapped = [&](const Variant& control) {
    for (const Variant& w : wrapped) {
      if (w.AsObject() == control.AsObject()) return true;
    }
    return false;
  };
  // The commands are found where the client keeps them (1106 only in contact
  // folders: switch there to look).
  LetMember(window->explorer, "CurrentFolder", sources->DefaultFolder(outlook::olFolderContacts));
  for (const Expect& t : takeOvers) {
    SCOPED_TRACE(t.id);
    // Searches all bars of the window by id, since the commands keep their places on the client's
    // own bars.
    Variant control = CallMember(Bars(*window), "FindControl", {Variant(), Variant(t.id)});
    ASSERT_FALSE(control.IsNothing());
    EXPECT_EQ(GetMember(control, "Tag").ToString(), t.tag);
    EXPECT_EQ(GetMember(control, "BeginGroup").ToBool(), t.group);
    EXPECT_TRUE(isWrapped(control));
  }
  Variant deleteControl = CallMember(Bars(*window), "FindControl", {Variant(), Variant(kDeleteControlId)});
  EXPECT_TRUE(isWrapped(deleteControl));
  EXPECT_EQ(GetMember(deleteControl, "Tag").ToString(), "");
}

TEST_F(ExplorerToolbarTest, ASecondWindowTakesNothingOverAndLeavesItsMenuBar) {
  auto first = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*first);
  // The first build set the flag. Clearing it makes the later check speak about the second window
  // alone.
  syncMenuBuilt = false;
  // Opened on Contacts, where command 1106 is available, so the untouched tag below shows that the
  // command was left alone and not merely absent.
  auto second = Window(outlook::olFolderContacts, false);

  toolbar->SetupQuorvelCommandBar(*second);

  EXPECT_FALSE(syncMenuBuilt);
  EXPECT_TRUE(MainMenu(*second).IsNothing());
  Variant appointment = CallMember(Bars(*second), "FindControl", {Variant(), Variant(1106)});
  EXPECT_EQ(GetMember(appointment, "Tag").ToString(), "");
  EXPECT_TRUE(second->exportButton.IsNothing());
  EXPECT_TRUE(second->publishMenu.IsNothing());
  // One wrapper per row, the direct New button's included.
  EXPECT_EQ(second->controls->Count(), static_cast<long>(kToolbarSecondRows.size()));
}

TEST_F(ExplorerToolbarTest, TheSyncPopupSwitchesSynchronisationOnAndTheHookedCommandIsReleased) {
  auto window = Window(outlook::olFolderInbox, true);
  // The window is given a hooked command first, so that finding Nothing afterwards proves a
  // release by the build.
  window->hooked = Variant(FakeObject::Make("CommandBarButton"));
  toolbar->SetupQuorvelCommandBar(*window);

  EXPECT_TRUE(syncMenuBuilt);
  EXPECT_TRUE(window->hooked.IsNothing());
  Variant sync = CallMember(Bar(*window, kToolbarName), "FindControl", {Variant(), Variant(), Variant("Sync")});
  EXPECT_EQ(GetMember(sync, "Caption").ToString(), "~S&ync~");
  EXPECT_EQ(Describe(GetMember(sync, "CommandBar")),
            (std::vector<std::string>{"Synchronize Contact", "Synchronize All Contacts", "Deselect Contacts",
                                      "Open Sync Contact", "ReSynchronize All Contacts"}));
  // The entry is looked up on the popup's own bar, because the popup's commands are kept there and
  // not directly on the toolbar.
  Variant deselect = CallMember(GetMember(sync, "CommandBar"), "FindControl",
                                {Variant(), Variant(), Variant("Deselect Contacts")});
  EXPECT_EQ(GetMember(deselect, "Caption").ToString(), "~Disable Synchronization for selected Contact(s)~");
  // Both the caption and the tool tip carry tildes here, unlike the requests whose tool tips the
  // builder translates.
  EXPECT_EQ(GetMember(deselect, "TooltipText").ToString(), "~Deselect Contact(s)~");
  EXPECT_TRUE(GetMember(deselect, "BeginGroup").ToBool());
}

TEST_F(ExplorerToolbarTest, TheLoggingEntryShowsTheStateOfTheLog) {
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);
  Variant entry =
      CallMember(GetMember(MainMenu(*window), "CommandBar"), "FindControl", {Variant(), Variant(), Variant("Logging")});
  EXPECT_EQ(GetMember(entry, "Caption").ToString(), "~Set Program Execution Logging On~");
  EXPECT_EQ(GetMember(entry, "FaceId").ToLong(), 281);
  EXPECT_EQ(GetMember(entry, "State").ToLong(), 0);
  EXPECT_TRUE(boxes.prompts.empty());  // quiet: no notice

  // Changes the state behind the entry's back. The entry is expected to show it after the next
  // build.
  tracer.LoggingOn = true;
  toolbar->SetupQuorvelCommandBar(*window);
  // The entry is fetched again because the rebuild replaced the menu, and the earlier reference
  // belongs to the old one.
  entry =
      CallMember(GetMember(MainMenu(*window), "CommandBar"), "FindControl", {Variant(), Variant(), Variant("Logging")});
  EXPECT_EQ(GetMember(entry, "Caption").ToString(), "~Set Program Execution Logging OFF~");
  // Drawing the entry must leave the logging state as it was.
  EXPECT_TRUE(tracer.LoggingOn);
  EXPECT_TRUE(boxes.prompts.empty());
}

// "Link Personal Contacts" on: every window's toolbar has the button that
// attaches the selected mail to the user's own contacts, after LinkMail.
TEST_F(ExplorerToolbarTest, ThePersonalContactsButtonFollowsLinkMailWhileItsParameterIsOn) {
  sources->linkPersonalContacts = true;
  for (bool isDefault : {true, false}) {
    SCOPED_TRACE(isDefault ? "default window" : "second window");
    auto window = Window(outlook::olFolderInbox, isDefault);
    toolbar->SetupQuorvelCommandBar(*window);
    // A copy, so the insertion below does not alter the lists shared with the other tests.
    std::vector<std::string> rows = isDefault ? kToolbarDefaultRows : kToolbarSecondRows;
    // The new row goes directly behind LinkMail. Both lists contain LinkMail, and without it the
    // position would lie beyond the end of the vector.
    rows.insert(std::find(rows.begin(), rows.end(), "LinkMail") + 1, "Attach to Personal Contact");
    EXPECT_EQ(Describe(Bar(*window, kToolbarName)), rows);
  }
}

TEST_F(ExplorerToolbarTest, TheExportButtonIsTheWindowsAndHiddenWithoutImport) {
  sources->importContacts = false;
  auto window = Window(outlook::olFolderInbox, true);
  toolbar->SetupQuorvelCommandBar(*window);
  // With the import off, the button is still made and handed to the window. It is hidden, not left
  // out, so the window keeps a control it can refer to.
  ASSERT_FALSE(window->exportButton.IsNothing());
  EXPECT_EQ(GetMember(window->exportButton, "Tag").ToString(), "Export to Quorvel");
  EXPECT_FALSE(GetMember(window->exportButton, "Visible").ToBool());
}

}  // namespace
}  // namespace qv::session
