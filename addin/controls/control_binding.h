#pragma once
// Control binding of an opened item window (MapItemControls): every control
// on the customised pages of the item's form is visited once; page names and
// captions are translated, each control of a known kind gets its wrapper
// (made through ControlWrapperFactory), list controls are filled, view
// controls are pointed at their folders, the DEFAULT, WIDTH and HEIGHT
// settings of a control's Tag are applied, and every wrapper and view
// control is appended to the item wrapper's Controls. Binding never stops:
// a step that fails is passed over and the next one runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::controls {

class ControlWrapper;

// The kinds of form control binding knows, in the order they are tested:
// the first that fits decides.
enum class ControlKind : std::uint8_t {
  CommandButton,
  ComboBox,
  ListBox,
  TextBox,
  CheckBox,
  ViewControl,
  MultiPage,
  None,
};

std::string_view ControlKindName(ControlKind kind);

// The kind of a form control, from its own type name and that of the object
// it hosts (a hosted "IMdcCombo" counts as a combo box, and so on). A tab
// control counts only when its Tag holds "viewcontrol" (any case) or its name
// is "mpgQVItems" (any case); any other tab control, and every label, frame
// or image, is ControlKind::None. A control whose names cannot be read is
// None too.
ControlKind ControlKindOf(const Variant& control);

// Makes the wrapper of a control of one kind. Nothing (a null pointer) for
// a kind whose wrapper the add-in does not make: such a control is then left
// unwrapped and unregistered, and binding goes on with the next control.
class ControlWrapperFactory {
 public:
  virtual ~ControlWrapperFactory() = default;
  virtual std::shared_ptr<ControlWrapper> NewWrapper(ControlKind kind) = 0;
};

// What binding asks of the parameters, the list and view
// controls and the item's fields. Each member may raise; binding passes over
// a member that does.
class ControlBindingNeighbours {
 public:
  virtual ~ControlBindingNeighbours() = default;
  // The system parameter "Translate Outlook Forms".
  virtual bool TranslateForms() = 0;
  // The system parameter "PreLoad PickLists": the default of a combo box's
  // Tag key "Preload".
  virtual bool PreloadPickLists() = 0;
  // LoadListControl(itemWrapper, controlWrapper, control).
  virtual void LoadListControl(const Variant& itemWrapper, const Variant& controlWrapper, const Variant& control) = 0;
  // LoadViewControl(item, control, "").
  virtual void LoadViewControl(const Variant& item, const Variant& control) = 0;
  // The item's sent-representing name (clsGeneral.MessageAuthor).
  virtual std::string MessageAuthor(const Variant& item) = 0;
  // FormFieldValue(item, name).
  virtual Variant FormFieldValue(const Variant& item, const std::string& name) = 0;
};

struct ControlBindingServices {
  ControlWrapperFactory& wrappers;
  ControlBindingNeighbours& neighbours;
  // The captions and names of translated forms.
  runtime::Translator& translator;
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
};

// The control that shows the item's sent-representing name.
inline constexpr const char* kMessageAuthorControlName = "MessageAuthor";

// An item never saved has no EntryID yet.
bool IsNewItem(const Variant& item);

class ControlBinding {
 public:
  explicit ControlBinding(const ControlBindingServices& services) : s_(services) {}

  // Binds every control of the customised pages of the item's form;
  // `controls` (the item wrapper's Controls) is only appended to.
  void MapItemControls(const Variant& item, const Variant& controls, const Variant& itemWrapper);

  // The Journal flag of a text box or check box wrapper: set when a part of
  // the control's Tag begins with "JOURNAL" (any case). A wrapper that keeps
  // no such flag is left alone. A failure is shown as the standard error
  // report ("SetTextBoxControl - ...").
  void SetTextBoxControl(const Variant& control, const Variant& item, const Variant& itemWrapper,
                         const Variant& controlWrapper);

  // Applies the DEFAULT, WIDTH and HEIGHT parts of the control's Tag. A
  // DEFAULT value goes to the control's Value (else its Text) only for a new
  // item or a control that shows nothing yet, so the data an item holds is
  // never overwritten at its open. A failure before a DEFAULT part has been
  // applied ends the reading; after that, a failing part is passed over.
  void DefaultControlValue(const Variant& control, bool newItem);

 private:
  void TranslatePage(const Variant& page);
  void BindControl(const Variant& control, const Variant& item, const Variant& controls, const Variant& itemWrapper,
                   bool newItem);
  void LoadComboBox(const Variant& control, const Variant& item, const Variant& itemWrapper,
                    const Variant& comboWrapper);

  ControlBindingServices s_;
};

}  // namespace qv::controls
