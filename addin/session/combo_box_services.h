#pragma once
// What the combo boxes of the item windows' forms (clsComboBox) are made
// with in the running add-in: the list loaders, the "PreLoad PickLists"
// parameter, item field access, the form pages, the attributes folder and
// the key-field search, a control's linked item, the form-script bridge and
// the session's deferred-action timer.
#include <memory>
#include <string>

#include "addin/controls/combo_box_wrapper.h"
#include "addin/controls/control_wrapper.h"
#include "addin/controls/linked_item.h"
#include "addin/controls/list_control_loader.h"
#include "addin/folders/folder_model.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/message_search.h"

namespace qv::modTimer {
class TimerModule;
}

namespace qv::session {

struct ComboBoxSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::SessionObjects& objects;
  const parameters::LoadedParameters& loaded;
  folders::FolderModel& folders;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  stores::MessageSearch& search;
  runtime::ItemLookup& lookup;
  stores::FolderConversion& conversion;
  controls::ListLoaders& lists;
  controls::LinkedItems& linked;
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& deferredActions;
};

class SessionComboBoxNeighbours : public controls::ComboBoxNeighbours {
 public:
  explicit SessionComboBoxNeighbours(const ComboBoxSessionParts& parts) : p_(parts) {}

  void LoadListControl(const Variant& itemWrapper, const Variant& comboWrapper, const Variant& control) override;
  bool PreloadPickLists() override { return p_.loaded.Flag("PreLoad PickLists"); }
  std::string Prefix() override { return p_.prefix.Prefix(); }
  bool PropertyExists(const Variant& object, const std::string& name) override {
    return p_.fields.PropertyExists(object, name);
  }
  bool EnsureTextField(const Variant& item, const std::string& name) override;
  Variant PageControlByName(const Variant& itemWrapper, const std::string& name) override;
  // The folder the system folder aliases give for "Attributes"; Nothing
  // when they give none or the set has no such folder.
  Variant AttributesFolder() override;
  // The message's named property of that name (a user property of the item).
  std::string MessageField(const Variant& message, const std::string& field) override;
  void LoadPickList(const Variant& control, const std::string& name) override;
  void WriteOutlookField(const Variant& item, const std::string& field, const Variant& value) override {
    p_.fields.WriteOutlookField(item, field, value);
  }
  Variant LinkedItem(const Variant& control) override { return p_.linked.GetLinkedItemFromControl(control, false); }
  std::string OpenTarget(const Variant& item) override;

 private:
  ComboBoxSessionParts p_;
};

// The session's combo-box services, once for all windows; binding makes
// each window's wrappers with NewComboBox.
struct SessionComboBoxes {
  explicit SessionComboBoxes(const ComboBoxSessionParts& parts)
      : neighbours(parts),
        services{scripts, neighbours, parts.search, parts.lookup, parts.tracer, parts.boxes, parts.timers,
                 parts.deferredActions} {}
  SessionComboBoxes(const SessionComboBoxes&) = delete;
  SessionComboBoxes& operator=(const SessionComboBoxes&) = delete;

  std::shared_ptr<controls::ComboBoxWrapper> NewComboBox() const { return controls::ComboBoxWrapper::Create(services); }

  SessionComboBoxNeighbours neighbours;
  controls::FormScriptEvents scripts;
  controls::ComboBoxServices services;
};

}  // namespace qv::session
