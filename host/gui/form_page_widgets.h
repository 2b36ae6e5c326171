#pragma once
// The widget of a custom form's page in an item window: the forms' page
// widget (the view control, which lists linked items, shows there as the
// rows it lists), with a failure of the program during a person's action
// reported as every other action of the windows.
class QWidget;

namespace qv::forms {
class FormPage;
}

namespace qv::host::gui {

class PersonActions;

QWidget* BuildFormPage(forms::FormPage& page, PersonActions& actions, QWidget* parent);

}  // namespace qv::host::gui
