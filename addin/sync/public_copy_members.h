#pragma once
// ClientObject's SyncPublicCopy (the member family "sync.publiccopies"),
// added to the session's member table by RegisterMembers: the session's one
// run of the public copies, so that a script's call and the add-in's own
// callers share its busy flag. Once this object has gone the member does
// nothing and answers False.
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "addin/sync/public_copies.h"

namespace qv::sync {

inline constexpr const char* kPublicCopiesFamily = "sync.publiccopies";

class ClientPublicCopies {
 public:
  explicit ClientPublicCopies(PublicCopies& copies);
  ~ClientPublicCopies();
  ClientPublicCopies(const ClientPublicCopies&) = delete;
  ClientPublicCopies& operator=(const ClientPublicCopies&) = delete;
  // SyncPublicCopy(oItem[, bDoSync[, bCheckJournalEntry]]): False; the
  // final bDoSync goes back to the caller's variable.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    PublicCopies* copies;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
