/*
 * Loads the system parameters from an in-memory folder and checks what the load creates, how it
 * converts stored text and which follow-up steps it runs. Parameters(true) is the load at
 * start-up, Parameters(false) a later refresh. The steps outside the loader are hooks, and the
 * fixture's versions note a word in calls, so a test can tell what ran; a test that needs another
 * behaviour replaces a hook before it loads. Values end up in loaded, created items in folder, and
 * messages in the program log. The last test stands apart and covers the pick list cache alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addin/parameters/parameter_catalogue.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/not_built.h"

namespace qv::parameters::test {
namespace {

class ParameterLoaderTest : public ParameterTest {
 protected:
  // Grows over all the loads of a test, so a test that looks at a second load clears it first.
  std::vector<std::string> calls;
  void SetUp() override {
    ParameterTest::SetUp();
    // Set after the base SetUp, so that these versions are the ones in force when a test starts.
    hooks.showStatus = [this] { calls.push_back("show"); };
    hooks.unloadStatus = [this] { calls.push_back("unload"); };
    hooks.setupPersonalStore = [this] { calls.push_back("personal"); };
    hooks.setupOutlookBar = [this] { calls.push_back("bar"); };
    hooks.rebuildCommandBar = [this] { calls.push_back("commandbar"); };
    hooks.clearValueCache = [this] { calls.push_back("cache"); };
    hooks.setupAs = [] { return std::string("PST"); };
  }
  bool Called(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
};

TEST_F(ParameterLoaderTest, AnEmptyFolderEndsHoldingEveryCreatedParameterWithItsDefault) {
  loader.Parameters(true);
  for (const auto& entry : SystemParameters(tracer, boxes)) {
    // Either flag is enough here because this is a load at start-up. Secret entries and the two
    // numbers named are expected to stay out of the folder even when flagged.
    const bool created = (entry.flags & (kCreate | kFirstLoadOnly)) && !entry.secret &&
                         entry.number != 17 && entry.number != 64;
    EXPECT_EQ(folder->Body(entry.name).has_value(), created) << entry.name;
  }
  // Built names: the translated words with the alias.
  EXPECT_TRUE(folder->Body("Link Recipients to {Appointments}").has_value());
  // A default is stored as text, a Boolean as "True" or "False".
  EXPECT_EQ(folder->Body("Create Journal from {Appointment}"), "True");
  EXPECT_EQ(folder->Body("Status Caption"), "Status:&-");
  // Hidden parameters are not created by default; the next test shows the same two created once
  // they are to be shown.
  EXPECT_FALSE(folder->Body("Simulate ALT-N").has_value());
  EXPECT_FALSE(folder->Body("Ripple Field Changes").has_value());
  EXPECT_FALSE(folder->Body(kConnectionStringName).has_value());
  EXPECT_TRUE(Called("personal"));
  EXPECT_TRUE(Called("bar"));
  EXPECT_FALSE(Called("show"));
}

TEST_F(ParameterLoaderTest, ShowHiddenParametersCreatesTheHiddenOnes) {
  // The switch is itself a parameter in the folder, so it has to be stored before the load that
  // obeys it.
  Store("Show Hidden Parameters", "True");
  loader.Parameters(true);
  EXPECT_EQ(folder->Body("Simulate ALT-N"), "False");
  EXPECT_EQ(folder->Body("Ripple Field Changes"), "False");
}

TEST_F(ParameterLoaderTest, SmallSetOnlyParametersWaitForASmallSet) {
  // In the empty folder of the first test this parameter was created. Eleven items are enough for
  // the set no longer to count as small.
  for (int i = 0; i < 11; ++i) Store("Filler " + std::to_string(i), "x");
  loader.Parameters(true);
  EXPECT_FALSE(folder->Body("Create Journal from {Appointment}").has_value());
}

// A number is taken from the start of the text, and halves go to the even neighbour: 2.5 gives 2
// and 3.5 gives 4. For the logging switch a text beginning with "false" in any case is False,
// while "ja" is True. One text is lowered in case and another kept as typed, and CDO Item Write
// reads as False although True is stored.
TEST_F(ParameterLoaderTest, HeldValuesTakeTheirForms) {
  struct Case {
    std::string name, stored;
    Variant expected;
  } cases[] = {
      {"Recent Items", "12 items", Variant::Long(12)},
      {"Recent Items", "none", Variant::Long(0)},
      {"Recent Items", "2.5", Variant::Long(2)},
      {"Recent Items", "3.5", Variant::Long(4)},
      {"Link Incoming E-Mail", "On Receipt DELAY", Variant("on receipt delay")},
      {"CDO Item Write", "True", Variant(false)},
      {"Log Field Changes", "FALSE please", Variant(false)},
      {"Log Field Changes", "ja", Variant(true)},
      {"Synchronize Personal Contacts", "On Startup", Variant("On Startup")},
  };
  for (const auto& c : cases) {
    // The folder holds just this one item, but loaded is carried from case to case, so each load
    // must also replace the value of the one before.
    folder->items = {{c.name, c.stored}};
    loader.Parameters(false);
    // Both sides are compared as text, so the kind of the Variant is not checked.
    EXPECT_EQ(loaded.Value(c.name).ToString(), c.expected.ToString()) << c.name << " " << c.stored;
    if (c.name == "Link Incoming E-Mail") {
      EXPECT_EQ(loaded.gsLinkIncomingEMail, "on receipt delay");
    }
  }
}

TEST_F(ParameterLoaderTest, TheFourLoggingParametersInTheirOrder) {
  // The log is deleted in the first row only: at start-up, with clearing on and logging off
  // beforehand. The second row differs by being a refresh, the third by clearing being off, and
  // the fourth by logging being on already, which also stays on although its parameter says False.
  // In the last row the two lines of procedure names give a filter of two.
  struct Case {
    bool loggingBefore;
    bool startup;
    std::string logExecution, clearLog, indent, procedures;
    bool loggingAfter, logDeleted, indentAfter;
    std::size_t filterSize;
  } cases[] = {
      {false, true, "False", "True", "True", "", false, true, true, 0},
      {false, false, "False", "True", "False", "", false, false, false, 0},
      {false, true, "False", "False", "True", "", false, false, true, 0},
      {true, true, "False", "True", "True", "", true, false, true, 0},
      {false, false, "True", "True", "True", "modQVL\r\nClientObject", true, false, true, 2},
  };
  for (const auto& c : cases) {
    // A new log state for each case; otherwise logging or a filter set by one row would carry over
    // into the next.
    tracer = modQVL::ExecutionLog{};
    tracer.LoggingOn = c.loggingBefore;
    // Written anew each time, since an earlier case may have deleted it.
    const auto log = env.WriteProgramFile("Quorvel.log", "old lines\r\n");
    folder->items = {{"Log Program Execution", c.logExecution},
                     {"Clear Program Execution Log File on Startup", c.clearLog},
                     {"Indent Program Execution Log", c.indent},
                     {"Program Procedures to Log", c.procedures}};
    loader.Parameters(c.startup);
    EXPECT_EQ(tracer.LoggingOn, c.loggingAfter);
    EXPECT_EQ(!std::filesystem::exists(log), c.logDeleted);
    EXPECT_EQ(tracer.IndentLog, c.indentAfter);
    EXPECT_EQ(tracer.LogFilter.size(), c.filterSize);
  }
}

TEST_F(ParameterLoaderTest, ARefreshShowsAndUnloadsTheStatusWindowAndSkipsStartUpWork) {
  // Fills the folder first, so that the load under test is a refresh in which no parameter
  // changes.
  loader.Parameters(true);
  calls.clear();
  // An explorer is reported as open, and the command bar is still left alone as long as nothing
  // changed.
  hooks.explorerExists = [] { return true; };
  loader.Parameters(false);
  EXPECT_TRUE(Called("show"));
  EXPECT_TRUE(Called("unload"));
  EXPECT_FALSE(Called("personal"));
  EXPECT_FALSE(Called("bar"));
  EXPECT_FALSE(Called("commandbar"));
  // A change of a command-bar parameter rebuilds the bar.
  calls.clear();
  // Changes the stored text in place, so the next refresh sees a value other than the one it
  // holds.
  for (auto& item : folder->items) {
    if (item.first == "Import Contact Items into Quorvel") item.second = "False";
  }
  loader.Parameters(false);
  EXPECT_TRUE(Called("commandbar"));
}

TEST_F(ParameterLoaderTest, TheLanguageOfTheParameterNames) {
  SetLanguage("français");
  loader.Parameters(true);
  EXPECT_TRUE(session.MultiLanguage);
  // The names are kept in English while the user's language is français, and MultiLanguage is
  // true. In the second half the setting names the user's own language, and the flag is false.
  EXPECT_EQ(env.Settings().GetSetting("Quorvel", "Startup", "Parameters"), "English");
  EXPECT_TRUE(folder->Body("Link Users to Appointments").has_value());
  EXPECT_TRUE(folder->Body("Category PickList for E-Mail").has_value());

  // A session of its own, so that MultiLanguage as set by the first load cannot show through. The
  // folder, language and log are still shared.
  ParameterSession fresh{parts.folders, language, parts.objects, tracer};
  ParameterLoader freshLoader{hooks, hooks, hooks, hooks, fresh, loaded, boxes};
  env.Settings().SaveSetting("Quorvel", "Startup", "Parameters", "français");
  // Removes the items created under English names before the names are read in the other language.
  folder->items.clear();
  freshLoader.Parameters(true);
  EXPECT_FALSE(fresh.MultiLanguage);
  EXPECT_EQ(env.Settings().GetSetting("Quorvel", "Startup", "Parameters"), "français");
}

// Of the six folders below, three are read: Notes, People and Gone are stepped over, the last
// because its flag is false.
TEST_F(ParameterLoaderTest, PerFolderReadsStepOverTheSetsFoldersAskingForTheSetOnceALoad) {
  int asked = 0;
  // Counts the calls, since the set should be fetched once for a load and not once for each folder
  // or parameter.
  hooks.folderSet = [&asked] {
    ++asked;
    return std::vector<SetFolder>{{"Tasks", "IPM.Task", true},          {"E-Mail", "IPM.Note", true},
                                  {"Notes", "IPM.Note.Sticky", true},   {"People", "IPM.Contact.Card", true},
                                  {"Gone", "IPM.Appointment", false},   {"Documents", "IPM.Note.Doc", true}};
  };
  int lastValue = 0, lastMax = 0;
  // Keeps only the latest report, so after a load these are the final value and maximum of the
  // progress bar.
  hooks.setProgress = [&](int value, int max) {
    lastValue = value;
    lastMax = max;
  };
  for (const bool startup : {true, false}) {
    // A small set: the first load's parameter items are gone again.
    folder->items.clear();
    asked = 0;
    lastValue = lastMax = 0;
    loader.Parameters(startup);
    EXPECT_EQ(asked, 1) << startup;
    // Five reads for each of Tasks, E-Mail and Documents, a step each.
    EXPECT_EQ(lastMax, kProgressMax + 3 * 5) << startup;
    // Going beyond the basic maximum shows that the steps for the folders are counted and not
    // merely allowed for: the maximum grows by 3 * 5 = 15.
    EXPECT_GT(lastValue, kProgressMax) << startup;
  }
  // A large set has no per-folder reads and does not ask for the folders.
  for (int i = 0; i < 11; ++i) Store("Filler " + std::to_string(i), "x");
  asked = 0;
  loader.Parameters(false);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(lastMax, kProgressMax);
}

// The first load takes the code from nothing to ACME, which counts as a change; the second finds
// the same code and leaves the cache alone.
TEST_F(ParameterLoaderTest, ClientCodeChangeEmptiesTheValueCache) {
  Store("Client Code", "ACME");
  loader.Parameters(false);
  EXPECT_TRUE(Called("cache"));
  calls.clear();
  loader.Parameters(false);
  EXPECT_FALSE(Called("cache"));
}

TEST_F(ParameterLoaderTest, RippleEndsOffWhenNoComponentStarts) {
  Store("Show Hidden Parameters", "True");
  Store("Ripple Field Changes", "True");
  // The stored value asks for the ripple, but the held one follows what actually started.
  hooks.startRipple = [] { return false; };
  loader.Parameters(true);
  EXPECT_FALSE(loaded.Flag("Ripple Field Changes"));
  // With this setup the component is not even asked to start, although the hook would now succeed,
  // and the flag still ends as False.
  hooks.setupAs = [] { return std::string("Exch-Online"); };
  hooks.startRipple = [this] {
    calls.push_back("ripple");
    return true;
  };
  loader.Parameters(false);
  EXPECT_FALSE(Called("ripple"));
  EXPECT_FALSE(loaded.Flag("Ripple Field Changes"));
}

// The steps whose owners are not built yet raise 91 (their stand-ins do);
// the load goes on past each and names it in the log, where they used to
// do nothing unseen.
TEST_F(ParameterLoaderTest, PostLoadStepsNotBuiltYetArePassedOverAndNamedInTheLog) {
  Store("Show Hidden Parameters", "True");
  Store("Enable Outlook Advanced Toolbar", "True");
  Store("Ripple Field Changes", "True");
  hooks.showAdvancedToolbar = [] { runtime::NotBuiltYet("The advanced toolbar"); };
  hooks.setupOutlookBar = [] { runtime::NotBuiltYet("The Outlook Bar group"); };
  hooks.rebuildCommandBar = [] { runtime::NotBuiltYet("The command bar's rebuild"); };
  // The return type has to be written out: the body has no return statement, so the lambda would
  // otherwise return void and not fit a hook that yields a Boolean.
  hooks.startRipple = []() -> bool { runtime::NotBuiltYet("The ripple component"); };
  hooks.explorerExists = [] { return true; };
  // The messages looked for below go to the program log, so logging must be on before the load.
  tracer.LoggingOn = true;
  loader.Parameters(true);

  EXPECT_TRUE(Called("personal")) << "the load went on";
  EXPECT_FALSE(loaded.Flag("Ripple Field Changes")) << "no ripple component started";
  EXPECT_FALSE(loaded.RippleComponent);
  // Reads the whole log at once, because the order of the four messages is left open.
  std::ifstream in(env.ProgramFolder() / "Quorvel.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* step : {"ShowAdvancedToolbar passed over: 91 The advanced toolbar is not built yet",
                           "SetupOutlookBar passed over: 91 The Outlook Bar group is not built yet",
                           "RebuildCommandBar passed over: 91 The command bar's rebuild is not built yet",
                           "StartRipple passed over: 91 The ripple component is not built yet"}) {
    EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
  }
}

TEST_F(ParameterLoaderTest, SystemFolderAliasesFromTheStoredLines) {
  // Only the first line gives an entry: the second has no colon, the third no alias, and "users"
  // repeats a name already taken, with case ignored.
  Store("System Folder Aliases", "Users:Staff\r\nno colon\r\nPickLists:\r\nusers:Other");
  // Only E-Mail is reported to exist as a folder class, and it is added after the stored lines as
  // an alias of itself.
  hooks.folderClassExists = [](const std::string& alias) { return alias == "E-Mail"; };
  loader.Parameters(false);
  const auto& map = loaded.SystemFolderAliases.Entries();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0], std::make_pair(std::string("Users"), std::string("Staff")));
  EXPECT_EQ(map[1], std::make_pair(std::string("E-Mail"), std::string("E-Mail")));
}

TEST_F(ParameterLoaderTest, TheConnectionStringIsAnAdministratorSettingAndIsNeverLogged) {
  // Nothing has been saved yet, so the built-in string is the answer.
  EXPECT_EQ(ConnectionStringDefault(), BuiltInConnectionString());
  env.Settings().SaveSetting("Quorvel", kAdministrationSection, kConnectionStringName,
                             "Provider=SQLOLEDB;Data Source=db1;User ID=crm;Password=s3cret");
  EXPECT_EQ(GetParameter(kConnectionStringName, Variant(ConnectionStringDefault())).ToString(),
            "Provider=SQLOLEDB;Data Source=db1;User ID=crm;Password=s3cret");
  // With logging on, the load has every chance to write the value, which is what the search
  // through both logs needs.
  tracer.LoggingOn = true;
  const auto log = env.ProgramFolder() / "Quorvel.log";
  loader.Parameters(true);
  EXPECT_FALSE(folder->Body(kConnectionStringName).has_value());
  for (const auto& path : {log, env.ProgramFolder() / "QVSystem.log"}) {
    // A log that was not written has nothing to search.
    if (!std::filesystem::exists(path)) continue;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Looks for the password alone, so other parts of the string may appear in a log.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
  }
  EXPECT_EQ(MaskConnectionString(BuiltInConnectionString()).find("Password=\"\""), std::string::npos);
  // Both spellings of the key are masked, also after a slash. The quoted password contains a
  // semicolon, so masking has to run to the closing quote: stopping at the first semicolon would
  // leave b" in the text.
  EXPECT_EQ(MaskConnectionString("A=1;Pwd=x;B=2/Password=\"a;b\";C=3"), "A=1;Pwd=****;B=2/Password=****;C=3");
}

TEST(LoadedParametersTest, ANewPickListCacheIsEmptyInUseAndSortedByList) {
  LoadedParameters loaded;
  loaded.NewPickListCache();
  // Holding the first cache keeps it alive, so the second cannot get the same address and the
  // comparison of pointers below is sound.
  auto first = loaded.PickListCache;
  ASSERT_TRUE(first);
  EXPECT_TRUE(loaded.PickListCacheInUse);
  first->AddNew();
  // Fields are set by position: 0 is PickList and 1 is Value, the order checked at the end.
  first->SetValue(0, Variant(std::string("Status")));
  first->SetValue(1, Variant(std::string("Open")));
  first->Update();
  ASSERT_EQ(first->RecordCount(), 1);

  loaded.NewPickListCache();
  ASSERT_NE(loaded.PickListCache, first) << "a cache of its own";
  EXPECT_EQ(loaded.PickListCache->RecordCount(), 0);
  EXPECT_TRUE(loaded.PickListCache->IsOpen());
  EXPECT_EQ(loaded.PickListCache->Sort(), "PickList");
  const auto& defs = loaded.PickListCache->Definitions();
  // Stops here on another number of fields, because names below has room for two only.
  ASSERT_EQ(defs.size(), 2U);
  const char* names[] = {"PickList", "Value"};
  for (std::size_t i = 0; i < defs.size(); ++i) {
    EXPECT_EQ(defs[i].name, names[i]);
    EXPECT_EQ(defs[i].definedSize, 255);
  }
}

}  // namespace
}  // namespace qv::parameters::test
