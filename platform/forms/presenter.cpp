#include "platform/forms/presenter.h"

#include "platform/forms/window_form.h"

namespace qv::forms {

void AbsentPresenter::RunModal(WindowForm& form) {
  // Close it as a person would; a form that refuses is hidden so that the
  // program does not wait for nobody.
  if (!form.UserClose() && form.Visible()) form.Hide();
}

FormPresenter& CurrentFormPresenter() {
  if (auto* forms = dynamic_cast<FormPresenter*>(&win::CurrentPresenter())) return *forms;
  static AbsentPresenter absent;
  return absent;
}

Screen& CurrentScreen() { return CurrentFormPresenter().GetScreen(); }

// One presenter with both faces: boxes and dialogs go to the presenter that
// was in place, forms and menus to the form presenter.
class ScopedFormPresenter::Pair final : public win::Presenter, public FormPresenter {
 public:
  Pair(win::Presenter& boxes, FormPresenter& forms) : boxes_(boxes), forms_(forms) {}

  std::int32_t ShowMessageBox(const win::MessageBoxRequest& request) override { return boxes_.ShowMessageBox(request); }
  std::optional<std::string> InputBox(const win::InputBoxRequest& request) override { return boxes_.InputBox(request); }
  std::optional<win::FileDialogResult> ShowFileDialog(const win::FileDialogRequest& request) override {
    return boxes_.ShowFileDialog(request);
  }
  std::optional<std::string> BrowseForFolder(const win::FolderPickerRequest& request) override {
    return boxes_.BrowseForFolder(request);
  }
  std::optional<win::PrintDialogResult> ShowPrintDialog(const win::PrintDialogRequest& request) override {
    return boxes_.ShowPrintDialog(request);
  }
  std::optional<win::ColorDialogResult> ShowColorDialog(const win::ColorDialogRequest& request) override {
    return boxes_.ShowColorDialog(request);
  }
  std::optional<win::FontChoice> ShowFontDialog(const win::FontDialogRequest& request) override {
    return boxes_.ShowFontDialog(request);
  }
  std::optional<win::PageSetupResult> ShowPageSetupDialog(const win::PageSetupRequest& request) override {
    return boxes_.ShowPageSetupDialog(request);
  }

  void FormShown(WindowForm& form, bool modal) override { forms_.FormShown(form, modal); }
  void FormHidden(WindowForm& form) override { forms_.FormHidden(form); }
  void FormUnloaded(WindowForm& form) override { forms_.FormUnloaded(form); }
  void RunModal(WindowForm& form) override { forms_.RunModal(form); }
  int TrackPopupMenu(PopupMenu& menu, long x, long y) override { return forms_.TrackPopupMenu(menu, x, y); }
  Screen& GetScreen() override { return forms_.GetScreen(); }

 private:
  win::Presenter& boxes_;
  FormPresenter& forms_;
};

ScopedFormPresenter::ScopedFormPresenter(FormPresenter& forms)
    : pair_(std::make_unique<Pair>(win::CurrentPresenter(), forms)) {
  install_.emplace(*pair_);
}

ScopedFormPresenter::~ScopedFormPresenter() { install_.reset(); }

}  // namespace qv::forms
