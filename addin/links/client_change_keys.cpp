/*
 * Forwards one script call to the session's change keys. The function and this object share a
 * link; the destructor clears its pointer, so each call tests it before use and answers the empty
 * text once it is null.
 */
#include "addin/links/client_change_keys.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

ClientChangeKeys::ClientChangeKeys(ItemChangeKeys& keys) : link_(std::make_shared<Link>(Link{&keys})) {}

void ClientChangeKeys::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kChangeKeysFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("GetChangeKey", [link](ClientObject&, Args& a) {
      ArgCount(a, 1, 1, "GetChangeKey");
      return Variant(link->keys ? link->keys->GetChangeKey(a[0]) : std::string());
    });
  });
}

ClientChangeKeys::~ClientChangeKeys() {
  link_->keys = nullptr;
}

}  // namespace qv::links
