#pragma once
// ClientObject's SyncPublicCopy (the member family "sync.publiccopies"),
// added to the session's member table by RegisterMembers. The global
// ClientObject shares its busy flag with the add-in's own callers (the
// session's one PublicCopies); an instance a script or another program made
// has a flag of its own. Once this object has gone the member does nothing
// and answers False.
#include <map>
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/session_objects.h"
#include "addin/sync/public_copies.h"

namespace qv::sync {

inline constexpr const char* kPublicCopiesFamily = "sync.publiccopies";

class ClientPublicCopies {
 public:
  ClientPublicCopies(PublicCopies& copies, const runtime::SessionObjects& objects);
  ~ClientPublicCopies();
  ClientPublicCopies(const ClientPublicCopies&) = delete;
  ClientPublicCopies& operator=(const ClientPublicCopies&) = delete;
  // SyncPublicCopy(oItem[, bDoSync[, bCheckJournalEntry]]): False; the
  // final bDoSync goes back to the caller's variable.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    PublicCopies* copies;
    const runtime::SessionObjects* objects;
    // The flags of the other instances while a call of theirs runs.
    std::map<const void*, bool> flags;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
