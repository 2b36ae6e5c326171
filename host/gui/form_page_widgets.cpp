/*
 * Builds a form page's widget with an error callback that refers to the PersonActions, which must
 * therefore outlive every holder of that callback.
 */
#include "host/gui/form_page_widgets.h"

#include "host/gui/person_action.h"
#include "platform/forms/form_page.h"
#include "platform/forms/qt/form_page_widget.h"

namespace qv::host::gui {

QWidget* BuildFormPage(forms::FormPage& page, PersonActions& actions, QWidget* parent) {
  forms::WidgetOptions options;
  options.onError = [&actions](const std::string& message) { actions.ActionFailed(message); };
  return forms::BuildFormPageWidget(page, parent, options);
}

}  // namespace qv::host::gui
