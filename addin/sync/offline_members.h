#pragma once
// ClientObject's FolderEnableOfflineUse (the member family
// "sync.offline"), added to the session's member table by RegisterMembers;
// once this object has gone the member does nothing.
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "addin/sync/offline_setup.h"

namespace qv::sync {

inline constexpr const char* kOfflineFamily = "sync.offline";

class ClientOfflineUse {
 public:
  explicit ClientOfflineUse(const OfflineUseNeighbours& neighbours);
  ~ClientOfflineUse();
  ClientOfflineUse(const ClientOfflineUse&) = delete;
  ClientOfflineUse& operator=(const ClientOfflineUse&) = delete;
  // FolderEnableOfflineUse([objFolder]): Empty.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    const OfflineUseNeighbours* neighbours;
  };
  OfflineUseNeighbours neighbours_;
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
