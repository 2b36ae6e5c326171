#pragma once
// A private PostgreSQL cluster for one test program (or benchmark): made by
// initdb in a temporary folder at the first use, listening on a Unix socket
// in that folder only (no TCP port), stopped and removed when the program
// ends. PostgreSQL refuses to run as root, so under root (as in CI) the
// server runs as the unprivileged user "nobody", which owns the folder.
// Without the server's programs, Available() is false and WhyNot() says
// what is missing, so a test can report itself skipped with that reason.
#include <string>

namespace qv::pg::testing {

class Cluster {
 public:
  // The program's cluster, started at the first call.
  static Cluster& Shared();
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  bool Available() const { return running_; }
  const std::string& WhyNot() const { return whyNot_; }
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

 private:
  Cluster();
  bool Run(const std::string& program, const std::string& args);

  std::string bin_;
  std::string dir_;
  std::string whyNot_;
  bool asNobody_ = false;
  bool running_ = false;
  int owner_ = 0;
  int databases_ = 0;
};

}  // namespace qv::pg::testing
