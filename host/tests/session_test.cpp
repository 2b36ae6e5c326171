// The program's session: a profile directory made on first run, commands
// from a script, boxes answered from the same script, and add-ins loaded and
// told about the session's life.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>

#include "host/commands.h"
#include "host/session_driver.h"
#include "host/session_host.h"
#include "host/session_program_folder.h"
#include "platform/automation/events.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/addins.h"
#include "platform/outlook/application.h"
#include "platform/office/combobox.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/folder_tree_file.h"
#include "testing/source_tree.h"
#include "platform/windows/settings.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

using outlook::AddIn;
using outlook::RegisterAddIn;
using outlook::UnregisterAddIn;

// These tests are about the client program: the product's own start (its
// setup wizard on a new profile, which would read the script's lines) is
// switched off in the profile's settings, as a user does with "Run" = "No"
// (read and set back to "Yes" by each start, so it is written before each).
void SessionKeepProductOff(const std::filesystem::path& profileDir) {
  std::filesystem::create_directories(profileDir);
  win::Settings(profileDir).SaveSetting("Quorvel", "Startup", "Run", "No");
}

class SessionProgram : public ::testing::Test {
 protected:
  struct Result {
    int status;
    std::string out, err;
  };
  Result RunScript(const std::string& script, std::vector<std::string> extra = {}) {
    auto file = folder.Write("run.txt", script);
    std::vector<std::string> args{"--profile", profile().string(), "--script", file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    SessionKeepProductOff(profile());
    std::ostringstream out, err;
    int status = Main(args, out, err);
    return {status, out.str(), err.str()};
  }
  std::filesystem::path profile() const { return folder.Path() / "profile"; }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  qv::testing::TempFolder folder{"host-session"};
};

TEST_F(SessionProgram, ScriptedScenarioCreatesTheProfileAndKeepsWhatItSaves) {
  auto r = RunScript(
      "folder Contacts\n"
      "new\n"
      "set FullName \"Ann Smith\"\n"
      "set qvStatus Open\n"
      "click \"Save and Close\"\n"
      "items\n"
      "open 1\n"
      "get qvStatus\n"
      "windows\n"
      "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::exists(profile() / "mailbox.qvstore"));
  EXPECT_TRUE(std::filesystem::exists(profile() / "public.qvstore"));
  EXPECT_TRUE(Has(r.out, "> new\nwindow: Untitled - Contact\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "clicked Save and Close")) << r.out;
  EXPECT_TRUE(Has(r.out, "1. ContactItem  Ann Smith")) << r.out;
  EXPECT_TRUE(Has(r.out, "window: Ann Smith - Contact")) << r.out;
  EXPECT_TRUE(Has(r.out, "qvStatus = Open")) << r.out;
  EXPECT_TRUE(Has(r.out, "* Inspector  Ann Smith - Contact")) << r.out;

  auto again = RunScript("folder Contacts\nitems\n");
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(Has(again.out, "1. ContactItem  Ann Smith")) << "the second run opens the same profile:\n" << again.out;
}

TEST_F(SessionProgram, BoxesAreAnsweredByTheNextLines) {
  auto r = RunScript(
      "folder Contacts\n"
      "new\n"
      "set FullName \"Not Kept\"\n"
      "close\n"
      "No\n"
      "items\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r.out, "] Do you want to save changes?\n  1 Yes\n  2 No\n  3 Cancel\n? No\nclosed")) << r.out;
  EXPECT_TRUE(Has(r.out, "(no items)")) << r.out;
}

TEST_F(SessionProgram, QuitAsksForEachUnsavedItem) {
  auto cancelled = RunScript(
      "folder Contacts\n"
      "new\n"
      "set FullName \"Ada Draft\"\n"
      "quit\n"
      "Cancel\n"
      "echo still running\n"
      "quit\n"
      "Yes\n"
      "echo not reached\n");
  EXPECT_EQ(cancelled.status, 0) << cancelled.out << cancelled.err;
  EXPECT_TRUE(Has(cancelled.out, "> quit\n[box: Quorvel] Do you want to save changes?\n")) << cancelled.out;
  EXPECT_TRUE(Has(cancelled.out, "? Cancel\nthe session goes on\n> echo still running\nstill running\n"))
      << cancelled.out;
  EXPECT_FALSE(Has(cancelled.out, "not reached")) << cancelled.out;

  auto next = RunScript("folder Contacts\nitems\nnew\nset FullName \"Not Kept\"\nquit\nNo\n");
  EXPECT_TRUE(Has(next.out, "1. ContactItem  Ada Draft\n")) << "Yes at quitting saved the item:\n" << next.out;

  auto after = RunScript("folder Contacts\nitems\n");
  EXPECT_TRUE(Has(after.out, "1. ContactItem  Ada Draft\n")) << after.out;
  EXPECT_FALSE(Has(after.out, "Not Kept")) << "No at quitting dropped the item:\n" << after.out;
}

TEST_F(SessionProgram, TheEndOfTheInputSaysWhichChangesWereNotSaved) {
  auto r = RunScript("folder Contacts\nnew\nset FullName \"Left Open\"\n");
  EXPECT_EQ(r.err, "quorvel: the input ended; the changes to \"Left Open - Contact\" were not saved\n");
  auto saved = RunScript("folder Contacts\nnew\nset FullName Saved\nsave\n");
  EXPECT_EQ(saved.err, "");
}

TEST_F(SessionProgram, ClosingAWindowActivatesTheNextOne) {
  auto r = RunScript(
      "folder Contacts\n"
      "new\n"
      "set FullName \"Ann Smith\"\n"
      "click \"Save and Close\"\n"
      "windows\n"
      "bars\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "1. * Explorer  Contacts - Quorvel\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "> bars\nMenu Bar\n")) << r.out;
}

TEST_F(SessionProgram, CaptionsAndBoxesShowThisProgramsName) {
  auto r = RunScript(
      "windows\n"
      "bars\n"
      "new\n"
      "to \"Nobody Known\"\n"
      "send\n"
      "windows\n"
      "bars\n"
      "close\n"
      "Cancel\n");
  EXPECT_TRUE(Has(r.out, "* Explorer  Inbox - Quorvel\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "[box: Quorvel] Do you want to save changes?")) << r.out;
  EXPECT_TRUE(Has(r.err, "error: Quorvel does not recognize one or more names.")) << r.err;
  for (const char* vendor : {"Outlook", "Microsoft"}) {
    EXPECT_FALSE(Has(r.out, vendor)) << r.out;
    EXPECT_FALSE(Has(r.err, vendor)) << r.err;
  }
}

TEST_F(SessionProgram, FieldsListsEveryFieldThatWasSet) {
  auto r = RunScript(
      "folder Contacts\n"
      "new\n"
      "set Email1Address ada@example.com\n"
      "set JobTitle Engineer\n"
      "fields\n");
  EXPECT_TRUE(Has(r.out, "> fields\n")) << r.out;
  auto listed = r.out.substr(r.out.find("> fields\n"));
  EXPECT_TRUE(Has(listed, "\nEmail1Address = ada@example.com\n")) << listed;
  EXPECT_TRUE(Has(listed, "\nJobTitle = Engineer\n")) << listed;
}

TEST_F(SessionProgram, FailedCommandsAreReportedAndGiveStatusOne) {
  auto r = RunScript("frobnicate\nopen 7\nfolder Nowhere\necho still here\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err, "error: unknown command \"frobnicate\"")) << r.err;
  EXPECT_TRUE(Has(r.err, "error: there is no item 7; the folder has 0 items\n")) << r.err;
  EXPECT_TRUE(Has(r.err, "error: no folder \"Nowhere\"")) << r.err;
  EXPECT_FALSE(Has(r.out, "error")) << "errors go to standard error only:\n" << r.out;
  EXPECT_TRUE(Has(r.out, "still here")) << r.out;
}

TEST_F(SessionProgram, NumbersOfItemsAndWindowsAreCheckedInTheUsersTerms) {
  struct Case {
    const char* command;
    const char* error;  // nullptr: the command succeeds
  } cases[] = {
      {"open 2", nullptr},
      {"open 3", "there is no item 3; the folder has 2 items"},
      {"open 0", "\"0\" is not an item number (a whole number from 1 up)"},
      {"open 1.5", "\"1.5\" is not an item number (a whole number from 1 up)"},
      {"open two", "\"two\" is not an item number (a whole number from 1 up)"},
      {"open 1e300", "there is no item 1e300; the folder has 2 items"},
      {"select 1 2", nullptr},
      {"select 2 9", "there is no item 9; the folder has 2 items"},
      {"select 1e308", "there is no item 1e308; the folder has 2 items"},
      {"activate 1", nullptr},
      {"activate 4", "there is no window 4; the session has 2 windows"},
      {"activate 9223372036854775808", "there is no window 9223372036854775808; the session has 2 windows"},
      {"activate -3", "\"-3\" is not a window number (a whole number from 1 up)"},
  };
  RunScript("folder Notes\nnew\nset Body one\nsave\nclose\nnew\nset Body two\nsave\nclose\n");
  for (const auto& c : cases) {
    // Each case on the same two notes, with the Notes explorer and one note's window open.
    auto r = RunScript(std::string("folder Notes\nopen 1\nactivate 1\n") + c.command + "\n");
    if (c.error) {
      EXPECT_EQ(r.status, 1) << c.command;
      EXPECT_EQ(r.err, std::string("error: ") + c.error + "\n") << c.command;
    } else {
      EXPECT_EQ(r.status, 0) << c.command << ": " << r.err;
    }
  }
}

TEST_F(SessionProgram, ItemErrorsAreToldInTheUsersTerms) {
  struct Case {
    const char* command;
    const char* error;
  } cases[] = {
      {"get NoSuchField", "the contact has no field \"NoSuchField\" (fields lists those with a value)"},
      {"set Birthday someday", "\"someday\" is not a value for Birthday: it takes a date"},
      {"set Importance high", "\"high\" is not a value for Importance: it takes a whole number"},
      {"send", "a contact cannot be sent"},
  };
  for (const auto& c : cases) {
    auto r = RunScript(std::string("folder Contacts\nnew\n") + c.command + "\nclose discard\n");
    EXPECT_EQ(r.status, 1) << c.command;
    EXPECT_EQ(r.err, std::string("error: ") + c.error + "\n") << c.command;
    EXPECT_FALSE(Has(r.out, "NoSuchField =")) << "nothing half-printed:\n" << r.out;
  }
}

TEST_F(SessionProgram, AnInteractiveSessionEndsWithStatusZeroAfterAFailedCommand) {
  std::istringstream piped("open 5\n"), typed("open 5\n");
  std::ostringstream out, err;
  SessionSettings settings;
  settings.profileDir = profile().string();
  SessionKeepProductOff(profile());
  EXPECT_EQ(RunSession(settings, piped, out, err), 1) << err.str();
  settings.interactive = true;
  SessionKeepProductOff(profile());
  EXPECT_EQ(RunSession(settings, typed, out, err), 0) << err.str();
  EXPECT_TRUE(Has(err.str(), "error: there is no item 5")) << err.str();
}

TEST_F(SessionProgram, NoArgumentsStartASessionOnTheDefaultProfile) {
  std::istringstream input("echo hello\nfolder Inbox\nquit\n");
  auto* oldIn = std::cin.rdbuf(input.rdbuf());
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", folder.String().c_str(), 1);
  SessionKeepProductOff(folder.Path() / "quorvel" / "profile");
  std::ostringstream out, err;
  int status = Main({}, out, err);
  if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  std::cin.rdbuf(oldIn);
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_TRUE(Has(out.str(), "> hello\n")) << out.str();
  EXPECT_TRUE(Has(out.str(), "Inbox")) << out.str();
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "quorvel" / "profile" / "mailbox.qvstore"));
}

TEST_F(SessionProgram, BadOptionsAndAMissingScript) {
  std::ostringstream out, err;
  EXPECT_EQ(Main({"--client-version", "8.0"}, out, err), 2);
  EXPECT_TRUE(Has(err.str(), "--client-version takes 9.0, 10.0, 11.0 or 12.0")) << err.str();
}

TEST_F(SessionProgram, AScriptIsARegularFile) {
  const std::string none = (folder.Path() / "none.txt").string();
  struct Case {
    std::string script;
    std::string why;
  } cases[] = {
      {none, "there is no such file"},
      {folder.String(), "is a directory, not a script file"},
      {"/dev/zero", "is not a regular file (commands can come through standard input)"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(Main({"--profile", profile().string(), "--script", c.script}, out, err), 2) << c.script;
    EXPECT_EQ(err.str(), "quorvel: cannot read the script " + c.script + ": " + c.why + "\n");
    EXPECT_EQ(out.str(), "") << "no session starts";
  }
  EXPECT_FALSE(std::filesystem::exists(profile())) << "no profile is made for a script that cannot run";
}

// Settings that are there but cannot be read stop the start with a clear
// error and are left as they are: taken for none, the setup wizard would
// come back and write over the folder set chosen and the user's settings.
TEST_F(SessionProgram, SettingsThatCannotBeReadStopTheStartAndAreKept) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a named pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(profile());
    fs::create_directories(profile());
    const fs::path settingsFile = profile() / win::Settings::kFileName;
    c.make(settingsFile);
    const auto type = fs::symlink_status(settingsFile).type();
    std::ostringstream out, err;
    const auto script = folder.Write("run.txt", "folders\nquit\n");
    EXPECT_EQ(Main({"--profile", profile().string(), "--script", script.string()}, out, err), 2) << out.str();
    EXPECT_TRUE(Has(err.str(), "cannot start on " + profile().string())) << err.str();
    EXPECT_TRUE(Has(err.str(), settingsFile.string())) << err.str();
    EXPECT_TRUE(Has(err.str(), "the settings file was left as it is")) << err.str();
    EXPECT_EQ(fs::symlink_status(settingsFile).type(), type);
  }
}

// A store file listed in the profile that is damaged is passed over with a
// message naming it, as one that has gone is: the profile opens.
TEST_F(SessionProgram, ADamagedListedStoreIsPassedOverAndNamed) {
  const std::string damaged = folder.Write("damaged.pst", std::string(8192, '\xA5')).string();
  std::filesystem::create_directories(profile());
  std::ofstream(profile() / "stores.list") << damaged << "\n" << (folder.Path() / "gone.pst").string() << "\n";
  auto r = RunScript("folders\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.err, "The store file " + damaged + " was passed over")) << r.err;
  EXPECT_TRUE(Has(r.out, "Inbox")) << r.out;
}

// A form description stored in a folder by a script (through the store's
// CDO face) whose controls nest 14,000 deep is no form: each new item of
// its class there gets the standard form. Every `new` used to crash.
TEST_F(SessionProgram, ADeepFormStoredByAScriptLeavesNewItemsWhole) {
  // (The field is added through a variable: the interpreter reads "Add &H..." as a concatenation.)
  const std::string store =
      R"(eval Execute("Set s = CreateObject(""MAPI.Session""): s.Logon: Set f = s.GetDefaultFolder(5): Set m = f.HiddenMessages.Add: t = &H6800001E: m.Fields.Add t, ""IPM.Contact.Deep"": m.Type = ""IPM.Microsoft.FolderDesign.FormsDescription"": q = Chr(34): m.Text = ""<form messageClass="" & q & ""IPM.Contact.Deep"" & q & "" name="" & q & ""Deep"" & q & ""><page name="" & q & ""P"" & q & "">"" & Replace(Space(14000), "" "", ""<control kind="" & q & ""Frame"" & q & "" name="" & q & ""f"" & q & "">"") & Replace(Space(14000), "" "", ""</control>"") & ""</page></form>"": m.Update"))"
      "\n";
  auto r = RunScript(store +
                     "folder Contacts\n"
                     "new IPM.Contact.Deep\n"
                     "get MessageClass\n"
                     "close discard\n"
                     "new IPM.Contact.Deep\n"
                     "close discard\n"
                     "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "MessageClass = IPM.Contact.Deep")) << r.out;
  // The script did store the description where the client looks for it.
  auto stored = mapi::Profile::OpenDirectory(profile().string());
  bool found = false;
  for (const auto& m : stored->DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Contacts)->Messages(true)) {
    found = found || (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == outlook::kFormsDescriptionClass &&
                      m->GetString(mapi::tags::PR_FORMS_DESCRIPTION_CLASS) == "IPM.Contact.Deep" &&
                      m->GetString(mapi::tags::PR_BODY).size() > 14000 * 20);
  }
  EXPECT_TRUE(found) << "no deep form description in Contacts";
}

// Records what the host tells it, and what the client raises meanwhile.
class FakeAddIn : public AddIn {
 public:
  explicit FakeAddIn(std::vector<std::string>& log) : log_(log) {}
  void OnConnection(const Variant& application, std::int32_t mode, const Variant&, Variant&) override {
    log_.push_back("OnConnection(" + std::to_string(mode) + ")");
    app_ = std::dynamic_pointer_cast<outlook::Application>(application.ToObject());
    log_.push_back("Explorers " + std::to_string(app_->S().ExplorerList()->Count()));
    for (const char* e : {"Startup", "MAPILogonComplete", "Quit"}) {
      connections_.push_back(app_->Events().On(e, [this, e](Args&) { log_.push_back(e); }));
    }
    connections_.push_back(app_->S().InspectorList()->Events().On("NewInspector", [this](Args& a) {
      auto insp = std::dynamic_pointer_cast<outlook::Inspector>(a[0].ToObject());
      log_.push_back("NewInspector " + insp->CurrentItem()->TypeName());
    }));
  }
  void OnDisconnection(std::int32_t mode, Variant&) override {
    log_.push_back("OnDisconnection(" + std::to_string(mode) + ")");
    connections_.clear();
  }
  void OnStartupComplete(Variant&) override { log_.push_back("OnStartupComplete"); }
  void OnBeginShutdown(Variant&) override { log_.push_back("OnBeginShutdown"); }

 private:
  std::vector<std::string>& log_;
  std::shared_ptr<outlook::Application> app_;
  std::vector<Connection> connections_;
};

TEST_F(SessionProgram, FolderSetMakesAFolderSetInThePublicFoldersOnce) {
  const std::string file = qv::testing::SourcePath("data/folder-set/default-folder-set.xml");
  std::size_t folders = 0;
  std::function<void(const outlook::TreeFolder&)> count = [&](const outlook::TreeFolder& f) {
    ++folders;
    for (const auto& sub : f.folders) count(sub);
  };
  count(outlook::LoadFolderTree(file).folders.at(0));
  auto r = RunScript("folder-set \"" + file + "\"\n"
                     "folder \"\\\\Public Folders\\All Public Folders\\Quorvel\\Contacts\"\n"
                     "new\n"
                     "get MessageClass\n"
                     "close discard\n"
                     "folder-set \"" + file + "\"\n"
                     "folder-set \"" + folder.Write("bad.xml", "<folderTree/>").string() + "\"\n");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "folder set: \\\\Public Folders\\All Public Folders\\Quorvel (" + std::to_string(folders) +
                             " folders)\n"))
      << r.out;
  EXPECT_TRUE(Has(r.out, "MessageClass = IPM.Contact.QVContact")) << "the folder's form makes its items:\n" << r.out;
  EXPECT_TRUE(Has(r.err, "exists already")) << r.err;
  EXPECT_TRUE(Has(r.err, "holds no folder")) << r.err;

