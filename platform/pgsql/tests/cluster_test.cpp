#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pgsql/connection.h"
#include "platform/pgsql/test_support/cluster.h"
#include "platform/sqlite/statement.h"
#include "testing/scoped_env.h"

namespace qv::pg::testing {
namespace {

namespace fs = std::filesystem;

const sql::Failure kClusterFailure{0x7101, "Test cluster", 0x7102, 0x7103};

// Read in one piece: the data folder holds some 40 MB.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string text(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Every entry under `dir` (and `dir` itself) with what a write would change:
// its kind and mode, owner, size, time of last change, and its contents.
std::map<std::string, std::string> FolderState(const fs::path& dir) {
  std::map<std::string, std::string> state;
  const auto note = [&](const fs::path& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      state[path.string()] = "unreadable";
      return;
    }
    std::string entry = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " " +
                        std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec);
    if (S_ISREG(st.st_mode)) entry += " " + std::to_string(std::hash<std::string>{}(FileText(path)));
    state[path.string()] = entry;
  };
  note(dir);
  for (const auto& e : fs::recursive_directory_iterator(dir)) note(e.path());
  return state;
}

// The entries whose state differs, is new or is gone.
std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  for (const auto& [path, was] : before) {
    const auto now = after.find(path);
    if (now == after.end()) {
      changed.push_back("gone: " + path);
    } else if (now->second != was) {
      changed.push_back("changed: " + path);
    }
  }
  for (const auto& [path, is] : after) {
    if (!before.count(path)) changed.push_back("new: " + path);
  }
  return changed;
}

// The identity initdb gave a cluster: the control file's first field.
std::int64_t SystemIdentifier(const fs::path& dataDir) {
  const std::string control = FileText(dataDir / "global" / "pg_control");
  std::uint64_t id = 0;
  if (control.size() >= sizeof id) std::memcpy(&id, control.data(), sizeof id);
  return static_cast<std::int64_t>(id);
}

std::int64_t OneNumber(Connection& db, const std::string& query) {
  sql::Stmt s(db, query, sql::Stmt::Reuse::Once);
  if (!s.Step()) return -1;
  return s.Int(0);
}

// A cluster started on a copy of the run's data folder (the one ./test.sh
// makes; run alone, the program makes one) is a cluster of its own: its
// server runs on the copy, it works, the program's cluster sees nothing of
// it, and the data folder it was copied from is left exactly as it was.
TEST(TestCluster, StartsOnACopyOfTheRunsDataFolder) {
  Cluster& shared = Cluster::Shared();
  if (!shared.Available()) GTEST_SKIP() << shared.WhyNot();
  const char* given = std::getenv("QUORVEL_PG_TEMPLATE");
  std::string dataTemplate = given ? given : "";
  std::unique_ptr<Cluster> maker;
  if (!Cluster::IsDataFolder(dataTemplate)) {
    maker = std::make_unique<Cluster>("");
    ASSERT_TRUE(maker->Available()) << maker->WhyNot();
    ASSERT_TRUE(maker->Stop());
    dataTemplate = maker->DataDir();
    ASSERT_TRUE(Cluster::IsDataFolder(dataTemplate));
  }
  const auto before = FolderState(dataTemplate);
  const std::int64_t templateId = SystemIdentifier(dataTemplate);
  ASSERT_NE(templateId, 0);
  {
    Cluster copy(dataTemplate);
    ASSERT_TRUE(copy.Available()) << copy.WhyNot();
    EXPECT_TRUE(copy.StartedFromTemplate());
    EXPECT_NE(copy.DataDir(), dataTemplate);
    EXPECT_NE(copy.SocketDir(), shared.SocketDir());

    Connection admin(copy.Uri("postgres"), kClusterFailure);
    EXPECT_EQ(OneNumber(admin, "SELECT system_identifier FROM pg_control_system()"), templateId);
    sql::Stmt dataDir(admin, "SELECT setting FROM pg_settings WHERE name = 'data_directory'", sql::Stmt::Reuse::Once);
    ASSERT_TRUE(dataDir.Step());
    EXPECT_EQ(dataDir.Text(0), copy.DataDir());

    admin.Exec("CREATE DATABASE only_in_the_copy");
    {
      Connection db(copy.Uri("only_in_the_copy"), kClusterFailure);
      db.Exec("CREATE TABLE t(name TEXT)");
      db.Exec("INSERT INTO t VALUES('kept')");
    }
    Connection sharedAdmin(shared.Uri("postgres"), kClusterFailure);
    EXPECT_EQ(OneNumber(sharedAdmin, "SELECT count(*) FROM pg_database WHERE datname = 'only_in_the_copy'"), 0);

    // Taken down and up, the copy keeps what was written in it, and the
    // program's cluster is not touched.
    ASSERT_TRUE(copy.Stop());
    EXPECT_EQ(OneNumber(sharedAdmin, "SELECT 1"), 1);
    ASSERT_TRUE(copy.Start());
    Connection again(copy.Uri("only_in_the_copy"), kClusterFailure);
    EXPECT_EQ(OneNumber(again, "SELECT count(*) FROM t WHERE name = 'kept'"), 1);
  }
  EXPECT_TRUE(Cluster::IsDataFolder(dataTemplate));
  EXPECT_EQ(Changed(before, FolderState(dataTemplate)), std::vector<std::string>{});
}

