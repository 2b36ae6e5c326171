#pragma once
// What the pick lists ask of the folder model, the control binding and the
// add-in shell, joined here where the subsystems meet. Only the shell is
// built: the prefix is the session's; the folder model finds no folder yet
// and the control binding fills no control, until each lands and this class
// hands its question to it.
#include "addin/parameters/pick_lists.h"
#include "addin/shell/shell_session.h"

namespace qv::session {

class SessionPickListSources : public parameters::PickListSources {
 public:
  explicit SessionPickListSources(shell::ShellSession& shell) : shell_(shell) {}
  Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
  void LoadFromFolder(Variant&, const std::string&, const std::string&, bool, const std::string&,
                      std::string&) override {}
  void LoadFromItem(Variant&, const std::string&, bool, const std::string&) override {}
  std::string Prefix() override;

 private:
  shell::ShellSession& shell_;
};

}  // namespace qv::session
