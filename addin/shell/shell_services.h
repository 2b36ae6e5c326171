#pragma once
// What the add-in shell lends to the parts below it: the user-property
// prefix (item field access, runtime::FieldPrefix) and whether the explorer
// list exists (ClientObject). The add-in's session wires them first.
#include "addin/parameters/client_session.h"
#include "addin/runtime/field_prefix.h"
#include "addin/shell/shell_session.h"

namespace qv::shell {

// The session's FieldPrefix (ShellSession).
class ShellFieldPrefix : public runtime::FieldPrefix {
 public:
  explicit ShellFieldPrefix(ShellSession& shell) : shell_(shell) {}
  std::string Prefix() override { return shell_.FieldPrefix; }

 private:
  ShellSession& shell_;
};

// Lends ClientObject whether the shell's explorer list exists.
void InstallShellServices(ShellSession& shell, client_object::ClientSession& client);

}  // namespace qv::shell
