#pragma once
// Session values of the add-in shell that other parts read: the explorer
// list and the user-property prefix. (SessionStarted, the global
// ClientObject and clsCDO live among the runtime's session objects,
// runtime::Objects(), where the parts below read them.) The start-up
// sequence and clsGeneral set them; the session owns one and gives it to
// the parts that read it.
#include <string>

#include "platform/automation/variant.h"

namespace qv::shell {

// Where the per-user settings of the add-in live.
inline constexpr const char* kSettingsApp = "Quorvel";
inline constexpr const char* kStartupSection = "Startup";
inline constexpr const char* kFieldPrefixKey = "FieldPrefix";
inline constexpr const char* kDefaultFieldPrefix = "qv";

struct ShellSession {
  // The clsExplorer wrappers of the open explorer windows in the order they
  // opened (a Collection, positions from 1); Nothing before the start-up
  // creates it and after the session has closed.
  Variant ExplorerList = Variant::Nothing();
  // The user-property prefix ("qv" until clsGeneral reads the user's).
  std::string FieldPrefix = kDefaultFieldPrefix;

  // The start-up creates the explorer list, empty, just before the global
  // ClientObject; closing the session releases it.
  void CreateExplorerList();
  void ReleaseExplorerList();
  bool ExplorerListExists() const;

  // What clsGeneral does when it is created: FieldPrefix from the per-user
  // setting "FieldPrefix" of section "Startup" (default "qv").
  void LoadFieldPrefix();
};

}  // namespace qv::shell
