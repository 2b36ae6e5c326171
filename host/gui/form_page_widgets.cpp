#include "host/gui/form_page_widgets.h"

#include "host/gui/view_control_widget.h"
#include "platform/forms/form_page.h"
#include "platform/forms/qt/form_page_widget.h"
#include "platform/outlook/view_control.h"

namespace qv::host::gui {

QWidget* BuildFormPage(forms::FormPage& page, PersonActions& actions, QWidget* parent) {
  forms::WidgetOptions options;
  options.buildOther = [&actions](forms::Control& control, QWidget* within) -> QWidget* {
    auto* view = dynamic_cast<outlook::ViewControl*>(&control);
    if (!view) return nullptr;
    auto shared = std::dynamic_pointer_cast<outlook::ViewControl>(view->shared_from_this());
    return shared ? new ViewControlWidget(shared, actions, within) : nullptr;
  };
  options.onError = [&actions](const std::string& message) { actions.ActionFailed(message); };
  return forms::BuildFormPageWidget(page, parent, options);
}

}  // namespace qv::host::gui
