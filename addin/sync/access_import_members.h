#pragma once
// ClientObject's ImportMDB (the member family "sync.import"), added to the
// session's member table by RegisterMembers; once this object has gone the
// member answers False.
#include <memory>

#include "addin/parameters/client_object_members.h"
#include "addin/sync/access_import.h"

namespace qv::sync {

inline constexpr const char* kImportFamily = "sync.import";

class ClientImport {
 public:
  explicit ClientImport(AccessImport& import);
  ~ClientImport();
  ClientImport(const ClientImport&) = delete;
  ClientImport& operator=(const ClientImport&) = delete;
  // ImportMDB([sDatabase], [sIncludeTables], [sExcludeTables]): Boolean.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    AccessImport* import;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
