#pragma once
// A private PostgreSQL cluster for one test program (or benchmark): its data
// folder in a temporary folder made at the first use, listening on a Unix
// socket in that folder only (no TCP port), stopped and removed when the
// program ends. PostgreSQL refuses to run as root, so under root (as in CI)
// the server runs as the unprivileged user "nobody", which owns the folder.
// Without the server's programs, Available() is false and WhyNot() says
// what is missing, so a test can report itself skipped with that reason.
//
// initdb costs about two seconds of CPU, paid again by every program that
// makes a cluster; a run of many such programs makes one data folder
// instead (./test.sh: QUORVEL_PG_TEMPLATE) and each cluster starts on a
// copy of it, still a cluster of its own.
#include <string>

namespace qv::pg::testing {

class Cluster {
 public:
  // The program's cluster, started at the first call: on a copy of the data
  // folder QUORVEL_PG_TEMPLATE names when that is one, else made by initdb.
  static Cluster& Shared();
  // A cluster of its own, beside the program's: started on a copy of
  // `dataTemplate` when that is a data folder (IsDataFolder), else made by
  // initdb (an empty `dataTemplate` asks for that).
  explicit Cluster(const std::string& dataTemplate);
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  bool Available() const { return running_; }
  const std::string& WhyNot() const { return whyNot_; }
  // Whether the data folder is a copy of the template, not initdb's.
  bool StartedFromTemplate() const { return fromTemplate_; }
  std::string DataDir() const { return dir_ + "/data"; }
  // A new empty database, and the URI that reaches it.
  std::string NewDatabase();
  // The URI of a database of this cluster (it need not exist) as `user`.
  std::string Uri(const std::string& database, const std::string& user = "postgres") const;
  // The socket folder; the URI of a server that is not running there.
  const std::string& SocketDir() const { return dir_; }
  std::string UriWithoutServer() const;
  // Stops the server (fast: sessions are cut) and starts it again.
  bool Stop();
  bool Start();

  // Whether `dir` holds a data folder that initdb finished and no server
  // runs on: the only kind a cluster starts on a copy of.
  static bool IsDataFolder(const std::string& dir);

 private:
  bool Run(const std::string& program, const std::string& args);
  bool RunCommand(const std::string& command);
  bool CopyTemplate(const std::string& dataTemplate);

  std::string bin_;
  std::string dir_;
  std::string whyNot_;
  bool asNobody_ = false;
  bool running_ = false;
  bool fromTemplate_ = false;
  int owner_ = 0;
  int databases_ = 0;
};

}  // namespace qv::pg::testing
