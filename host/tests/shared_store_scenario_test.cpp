// Two users on one set of public folders: two `quorvel --script` programs,
// each on a profile of its own and as another user, on one shared public
// store file. They take turns through files (the session commands `signal`
// and `wait-for`), each running meanwhile, so what the other saves reaches
// its open folders and windows as it would reach a person's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/addressbook.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/pgsql/test_support/cluster.h"
#include "platform/windows/settings.h"
#include "testing/temp_folder.h"

extern char** environ;

namespace qv::host {
namespace {

namespace fs = std::filesystem;

// One program of a user, started with a script, its output and errors
// going to files of its own.
class UserProgram {
 public:
  UserProgram(const fs::path& place, const std::string& user, const std::string& publicStore, const std::string& script)
      : out_(place / (user + ".out")), err_(place / (user + ".err")) {
    const fs::path scriptFile = place / (user + ".txt");
    std::ofstream(scriptFile) << script;
    const char* program = std::getenv("QUORVEL_PROGRAM_QUORVEL");
    if (!program || !*program) {
      ADD_FAILURE() << "QUORVEL_PROGRAM_QUORVEL names no program (run the tests through CTest)";
      return;
    }
    const std::vector<std::string> args = {program,
                                           "--profile",
                                           (place / ("profile-" + user)).string(),
                                           "--user",
                                           user,
                                           "--public",
                                           publicStore,
                                           "--script",
                                           scriptFile.string()};
    // Spawned, not forked: a fork of this program, grown through every
    // test before, copies its page tables and leaves each of its pages to
    // fault once more at its next write, all for a child that only execs.
    std::vector<std::string> env{"HOME=" + place.string(), "XDG_DATA_HOME=" + place.string(),
                                 "XDG_CONFIG_HOME=" + place.string()};
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      const auto name = entry.substr(0, entry.find('='));
      if (name != "HOME" && name != "XDG_DATA_HOME" && name != "XDG_CONFIG_HOME" && name != "DISPLAY" &&
          name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM") {
        env.emplace_back(entry);
      }
    }
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
      ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(failed);
      return;
    }
    pid_ = pid;
  }
  ~UserProgram() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  UserProgram(const UserProgram&) = delete;
  UserProgram& operator=(const UserProgram&) = delete;

  // The exit status (-1 when a signal ended it, -2 when it ran past `limit`).
  int Wait(std::chrono::seconds limit = std::chrono::seconds(240)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reaped_) {
      int raw = 0;
      const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
      if (done == pid_) {
        reaped_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) return -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status_;
  }
  bool Running() {
    if (pid_ <= 0) return false;
    if (!reaped_) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
        reaped_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      }
    }
    return !reaped_;
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Wait();
  }
  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }

 private:
  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path out_, err_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = -1;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The text a session printed after the line that echoes `command` (the
// n-th such line, from 1), up to the next command's echo.
std::string After(const std::string& out, const std::string& command, int nth = 1) {
  std::size_t at = std::string::npos;
  for (int i = 0; i < nth; ++i) {
    at = out.find("> " + command + "\n", at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return "(missing)";
  }
  const auto from = at + command.size() + 3;
  // A command that printed nothing is followed by the next one's echo at once.
  if (out.compare(from, 2, "> ") == 0) return {};
  return out.substr(from, out.find("\n> ", from) - from + 1);
}

std::string Folder(const std::string& alias) {
  return "folder \"" + std::string(test::kItemScenarioRoot) + alias + "\"\n";
}

// Where the users' public folders are: one store file on this machine, or
// a database of a PostgreSQL server (the test program's private cluster).
enum class Shared { File, Server };

// Another session's change to the folder definitions: the default tab of
// the class "Companies" in the folder definition cache (the table in the
// post "Startup Defaults" of the root folder) set to `tab`.
bool SetCompaniesTab(mapi::Store& store, const std::string& tab) {
  const auto root = store.GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel");
  if (!root) return false;
  const mapi::PropTag tag =
      store.TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "QVFolderProperties"), mapi::PT_STRING8, false);
  for (const auto& m : root->Messages()) {
    if (m->GetString(mapi::tags::PR_SUBJECT) != "Startup Defaults") continue;
    std::string xml = m->GetString(tag);
    const auto row = xml.find("FolderAlias='Companies'");
    if (row == std::string::npos) return false;
    const auto start = xml.rfind("<z:row", row);
    const auto end = xml.find("/>", row);
    std::string element = xml.substr(start, end - start);
    if (const auto old = element.find(" DefaultTabFolderAlias='"); old != std::string::npos) {
      element.erase(old, element.find('\'', old + 24) + 1 - old);
    }
    element += " DefaultTabFolderAlias='" + tab + "'";
    xml.replace(start, end - start, element);
    m->Set(tag, mapi::PropValue::String(xml));
    m->SaveChanges();
    return true;
  }
  return false;
}

