#pragma once
// The session's root folder as the store helpers read and set it: the
// session state object's QuorvelFolder (clsGeneral), a mail-client folder or
// Nothing before a root is chosen. The add-in shell owns it and implements
// this; a test hands in its own.
#include "platform/automation/variant.h"

namespace qv::stores {

class SessionRoot {
 public:
  virtual ~SessionRoot() = default;
  virtual Variant QuorvelFolder() = 0;
  // Raises when the folder cannot be taken as the root.
  virtual void SetQuorvelFolder(const Variant& folder) = 0;
};

}  // namespace qv::stores
