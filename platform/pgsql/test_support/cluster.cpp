#include "platform/pgsql/test_support/cluster.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/automation/error.h"
#include "platform/pgsql/connection.h"

namespace qv::pg::testing {

namespace {

// The folder holding initdb, pg_ctl and postgres: QUORVEL_PG_BINDIR, else
// Debian's versioned folder (the newest), else the PATH's.
std::string FindServerPrograms() {
  namespace fs = std::filesystem;
  if (const char* dir = getenv("QUORVEL_PG_BINDIR"); dir && *dir) return dir;
  std::error_code ec;
  std::string best;
  int bestVersion = 0;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const std::string version = e.path().filename().string();
    const int v = std::atoi(version.c_str());
    if (v > bestVersion && fs::exists(e.path() / "bin" / "initdb", ec) && fs::exists(e.path() / "bin" / "postgres", ec)) {
      bestVersion = v;
      best = (e.path() / "bin").string();
    }
  }
  if (!best.empty()) return best;
  if (const char* path = getenv("PATH")) {
    std::string p = path;
    for (std::size_t from = 0; from <= p.size();) {
      std::size_t cut = p.find(':', from);
      if (cut == std::string::npos) cut = p.size();
      const fs::path dir = p.substr(from, cut - from);
      if (fs::exists(dir / "initdb", ec) && fs::exists(dir / "pg_ctl", ec) && fs::exists(dir / "postgres", ec)) {
        return dir.string();
      }
      from = cut + 1;
    }
  }
  return {};
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

Cluster& Cluster::Shared() {
  static Cluster cluster([] {
    const char* dataTemplate = getenv("QUORVEL_PG_TEMPLATE");
    return std::string(dataTemplate ? dataTemplate : "");
  }());
  return cluster;
}

Cluster::Cluster(const std::string& dataTemplate) : owner_(static_cast<int>(getpid())) {
  bin_ = FindServerPrograms();
  if (bin_.empty()) {
    whyNot_ = "the PostgreSQL server's programs (initdb, pg_ctl, postgres) are not installed "
              "(tools/deps.sh installs the Debian package postgresql)";
    return;
  }
  char templ[] = "/tmp/qvpg-XXXXXX";
  if (!mkdtemp(templ)) {
    whyNot_ = "no temporary folder for the test cluster";
    return;
  }
  dir_ = templ;
  if (geteuid() == 0) {
    // PostgreSQL will not run as root: the server is nobody's, in nobody's folder.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      whyNot_ = "running as root, and the user nobody cannot own the test cluster's folder";
      return;
    }
    asNobody_ = true;
  }
  if (!dataTemplate.empty() && CopyTemplate(dataTemplate)) {
    fromTemplate_ = true;
    if (Start()) return;
    // A copy the server will not start on (a folder of another version, say)
    // is no reason to fail: the cluster is made as if there were none.
    fromTemplate_ = false;
    Run("pg_ctl", "-D " + Quoted(DataDir()) + " -m immediate -w stop");
  }
  if (!dataTemplate.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
  }
  if (!Run("initdb", "-D " + Quoted(dir_ + "/data") + " -A trust -U postgres -E UTF8 --locale=C --no-sync -N")) {
    whyNot_ = "initdb failed (its output: " + dir_ + "/initdb.log)";
    return;
  }
  Start();
  if (!running_) whyNot_ = "the test cluster did not start (its log: " + dir_ + "/server.log)";
}

Cluster::~Cluster() {
  // A forked child of a test ends without taking the parent's cluster along.
  if (static_cast<int>(getpid()) != owner_ || dir_.empty()) return;
  if (running_) Run("pg_ctl", "-D " + Quoted(dir_ + "/data") + " -m immediate -w stop");
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

bool Cluster::Run(const std::string& program, const std::string& args) {
  const std::string log = dir_ + "/" + program + ".log";
  return RunCommand(Quoted(bin_ + "/" + program) + " " + args + " >>" + Quoted(log) + " 2>&1");
}

bool Cluster::RunCommand(const std::string& command) {
  // A fixed command of our own making; the paths hold no quotes.
  if (asNobody_) return std::system(("runuser -u nobody -- sh -c " + Quoted(command)).c_str()) == 0;
  return std::system(command.c_str()) == 0;
}

bool Cluster::CopyTemplate(const std::string& dataTemplate) {
  if (dataTemplate.find('\'') != std::string::npos) return false;
  // Whoever makes the template holds the folder's lock while initdb writes
  // it (tools/pg_template.sh): a shared lock lets programs starting at once
  // copy side by side, and none of them copies a folder half made.
  const int fd = open(dataTemplate.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int locked;
  while ((locked = flock(fd, LOCK_SH)) != 0 && errno == EINTR) {
  }
  // As the server's user, so that the copy is the server's whoever made the template.
  const bool copied = locked == 0 && IsDataFolder(dataTemplate) &&
                      RunCommand("cp -a " + Quoted(dataTemplate) + " " + Quoted(DataDir()) + " >>" +
                                 Quoted(dir_ + "/cp.log") + " 2>&1");
  close(fd);
  return copied;
}

bool Cluster::IsDataFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  if (dir.empty()) return false;
  std::error_code ec;
  const fs::path data = dir;
  // That initdb finished, its maker's lock says; here only that it is a
  // data folder, and that no server runs on it (a copy would catch it in
  // the middle of its writes).
  return fs::is_regular_file(data / "PG_VERSION", ec) && fs::is_regular_file(data / "global" / "pg_control", ec) &&
         !fs::exists(fs::symlink_status(data / "postmaster.pid", ec));
}

bool Cluster::Start() {
  // Only the socket in the folder, no TCP; no syncing: a test cluster dies
  // with its program.
  running_ = Run("pg_ctl", "-D " + Quoted(dir_ + "/data") + " -l " + Quoted(dir_ + "/server.log") +
                               " -w -t 60 -o \"-k " + dir_ + " -c listen_addresses='' -c fsync=off"
                               " -c synchronous_commit=off -c full_page_writes=off -c max_connections=120\" start");
  return running_;
}

bool Cluster::Stop() {
  const bool stopped = Run("pg_ctl", "-D " + Quoted(dir_ + "/data") + " -m fast -w stop");
  if (stopped) running_ = false;
  return stopped;
}

std::string Cluster::Uri(const std::string& database, const std::string& user) const {
  return "postgresql:///" + database + "?host=" + dir_ + "&port=5432&user=" + user;
}

std::string Cluster::UriWithoutServer() const {
  return "postgresql:///nothing?host=" + dir_ + "/none&port=5432&user=postgres";
}

std::string Cluster::NewDatabase() {
  const std::string name = "qv" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  Connection admin(Uri("postgres"), sql::Failure{1, "test cluster"});
  admin.Exec("CREATE DATABASE " + name);
  return Uri(name);
}

}  // namespace qv::pg::testing
