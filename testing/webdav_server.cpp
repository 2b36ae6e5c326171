#include "testing/webdav_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

extern char** environ;

namespace qv::testing {

namespace {

namespace fs = std::filesystem;

std::string DavFindProgram() {
  std::vector<std::string> dirs;
  if (const char* path = std::getenv("PATH")) {
    std::string all(path);
    std::size_t from = 0;
    while (from <= all.size()) {
      const auto end = all.find(':', from);
      dirs.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
  }
  // Debian keeps it in /usr/sbin, which a user's PATH may leave out.
  dirs.push_back("/usr/sbin");
  dirs.push_back("/usr/local/sbin");
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    const fs::path candidate = fs::path(dir) / "lighttpd";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

std::string DavFindModules() {
  for (const char* dir : {"/usr/lib/lighttpd", "/usr/lib64/lighttpd", "/usr/local/lib/lighttpd"}) {
    std::error_code ec;
    if (fs::exists(fs::path(dir) / "mod_webdav.so", ec)) return dir;
  }
  return "";
}

// A port nothing listens on now: the kernel's pick for a socket bound to 0.
int DavFreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(s);
  return port;
}

bool DavAnswers(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

}  // namespace

WebDavServer::WebDavServer(const fs::path& root, const Options& options) {
  const std::string program = DavFindProgram();
  if (program.empty()) {
    whyNot_ = "lighttpd is not installed (tools/deps.sh installs it)";
    return;
  }
  const std::string modules = DavFindModules();
  if (modules.empty()) {
    whyNot_ = "lighttpd's WebDAV module is not installed (lighttpd-mod-webdav; tools/deps.sh installs it)";
    return;
  }
  std::string auth;
  if (!options.user.empty()) {
    config_.Write("users", options.user + ":" + options.password + "\n");
    auth = "server.modules += (\"mod_auth\", \"mod_authn_file\")\n"
           "auth.backend = \"plain\"\n"
           "auth.backend.plain.userfile = \"" + (config_.Path() / "users").string() + "\"\n"
           "auth.require = (\"\" => (\"method\" => \"basic\", \"realm\" => \"quorvel\", \"require\" => \"valid-user\"))\n";
  }
  // The port is free when asked and taken by lighttpd a moment later; one
  // taken meanwhile by someone else makes lighttpd stop, and another is tried.
  for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
    const int port = DavFreePort();
    if (port == 0) continue;
    const std::string config = "server.document-root = \"" + root.string() + "\"\n"
                               "server.bind = \"127.0.0.1\"\n"
                               "server.port = " + std::to_string(port) + "\n"
                               "server.errorlog = \"" + (config_.Path() / "error.log").string() + "\"\n"
                               "server.upload-dirs = (\"" + config_.Sub("uploads").string() + "\")\n"
                               "server.modules = ()\n" + auth +
                               "server.modules += (\"mod_webdav\")\n"
                               "webdav.activate = \"enable\"\n"
                               "webdav.is-readonly = \"disable\"\n";
    config_.Write("lighttpd.conf", config);
    if (StartOn(port, program, modules, (config_.Path() / "lighttpd.conf").string())) break;
  }
  if (pid_ > 0) whyNot_.clear();
  if (pid_ <= 0 && whyNot_.empty()) whyNot_ = "lighttpd did not start (see its error log)";
}

bool WebDavServer::StartOn(int port, const std::string& program, const std::string& modules,
                           const std::string& config) {
  std::vector<std::string> args = {program, "-D", "-f", config, "-m", modules};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    whyNot_ = "lighttpd could not be started";
    return false;
  }
  // Ready once it accepts a connection; gone means it refused to start.
  for (int i = 0; i < 1000; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    if (DavAnswers(port)) {
      pid_ = pid;
      port_ = port;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return false;
}

WebDavServer::~WebDavServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string WebDavServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

}  // namespace qv::testing
