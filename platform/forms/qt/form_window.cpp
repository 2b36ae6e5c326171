#include "platform/forms/qt/form_window.h"

#include <cmath>

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/automation/try.h"
#include "platform/forms/keys.h"
#include "platform/forms/qt/view_binding.h"
#include "platform/forms/window_form.h"

namespace qv::forms::qtui {

namespace {
// Window forms are designed in twips: 15 to a pixel at 96 dots per inch.
constexpr double kFormTwipsToPixels = 1.0 / 15.0;

void FormWindowAct(const WidgetOptions& options, const std::function<void()>& action) {
  if (auto error = CaughtError(action)) {
    ReportError(options, "the program failed: " + std::to_string(error->Number()) + " " + error->Description());
  }
}
}  // namespace

FormWindow::FormWindow(const std::shared_ptr<WindowForm>& form, const WidgetOptions& options)
    : QWidget(nullptr), form_(form), options_(options), builtForLoad_(form->LoadCount()) {
  setObjectName(ToQ(form->Name()));
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildHostChildren(*form, this, BuildContext{kFormTwipsToPixels, options, MakeGroup(this)});
  ReadForm();
}

void FormWindow::ReadForm() {
  auto form = form_.lock();
  if (!form || !form->Loaded()) return;
  QString title = ToQ(form->Caption());
  if (windowTitle() != title) setWindowTitle(title);
  int width = static_cast<int>(std::lround(form->ScaleWidth() * kFormTwipsToPixels));
  int height = static_cast<int>(std::lround(form->ScaleHeight() * kFormTwipsToPixels));
  QSize wanted(std::max(width, minimumWidth()), std::max(height, minimumHeight()));
  if (wanted != formSize_) {
    formSize_ = wanted;
    resize(wanted);
  }
  setEnabled(form->Enabled());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The form decides (QueryUnload may cancel); if it unloads, the presenter
  // hears of it and takes the window down.
  event->ignore();
  auto form = form_.lock();
  if (form && form->Loaded()) FormWindowAct(options_, [&] { form->UserClose(); });
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
  auto form = form_.lock();
  int code = 0;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) code = key::Return;
  if (event->key() == Qt::Key_Escape) code = key::Escape;
  if (!form || !form->Loaded() || code == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  FormWindowAct(options_, [&] { form->UserPressKey(code); });
}

}  // namespace qv::forms::qtui
