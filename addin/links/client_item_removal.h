#pragma once
// Removing items as forms' scripts and tools ask it through ClientObject:
// RemoveDuplicates and DeleteItems (family "links.removal").
#include <memory>

#include "addin/links/duplicate_removal.h"
#include "addin/links/item_deletion.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kItemRemovalFamily = "links.removal";

// RegisterMembers adds the family to the session's member table. Once
// this object has gone RemoveDuplicates answers Empty and DeleteItems
// False.
class ClientItemRemoval {
 public:
  ClientItemRemoval(DuplicateRemoval& duplicates, ItemDeletion& deletion);
  ~ClientItemRemoval();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientItemRemoval(const ClientItemRemoval&) = delete;
  ClientItemRemoval& operator=(const ClientItemRemoval&) = delete;

 private:
  struct Link {
    DuplicateRemoval* duplicates;
    ItemDeletion* deletion;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
