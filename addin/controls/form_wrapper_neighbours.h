#pragma once
// What the list box, check box, text box and command button wrappers ask of
// the subsystems around the form controls: the folder aliases, the item's
// user properties, the control lookups, the journal folder, a control's
// linked item, the mail client's windows and the message pump. The add-in's
// session answers them; a test hands in a fake. Every member may raise.
#include <string>

#include "addin/controls/button_tag_actions.h"
#include "addin/controls/control_wrapper.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::controls {

class FormWrapperNeighbours {
 public:
  virtual ~FormWrapperNeighbours() = default;
  // The user-property prefix ("qv" by default).
  virtual std::string Prefix() = 0;
  // The actual alias the system folder aliases give for a standard one
  // ("PickLists", "Users"); empty when they give none.
  virtual std::string SystemFolderAlias(const std::string& standard) = 0;
  // FormFieldExists without creation: the item has that user property.
  virtual bool HasUserProperty(const Variant& item, const std::string& name) = 0;
  // FormFieldExists with creation: the item has (or now has) a text user
  // property of that name, added to the folder's fields too.
  virtual bool EnsureTextField(const Variant& item, const std::string& name) = 0;
  // The value of the item's user property, as text (empty when it has none).
  virtual std::string UserPropertyText(const Variant& item, const std::string& name) = 0;
  // Writes the item's user property (a text), adding it when missing.
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) = 0;
  // GetControlByTypeAndTag on a wrapper holder's Controls.
  virtual Variant ControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag) = 0;
  // The client folder of the folder class "Journals"; Nothing when none.
  virtual Variant JournalFolder() = 0;
  // The default form of a client folder: the message class its CDO folder
  // keeps in PR_DEF_POST_MSGCLASS.
  virtual std::string DefaultMessageClass(const Variant& folder) = 0;
  // GetLinkedItemFromControl(control, anyFolder): Nothing when none.
  virtual Variant LinkedItem(const Variant& control, bool anyFolder) = 0;
  // The mail client shows at least one explorer window.
  virtual bool ExplorerShown() = 0;
  // The add-in's guarded message pump.
  virtual void Pump() = 0;
};

// Everything the four wrappers are made with.
struct FormWrapperServices {
  WrapperEventBridge& bridge;
  FormWrapperNeighbours& neighbours;
  // The command buttons' Tag commands.
  ButtonTagActions& buttons;
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
};

}  // namespace qv::controls
