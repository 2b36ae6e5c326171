/*
 * Reads the key marks of the class joining two aliases; when no class has exactly those two
 * associations, the marks go back as they were created.
 */
#include "addin/session/primary_link_services.h"

namespace qv::session {

links::PrimaryPairMarks SessionPrimaryKeyFolders::PairMarks(const std::string& alias1, const std::string& alias2) {
  links::PrimaryPairMarks marks;
  const folders::FolderClassPtr folderClass = model_.Directory().GetFolderClassByAlias(alias1, alias2);
  if (!folderClass || folderClass->Associations.size() != 2) return marks;
  const auto& pair = folderClass->Associations;
  const bool both = (pair[0] == alias1 && pair[1] == alias2) || (pair[0] == alias2 && pair[1] == alias1);
  if (!both) return marks;
  marks.joined = true;
  marks.associatedKeyIsPrimary = folderClass->AssociatedKeyIsPrimary;
  marks.associatingKeyIsPrimary = folderClass->AssociatingKeyIsPrimary;
  // Kept in the class's order, not the caller's: asked for B and A, a class listing A, B gives A
  // first.
  marks.firstAssociation = pair[0];
  marks.secondAssociation = pair[1];
  return marks;
}

}  // namespace qv::session