  auto again = RunScript("folders\n");
  EXPECT_TRUE(Has(again.out, "    Quorvel (0)\n")) << "the set stays in the profile:\n" << again.out;
  EXPECT_TRUE(Has(again.out, "        Users (0)\n")) << again.out;
}

TEST_F(SessionProgram, RegisteredAddInsFollowTheSessionsLife) {
  std::vector<std::string> log;
  RegisterAddIn({"Test.FakeAddIn", "Fake", "records", 3, [&] { return std::make_unique<FakeAddIn>(log); }});
  RegisterAddIn({"Test.Disabled", "Off", "not loaded", 2, [&] {
                   log.push_back("disabled add-in made");
                   return std::make_unique<FakeAddIn>(log);
                 }});
  auto r = RunScript("folder Tasks\nnew\nquit\n");
  UnregisterAddIn("Test.FakeAddIn");
  UnregisterAddIn("Test.Disabled");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(log, (std::vector<std::string>{"OnConnection(1)", "Explorers 1", "Startup", "OnStartupComplete",
                                           "MAPILogonComplete", "NewInspector TaskItem", "OnBeginShutdown", "Quit",
                                           "OnDisconnection(0)"}));

  log.clear();
  RegisterAddIn({"Test.FakeAddIn", "Fake", "records", 3, [&] { return std::make_unique<FakeAddIn>(log); }});
  auto old = RunScript("quit\n", {"--client-version", "9.0"});
  UnregisterAddIn("Test.FakeAddIn");
  EXPECT_EQ(old.status, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"OnConnection(1)", "Explorers 1", "Startup", "OnStartupComplete",
                                           "OnBeginShutdown", "Quit", "OnDisconnection(0)"}))
      << "the 2000 client raises no MAPILogonComplete";
}

