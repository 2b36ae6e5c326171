#pragma once
// The folder conversions, folder paths and cached-folder resolution of the
// store session as the helpers built on them ask for them. Each answers
// Nothing, False or empty where it cannot work a folder out.
#include <string>

#include "platform/automation/variant.h"

namespace qv::stores {

class FolderConversions {
 public:
  virtual ~FolderConversions() = default;
  // The mail-client folder of a CDO folder.
  virtual Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) = 0;
  // Whether two folders (or items), of either face, are the same.
  virtual bool IsSameFolderOrItem(const Variant& first, const Variant& second) = 0;
  // The folder's path ("\\Store\Folder\Sub").
  virtual std::string GetFolderPath(const Variant& folder) = 0;
  // The folder to work in for a folder: the online public folder or its
  // synchronised cached copy.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // The folder itself while it can still be opened, else Nothing.
  virtual Variant ValidMAPIfolder(const Variant& folder) = 0;
};

}  // namespace qv::stores
