#pragma once
// The key-field search of a folder's messages (ClientObject's
// FindMessageByKeyField, kept by the links) as the parts below the links ask
// it. A key field that is the decimal text of a MAPI property tag
// ("1703966" for PR_MESSAGE_CLASS, "3604510" for PR_SUBJECT) compares that
// property; "{0420060000000000C000000000000046}0x8083" is a contact's first
// e-mail address; any other text is a field name.
#include <string>

#include "platform/automation/error.h"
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
  // Every match: a collection (Count, Item(i) from 1, For Each) of client
  // items or CDO messages. Nothing or an empty collection when none
  // matches: a caller treats both alike. A search that gives first matches
  // only raises 438.
  virtual Variant FindMessagesByKeyField(const std::string& keyField, const Variant& value, const Variant& folder,
                                         bool asOutlookItem, bool hidden) {
    (void)keyField, (void)value, (void)folder, (void)asOutlookItem, (void)hidden;
    Raise(438, "FindMessagesByKeyField", "This key-field search gives the first match only.");
  }
};

}  // namespace qv::stores