// Puts a list "Stage" on a bar of its own in the first explorer, and writes
// down each Change it hears with the list's text and entry.
class ListAddIn : public AddIn {
 public:
  explicit ListAddIn(std::vector<std::string>& log) : log_(log) {}
  void OnConnection(const Variant& application, std::int32_t, const Variant&, Variant&) override {
    app_ = application;
  }
  void OnDisconnection(std::int32_t, Variant&) override { changes_ = Connection(); }
  void OnStartupComplete(Variant&) override {
    const Variant bars = GetMember(CallMember(app_, "ActiveExplorer"), "CommandBars");
    const Variant bar = CallMember(bars, "Add", {Variant("Test Lists")});
    LetMember(bar, "Visible", Variant(true));
    const Variant list = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(4)});
    LetMember(list, "Caption", Variant("&Stage"));
    LetMember(list, "Tag", Variant("QV Stage"));
    for (const char* entry : {"Lead", "Won", "Lead"}) CallMember(list, "AddItem", {Variant(entry)});
    auto box = std::dynamic_pointer_cast<office::CommandBarComboBox>(list.ToObject());
    changes_ = box->Events().On("Change", [this, box](Args&) {
      log_.push_back(box->Text() + " #" + std::to_string(box->ListIndex()));
    });
  }
  void OnBeginShutdown(Variant&) override {}

 private:
  std::vector<std::string>& log_;
  Variant app_;
  Connection changes_;
};

