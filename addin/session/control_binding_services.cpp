/*
 * Routes the control binding's requests to the session services that answer them. A control kind
 * goes to the factory that makes its wrapper, a list or view control goes to its loader, and a
 * message's author is asked of clsGeneral if the session holds one. Nothing is kept here between
 * calls.
 */
#include "addin/session/control_binding_services.h"

#include "addin/session/combo_box_services.h"
#include "addin/session/form_wrapper_services.h"
#include "addin/session/tab_page_services.h"
#include "addin/shell/cls_general.h"

namespace qv::session {

std::shared_ptr<controls::ControlWrapper> SessionControlWrappers::NewWrapper(controls::ControlKind kind) {
  switch (kind) {
    case controls::ControlKind::CommandButton: return formWrappers_.NewCommandButton();
    case controls::ControlKind::ComboBox: return comboBoxes_.NewComboBox();
    case controls::ControlKind::ListBox: return formWrappers_.NewListBox();
    case controls::ControlKind::TextBox: return formWrappers_.NewTextBox();
    case controls::ControlKind::CheckBox: return formWrappers_.NewCheckBox();
    case controls::ControlKind::MultiPage: return tabPages_.NewMultiPage();
    // These kinds leave the switch and give a null pointer, as does a value without a case, so the
    // caller has to test the result.
    case controls::ControlKind::ViewControl:
    case controls::ControlKind::None: break;
  }
  return nullptr;
}

void SessionControlBindingNeighbours::LoadListControl(const Variant& itemWrapper, const Variant& controlWrapper,
                                                      const Variant& control) {
  Variant shown = control;
  p_.lists.LoadListControl(itemWrapper, controlWrapper, shown);
}

void SessionControlBindingNeighbours::LoadViewControl(const Variant& item, const Variant& control) {
  // The alias goes in empty and is dropped on return, so whatever the loader may put there does
  // not reach the caller.
  std::string alias;
  p_.views.LoadViewControl(item, control, alias);
}

std::string SessionControlBindingNeighbours::MessageAuthor(const Variant& item) {
  const auto general = shell::GeneralOf(p_.objects);
  return general ? general->ItemHelpers().MessageAuthor(item) : std::string();
}

}  // namespace qv::session
