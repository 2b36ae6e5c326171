#pragma once
// ClientObject's GetChangeKey(item), as forms' scripts and the other
// programs ask it, answered by the session's change keys (family
// "links.changekeys").
#include <memory>

#include "addin/links/item_change_key.h"

namespace qv::links {

inline constexpr const char* kChangeKeysFamily = "links.changekeys";

// Registers the family for its lifetime; the member leaves with it. It
// never raises: the empty text when the key cannot be read, and after the
// session has ended.
class ClientChangeKeys {
 public:
  explicit ClientChangeKeys(ItemChangeKeys& keys);
  ~ClientChangeKeys();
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