TEST_F(SessionProgram, ChooseTakesAnEntryOfAListAsAPersonDoes) {
  std::vector<std::string> log;
  RegisterAddIn({"Test.ListAddIn", "Lists", "a list", 3, [&] { return std::make_unique<ListAddIn>(log); }});
  auto r = RunScript(
      "choose Stage Won\n"
      "choose \"QV Stage\" #3\n"
      "choose stage lead\n"
      "choose Stage Lost\n"
      "choose Stage #4\n"
      "choose Nothing Won\n"
      "choose Stage\n");
  UnregisterAddIn("Test.ListAddIn");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "> choose Stage Won\nchose Won in Stage\n")) << r.out;
  EXPECT_TRUE(Has(r.out, "chose Lead in Stage\n")) << r.out;
  // The second "Lead" is told from the first by its place; a text takes
  // the first, in any case.
  EXPECT_EQ(log, (std::vector<std::string>{"Won #2", "Lead #3", "Lead #1"}));
  EXPECT_TRUE(Has(r.err, "the list \"Stage\" has no entry \"Lost\"; it has Lead, Won, Lead")) << r.err;
  EXPECT_TRUE(Has(r.err, "there is no entry 4; the list \"Stage\" has 3 entries")) << r.err;
  EXPECT_TRUE(Has(r.err, "no list \"Nothing\" in ")) << r.err;
  EXPECT_TRUE(Has(r.err, "usage: choose TEXT ENTRY")) << r.err;
}

