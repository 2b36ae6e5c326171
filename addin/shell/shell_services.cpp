#include "addin/shell/shell_services.h"

#include "addin/shell/shell_session.h"

namespace qv::shell {

void InstallShellServices(runtime::ItemFieldServices& fields, client_object::ClientSession& client) {
  fields.fieldPrefix = [] { return Shell().FieldPrefix; };
  client.explorerListExists = [] { return ExplorerListExists(); };
}

}  // namespace qv::shell
