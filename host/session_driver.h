#pragma once
// The commands a person (or a script) drives the client with, one line each.
// Words are separated by blanks; "double quotes" keep blanks in a word ("" is
// a quote inside). `eval` takes the rest of its line as it is. The current folder is the active explorer's, the current
// item the active item window's.
//
//   help                      the list below
//   folders                   the folder tree of every store
//   folder NAME|PATH          shows another folder in the active explorer
//   explorer NAME|PATH        opens another explorer window on a folder
//   items                     the items of the current folder, numbered
//   select N...               selects items of the current folder
//   open N                    opens item N in its window
//   new [CLASS]               a new item of the current folder, opened
//   get FIELD                 a field of the current item
//   set FIELD VALUE...        sets a field (a user property when no
//                             built-in one has the name)
//   fields                    the current item's filled fields
//   to ADDRESS                adds a recipient to the current item
//   save | send | delete      on the current item
//   close [save|discard|prompt]   closes the current item window (prompt)
//   windows                   the open windows, the active one marked *
//   activate N                activates window N of that list
//   bars                      the active window's command bars and controls
//   click TEXT                clicks a control by caption or Tag
//   properties                opens the current folder's Properties (the
//                             pages add-ins add through OptionsPagesAdd)
//   actions                   what the client recorded doing
//   eval EXPRESSION           the value of a script expression, which
//                             may name the client's Application (and
//                             through it what the add-ins publish there:
//                             Application.ClientObject.GetParameter("X"))
//   echo TEXT                 prints the text
//   quit | exit               ends the session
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

// Splits a command line into words.
std::vector<std::string> SplitCommandLine(const std::string& line);

class Driver {
 public:
  // Answers go to `out`, a failed command's message to `err`.
  Driver(outlook::Session& session, std::ostream& out, std::ostream& err, bool scripted)
      : session_(session), out_(out), err_(err), scripted_(scripted) {}
  // Runs one line; false when the session is to end.
  bool Run(const std::string& line);
  // Whether any command failed.
  bool Failed() const { return failed_; }

 private:
  void Dispatch(const std::vector<std::string>& words);
  // A failed command: its message on the error stream.
  void Report(const std::string& message);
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
