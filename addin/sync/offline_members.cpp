/*
 * Publishes the offline switch for one folder as a script member. The member's lambdas share a
 * small link to the neighbours held here, and the destructor clears it, so a late call returns
 * Empty.
 */
#include "addin/sync/offline_members.h"

#include "addin/parameters/client_object.h"
#include "platform/automation/object.h"

namespace qv::sync {

// The link points at this object's own copy of the neighbours, so the caller's may go.
ClientOfflineUse::ClientOfflineUse(const OfflineUseNeighbours& neighbours)
    : neighbours_(neighbours), link_(std::make_shared<Link>(Link{&neighbours_})) {}

ClientOfflineUse::~ClientOfflineUse() { link_->neighbours = nullptr; }

void ClientOfflineUse::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kOfflineFamily, [link](MemberTable& t) {
    t.Method<ClientObject>("FolderEnableOfflineUse", [link](ClientObject&, Args& a) {
      ArgCount(a, 0, 1, "FolderEnableOfflineUse");
      if (!link->neighbours) return Variant();
      return FolderEnableOfflineUse(*link->neighbours, a.empty() ? Variant::Missing() : a[0]);
    });
  });
}

}  // namespace qv::sync
