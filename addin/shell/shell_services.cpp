/*
 * Lets the client session ask the live shell; the captured reference requires shell to outlive the
 * callback.
 */
#include "addin/shell/shell_services.h"

namespace qv::shell {

void InstallShellServices(ShellSession& shell, client_object::ClientSession& client) {
  client.explorerListExists = [&shell] { return shell.ExplorerListExists(); };
}

}  // namespace qv::shell
