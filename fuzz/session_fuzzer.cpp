// Feeds arbitrary lines to the session's command line: each input is a
// script of commands run by a session on a scratch profile (made on the
// first input, kept for the others), as `quorvel --script` runs one. Any
// input must end in output and error messages: no crash, no hang, no
// undefined behaviour. `eval` lines are left out: they run scripts, which
// the script target covers, and a script may reach the file system.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/session_driver.h"
#include "host/session_host.h"
#include "platform/automation/object.h"

namespace {

// The scratch profile, removed when the process ends.
struct ScratchProfile {
  ScratchProfile() {
    dir = std::filesystem::temp_directory_path() / ("quorvel-session-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
  }
  ~ScratchProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchProfile profile;
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  std::string script, line;
  while (std::getline(input, line)) {
    auto words = qv::host::SplitCommandLine(line);
    if (!words.empty() && qv::EqualsNoCase(words[0], "eval")) continue;
    script += line + "\n";
  }
  qv::host::SessionSettings settings;
  settings.profileDir = profile.dir.string();
  settings.scriptFile = "fuzz input";  // read as a script: answers come from the input, not a terminal
  std::istringstream in(script);
  std::ostringstream out, err;
  qv::host::RunSession(settings, in, out, err);
  return 0;
}
