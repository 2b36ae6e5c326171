#pragma once
// Records every event a source raises, for the forms tests. The bodies are
// compiled once, in platform_forms_testsupport.
#include <string>
#include <vector>

#include "platform/automation/events.h"

namespace qv::forms {
class Control;
}  // namespace qv::forms

namespace qv::forms::testing {

// Records every event a source raises, by name, with a text form of the arguments.
class EventLog {
 public:
  explicit EventLog(const EventSource& source);
  explicit EventLog(const Control& control);

  // Event names separated by blanks ("KeyDown KeyPress Change KeyUp").
  std::string Names() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  int Count(const std::string& name) const;
  void Clear();

 private:
  Connection connection_;
  std::vector<std::string> names_;
  std::vector<std::string> lines_;
};

}  // namespace qv::forms::testing
