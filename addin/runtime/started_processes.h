#pragma once
// The processes this program started (a Word it created through the mail
// client, ...). The add-in ends no process it did not start: the user's own
// Word and the mail client's own process are never ended. The session owns
// the one list; a test makes its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::runtime {

class StartedProcesses {
 public:
  // Notes a process this program started, by id and executable file name.
  void Note(std::int32_t id, std::string name);
  // Whether the process with this id and executable file name (any case)
  // is one this program started. Windows reuses ids, so the name must agree.
  bool Started(std::int32_t id, std::string_view name) const;
  void Forget(std::int32_t id);
  std::vector<std::int32_t> Ids() const;

 private:
  struct Entry {
    std::int32_t id;
    std::string name;
  };
  std::vector<Entry> entries_;
};

}  // namespace qv::runtime
