#pragma once
// clsComboBox: the wrapper of a combo box on a custom form page. Its Tag
// may bind it to a pair of key fields of the item ("BoundField": a row
// chosen from an entity list writes the entity's EntryID and search key),
// name a folder whose list is loaded on the first drop-down ("Folder",
// "Preload"), or ask for a folder list that takes no typing ("Folder:alias").
// On an attribute item it fills the form's "cboPickList" with the pick list
// the chosen attribute names; a double click opens the item it refers to.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addin/controls/control_wrapper.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv {
class clsTimer;
}
namespace qv::modTimer {
class TimerModule;
}

namespace qv::controls {

// What the combo box asks of the list loaders, the item fields, the folder
// model and the links. Each member may raise.
class ComboBoxNeighbours {
 public:
  virtual ~ComboBoxNeighbours() = default;
  // LoadListControl(itemWrapper, comboWrapper, control).
  virtual void LoadListControl(const Variant& itemWrapper, const Variant& comboWrapper, const Variant& control) = 0;
  // The system parameter "PreLoad PickLists".
  virtual bool PreloadPickLists() = 0;
  // The user-property prefix ("qv" by default).
  virtual std::string Prefix() = 0;
  // PropertyExists: the object answers a member of that name.
  virtual bool PropertyExists(const Variant& object, const std::string& name) = 0;
  // FormFieldExists with creation: the item has (or now has) a text user
  // property of that name.
  virtual bool EnsureTextField(const Variant& item, const std::string& name) = 0;
  // GetPageControlByName: the control of that name on the form pages of
  // the item wrapper's item, Nothing when none.
  virtual Variant PageControlByName(const Variant& itemWrapper, const std::string& name) = 0;
  // The Outlook folder of the attributes folder (the alias the system
  // folder aliases give for "Attributes"); Nothing when there is none.
  virtual Variant AttributesFolder() = 0;
  // The text of the message's field of that name.
  virtual std::string MessageField(const Variant& message, const std::string& field) = 0;
  // LoadPickListFromItem(control, name, sorted, no item, no restriction,
  // no item wrapper).
  virtual void LoadPickList(const Variant& control, const std::string& name) = 0;
  // WriteOutlookField.
  virtual void WriteOutlookField(const Variant& item, const std::string& field, const Variant& value) = 0;
  // GetLinkedItemFromControl(control, False): Nothing when none.
  virtual Variant LinkedItem(const Variant& control) = 0;
  // "<SafeEntryID>;<StoreID of its folder>": what the deferred-action timer
  // opens.
  virtual std::string OpenTarget(const Variant& item) = 0;
};

struct ComboBoxServices {
  WrapperEventBridge& bridge;
  ComboBoxNeighbours& neighbours;
  // The attribute of a chosen row found by its subject (one normal CDO
  // message of the attributes folder).
  stores::MessageSearch& search;
  // A chosen entity checked by its EntryID (in the root folder's store).
  runtime::ItemLookup& lookup;
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  // The session's deferred-action timer and what a new clsTimer is made with.
  modTimer::TimerModule& timers;
  const runtime::DeferredActionNeighbours& deferredActions;
};

// The delay before the double-clicked combo box's item opens.
inline constexpr std::int32_t kComboOpenInterval = 300;

// The Tag asks for a folder list ("Folder:alias"): it holds ":" and its text
// before the first ":" contains "Folder" (same case).
bool IsFolderListTag(std::string_view tag);

class ComboBoxWrapper : public ControlWrapper {
 public:
  explicit ComboBoxWrapper(const ComboBoxServices& services) : ControlWrapper(services.bridge), s_(services) {}
  static std::shared_ptr<ComboBoxWrapper> Create(const ComboBoxServices& services) {
    return std::make_shared<ComboBoxWrapper>(services);
  }

  std::string TypeName() const override { return "clsComboBox"; }
  const MemberTable& Members() const override;

  // The list was loaded by the wrapper's own drop-down.
  bool ListLoaded() const { return listLoaded_; }
  void SetListLoaded(bool on) override { listLoaded_ = on; }
  // The shared members and ListLoaded.
  bool Answers(runtime::WrapperMember member) const override {
    return member == runtime::WrapperMember::ListLoaded || ControlWrapper::Answers(member);
  }

  // A different item cancels the item this wrapper asked the
  // deferred-action timer to open and that has not opened yet.
  void SetParent(const Variant& item) override;
  // Keeps the item wrapper and runs the change handler once as binding
  // (which never writes a bound field).
  void SetParentItemClass(const Variant& itemWrapper) override;

  // The handlers of the control's events.
  void oComboBox_Change();
  void oComboBox_Click();
  void oComboBox_DblClick();
  void oComboBox_DropButtonClick();
  void oComboBox_KeyDown(Variant& keyCode, const Variant& shift);
  void oComboBox_KeyPress(const Variant& keyAscii);
  // The control-event object's ItemChangeEvent: a folder list loads again
  // on its next drop-down.
  void ControlEvent_ItemChangeEvent(const Variant& itemClass, const Variant& folder);

 protected:
  void OnControlEvent(std::string_view event, Args& args) override;
  void OnItemChangeEvent(Args& args) override;

 private:
  std::string Tag();
  void FillAttributePickList();
  void WriteBoundField();
  void AskOpen(const Variant& item);
  void StartOrDropStaleTimer(bool newTarget);
  void CancelPendingOpen();

  ComboBoxServices s_;
  bool listLoaded_ = false;
  bool binding_ = false;
  bool typed_ = false;
  // The timer this wrapper gave an item to open, and that item's
  // "EntryID;StoreID".
  std::weak_ptr<clsTimer> openTimer_;
  std::string openTarget_;
};

}  // namespace qv::controls
