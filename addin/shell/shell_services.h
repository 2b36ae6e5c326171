#pragma once
// What the add-in shell lends to the parts below it: the user-property
// prefix (item field access, runtime::FieldPrefix) and whether the explorer
// list exists (ClientObject, client_object::ExplorerList). The add-in's
// session wires them.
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

// Whether the session's explorer list exists (ShellSession).
class ShellExplorerList : public client_object::ExplorerList {
 public:
  explicit ShellExplorerList(ShellSession& shell) : shell_(shell) {}
  bool Exists() override { return shell_.ExplorerListExists(); }

 private:
  ShellSession& shell_;
};

}  // namespace qv::shell
