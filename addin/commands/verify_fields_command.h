#pragma once
// "Verify Custom Fields" of the explorer's product menu (the dispatcher's
// row 40): the forms dialog, shown modeless; the dialog does the rest.
#include "addin/commands/dispatcher.h"
#include "addin/dialogs/frm_forms.h"

namespace qv::commands {

class VerifyCustomFieldsCommand final : public ChainCommand {
 public:
  explicit VerifyCustomFieldsCommand(dialogs::FormsDialogs& dialogs) : dialogs_(dialogs) {}
  void Run(DispatchClick& dispatch) override;

 private:
  dialogs::FormsDialogs& dialogs_;
};

}  // namespace qv::commands
