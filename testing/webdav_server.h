#pragma once
// A WebDAV server for tests: lighttpd with mod_webdav serving a folder the
// test gives, writable, on 127.0.0.1 and a free port, stopped when the
// object goes away. Where lighttpd or its WebDAV module is not installed
// the server does not run and says why, so the test can report itself
// skipped (tools/deps.sh installs both; CI has them).
#include <filesystem>
#include <memory>
#include <string>

#include "testing/temp_folder.h"

namespace qv::testing {

class WebDavServer {
 public:
  struct Options {
    // When set, every request needs these credentials (HTTP Basic).
    std::string user;
    std::string password;
  };

  explicit WebDavServer(const std::filesystem::path& root) : WebDavServer(root, Options{}) {}
  WebDavServer(const std::filesystem::path& root, const Options& options);
  ~WebDavServer();
  WebDavServer(const WebDavServer&) = delete;
  WebDavServer& operator=(const WebDavServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // Why it does not run (empty while it runs).
  const std::string& WhyNot() const { return whyNot_; }
  // "http://127.0.0.1:<port>", no slash at the end.
  std::string Url() const;

 private:
  bool StartOn(int port, const std::string& program, const std::string& modules, const std::string& config);

  TempFolder config_{"webdav-server"};
  int pid_ = -1;
  int port_ = 0;
  std::string whyNot_;
};

}  // namespace qv::testing