TEST(CommandLineWords, QuotesKeepBlanks) {
  EXPECT_EQ(SplitCommandLine("set FullName \"Ann  Smith\""), (std::vector<std::string>{"set", "FullName", "Ann  Smith"}));
  EXPECT_EQ(SplitCommandLine("  echo \"say \"\"hi\"\"\" x "), (std::vector<std::string>{"echo", "say \"hi\"", "x"}));
  EXPECT_EQ(SplitCommandLine("click \"\""), (std::vector<std::string>{"click", ""}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

}  // namespace
}  // namespace qv::host

namespace qv::host {
namespace {

// A profile names its public store and its user once; later starts keep
// them. A server store that cannot be reached is refused by name; an address
// holding a password, and bad values, before anything is kept.
TEST_F(SessionProgram, TheProfileKeepsThePublicStoreAndTheUserItWasGiven) {
  const auto shared = folder.Path() / "shared" / "public.qvstore";
  auto first = RunScript("folder \"\\\\Public Folders\\All Public Folders\"\nnew IPM.Post\nset Subject Kept\nsave\nclose save\n"
                         "quit\n",
                         {"--public", shared.string(), "--user", "ann"});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  EXPECT_TRUE(std::filesystem::exists(shared));
  EXPECT_FALSE(std::filesystem::exists(profile() / "public.qvstore")) << "the shared store stands for the own one";
  win::Settings settings(profile());
  EXPECT_EQ(settings.GetSetting("Quorvel Client", "Profile", "PublicStore"), shared.string());
  EXPECT_EQ(settings.GetSetting("Quorvel Client", "Profile", "UserName"), "ann");
  // Started again without the options: the same store, the same user.
  auto again = RunScript(
      "folder \"\\\\Public Folders\\All Public Folders\"\nitems\n"
      "eval Application.Session.CurrentUser.Name\nquit\n");
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_TRUE(Has(again.out, "1. PostItem  Kept")) << again.out;
  EXPECT_TRUE(Has(again.out, "= ann\n")) << again.out;
  auto stored = mapi::Store::Open(shared.string());
  auto posts = stored->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->Messages();
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0]->GetString(0x3FF8001E), "ann") << "the creator is the profile's user";

  struct Refused {
    std::vector<std::string> args;
    const char* says;
  } refused[] = {
      // No server listens on that socket folder: refused, naming the store.
      {{"--public", "postgresql:///crm?host=/nonexistent-quorvel-socket"},
       "Could not connect to the server store postgresql:///crm?host=/nonexistent-quorvel-socket"},
      // A password in the address would be kept in the profile's settings.
      {{"--public", "postgresql://ann:secret@/crm?host=/nonexistent-quorvel-socket"}, "put it in ~/.pgpass"},
      {{"--user", "a;b"}, "--user takes a name without"},
      {{"--public"}, "--public needs a value"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.says);
    auto run = RunScript("quit\n", r.args);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, r.says)) << run.err;
  }
  // The address with a password was refused before anything kept it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(profile())) {
    if (!entry.is_regular_file()) continue;
    // The user's guide is the shipped documentation, which shows where a
    // password would stand in an address ("user:secret@"); the profile
    // kept nothing of the command line in it.
    if (entry.path().filename() == kShippedUsersGuide) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("secret"), std::string::npos) << entry.path();
  }
}

