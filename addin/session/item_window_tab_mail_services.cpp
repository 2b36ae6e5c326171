/*
 * Carries the tab-page and mail bar commands over to the tab control wrapper, the form control
 * lookup, the primary contacts and the message pump.
 */
#include "addin/session/item_window_tab_mail_services.h"

#include "addin/commandbars/multipage_wrapper.h"
#include "addin/controls/form_control_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/message_pump.h"

namespace qv::session {

void SessionTabPageViews::InitMultiPage(const Variant& tabControl) {
  runtime::RequireAddinObject<modCommandBar::MultiPageWrapper>(tabControl).InitMultiPage();
}

Variant SessionMailBarServices::ControlClassByTag(const Variant& controls, const std::string& tag) {
  return controls::GetControlClassByTagAndType(controls, tag, "");
}

void SessionMailBarServices::FillPrimaryContacts(const Variant& item, const Variant& controlClass) {
  links::PrimaryContactsRequest request;
  request.item = item;
  request.controlClass = controlClass;
  request.sortBy = "FullName";
  // The contacts are asked for without forcing a link.
  request.forceLink = false;
  p_.primaryContacts.GetPrimaryContactsFromItem(request);
}

// The qualified name is needed, since a plain DoEvents would find this member first. No wrapper is
// named as the caller, hence Missing.
void SessionMailBarServices::DoEvents() { modQVL::DoEvents(p_.tracer, p_.objects, p_.status, Variant::Missing()); }

}  // namespace qv::session
