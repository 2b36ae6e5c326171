/*
 * Finds the class that joins two folder aliases and returns it only when its first two
 * associations are those aliases, in either order.
 */
#include "addin/session/primary_contacts_services.h"

#include "addin/runtime/folder_class_face.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::session {

namespace {

std::string PrimaryServicesAssociation(const folders::FolderClassPtr& cls, std::int32_t index) {
  // The index counts from 1: with two associations, 2 is read and 3 gives an empty string.
  if (!cls || static_cast<std::int32_t>(cls->Associations.size()) < index) return std::string();
  return ValueOr([&] { return runtime::FolderListItem(cls->Associations, index); }, std::string());
}

}  // namespace

Variant SessionPrimaryContactFolders::PairClass(const std::string& first, const std::string& second) {
  // An empty alias must stop here, since a missing association also reads as empty and the two
  // would compare equal below.
  if (first.empty() || second.empty()) return Variant::Nothing();
  folders::FolderClassPtr found = model_.Directory().GetFolderClassByAlias(first, second);
  if (!found) return Variant::Nothing();
  const std::string a = PrimaryServicesAssociation(found, 1);
  const std::string b = PrimaryServicesAssociation(found, 2);
  // The class of an association folder's own alias is no pair of the two.
  if (!((a == first && b == second) || (a == second && b == first))) return Variant::Nothing();
  return Variant(ObjectPtr(found));
}

}  // namespace qv::session
