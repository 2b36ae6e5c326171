#pragma once
// An item's or a folder's EntryID as text, read late-bound: the mail client's
// items and folders, CDO's messages and folders and the safe items all
// answer "EntryID".
#include <string>

#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

// Raises what reading it raises: 91 for Nothing, 424 for a value that is no
// object, 438 for an object without one.
inline std::string EntryIDOf(const Variant& object) { return GetMember(object, "EntryID").ToString(); }

// Never raises: empty when the item has none (never stored), is Nothing, is
// no object or its EntryID cannot be read.
inline std::string StoredEntryID(const Variant& object) {
  return ValueOr([&] { return EntryIDOf(object); }, std::string());
}

}  // namespace qv::runtime
