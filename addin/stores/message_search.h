#pragma once
// The key-field search of a folder's messages (ClientObject's
// FindMessageByKeyField, kept by the links) as the store helpers ask it: the
// first message of the folder whose key field equals the value. A key field
// that is the decimal text of a MAPI property tag ("1703966" for
// PR_MESSAGE_CLASS, "3604510" for PR_SUBJECT) compares that property; any
// other name the named field.
#include <string>

#include "platform/automation/variant.h"

namespace qv::stores {

// The tags as the search takes them.
inline constexpr const char* kKeyMessageClass = "1703966";
inline constexpr const char* kKeySubject = "3604510";
inline constexpr const char* kKeySearchKey = "806027522";

class MessageSearch {
 public:
  virtual ~MessageSearch() = default;
  // The first match among the folder's hidden messages (`hidden`) or its
  // items, as a mail-client item when `asOutlookItem`, else as a CDO
  // message; Nothing when none matches.
  virtual Variant FindMessageByKeyField(const std::string& keyField, const std::string& value, const Variant& folder,
                                        bool asOutlookItem, bool hidden) = 0;
};

}  // namespace qv::stores
