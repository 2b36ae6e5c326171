/*
 * Shows the forms dialog modeless; the dispatched click is not used.
 */
#include "addin/commands/verify_fields_command.h"

namespace qv::commands {

void VerifyCustomFieldsCommand::Run(DispatchClick&) { dialogs_.ShowModeless(); }

}  // namespace qv::commands
