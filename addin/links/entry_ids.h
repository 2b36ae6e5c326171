#pragma once
// SafeEntryID of the store session: an item's or folder's EntryID (a CDO
// message's ID), read through its safe item where the parameters ask for
// it; empty for an item never saved. The one way the links and every part
// above them ask for an EntryID they compare, store or hand back; the
// add-in's session answers it from the store session's conversions, a test
// hands in its own.
#include <string>

#include "platform/automation/variant.h"

namespace qv::links {

class EntryIds {
 public:
  virtual ~EntryIds() = default;
  virtual std::string SafeEntryID(const Variant& object) = 0;
};

}  // namespace qv::links
