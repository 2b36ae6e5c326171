#pragma once
// A session at a terminal gets line editing and a history of its commands
// (the arrow keys, Ctrl-R, ~/.editrc), through libedit. Input from a pipe or
// a file stays plain: its bytes are the commands.
//
// Everything that reads the session's input (the command loop, boxes,
// forms) reads the stream In(); what they print goes through Out(), which
// holds back the text after the last line break: when input is asked for,
// that text is the prompt the line editor shows and redraws.
#include <iosfwd>
#include <memory>
#include <string>

namespace qv::host {

class TerminalInput {
 public:
  // Null unless standard input and output are both terminals. The history
  // is read from `historyFile` and kept there after each line (none when
  // empty).
  static std::unique_ptr<TerminalInput> Open(std::ostream& out, const std::string& historyFile);
  ~TerminalInput();
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  std::istream& In();
  std::ostream& Out();

 private:
  struct State;
  explicit TerminalInput(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// $XDG_STATE_HOME/quorvel/history, else $HOME/.local/state/quorvel/history;
// empty when neither is set.
std::string DefaultHistoryFile();

}  // namespace qv::host
