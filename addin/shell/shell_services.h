#pragma once
// What the add-in shell lends to the parts below it: the user-property
// prefix (item field access, runtime::FieldPrefix) and whether the explorer
// list exists (ClientObject). The add-in's session wires them first.
#include "addin/parameters/client_session.h"
#include "addin/runtime/field_prefix.h"

namespace qv::shell {

// The session's FieldPrefix (ShellSession).
class ShellFieldPrefix : public runtime::FieldPrefix {
 public:
  std::string Prefix() override;
};

void InstallShellServices(client_object::ClientSession& client = client_object::Session());

}  // namespace qv::shell
