#pragma once
// ClientObject.GetAliasByFolder as the layers above the folder model ask it
// (the item windows, the item wrappers, the links): the alias under which a
// folder belongs to the system's folder set. The folder model answers it;
// the add-in's session hands its one answer to every part that asks, and a
// test hands in its own.
#include <string>

#include "platform/automation/variant.h"

namespace qv::runtime {

class FolderAliases {
 public:
  virtual ~FolderAliases() = default;
  // The folder's alias in the folder set (a CDO folder, an item or a CDO
  // message stands for its folder); empty for a folder outside the set.
  virtual std::string GetAliasByFolder(const Variant& folder) = 0;
};

}  // namespace qv::runtime
