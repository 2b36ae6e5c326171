#pragma once
// WinHelp and LoadLibrary as the desktop answers them. Neither runs anything:
// help requests are recorded, and a module "loads" when its file exists.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::win {

struct HelpRequest {
  std::int32_t window = 0;
  std::string file;
  std::int32_t command = 0;
  std::int32_t data = 0;  // a number, or the handle of a memory block the command points to
};

class HelpService {
 public:
  // Records the request. Answers nonzero when the help file exists (or for
  // HELP_QUIT, 2, which needs none); otherwise 0 and the last error is 2
  // (ERROR_FILE_NOT_FOUND).
  std::int32_t WinHelp(std::int32_t window, const std::string& file, std::int32_t command, std::int32_t data);
  const std::vector<HelpRequest>& Requests() const { return requests_; }
  std::int32_t LastError() const { return lastError_; }

 private:
  std::vector<HelpRequest> requests_;
  std::int32_t lastError_ = 0;
};

class Modules {
 public:
  // A handle for a module file that exists (a relative name is looked for
  // in the program folder); 0 when there is none. Loading one again gives
  // the same handle.
  std::int32_t LoadLibrary(const std::string& name);
  // False for a handle that is not loaded.
  bool FreeLibrary(std::int32_t handle);
  std::size_t Loaded() const { return loaded_.size(); }

 private:
  struct Module {
    std::int32_t handle;
    std::string path;
    int references;
  };
  std::vector<Module> loaded_;
  std::int32_t next_ = 0x10000000;
};

// FormatMessage of a system error code: its text, "" for a code it does not
// know.
std::string SystemMessage(std::int32_t code);

// The current desktop's (desktop.h).
HelpService& CurrentHelp();
Modules& CurrentModules();

}  // namespace qv::win