// A server store's address with a password in it is refused before the
// profile keeps it: the password belongs in ~/.pgpass, and nothing of the
// address reaches the profile's settings (or any file of the profile).
TEST_F(SessionProgram, AServerAddressHoldingAPasswordIsRefusedAndNotKept) {
  for (const char* address : {"postgresql://ann:s3cret@db.example/crm", "postgres://ann:s3cret@db.example/crm",
                              "postgresql:///crm?host=/run/db&password=s3cret"}) {
    SCOPED_TRACE(address);
    auto run = RunScript("quit\n", {"--public", address});
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "holds a password")) << run.err;
    EXPECT_TRUE(Has(run.err, ".pgpass")) << run.err;
    EXPECT_FALSE(Has(run.err + run.out, "s3cret")) << "never shown";
    win::Settings settings(profile());
    EXPECT_EQ(settings.GetSetting("Quorvel Client", "Profile", "PublicStore"), "");
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(profile(), ec)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_FALSE(Has(text, "s3cret")) << e.path();
    }
  }
}

// libpq's keyword/value words name a server store as an address does (never
// a file of that name), and one naming a password is refused before the
// profile keeps it, quoted or spaced as libpq reads it. A file's path
// holding "=" stays a file's path.
TEST_F(SessionProgram, LibpqWordsNameAServerStoreAndNeverKeepAPassword) {
  const std::string socket = "/nonexistent-quorvel-socket";
  const std::string file = (folder.Path() / "shared" / "a=b.qvstore").string();
  struct Case {
    std::string value;
    int status;
    std::string says;  // in the errors
    std::string kept;  // the profile's PublicStore afterwards
  } cases[] = {
      {"host=" + socket + " dbname=crm", 2, "Could not connect to the server store host=" + socket + " dbname=crm",
       "host=" + socket + " dbname=crm"},
      {"host = " + socket + " port=5432 dbname='crm'", 2, "Could not connect to the server store host = " + socket,
       "host = " + socket + " port=5432 dbname='crm'"},
      {"host=" + socket + " dbname=crm password=s3cret", 2, "holds a password", ""},
      {"host=" + socket + " password = 'two s3cret words' dbname=crm", 2, "holds a password", ""},
      {"dbname=crm password=s3cret", 2, ".pgpass", ""},
      {file, 0, "", file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::filesystem::remove_all(profile());
    auto run = RunScript("quit\n", {"--public", c.value});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    if (!c.says.empty()) {
      EXPECT_TRUE(Has(run.err, c.says)) << run.err;
    }
    EXPECT_FALSE(Has(run.err + run.out, "s3cret")) << "a password is never shown";
    EXPECT_EQ(win::Settings(profile()).GetSetting("Quorvel Client", "Profile", "PublicStore"), c.kept);
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(profile(), ec)) {
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_FALSE(Has(text, "s3cret")) << e.path();
    }
  }
  // Words are never taken for a file: none was made beside the program.
  EXPECT_FALSE(std::filesystem::exists("host=" + socket + " dbname=crm"));
  EXPECT_TRUE(std::filesystem::exists(file)) << "a path with \"=\" in it is a store file";
}

}  // namespace
}  // namespace qv::host
