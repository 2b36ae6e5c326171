#pragma once
// What the add-in shell lends to the parts below it: the user-property
// prefix (item field access) and whether the explorer list exists
// (ClientObject). The start-up installs them first.
#include "addin/parameters/client_session.h"
#include "addin/runtime/item_field_services.h"

namespace qv::shell {

void InstallShellServices(runtime::ItemFieldServices& fields = runtime::FieldServices(),
                          client_object::ClientSession& client = client_object::Session());

}  // namespace qv::shell
