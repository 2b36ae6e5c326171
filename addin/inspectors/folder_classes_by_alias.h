#pragma once
// A folder class (clsFolder) found by its alias, or the association folder
// class of a pair of aliases: the one lookup every part above the folder
// model asks (ClientObject.GetFolderClassByAlias(alias, second, Nothing,
// True)). The class is handed out as the automation object the folder model
// keeps, read by name (FolderAlias, Folder, Associations, DefaultField ...)
// where a caller needs one of its members (AssociationCount and
// AssociationAlias read the aliases it joins), and a part that wants the store helpers' typed view
// converts it once (stores::FolderClassOf). The add-in's session answers it
// from the folder model; a test hands in a fake.
#include <cstdint>
#include <string>

#include "platform/automation/variant.h"

namespace qv::inspectors {

class FolderClassesByAlias {
 public:
  virtual ~FolderClassesByAlias() = default;
  // With an empty `second` the class of the alias, with two aliases the
  // association folder class that joins them; Nothing when there is none or
  // the lookup fails (a failed lookup of a pair is reported as the standard
  // error). Never raises.
  virtual Variant FolderClassByAlias(const std::string& alias, const std::string& second = {}) = 0;
};

// The number of aliases in a folder class's Associations (0 without a class).
std::int32_t AssociationCount(const Variant& folderClass);
// The alias at a one-based position of a folder class's Associations.
std::string AssociationAlias(const Variant& folderClass, std::int32_t position);

}  // namespace qv::inspectors
