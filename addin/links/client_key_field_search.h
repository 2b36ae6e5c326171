#pragma once
// ClientObject.FindMessageByKeyField(sKeyField, sKeyValue, oFolder
// [, ReturnAsOutlookItem = False] [, SingleMessageOnly = True]
// [, HiddenMessages = False] [, sDAVwhere] [, ReturnAsRS]) for the forms'
// scripts and the other programs, answered by the session's key-field
// search (family "links.keysearch"). The switches are read, never written
// back; sDAVwhere and ReturnAsRS are taken and change nothing.
#include <memory>

#include "addin/links/key_field_search.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kKeySearchFamily = "links.keysearch";

// RegisterMembers adds the family to the session's member table; the
// member answers Nothing once this object has gone.
class ClientKeyFieldSearch {
 public:
  explicit ClientKeyFieldSearch(KeyFieldSearch& search);
  ~ClientKeyFieldSearch();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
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
