#pragma once
// "Verify Custom Fields" (the dispatcher's row 40) and its options dialog
// frmForms, over the folder set's "System Log", the custom-field
// verification and the owner right on the folders an update run changes.
//
// Takes: the modules below the commands (the folder model, the field
// verification, the owner check, the folder picker). Gives: `dialogs`
// (the one dialog, the tests press its buttons) and the command,
// registered with the dispatcher by `RegisterCommands`.
#include "addin/commands/dispatcher.h"
#include "addin/commands/verify_fields_command.h"
#include "addin/dialogs/frm_forms.h"
#include "addin/session/forms_dialog_services.h"
#include "addin/session/wiring/hub_wiring.h"

namespace qv::session::wiring {

struct FormsDialogWiring {
  explicit FormsDialogWiring(const HubModules& modules) : m(modules), core(modules.core) {}
  FormsDialogWiring(const FormsDialogWiring&) = delete;
  FormsDialogWiring& operator=(const FormsDialogWiring&) = delete;

  void RegisterCommands(::qv::commands::GeneralDispatcher& dispatcher) {
    dispatcher.Register(::qv::commands::ChainCommandName::kVerifyCustomFields, verifyCustomFields);
  }

  HubModules m;
  CoreWiring& core;

  SessionFormsDialog services{m.folders.folderModel, m.folders.fieldVerification, m.folders.folderOwnerCheck};
  ::qv::dialogs::FormsDialogs dialogs{core.translator, core.boxes, m.runtime.folderPicker, services};
  ::qv::commands::VerifyCustomFieldsCommand verifyCustomFields{dialogs};
};

}  // namespace qv::session::wiring
