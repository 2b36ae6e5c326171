#pragma once
// What a person can do to a window, as one vocabulary for every presenter:
// the headless presenter plays these from a test's script, the console
// presenter reads them from a person's lines.
//
// Entries (a list row, a tab, a tree node, a list-view item, a grid row) are
// named by their text (without regard to case) or by "#n", the n-th entry
// counted from 1. Tree nodes are also named by key or by a path of texts
// separated by "/". An action refused (no such control, a disabled or hidden
// one, a locked list, an entry that is not there) changes nothing and
// returns the reason.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/container.h"

namespace qv::forms {

class WindowForm;

struct UserAction {
  enum class Kind {
    Fill,      // replace the text of a text box or combo box: control, text
    Type,      // type text at the end: control, text
    Tick,      // set a check box or option button: control, flag
    Pick,      // choose an entry: control, entry (no control: the focused
               // list, else the only list shown)
    Check,     // tick or clear the box of an entry: control, entry, flag
    Click,     // click a control, or an entry of it: control, [entry]
    DblClick,  // double-click: control, [entry]
    RightClick,
    Node,      // click a tree node (expanding what hides it): control, entry
    Expand,    // control, entry, flag (true expands, false collapses)
    Column,    // click a list view's column header: control, entry
    Edit,      // edit a grid cell: control, entry (the row), column (from 1), text
    Key,       // press a key at a control ("" for the window): control, text (key name)
    Close,     // the window's close box
    Custom,    // a test's own step
  };
  Kind kind = Kind::Click;
  std::string control;
  std::string entry;
  std::string text;
  bool flag = true;
  long column = 0;
  std::function<void(WindowForm&)> custom;

  // A line that reads back as the same action ("fill txtName \"Acme\"").
  std::string Describe() const;
};

// Applies the action to the controls of `host` (a window form, or a form
// page when `form` is null); "" when done, else why it was refused.
std::string ApplyUserAction(ControlHost& host, WindowForm* form, const UserAction& action);

// The control an action names: by name ("name(i)": member i of a control
// array), else a shown control whose caption ("&" left out, any case) is
// the text; nullptr when none.
ControlPtr FindActionControl(ControlHost& host, const std::string& name);

// Reads a command line ("pick lstOptions #1", "fill txtPST \"C:\\a b.pst\"")
// into an action; false with `error` set when it is not one. A bare number
// N is a Pick of "#N" with no control: entry N of the focused list (list
// box, combo box or list view), else of the only one the window shows.
bool ParseUserAction(const std::string& line, UserAction& action, std::string& error);
// A line of commands without its comment: a line whose first character
// that is no blank is "#" is all comment (""); elsewhere a "#" standing
// alone as a word, outside double quotes, begins one ("click cmdNext  # on").
// "#2" and the like are words, not comments. Blanks before the comment go.
std::string WithoutComment(const std::string& line);
// The commands ParseUserAction knows, one per line, for help texts.
std::string UserActionHelp();

// Key names the actions accept (Enter, Esc, Tab, Delete, Backspace, Up,
// Down, Left, Right, Home, End, Space, F1); 0 for an unknown one.
int KeyCodeFromName(const std::string& name);

// Splits a line into words; double quotes group words, "" inside quotes is a quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

}  // namespace qv::forms
