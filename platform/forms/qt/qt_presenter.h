#pragma once
// The graphical presenter: message boxes, the input box and the common
// dialogs (win::Presenter) and window forms and popup menus (FormPresenter)
// as Qt windows. A QApplication must exist while it is used.
//
//   QtPresenter gui;                      // becomes the current presenter
//   win::ShowMessageBox("Save changes?", mb::YesNo);   // a real box
//   form->Show(true);                     // a window; returns when it hides
//
// The windows show the models and hand a person's actions to them through
// their User* entry points only; a window follows its form (shown, hidden,
// unloaded) as the form tells the presenter.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/presenter.h"
#include "platform/windows/presenter.h"

class QWidget;

namespace qv::win {
class EventLoop;
}

namespace qv::forms {

class QtPresenter : public win::Presenter, public FormPresenter {
 public:
  // Installs itself as the current presenter unless `install` is false.
  explicit QtPresenter(bool install = true);
  ~QtPresenter() override;
  QtPresenter(const QtPresenter&) = delete;
  QtPresenter& operator=(const QtPresenter&) = delete;

  // Where a failure of the program during a person's action goes ("the
  // program failed: 5 Invalid procedure call"); stderr when not set.
  void SetErrorHandler(std::function<void(const std::string&)> handler);
  // Lets the person act while the program pumps `loop` (DoEvents): each pass
  // of the loop processes the windows' pending events, as a Windows program's
  // DoEvents dispatches its messages. Undone by the destructor or Detach.
  void AttachLoop(win::EventLoop& loop);
  void DetachLoop();
  // The window that shows a form now (null when none): for tests and for
  // the host, which may place it.
  QWidget* WindowOf(const WindowForm& form) const;
  // The parent of the boxes and dialogs (the main window); none by default.
  void SetDialogParent(QWidget* parent);

  // win::Presenter
  std::int32_t ShowMessageBox(const win::MessageBoxRequest& request) override;
  std::optional<std::string> InputBox(const win::InputBoxRequest& request) override;
  std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& request) override;
  std::optional<std::string> BrowseForFolder(const win::FolderPickerRequest& request) override;
  std::optional<win::PrintDialogResult> ShowPrintDialog(const win::PrintDialogRequest& request) override;
  std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& request) override;
  std::optional<win::FontChoice> ShowFontDialog(const win::FontDialogRequest& request) override;
  std::optional<win::PageSetupResult> ShowPageSetupDialog(const win::PageSetupRequest& request) override;

  // FormPresenter
  void FormShown(WindowForm& form, bool modal) override;
  void FormHidden(WindowForm& form) override;
  void FormUnloaded(WindowForm& form) override;
  void RunModal(WindowForm& form) override;
  int TrackPopupMenu(PopupMenu& menu, long x, long y) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::optional<win::ScopedPresenter> install_;
};

}  // namespace qv::forms
