#pragma once
// ClientObject's folder directory as the runtime asks it: the client folder
// under an alias (GetFolderByAlias) and the CDO folder of a client folder
// (OutlookFolder2MapiFolder). The folder model's directory answers; the
// add-in's session hands it to the runtime's parts, and a test hands in its
// own. Scripts call the same services through ClientObject by name.
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

class ClientFolders {
 public:
  virtual ~ClientFolders() = default;
  // The client folder of the folder class under that alias; Nothing when
  // there is none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The CDO folder of a client folder in the add-in's CDO session; Nothing
  // when it cannot be converted.
  virtual Variant CdoFolderOf(const Variant& folder) = 0;
};

}  // namespace qv::runtime
