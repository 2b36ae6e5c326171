#pragma once
// The presenter of the program in line mode: it prints a window's state as
// text and takes a person's commands line by line (the vocabulary of
// user_actions.h, plus "show" and "help").
//
//  - A modal window is printed, then each line is one command; after a
//    command that changed something the window is printed again. "quit"
//    (or "exit") closes the window as its close box does. The show
//    ends when the window hides or unloads. At the end of the input the
//    window is closed through its close box (hidden when it refuses), so the
//    program never waits for a person who is gone.
//  - A modeless window is announced with its state when it shows. While
//    one is shown, the program offers it each line first
//    (TakeModelessLine): a person's action on one of its controls goes to
//    the window in front, anything else to the program's own commands.
//  - A popup menu is printed with its items numbered; the person answers
//    with a number or an item's text, an empty line dismisses it.
//  - Comments (WithoutComment, user_actions.h) are passed over. With `echo`
//    (the input is a script) each line read is printed after its prompt, as
//    "> line". With an error stream a command that fails is reported there
//    ("error: ...") instead of among the window's text, and Failed() tells
//    that one did, as a failed command of the session does.
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/presenter.h"

namespace qv::forms {

class ConsoleFormPresenter : public FormPresenter {
 public:
  ConsoleFormPresenter(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  ConsoleFormPresenter(std::istream& in, std::ostream& out, std::ostream& err, bool echo)
      : in_(in), out_(out), err_(&err), echo_(echo) {}

  void FormShown(WindowForm& form, bool modal) override;
  void FormHidden(WindowForm& form) override;
  void FormUnloaded(WindowForm& form) override;
  void RunModal(WindowForm& form) override;
  int TrackPopupMenu(PopupMenu& menu, long x, long y) override;

  // Whether a command read by a window failed.
  bool Failed() const { return failed_; }

  // A line the program read: when a modeless window is shown and the line
  // is a person's action on one of its controls (by name or caption), the
  // action goes to the last shown of them, which is printed again after it
  // (a refused action is reported as failed), and True is answered. False:
  // the line is not the window's.
  bool TakeModelessLine(const std::string& line);

 private:
  // The next line, echoed when asked; false at the end of the input.
  bool ReadLine(std::string& line);
  // A failed command: its message, then the prompt again.
  void Fail(const std::string& message);

  // The modeless windows shown and not hidden since, oldest first (only
  // forms a shared pointer holds: one that is gone is passed over).
  void Forget(WindowForm& form);
  std::vector<std::weak_ptr<Object>> modeless_;
  long modelessShows_ = 0;

  std::istream& in_;
  std::ostream& out_;
  std::ostream* err_ = nullptr;
  bool echo_ = false;
  bool failed_ = false;
};

}  // namespace qv::forms
