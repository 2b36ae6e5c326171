/*
 * Answers the journal entry's questions from item fields, folder aliases, the form's design mode
 * and the desktop's foreground window.
 */
#include "addin/session/journal_item_services.h"

#include "addin/commandbars/form_design_mode.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/window.h"
#include "platform/windows/keyboard.h"
#include "platform/windows/window_registry.h"

namespace qv::session {

std::string SessionJournalItems::FieldText(const Variant& item, const std::string& name) {
  return p_.fields.FormFieldValue(item, name, false).ToString();
}

std::string SessionJournalItems::AliasOfItem(const Variant& item) {
  // The alias belongs to the folder that holds the item, reached through its Parent.
  return p_.aliases.GetAliasByFolder(GetMember(item, "Parent"));
}

bool SessionJournalItems::FormInDesignMode(const Variant& item) {
  return modCommandBar::FormInDesignMode(p_.objects, item);
}

bool SessionJournalItems::HasKeyboardFocus(const Variant& window) {
  // An object that is no client window casts to null and answers false, as does a closed window,
  // whose handle is then not compared.
  const auto* client = dynamic_cast<const outlook::ClientWindow*>(window.AsObject().get());
  return client != nullptr && client->IsOpen() && win::CurrentWindows().Foreground() == client->Handle();
}

// The keys name no target window, so a caller that means a certain one checks HasKeyboardFocus
// first.
void SessionJournalItems::SendKeys(const std::string& keys) { win::CurrentKeyboard().SendKeys(keys); }

}  // namespace qv::session
