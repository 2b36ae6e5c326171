#pragma once
// Removing items as forms' scripts and tools ask it through ClientObject:
// RemoveDuplicates and DeleteItems (family "links.removal").
#include <memory>

#include "addin/links/duplicate_removal.h"
#include "addin/links/item_deletion.h"

namespace qv::links {

inline constexpr const char* kItemRemovalFamily = "links.removal";

// Registers the family for its lifetime; the members leave with it. Once
// the session has ended RemoveDuplicates answers Empty and DeleteItems
// False.
class ClientItemRemoval {
 public:
  ClientItemRemoval(DuplicateRemoval& duplicates, ItemDeletion& deletion);
  ~ClientItemRemoval();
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
