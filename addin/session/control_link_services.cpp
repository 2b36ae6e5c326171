#include "addin/session/control_link_services.h"

#include "addin/links/item_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

Variant SessionSearchReturnSources::ActiveFormControl() {
  const auto general = shell::GeneralOf(objects_);
  return general ? general->ActiveFormControl : Variant::Nothing();
}

std::string SessionLinkedItemSources::FieldValue(const Variant& item, const std::string& field) {
  return fields_.FormFieldValue(item, field).Text();
}

Variant SessionLinkedItemSources::LinkItemByIndex(const Variant& item, std::int32_t index) {
  return links::GetLinkItemByIndex(item, index);
}

std::optional<std::vector<std::string>> SessionLinkedItemSources::AssociationsOfFolder(const Variant& folder) {
  const folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByFolder(folder, false);
  if (!found) return std::nullopt;
  return found->Associations;
}

Variant SessionLinkedItemSources::FolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

Variant SessionLinkedItemSources::ParentFolder(const Variant& folder) {
  return model_.ByFolder().GetParentFolderByFolder(folder);
}

std::string SessionLinkedItemSources::AliasByFolder(const Variant& folder) {
  return model_.ByFolder().GetAliasByFolder(folder);
}

Variant SessionLinkedItemSources::QuorvelFolder() { return model_.Directory().QuorvelFolder(); }

std::vector<Variant> SessionLinkedItemSources::PrimaryItems(const Variant& item) {
  std::vector<Variant> items;
  for (const links::PrimaryItem& primary : primary_.GetPrimaryKeys(item)) items.push_back(primary.item);
  return items;
}

std::string SessionLinkedItemSources::WrapperAlias(const Variant& item) {
  bool entryIdOnly = false;
  const Variant wrapper = openItems_.WrapperOf(item, entryIdOnly);
  return wrapper.HoldsObject() ? runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias() : std::string();
}

}  // namespace qv::session
