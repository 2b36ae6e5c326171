/*
 * Runs forms and popup menus over text streams: it prints their state, reads lines, and applies
 * them as user actions. A modal form has its own loop in RunModal, which reads until the form is
 * no longer visible. Modeless forms are kept in a list of weak pointers, filled by FormShown and
 * trimmed by Forget, and TakeModelessLine picks the newest visible one for a line the caller has
 * already read. Failures in both paths set the same flag, which nothing here clears.
 */
#include "platform/forms/console_presenter.h"

#include <string>

#include "platform/automation/vbruntime.h"
#include "platform/forms/form_text.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/user_actions.h"
#include "platform/forms/window_form.h"

namespace qv::forms {

void ConsoleFormPresenter::FormShown(WindowForm& form, bool modal) {
  // RunModal prints a modal form before its first prompt, so printing it here too would show it
  // twice.
  if (modal) return;
  out_ << DescribeForm(form) << std::flush;
  ++modelessShows_;
  // Removing the old entry first moves a form shown again to the end of the list and keeps it from
  // being listed twice.
  Forget(form);
  std::weak_ptr<Object> held = form.weak_from_this();
  if (!held.expired()) modeless_.push_back(std::move(held));
}

void ConsoleFormPresenter::FormHidden(WindowForm& form) {
  Forget(form);
  out_ << "(" << form.Name() << " closed)\n" << std::flush;
}

void ConsoleFormPresenter::FormUnloaded(WindowForm& form) { Forget(form); }

void ConsoleFormPresenter::Forget(WindowForm& form) {
  // Entries whose form is already destroyed are swept out in the same pass.
  std::erase_if(modeless_, [&](const std::weak_ptr<Object>& held) {
    const auto shown = held.lock();
    return !shown || shown.get() == &form;
  });
}

bool ConsoleFormPresenter::TakeModelessLine(const std::string& line) {
  // This strong pointer keeps the form alive through the action, so it can still be asked
  // afterwards whether it is loaded, even if the action unloaded it.
  std::shared_ptr<WindowForm> form;
  for (auto it = modeless_.rbegin(); it != modeless_.rend() && !form; ++it) {
    auto shown = std::dynamic_pointer_cast<WindowForm>(it->lock());
    if (shown && shown->Loaded() && shown->Visible()) form = shown;
  }
  if (!form) return false;
  UserAction action;
  std::string error;
  // Only an action that names a control of the window is the window's: the
  // program's own commands ("click Save", "quit") stay the program's.
  if (!ParseUserAction(vb::Trim(WithoutComment(line)), action, error) || action.control.empty() ||
      !FindActionControl(*form, action.control)) {
    return false;
  }
  // FormShown raises this count, so a difference after the action tells that some modeless form
  // has printed itself meanwhile.
  const long shows = modelessShows_;
  error = ApplyUserAction(*form, form.get(), action);
  if (!error.empty()) {
    failed_ = true;
    out_.flush();
    (err_ ? *err_ : out_) << "error: " << error << "\n" << std::flush;
    return true;
  }
  // A window that showed itself again meanwhile has been printed.
  if (form->Loaded() && form->Visible() && shows == modelessShows_) out_ << DescribeForm(*form) << std::flush;
  return true;
}

bool ConsoleFormPresenter::ReadLine(std::string& line) {
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (echo_) out_ << line << "\n" << std::flush;
  return true;
}

void ConsoleFormPresenter::Fail(const std::string& message) {
  failed_ = true;
  if (err_) {
    // What was printed so far comes first, wherever both streams end up.
    out_.flush();
    *err_ << "error: " << message << "\n" << std::flush;
    out_ << "> " << std::flush;
    return;
  }
  out_ << "error: " << message << "\n> " << std::flush;
}

// Each path that goes round the loop again prints the next prompt itself; Fail does so for the
// error paths.
void ConsoleFormPresenter::RunModal(WindowForm& form) {
  out_ << DescribeForm(form) << "> " << std::flush;
  std::string line;
  while (form.Visible()) {
    if (!ReadLine(line)) {
      out_ << "\n(end of input: closing " << form.Name() << ")\n" << std::flush;
      // UserClose may be refused; hiding the form then still ends the modal show.
      if (!form.UserClose() && form.Visible()) form.Hide();
      return;
    }
    std::string command = vb::Trim(WithoutComment(line));
    // With no space in the command, find gives npos and substr takes the whole text.
    std::string verb = LowerAscii(command.substr(0, command.find(' ')));
    if (command.empty()) {
      out_ << "> " << std::flush;
      continue;
    }
    if (verb == "help" || verb == "?") {
      out_ << UserActionHelp() << "> " << std::flush;
      continue;
    }
    if (verb == "quit" || verb == "exit") {
      // The session's quit typed in a window: the window closes as through
      // its close box, as at the end of the input.
      out_ << "(closing " << form.Name() << ")\n" << std::flush;
      if (!form.UserClose() && form.Visible()) form.Hide();
      return;
    }
    if (verb == "show") {
      out_ << DescribeForm(form) << "> " << std::flush;
      continue;
    }
    UserAction action;
    std::string error;
    if (!ParseUserAction(command, action, error)) {
      Fail(error);
      continue;
    }
    error = ApplyUserAction(form, &form, action);
    if (!error.empty()) {
      Fail(error);
      continue;
    }
    // The action may have hidden the form; then no prompt is printed and the loop ends.
    if (form.Visible()) out_ << DescribeForm(form) << "> " << std::flush;
  }
}

// Returns the id of the chosen item, or 0 when the menu is dismissed or the input ends. The
// position is ignored.
int ConsoleFormPresenter::TrackPopupMenu(PopupMenu& menu, long, long) {
  menu.Open(menu);
  int result = 0;
  out_ << "menu:\n" << DescribeMenu(menu) << "choose (number or text, empty to dismiss)> " << std::flush;
  std::string line;
  PopupMenu* level = &menu;
  while (ReadLine(line)) {
    // A comment line is no answer: the menu waits for the next.
    if (vb::Trim(line).rfind('#', 0) == 0) {
      out_ << "> " << std::flush;
      continue;
    }
    std::string answer = vb::Trim(line);
    if (answer.empty()) break;
    MenuItem* item = nullptr;
    double n = 0;
    // Numbers count within the current level: after a submenu is opened, 1 means that submenu's
    // first item.
    if (vb::ParseNumber(answer, n) && n >= 1 && n <= static_cast<double>(level->Items().size())) {
      item = &level->Items()[static_cast<std::size_t>(n) - 1];
    } else {
      item = level->FindText(answer);
    }
    if (item && item->submenu) {
      item->submenu->Open(menu);
      // From here answers are looked up in the submenu only; there is no step back to the parent.
      level = item->submenu.get();
      out_ << DescribeMenu(*item->submenu) << "choose in \"" << PopupMenu::PlainText(item->text) << "\"> " << std::flush;
      continue;
    }
    if (!item || !PopupMenu::Choosable(*item)) {
      Fail("no item to choose there");
      continue;
    }
    if (menu.onHighlight) menu.onHighlight(item->id);
    result = item->id;
    break;
  }
  // Reached from each way out of the loop, after the highlight callback when an item was chosen.
  if (menu.onExit) menu.onExit();
  return result;
}

}  // namespace qv::forms
