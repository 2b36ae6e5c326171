#pragma once
// The journal wrapper's stamp of who wrote an entry (modQVL's
// WriteQvUserName): the current user's name in the item's text user
// property "<prefix>UserName". The item is not saved here: the stamp rides
// with the write that is under way.
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The links' current user (ClientObject.GetCurrentUser asked for text).
class CurrentUserNames {
 public:
  virtual ~CurrentUserNames() = default;
  virtual std::string CurrentUserName() = 0;
};

// The item's text user property is written through the association code's
// UserPropertyWriter (association_neighbours.h).
struct UserNameStampNeighbours {
  CurrentUserNames& users;
  UserPropertyWriter& writer;
  runtime::FieldPrefix& prefix;
  modQVL::ExecutionLog& tracer;
};

class UserNameStamp {
 public:
  explicit UserNameStamp(const UserNameStampNeighbours& neighbours) : n_(neighbours) {}

  // Writes the current user's name into "<prefix>UserName" (text) of the
  // wrapper's item; the default prefix when the session's cannot be read.
  // Failures are passed over.
  void WriteQvUserName(const Variant& wrapper);

 private:
  UserNameStampNeighbours n_;
};

}  // namespace qv::inspectors