// Under root the clusters copy and run as nobody, as whom the run's folder is
// made: what a test lays out for them must be nobody's.
void GiveToTheServersUser(const fs::path& folder) {
  if (geteuid() != 0) return;
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(lchown(folder.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    ASSERT_EQ(lchown(e.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
}

void WriteProgram(const fs::path& file, const std::string& text) {
  std::ofstream(file) << "#!/bin/sh\n" << text;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

// A folder that passes for a data folder but that the server will not start
// on (one of another version, say) costs only the copy: the copy is taken
// away and the cluster made by initdb, as without a template, and the
// folder is left as it was. Stand-ins for the server's programs write down
// what they were asked (pg_ctl starts only on a folder their initdb made),
// so no real initdb is paid for it.
TEST(TestCluster, AFolderTheServerRefusesIsPassedOverForInitdb) {
  char made[] = "/tmp/qvpg-refused-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const fs::path folder = made;
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  // Each writes "<program> <action> <what the data folder holds>" beside it.
  const std::string findData =
      "data=; prev=; for a in \"$@\"; do [ \"$prev\" = -D ] && data=$a; prev=$a; done\n"
      "holds=none; [ -e \"$data/from-template\" ] && holds=template; [ -e \"$data/made-by-initdb\" ] && "
      "holds=initdb\n"
      "[ -n \"$(ls -A \"$data\" 2>/dev/null)\" ] || holds=nothing\n";
  WriteProgram(bin / "pg_ctl", findData +
                                   "echo \"pg_ctl $prev $holds\" >>\"$(dirname \"$data\")/calls.log\"\n"
                                   "[ \"$prev\" != start ] || [ \"$holds\" = initdb ]\n");
  WriteProgram(bin / "initdb", findData +
                                   "echo \"initdb $holds\" >>\"$(dirname \"$data\")/calls.log\"\n"
                                   "mkdir -p \"$data\" && : >\"$data/made-by-initdb\"\n");
  WriteProgram(bin / "postgres", "exit 1\n");
  const fs::path data = folder / "data";
  fs::create_directories(data / "global");
  fs::permissions(data, fs::perms::owner_all);
  std::ofstream(data / "PG_VERSION") << "7\n";
  std::ofstream(data / "global" / "pg_control") << std::string(8192, '\x01');
  std::ofstream(data / "from-template") << "";
  GiveToTheServersUser(data);
  ASSERT_TRUE(Cluster::IsDataFolder(data.string()));
  const auto before = FolderState(data);
  {
    const ::qv::testing::ScopedEnv programs("QUORVEL_PG_BINDIR", bin.string());
    Cluster cluster(data.string());
    EXPECT_TRUE(cluster.Available()) << cluster.WhyNot();
    EXPECT_FALSE(cluster.StartedFromTemplate());
    EXPECT_FALSE(fs::exists(fs::path(cluster.DataDir()) / "from-template"));
    EXPECT_EQ(FileText(fs::path(cluster.SocketDir()) / "calls.log"),
              "pg_ctl start template\n"
              "pg_ctl stop template\n"
              "initdb nothing\n"
              "pg_ctl start initdb\n");
  }
  EXPECT_EQ(Changed(before, FolderState(data)), std::vector<std::string>{});
  fs::remove_all(folder);
}

// Only a folder that initdb made and no server runs on is taken for a
// template; anything else leaves the cluster to initdb.
TEST(TestCluster, WhatIsTakenForADataFolder) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool dataFolder;
  };
  const auto file = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  };
  const std::vector<Case> cases = {
      {"nothing there", [](const fs::path&) {}, false},
      {"an empty folder", [](const fs::path& d) { fs::create_directories(d); }, false},
      {"a file", [&](const fs::path& d) { file(d, "15\n"); }, false},
      {"the version only", [&](const fs::path& d) { file(d / "PG_VERSION", "15\n"); }, false},
      {"the control file only", [&](const fs::path& d) { file(d / "global" / "pg_control", "x"); }, false},
      {"the version and the control file",
       [&](const fs::path& d) {
         file(d / "PG_VERSION", "15\n");
         file(d / "global" / "pg_control", "x");
       },
       true},
      {"a server running on it",
       [&](const fs::path& d) {
         file(d / "PG_VERSION", "15\n");
         file(d / "global" / "pg_control", "x");
         file(d / "postmaster.pid", "1\n");
       },
       false},
      {"a server's pid file left as a dangling link",
       [&](const fs::path& d) {
         file(d / "PG_VERSION", "15\n");
         file(d / "global" / "pg_control", "x");
         fs::create_symlink(d / "nowhere", d / "postmaster.pid");
       },
       false},
      {"the control file a folder",
       [&](const fs::path& d) {
         file(d / "PG_VERSION", "15\n");
         fs::create_directories(d / "global" / "pg_control");
       },
       false},
  };
  char made[] = "/tmp/qvpg-kinds-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const fs::path root = made;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const fs::path dir = root / std::to_string(i);
    cases[i].make(dir);
    EXPECT_EQ(Cluster::IsDataFolder(dir.string()), cases[i].dataFolder) << cases[i].what;
  }
  EXPECT_FALSE(Cluster::IsDataFolder(""));
  fs::remove_all(root);
}

}  // namespace
}  // namespace qv::pg::testing
