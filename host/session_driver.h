#pragma once
// The commands a person (or a script) drives the client with, one line each
// (the list with what each does: session_commands.h). Words are separated by
// blanks; "double quotes" keep blanks in a word ("" is a quote inside).
// `eval` takes the rest of its line as it is. The current folder is the
// active explorer's, the current item the active item window's.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qv::outlook {
class Session;
}

namespace qv::script {
class ScriptControl;
}

namespace qv::host {

// The longest `wait`: a day.
inline constexpr int kMaxWaitSeconds = 86400;

// Splits a command line into words.
std::vector<std::string> SplitCommandLine(const std::string& line);

class Driver {
 public:
  // Answers go to `out`, a failed command's message to `err`.
  Driver(outlook::Session& session, std::ostream& out, std::ostream& err, bool scripted)
      : session_(session), out_(out), err_(err), scripted_(scripted) {}
  // Runs one line, without its comment (forms::WithoutComment; an `eval`
  // line is kept as typed); false when the session is to end.
  bool Run(const std::string& typed);
  // Whether any command failed.
  bool Failed() const { return failed_; }

 private:
  void Dispatch(const std::vector<std::string>& words);
  // A failed command: its message on the error stream.
  void Report(const std::string& message);
  // wait-for: until the file exists, the client running meanwhile.
  void WaitForFile(const std::string& path, int seconds);
  // `wait`: time passes while the session keeps pumping, as for a person who
  // waits, so that timers fire; on a virtual clock at once.
  void WaitAsAPerson(std::int64_t ms);
  // The script engine of `eval`, made on first use; its variables last for
  // the session.
  script::ScriptControl& Script();

  outlook::Session& session_;
  std::ostream& out_;
  std::ostream& err_;
  bool scripted_;
  bool failed_ = false;
  bool quit_ = false;
  std::string line_;  // the line being run, as typed
  std::shared_ptr<script::ScriptControl> script_;
};

}  // namespace qv::host
