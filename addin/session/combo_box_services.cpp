/*
 * The combo boxes' questions are answered here by passing each one to the list loaders, item
 * fields, folder model or store conversion that p_ refers to. Answers are brought to plain forms
 * on the way back: an absent folder becomes Nothing and an absent field value becomes empty text.
 * Nothing is kept between calls.
 */
#include "addin/session/combo_box_services.h"

#include "addin/controls/form_control_lookup.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

void SessionComboBoxNeighbours::LoadListControl(const Variant& itemWrapper, const Variant& comboWrapper,
                                                const Variant& control) {
  // The loader works on a local Variant because the parameter is const, so an assignment to it
  // leaves the caller's variable alone.
  Variant given = control;
  p_.lists.LoadListControl(itemWrapper, comboWrapper, given);
}

bool SessionComboBoxNeighbours::EnsureTextField(const Variant& item, const std::string& name) {
  return modQVL::FormFieldExists(p_.tracer, item, name, modQVL::olText, true);
}

Variant SessionComboBoxNeighbours::PageControlByName(const Variant& itemWrapper, const std::string& name) {
  return controls::GetPageControlByName(itemWrapper, name);
}

Variant SessionComboBoxNeighbours::AttributesFolder() {
  const std::string alias = p_.loaded.SystemFolderAliases.Alias("Attributes");
  if (alias.empty()) return Variant::Nothing();
  const Variant folder = p_.folders.GetFolderByAlias(alias);
  return folder.HoldsObject() ? folder : Variant::Nothing();
}

std::string SessionComboBoxNeighbours::MessageField(const Variant& message, const std::string& field) {
  const Variant value = p_.fields.MAPIFieldValue(message, field);
  return value.IsNull() || value.IsEmpty() ? std::string() : value.ToString();
}

void SessionComboBoxNeighbours::LoadPickList(const Variant& control, const std::string& name) {
  p_.lists.PickLists().LoadFromItem(control, name, true, Variant::Nothing(), std::string(), Variant::Nothing());
}

std::string SessionComboBoxNeighbours::OpenTarget(const Variant& item) {
  // The entry id comes first and the parent folder's store id second, as in "00A1;00B2".
  return p_.conversion.SafeEntryID(item) + ";" + GetMember(GetMember(item, "Parent"), "StoreID").ToString();
}

}  // namespace qv::session
