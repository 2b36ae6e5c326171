#pragma once
// Shell execution ("open this document", "browse to this address"). Nothing
// is started: each request is recorded with the result Windows would give,
// and handed to a handler when one is set (the host may act on it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>


namespace qv::win {

struct ShellRequest {
  std::string verb;        // "open", "print", "edit", "explore" ...
  std::string file;
  std::string parameters;
  std::string directory;
  std::int32_t showCommand = 1;
  std::int32_t result = 0;
};

class Shell {
 public:
  // Results as ShellExecute gives them.
  static constexpr std::int32_t kSuccess = 42;       // any value above 32 means success
  static constexpr std::int32_t kFileNotFound = 2;
  static constexpr std::int32_t kPathNotFound = 3;
  static constexpr std::int32_t kNoAssociation = 31;

  // A file or folder must exist (2, or 3 when its folder is missing); an
  // address with a scheme ("http://", "mailto:") always succeeds; a verb
  // other than open/explore/find on a folder gives 31. Recorded in every case.
  std::int32_t Execute(std::string verb, std::string file, std::string parameters = {}, std::string directory = {},
                       std::int32_t showCommand = 1);
  std::int32_t Open(std::string file) { return Execute("open", std::move(file)); }

  const std::vector<ShellRequest>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  void SetHandler(std::function<void(const ShellRequest&)> handler) { handler_ = std::move(handler); }

 private:
  std::vector<ShellRequest> requests_;
  std::function<void(const ShellRequest&)> handler_;
};

// The current desktop's (desktop.h).
Shell& CurrentShell();

}  // namespace qv::win
