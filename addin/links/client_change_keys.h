#pragma once
// ClientObject's GetChangeKey(item), as forms' scripts and the other
// programs ask it, answered by the session's change keys (family
// "links.changekeys").
#include <memory>

#include "addin/links/item_change_key.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kChangeKeysFamily = "links.changekeys";

// RegisterMembers adds the family to the session's member table. Its
// member never raises: the empty text when the key cannot be read, and
// after this object has gone.
class ClientChangeKeys {
 public:
  explicit ClientChangeKeys(ItemChangeKeys& keys);
  ~ClientChangeKeys();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientChangeKeys(const ClientChangeKeys&) = delete;
  ClientChangeKeys& operator=(const ClientChangeKeys&) = delete;

 private:
  // What the registered member reaches; cleared when the session ends, for
  // a table handed out before.
  struct Link {
    ItemChangeKeys* keys;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
