#pragma once
// The central key-field search as the store session asks it
// (stores::MessageSearch), until the links' full search is built: one
// message of a folder's normal or hidden contents whose key field equals a
// value, walked through the CDO session. The full search (several matches,
// DAV conditions, recordsets) replaces this class when it lands.
#include <string>

#include "addin/runtime/session_objects.h"
#include "addin/stores/message_search.h"

namespace qv::links {

class KeyFieldFinder : public stores::MessageSearch {
 public:
  explicit KeyFieldFinder(const runtime::SessionObjects& objects) : objects_(objects) {}
  // A client folder is opened as its CDO folder (GetFolder with its EntryID
  // and StoreID). A key field of digits is the decimal text of a property
  // tag; any other name is a named field. Text compares without regard to
  // case; a binary property compares as its hexadecimal text. Raises what
  // opening the folder raises (91 before the logon).
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& keyValue, const Variant& folder,
                                bool returnAsOutlookItem, bool hidden) override;

 private:
  const runtime::SessionObjects& objects_;
};

}  // namespace qv::links
