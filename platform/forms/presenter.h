#pragma once
// The form presenter: what shows window forms and popup menus to a person
// and brings the person's actions back. It is the forms' face of the one
// presenter of the process (qv::win::CurrentPresenter): the presenter in
// place is asked for it, and ScopedFormPresenter pairs a form presenter with
// the message-box presenter in place for a scope. A front end implements
// both faces.
//
// Protocol:
//  - A form is a toolkit-free model (WindowForm: state, controls, events).
//    The presenter never changes a control itself except through the
//    controls' User* entry points, which raise the events a person's action
//    raises.
//  - WindowForm::Show(modal) tells the presenter FormShown; a modal show then
//    calls RunModal, which returns once the form is hidden or unloaded.
//    While it runs, the presenter applies the person's actions one at a
//    time (and may pump the event loop between them).
//  - Hide and Unload tell FormHidden / FormUnloaded; a presenter keeps no
//    form alive after FormUnloaded.
//  - Modeless windows take a person's actions while the event loop is
//    pumped: a presenter that acts on them registers a pump hook with the
//    loop (qv::win::EventLoop::AddPumpHook).
//  - PopupMenu::Track asks TrackPopupMenu, which measures and paints the
//    owner-drawn items through the menu's requests and returns the chosen
//    command (0 when the menu is dismissed).
#include <memory>
#include <optional>

#include "platform/forms/screen.h"
#include "platform/windows/presenter.h"

namespace qv::forms {

class WindowForm;
class PopupMenu;

class FormPresenter {
 public:
  virtual ~FormPresenter() = default;

  virtual void FormShown(WindowForm& form, bool modal) {}
  virtual void FormHidden(WindowForm& form) {}
  virtual void FormUnloaded(WindowForm& form) {}
  // Runs a modal form: returns when the form is no longer visible or loaded.
  virtual void RunModal(WindowForm& form) = 0;
  // Shows a popup menu at a screen point (pixels); the chosen command, 0 for none.
  virtual int TrackPopupMenu(PopupMenu& menu, long x, long y) = 0;
  // The screen the forms are shown on (VB's Screen object); each presenter
  // has its own.
  virtual Screen& GetScreen() { return screen_; }

 private:
  Screen screen_;
};

// Nobody at the screen: a modal form is closed at once through its close box
// (as a person who closes every window would), a menu is dismissed.
class AbsentPresenter : public FormPresenter {
 public:
  void RunModal(WindowForm& form) override;
  int TrackPopupMenu(PopupMenu& menu, long x, long y) override { return 0; }
};

// The current presenter's form face; an AbsentPresenter when it has none.
FormPresenter& CurrentFormPresenter();

// Installs `forms` for the guard's lifetime, paired with the message-box
// presenter in place (which keeps answering boxes and dialogs), and puts the
// previous presenter back afterwards. Guards nest.
class ScopedFormPresenter {
 public:
  explicit ScopedFormPresenter(FormPresenter& forms);
  ~ScopedFormPresenter();
  ScopedFormPresenter(const ScopedFormPresenter&) = delete;
  ScopedFormPresenter& operator=(const ScopedFormPresenter&) = delete;

 private:
  class Pair;
  std::unique_ptr<Pair> pair_;
  std::optional<win::ScopedPresenter> install_;
};

}  // namespace qv::forms
