#include "addin/shell/shell_services.h"

#include "addin/shell/shell_session.h"

namespace qv::shell {

std::string ShellFieldPrefix::Prefix() { return Shell().FieldPrefix; }

void InstallShellServices(client_object::ClientSession& client) {
  client.explorerListExists = [] { return ExplorerListExists(); };
}

}  // namespace qv::shell