class SharedStoreScenario : public ::testing::TestWithParam<Shared> {
 protected:
  void SetUp() override {
    if (GetParam() == Shared::Server) {
      auto& cluster = pg::testing::Cluster::Shared();
      if (!cluster.Available()) GTEST_SKIP() << cluster.WhyNot();
      store_ = cluster.NewDatabase();
    } else {
      store_ = (place.Path() / "shared" / "public.qvstore").string();
    }
  }
  fs::path Place() const { return place.Path(); }
  // The public store as the option names it.
  const std::string& Store() const { return store_; }
  // The same store opened here, beside the programs.
  mapi::StorePtr OpenStore() const {
    return GetParam() == Shared::Server ? mapi::Store::Connect(store_, mapi::StoreKind::Public)
                                        : mapi::Store::Open(store_);
  }
  fs::path Turn(const std::string& name) const { return place.Path() / ("turn-" + name); }
  std::string Signal(const std::string& name) const { return "signal \"" + Turn(name).string() + "\"\n"; }
  std::string WaitFor(const std::string& name) const {
    return "wait-for \"" + Turn(name).string() + "\" 180\n";
  }
  // Until the file is there (the other program's signal), or it ended.
  bool AwaitTurn(const std::string& name, UserProgram& other) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!fs::exists(Turn(name))) {
      if (!other.Running() || std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  qv::testing::TempFolder place{"shared-store-scenario"};
  std::string store_;
};

TEST_P(SharedStoreScenario, TwoUsersWorkOnOneSetOfPublicFolders) {
  // Ann sets the folder set up with the wizard, makes a company and keeps
  // its window open while Bob links a contact to it.
  const std::string ann =
      std::string(test::kItemScenarioWizard) + Folder("Companies") +
      "new\n"
      "set CompanyName \"Acme Shared\"\n"
      "save\n"
      "close save\n"
      "items\n"
      "open 1\n"
      "page Contacts\n" +
      Signal("company-open") + WaitFor("contact-linked") +
      "page Contacts\n"
      // Both open the contact; Bob saves first, Ann's save then meets his.
      + Folder("Contacts") + "open 1\nset JobTitle \"Ann's title\"\n" + Signal("ann-has-contact") +
      WaitFor("bob-saved-contact") +
      "save\n"
      "get JobTitle\n"
      "close discard\n" +
      Signal("ann-done") + "quit\n";
  UserProgram annProgram(Place(), "ann", Store(), ann);
  ASSERT_TRUE(AwaitTurn("company-open", annProgram)) << annProgram.Out() << annProgram.Err();

  // Bob, without the right to delete the items of others in Companies.
  {
    auto store = OpenStore();
    auto all = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
    auto companies = all->FindSubfolder("Quorvel")->FindSubfolder("Companies");
    ASSERT_TRUE(companies);
    mapi::AclEntry everyone;
    everyone.rights = mapi::rights::ReadAny | mapi::rights::Create | mapi::rights::EditAny |
                      mapi::rights::DeleteOwned | mapi::rights::Visible;
    mapi::WriteAcl(*companies, {everyone});
  }
  // A parameter Bob's session read (and keeps in its recordset), which
  // another session then changes: his next read finds the new value.
  const std::string probe = "eval Application.ClientObject.GetParameter(\"Shared Probe\", \"first\", True, True, False)\n";
  // A class of Bob's folder set, which another session then changes in the
  // folder definitions: his session reads the set again.
  const std::string tab = "eval Application.ClientObject.GetFolderClassProperty(\"Companies\", \"DefaultTabFolderAlias\")\n";
  const std::string bob =
      probe + tab + Signal("probe-read") + WaitFor("probe-changed") + probe + tab + Folder("Companies") +
      "items\n" + WaitFor("company-open") + Folder("Contacts") +
      "new\n"
      "set FullName \"Bea Shared\"\n"
      "page General click cmdLinkCompany\n"
      "items\n"
      "select 1\n"
      "click Link and Close\n"
      "save\n"
      "close save\n" +
      Signal("contact-linked") + WaitFor("ann-has-contact") + Folder("Contacts") +
      "open 1\n"
      "set JobTitle \"Bob's title\"\n"
      "save\n"
      "close save\n" +
      Signal("bob-saved-contact") + WaitFor("ann-done") +
      // Every road to delete Ann's company: the client's command, a script,
      // the product's ClientObject.
      Folder("Companies") +
      "open 1\n"
      "delete\n"
      "close discard\n"
      "eval Application.ActiveExplorer.CurrentFolder.Items.Item(1).Delete\n"
      "eval Application.ClientObject.DeleteItems(Application.ActiveExplorer.CurrentFolder.Items.Item(1))\n"
      "items\n"
      "quit\n";
  UserProgram bobProgram(Place(), "bob", Store(), bob);
  ASSERT_TRUE(AwaitTurn("probe-read", bobProgram)) << bobProgram.Out() << bobProgram.Err();
  {
    auto store = OpenStore();
    std::function<bool(const mapi::FolderPtr&)> change = [&](const mapi::FolderPtr& folder) {
      for (const auto& m : folder->Messages()) {
        if (m->GetString(mapi::tags::PR_SUBJECT) == "Shared Probe") {
          m->Set(mapi::tags::PR_BODY, mapi::PropValue::String("second"));
          m->SaveChanges();
          return true;
        }
      }
      for (const auto& sub : folder->Subfolders()) {
        if (change(sub)) return true;
      }
      return false;
    };
    EXPECT_TRUE(change(store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel")))
        << bobProgram.Out() << bobProgram.Err();
    EXPECT_TRUE(SetCompaniesTab(*store, "Shared Tab")) << bobProgram.Out() << bobProgram.Err();
    std::ofstream(Turn("probe-changed")) << "";
  }
  const int bobStatus = bobProgram.Wait();
  const int annStatus = annProgram.Wait();
  const std::string a = annProgram.Out(), b = bobProgram.Out();
  const std::string trail = "\n--- ann:\n" + a + annProgram.Err() + "\n--- bob:\n" + b + bobProgram.Err();

  // Bob's folder set followed the other session's change of its definitions.
  EXPECT_EQ(After(b, tab.substr(0, tab.size() - 1), 1), "= Contacts\n") << trail;
  EXPECT_EQ(After(b, tab.substr(0, tab.size() - 1), 2), "= Shared Tab\n") << trail;
  // Bob's second read of the parameter follows the other session's change.
  EXPECT_EQ(After(b, probe.substr(0, probe.size() - 1), 1), "= first\n") << trail;
  EXPECT_EQ(After(b, probe.substr(0, probe.size() - 1), 2), "= second\n") << trail;
  // Bob started without the wizard and sees Ann's folder set and company.
  EXPECT_FALSE(Has(b, "lstOptions")) << trail;
  EXPECT_TRUE(Has(After(b, "items"), "Acme Shared")) << trail;
  // Ann's company window, open all along, lists Bob's contact once it came.
  EXPECT_FALSE(Has(After(a, "page Contacts", 1), "Bea Shared")) << trail;
  EXPECT_TRUE(Has(After(a, "page Contacts", 2), "Bea Shared")) << trail;
  // The second save of the contact met the first: nothing lost silently.
  EXPECT_TRUE(Has(annProgram.Err(), "error: The operation cannot be performed because the message has been changed."))
      << trail;
  EXPECT_EQ(After(a, "save", 2), "") << trail;
  // Ann's window keeps her edit, for her to save again or drop on purpose.
  EXPECT_EQ(After(a, "get JobTitle"), "JobTitle = Ann's title\n") << trail;
  {
    auto store = OpenStore();
    auto contacts =
        store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel")->FindSubfolder("Contacts");
    bool found = false;
    for (const auto& m : contacts->Messages()) {
      if (m->GetString(mapi::tags::PR_SUBJECT) == "Bea Shared" || m->GetString(0x3001001E) == "Bea Shared") {
        found = true;
        EXPECT_EQ(m->GetString(0x3A17001E), "Bob's title") << "Bob's acknowledged save stands";
      }
    }
    EXPECT_TRUE(found) << trail;
  }
  // No road let Bob delete Ann's company.
  EXPECT_EQ(CountOf(bobProgram.Err(),
                    "error: You do not have sufficient permission to perform this operation on this object."),
            2U)
      << "the client's delete and a script's" << trail;
  EXPECT_EQ(After(b, "eval Application.ClientObject.DeleteItems(Application.ActiveExplorer.CurrentFolder.Items.Item(1))"),
            "= False\n")
      << trail;
  EXPECT_TRUE(Has(After(b, "items", 3), "Acme Shared")) << trail;
  // Each ran to its end; the refused steps and the conflict count as failed
  // commands of a script.
  EXPECT_EQ(bobStatus, 1) << trail;
  EXPECT_EQ(annStatus, 1) << trail;
}

// A writer killed (SIGKILL) in the middle of its saves: every save it had
// acknowledged is in the shared store, and the other user's session, running
// all along, goes on reading and saving without a restart.
TEST_P(SharedStoreScenario, AWriterKilledMidSavesLosesNothingItAcknowledgedAndTheOtherGoesOn) {
  // The client alone: the product's start is not what is tried here.
  for (const char* user : {"ann", "bob"}) {
    fs::create_directories(Place() / ("profile-" + std::string(user)));
    win::Settings(Place() / ("profile-" + std::string(user))).SaveSetting("Quorvel", "Startup", "Run", "No");
  }
  const std::string publicFolders = "folder \"\\\\Public Folders\\All Public Folders\"\n";
  const std::string bob = publicFolders + "items\n" + Signal("bob-watching") + WaitFor("ann-killed") + "items\n" +
                          "new IPM.Post\nset Subject \"after the kill\"\nsave\nclose save\nitems\nquit\n";
  UserProgram bobProgram(Place(), "bob", Store(), bob);
  ASSERT_TRUE(AwaitTurn("bob-watching", bobProgram)) << bobProgram.Out() << bobProgram.Err();
  std::string ann = publicFolders;
  for (int i = 0; i < 400; ++i) {
    ann += "new IPM.Post\nset Subject \"save " + std::to_string(i) + "\"\nsave\nclose save\n";
  }
  UserProgram annProgram(Place(), "ann", Store(), ann + "quit\n");
  // Killed once some of its saves are acknowledged (printed), the rest in
  // flight.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  while (CountOf(annProgram.Out(), "\nsaved\n") < 20 && annProgram.Running() &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  annProgram.Kill();
  std::ofstream(Turn("ann-killed")) << "";
  const std::string out = annProgram.Out();
  std::set<std::string> acknowledged;
  for (auto at = out.find("> save\nsaved\n"); at != std::string::npos; at = out.find("> save\nsaved\n", at + 1)) {
    const auto subject = out.rfind("Subject = ", at);
    acknowledged.insert(out.substr(subject + 10, out.find('\n', subject) - subject - 10));
  }
  ASSERT_GE(acknowledged.size(), 20U) << out;
  EXPECT_FALSE(Has(out, "saved\n> close save\nclosed\n> new IPM.Post\n" + std::string("window: Untitled - Post\n") +
                            "> set Subject \"save 399\"")) << "killed in the middle";

  EXPECT_EQ(bobProgram.Wait(), 0) << bobProgram.Out() << bobProgram.Err();
  const std::string b = bobProgram.Out();
  EXPECT_TRUE(Has(After(b, "save"), "saved")) << b << bobProgram.Err();
  EXPECT_TRUE(Has(After(b, "items", 3), "after the kill")) << b;
  auto store = OpenStore();
  std::set<std::string> stored;
  for (const auto& m : store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->Messages()) {
    stored.insert(m->GetString(mapi::tags::PR_SUBJECT));
  }
  for (const auto& subject : acknowledged) EXPECT_TRUE(stored.count(subject)) << "acknowledged and lost: " << subject;
  EXPECT_TRUE(stored.count("after the kill"));
}

// Each failure of the shared store reaches the user as a message naming the
// store, and a save it refused keeps its edit for the save that follows:
// on the file, another program keeping it locked past the wait; on the
// server, a refused login at the start and the server gone in the middle
// of a session (and back).
TEST_P(SharedStoreScenario, FailuresReachTheUserNamingTheStoreAndLoseNothing) {
  for (const char* user : {"ann", "bob"}) {
    fs::create_directories(Place() / ("profile-" + std::string(user)));
    win::Settings(Place() / ("profile-" + std::string(user))).SaveSetting("Quorvel", "Startup", "Run", "No");
  }
  const std::string publicFolders = "folder \"\\\\Public Folders\\All Public Folders\"\n";
  const bool server = GetParam() == Shared::Server;
  std::string shownAs = Store();
  if (server) {
    // A login the server refuses: the start stops, naming the store and
    // the user it refused.
    auto& cluster = pg::testing::Cluster::Shared();
    const std::string stranger = cluster.Uri(Store().substr(Store().find(":///") + 4, Store().find('?') - Store().find(":///") - 4),
                                             "nobody_at_all");
    UserProgram refused(Place(), "ann", stranger, "quit\n");
    EXPECT_EQ(refused.Wait(), 2) << refused.Out() << refused.Err();
    EXPECT_TRUE(Has(refused.Err(), "Could not connect to the server store " + stranger)) << refused.Err();
    EXPECT_TRUE(Has(refused.Err(), "nobody_at_all")) << refused.Err();
  }
  // Bob saves once, edits, saves while the store cannot take it, then once
  // more when it is back.
  const std::string bob = publicFolders + "new IPM.Post\nset Subject \"first\"\nsave\nset Subject \"second\"\n" +
                          Signal("ready") + WaitFor("blocked") + "save\n" + Signal("refused") +
                          WaitFor("back") + "save\nclose save\nitems\nquit\n";
  UserProgram bobProgram(Place(), "bob", Store(), bob);
  ASSERT_TRUE(AwaitTurn("ready", bobProgram)) << bobProgram.Out() << bobProgram.Err();
  std::unique_ptr<mapi::UnitOfWork> holder;
  mapi::StorePtr held;
  if (server) {
    ASSERT_TRUE(pg::testing::Cluster::Shared().Stop());
  } else {
    // Another program's long write: its unit holds the file's write lock.
    held = OpenStore();
    holder = std::make_unique<mapi::UnitOfWork>(held);
    auto m = held->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->CreateMessage(false);
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("held"));
    m->SaveChanges();
  }
  std::ofstream(Turn("blocked")) << "";
  const bool refusedInTime = AwaitTurn("refused", bobProgram);
  if (server) {
    EXPECT_TRUE(pg::testing::Cluster::Shared().Start());
  } else {
    holder->Commit();
    holder.reset();
  }
  std::ofstream(Turn("back")) << "";
  ASSERT_TRUE(refusedInTime) << bobProgram.Out() << bobProgram.Err();
  const int status = bobProgram.Wait();
  const std::string out = bobProgram.Out(), err = bobProgram.Err();
  const std::string trail = "\n--- out:\n" + out + "--- err:\n" + err;
  EXPECT_EQ(status, 1) << "the refused save counts as a failed command" << trail;
  // The refused save: one message, naming the store and why.
  const std::string refusal = err.substr(0, err.find('\n', err.find("error: ")));
  EXPECT_TRUE(Has(refusal, server ? "cannot be reached" : "is in use by another session")) << trail;
  EXPECT_TRUE(Has(refusal, server ? shownAs.substr(0, shownAs.find('?')) : shownAs)) << trail;
  EXPECT_EQ(After(out, "save", 1), "saved\n") << trail;
  EXPECT_EQ(After(out, "save", 2), "") << trail;
  EXPECT_EQ(After(out, "save", 3), "saved\n") << "saved once the store was back, without a restart" << trail;
  std::set<std::string> stored;
  for (const auto& m : OpenStore()->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->Messages()) {
    stored.insert(m->GetString(mapi::tags::PR_SUBJECT));
  }
  EXPECT_TRUE(stored.count("second")) << "the refused save's edit was kept and saved" << trail;
  EXPECT_FALSE(stored.count("first")) << "the same item, saved again";
  if (!server) {
    EXPECT_TRUE(stored.count("held"));
  }
}

INSTANTIATE_TEST_SUITE_P(FileAndServer, SharedStoreScenario, ::testing::Values(Shared::File, Shared::Server),
                         [](const ::testing::TestParamInfo<Shared>& which) {
                           return which.param == Shared::File ? std::string("File") : std::string("Server");
                         });

}  // namespace
}  // namespace qv::host
