/*
 * Answers what the contact item class asks of its surroundings by handing each question to a
 * session service reached through the adapter's members. The adapters turn names into parameter or
 * field names, and turn missing or failed answers into plain defaults or outcomes.
 */
#include "addin/session/contact_item_services.h"

#include "addin/commandbars/form_design_mode.h"
#include "addin/session/user_link_services.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

// An alias without a folder class ends in nullopt, before the class pointer is used.
std::optional<std::string> SessionContactFolderClasses::DefaultField(const std::string& alias) {
  const folders::FolderClassPtr folderClass = model_.Directory().GetFolderClassByAlias(alias);
  if (!folderClass) return std::nullopt;
  return folderClass->DefaultField();
}

bool SessionContactParameters::DefaultFileAsAction() { return loaded_.Flag("Default FileAs Action"); }

bool SessionContactParameters::LinkUsersTo(const std::string& alias) {
  // The alias goes into the parameter's name in braces: "Contacts" asks for "Link Users to
  // {Contacts}".
  const Variant value = parameters_.GetParameter("Link Users to {" + alias + "}", Variant(false), false);
  // A stored text that is no Boolean does not switch the linking on.
  return ValueOr([&] { return !value.IsEmpty() && value.ToBool(); }, false);
}

bool SessionContactFormDesign::FormInDesignMode(const Variant& item) {
  return modCommandBar::FormInDesignMode(objects_, item);
}

std::string SessionContactStoredLinks::StoredLinks(const Variant& item) {
  return fields_.FormFieldValue(item, prefix_.Prefix() + "Links").ToString();
}

Variant SessionContactCurrentUser::CurrentUserEntry() { return users_.users.GetCurrentUser(true); }

items::ContactCloseScript::Outcome SessionContactCloseScript::AfterItemClose(const Variant& item, bool save,
                                                                         Variant& result) {
  // The runner gets this local, so a change made to it ends here; result is the caller's own.
  bool flag = save;
  switch (scripts_.RunFormScriptFunction("After_Item_Close", item, result, flag)) {
    case controls::FormScriptRun::Missing:
      return Outcome::Missing;
    case controls::FormScriptRun::Ran:
      return Outcome::Ran;
    case controls::FormScriptRun::Failed:
      break;
  }
  // Reached through the break of Failed.
  return Outcome::Failed;
}

}  // namespace qv::session
