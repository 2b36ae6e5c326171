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
class ScopedFormPresenter::Pair final : public win::ForwardingPresenter, public FormPresenter {
 public:
  Pair(win::Presenter& boxes, FormPresenter& forms) : win::ForwardingPresenter(boxes), forms_(forms) {}

  void FormShown(WindowForm& form, bool modal) override { forms_.FormShown(form, modal); }
  void FormHidden(WindowForm& form) override { forms_.FormHidden(form); }
  void FormUnloaded(WindowForm& form) override { forms_.FormUnloaded(form); }
  void RunModal(WindowForm& form) override { forms_.RunModal(form); }
  int TrackPopupMenu(PopupMenu& menu, long x, long y) override { return forms_.TrackPopupMenu(menu, x, y); }
  Screen& GetScreen() override { return forms_.GetScreen(); }

 private:
  FormPresenter& forms_;
};

ScopedFormPresenter::ScopedFormPresenter(FormPresenter& forms)
    : pair_(std::make_unique<Pair>(win::CurrentPresenter(), forms)) {
  install_.emplace(*pair_);
}

ScopedFormPresenter::~ScopedFormPresenter() { install_.reset(); }

}  // namespace qv::forms
