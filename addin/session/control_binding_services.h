#pragma once
// What the control binding of the item windows is made with in the running
// add-in: the wrappers the session makes by kind, the parameters "Translate
// Outlook Forms" and "PreLoad PickLists", the translation, the list and
// view controls, clsGeneral's MessageAuthor and the item's fields.
#include <memory>
#include <string>

#include "addin/controls/control_binding.h"
#include "addin/controls/list_control_loader.h"
#include "addin/controls/view_controls.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"

namespace qv::session {

struct SessionComboBoxes;
struct SessionFormWrappers;
class SessionTabPages;

// The wrappers the add-in makes: command buttons, combo boxes, list boxes,
// text boxes, check boxes and the tab pages' tab control (clsMultiPage).
class SessionControlWrappers : public controls::ControlWrapperFactory {
 public:
  SessionControlWrappers(const SessionComboBoxes& comboBoxes, const SessionFormWrappers& formWrappers,
                         const SessionTabPages& tabPages)
      : comboBoxes_(comboBoxes), formWrappers_(formWrappers), tabPages_(tabPages) {}
  std::shared_ptr<controls::ControlWrapper> NewWrapper(controls::ControlKind kind) override;

 private:
  const SessionComboBoxes& comboBoxes_;
  const SessionFormWrappers& formWrappers_;
  const SessionTabPages& tabPages_;
};

struct ControlBindingSessionParts {
  const parameters::LoadedParameters& loaded;
  runtime::Translator& translator;
  controls::ListLoaders& lists;
  controls::ViewControls& views;
  const runtime::SessionObjects& objects;
  runtime::ItemFields& fields;
};

class SessionControlBindingNeighbours : public controls::ControlBindingNeighbours {
 public:
  explicit SessionControlBindingNeighbours(const ControlBindingSessionParts& parts) : p_(parts) {}

  bool TranslateForms() override { return p_.loaded.Flag("Translate Outlook Forms"); }
  bool PreloadPickLists() override { return p_.loaded.Flag("PreLoad PickLists"); }
  void LoadListControl(const Variant& itemWrapper, const Variant& controlWrapper, const Variant& control) override;
  void LoadViewControl(const Variant& item, const Variant& control) override;
  // Empty while the session holds no clsGeneral.
  std::string MessageAuthor(const Variant& item) override;
  Variant FormFieldValue(const Variant& item, const std::string& name) override {
    return p_.fields.FormFieldValue(item, name);
  }

 private:
  ControlBindingSessionParts p_;
};

// The session's control binding, once for all item windows.
struct SessionControlBinding {
  SessionControlBinding(const SessionComboBoxes& comboBoxes, const SessionFormWrappers& formWrappers,
                        const SessionTabPages& tabPages, const ControlBindingSessionParts& parts,
                        modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes)
      : wrappers(comboBoxes, formWrappers, tabPages),
        neighbours(parts),
        binding({wrappers, neighbours, parts.translator, tracer, boxes}) {}
  SessionControlBinding(const SessionControlBinding&) = delete;
  SessionControlBinding& operator=(const SessionControlBinding&) = delete;

  SessionControlWrappers wrappers;
  SessionControlBindingNeighbours neighbours;
  controls::ControlBinding binding;
};

}  // namespace qv::session
