#pragma once
// ClientObject.FindMessageByKeyField(sKeyField, sKeyValue, oFolder
// [, ReturnAsOutlookItem = False] [, SingleMessageOnly = True]
// [, HiddenMessages = False] [, sDAVwhere] [, ReturnAsRS]) for the forms'
// scripts and the other programs, answered by the session's key-field
// search (family "links.keysearch"). The switches are read, never written
// back; sDAVwhere and ReturnAsRS are taken and change nothing.
#include <memory>

#include "addin/links/key_field_search.h"

namespace qv::links {

inline constexpr const char* kKeySearchFamily = "links.keysearch";

// Registers the family for its lifetime; the member answers Nothing once
// the session that made it has ended.
class ClientKeyFieldSearch {
 public:
  explicit ClientKeyFieldSearch(KeyFieldSearch& search);
  ~ClientKeyFieldSearch();
  ClientKeyFieldSearch(const ClientKeyFieldSearch&) = delete;
  ClientKeyFieldSearch& operator=(const ClientKeyFieldSearch&) = delete;

  // The request the member's arguments make (3 to 8 of them).
  static KeySearchRequest RequestOf(const Args& args);

 private:
  struct Link {
    KeyFieldSearch* search;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
