#pragma once
// The top-level window that shows a window form: its controls laid out as
// designed (twips), its caption and size. The close box and the Enter and
// Esc keys go to the form (UserClose, UserPressKey); the window itself
// never closes: it follows the form, which tells the presenter. Internal to
// this library.
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "platform/forms/qt/form_page_widget.h"

namespace qv::forms {
class WindowForm;
}

namespace qv::forms::qtui {

class FormWindow : public QWidget {
 public:
  FormWindow(const std::shared_ptr<WindowForm>& form, const WidgetOptions& options);
  // The loads of the form this window was built for (a new load has new controls).
  int BuiltForLoad() const { return builtForLoad_; }
  // Caption and size from the form.
  void ReadForm();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::weak_ptr<WindowForm> form_;
  WidgetOptions options_;
  int builtForLoad_ = 0;
  // The client size last read from the form: a person's resizing stands
  // until the program sets another size.
  QSize formSize_;
};

}  // namespace qv::forms::qtui
