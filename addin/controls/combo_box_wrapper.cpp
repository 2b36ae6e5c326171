/*
 * Turns the events of a combo box into work on its item and form: lists are loaded on demand, the
 * keys of a chosen row are written to the item, and a double click hands the linked item to a
 * timer. OnControlEvent routes events by name to the handlers. They share three flags: a key press
 * marks the next change as typed, binding suppresses the write, and a loaded list is not loaded
 * again. The deferred-action timer belongs to the session, so the wrapper remembers the timer and
 * target it set and, when its item changes, withdraws only that request.
 */
#include "addin/controls/combo_box_wrapper.h"

#include <utility>

#include "addin/controls/control_tags.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/timer_object.h"
#include "addin/runtime/timer_registry.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// A cell of the list as text: Null and Empty are the empty text.
std::string ComboCellText(const Variant& control, std::int32_t column, std::int32_t row) {
  // The column comes first and both numbers count from zero: column 2 of row 0 is the third cell
  // of the first row.
  const Variant v = GetMember(control, "Column", {Variant::Long(column), Variant::Long(row)});
  return v.IsNull() || v.IsEmpty() ? std::string() : v.ToString();
}

std::int32_t ComboNumber(const Variant& control, const char* member) {
  return static_cast<std::int32_t>(GetMember(control, member).ToLong());
}

// The timer still has an item to open (an object, or an "EntryID;StoreID" text).
bool ComboTimerHoldsItem(const clsTimer& timer) {
  const Variant& open = timer.OpenItem();
  // An object variant may hold Nothing, so its type alone does not prove that there is an item to
  // open.
  if (open.IsObject()) return open.HoldsObject();
  return open.Type() == VarType::String && !open.AsString().empty();
}

// The timer carries a deferred action other than opening an item.
bool ComboTimerHoldsOtherAction(const clsTimer& timer) {
  const Variant& data = timer.CustomData();
  if (data.IsObject()) return data.HoldsObject();
  return data.Type() == VarType::String && !data.AsString().empty();
}

}  // namespace

bool IsFolderListTag(std::string_view tag) {
  const auto colon = tag.find(':');
  if (colon == std::string_view::npos) return false;
  // Only the text before the first colon counts: "SubFolder:a" is accepted, "List:Folder" and
  // "folder:a" are not.
  return tag.substr(0, colon).find("Folder") != std::string_view::npos;
}

const MemberTable& ComboBoxWrapper::Members() const {
  // Built once on first use and shared by all combo box wrappers, which is why the accessors
  // receive the wrapper as an argument.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<ComboBoxWrapper>(
        "ListLoaded", [](ComboBoxWrapper& w) { return w.ListLoaded(); },
        [](ComboBoxWrapper& w, const Variant& v) { w.SetListLoaded(v.ToBool()); });
    AddItemID(t);
    AddInitializeControlEvent(t);
    AddGetClassItem(t);
    AddParentItemClass(t);
    AddSetObject(t);
    AddSetParent(t);
    AddJournal(t);
    return t;
  }();
  return table;
}

void ComboBoxWrapper::OnControlEvent(std::string_view event, Args& args) {
  if (event == "Change") {
    oComboBox_Change();
  } else if (event == "Click") {
    oComboBox_Click();
  } else if (event == "DblClick") {
    oComboBox_DblClick();
  } else if (event == "DropButtonClick") {
    oComboBox_DropButtonClick();
  } else if (event == "KeyDown" && args.size() >= 2) {
    // The key code goes by reference, because the handler swallows a key by changing it.
    oComboBox_KeyDown(args[0], args[1]);
  } else if (event == "KeyPress" && !args.empty()) {
    oComboBox_KeyPress(args[0]);
  }
}

void ComboBoxWrapper::OnItemChangeEvent(Args& args) {
  ControlEvent_ItemChangeEvent(args.empty() ? Variant() : args[0], args.size() < 2 ? Variant() : args[1]);
}

std::string ComboBoxWrapper::Tag() { return GetMember(GetClassItem(), "Tag").ToString(); }

void ComboBoxWrapper::SetParent(const Variant& item) {
  // Compared before the base class takes the new item. Setting the same item again leaves a
  // pending open alone.
  if (!(item == Item())) CancelPendingOpen();
  ControlWrapper::SetParent(item);
}

void ComboBoxWrapper::SetParentItemClass(const Variant& itemWrapper) {
  ControlWrapper::SetParentItemClass(itemWrapper);
  // The base call comes first because the change handler needs the item wrapper. While the flag is
  // set, the handler still passes the change on and fills the pick list, but WriteBoundField
  // returns before writing.
  binding_ = true;
  oComboBox_Change();
  binding_ = false;
}

// Each return inside the try block, and a failure too, skips the write at the end. A missing item
// skips only the passing on and the pick list; WriteBoundField is still reached.
void ComboBoxWrapper::oComboBox_Change() {
  try {
    const Variant itemWrapper = ParentItemClass();
    if (!itemWrapper.HoldsObject()) return;
    if (typed_) {
      // A change that a typed key causes is neither passed on nor written.
      typed_ = false;
      return;
    }
    // PropertyExists is asked first, so an item wrapper without an OpenEvent member counts as
    // ready.
    if (s_.neighbours.PropertyExists(itemWrapper, "OpenEvent") && !runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).OpenEvent()) {
      return;  // the item's open handling has not finished
    }
    if (Item().HoldsObject()) {
      PassOn("Change");
      FillAttributePickList();
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oComboBox_Change", e);
    return;
  }
  WriteBoundField();
}

// Takes the combo's text as the subject of a message in the attributes folder, reads a pick list
// name from that message and loads the list into cboPickList. With the prefix "qv" the name is in
// "qvPickList". Clear runs only after the message is found, so every earlier return keeps the old
// list. Errors rise to oComboBox_Change, which shows them and skips the write.
void ComboBoxWrapper::FillAttributePickList() {
  if (!vb::Like(GetMember(Item(), "MessageClass").ToString(), "*Attribute*")) return;
  const std::string field = s_.neighbours.Prefix() + "PickList";
  if (!s_.neighbours.EnsureTextField(runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).ClassItem(), field)) return;
  const Variant pickList = s_.neighbours.PageControlByName(ParentItemClass(), "cboPickList");
  if (!pickList.HoldsObject()) return;
  const std::string text = GetMember(GetClassItem(), "Text").ToString();
  if (text.empty()) return;
  const Variant folder = s_.neighbours.AttributesFolder();
  if (!folder.HoldsObject()) return;
  const Variant message = s_.search.FindMessageByKeyField(stores::kKeySubject, text, folder, false, false);
  if (!message.HoldsObject()) return;
  const std::string name = s_.neighbours.MessageField(message, field);
  CallMember(pickList, "Clear");
  s_.neighbours.LoadPickList(pickList, name);
}

// Writes column 2 of the chosen row as EntryID and column 1 as search key. The Tag names one field
// of the pair and the other is derived: "CompanySearchKey" gives "CompanyEntryID" for the first
// write and stays as it is for the second.
void ComboBoxWrapper::WriteBoundField() {
  std::string field;
  try {
    // Read before the binding test, so a Tag that cannot be read is reported even while binding.
    const std::string tag = Tag();
    if (binding_) return;
    field = ComboBoundField(s_.tracer, s_.boxes, tag);
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oComboBox_Change", e);
    return;
  }
  if (field.empty()) return;

  // From here on a failing step is passed over.
  const Variant control = GetClassItem();
  std::string text;
  Try([&] { text = GetMember(control, "Text").ToString(); });
  std::int32_t index = -1;
  Try([&] { index = ComboNumber(control, "ListIndex"); });
  // Text without a chosen row can mean that the list has not been loaded yet, so it is loaded now.
  // If that leaves exactly one entry and no choice, the entry is chosen.
  if (index == -1 && !text.empty() && !listLoaded_) {
    Try([&] { s_.neighbours.LoadListControl(ParentItemClass(), Me(), control); });
    Try([&] {
      if (ComboNumber(control, "ListCount") == 1 && ComboNumber(control, "ListIndex") == -1) {
        LetMember(control, "ListIndex", Variant::Long(0));
      }
    });
  }
  std::int32_t count = 0;
  if (!Try([&] { count = ComboNumber(control, "ListCount"); }) || count == 0) return;
  std::int32_t columns = 0;
  // A count that cannot be read stays 0 and so ends the method below.
  Try([&] { columns = ComboNumber(control, "ColumnCount"); });
  // A plain folder list or a pick list names no entity: its choice is not
  // stored.
  if (columns < 3) return;

  std::int32_t row = -1;
  Try([&] { row = ComboNumber(control, "ListIndex"); });
  // Without a chosen row there is no pair of keys: writing only the empty
  // EntryID would leave the search key naming another entity.
  if (row < 0) return;
  std::string entryId;
  Try([&] { entryId = ComboCellText(control, 2, row); });
  Variant found = Variant::Nothing();
  Try([&] { found = s_.lookup.GetItemFromID(entryId); });
  // An EntryID that leads to no item is written as empty text, so the field does not keep a dead
  // reference.
  if (!found.HoldsObject()) entryId.clear();
  Try([&] { s_.neighbours.WriteOutlookField(Item(), vb::Replace(field, "SearchKey", "EntryID"), Variant(entryId)); });
  std::string searchKey;
  if (Try([&] { searchKey = ComboCellText(control, 1, row); })) {
    Try([&] {
      s_.neighbours.WriteOutlookField(Item(), vb::Replace(field, "EntryID", "SearchKey"), Variant(searchKey));
    });
  }
}

void ComboBoxWrapper::oComboBox_Click() { PassOn("Click"); }

void ComboBoxWrapper::oComboBox_DblClick() {
  PassOn("DblClick");
  // Stays false when nothing is linked and also when the lookup fails; either way an open left
  // from an earlier double click is dropped.
  bool asked = false;
  try {
    const Variant item = s_.neighbours.LinkedItem(GetClassItem());
    if (item.HoldsObject()) {
      AskOpen(item);
      asked = true;
    }
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oComboBox_DblClick", e);
  }
  StartOrDropStaleTimer(asked);
}

// Puts a new timer in the session's place and records it with its target, so that
// CancelPendingOpen can recognise the request. StartOrDropStaleTimer must follow, as it sets the
// interval and enables the timer.
void ComboBoxWrapper::AskOpen(const Variant& item) {
  const std::string target = s_.neighbours.OpenTarget(item);
  auto timer = clsTimer::Create(s_.timers, s_.deferredActions);
  timer->SetOpenItem(Variant(target));
  s_.timers.DeferredActionTimer() = timer;
  openTimer_ = timer;
  openTarget_ = target;
}

// With a new target the timer is simply started. Without one, a leftover item is cleared: if the
// timer holds nothing else it is stopped, but if it carries custom data it is started again for
// that action.
void ComboBoxWrapper::StartOrDropStaleTimer(bool newTarget) {
  const std::shared_ptr<clsTimer> timer = s_.timers.DeferredActionTimer();
  if (!timer) return;
  if (!newTarget && ComboTimerHoldsItem(*timer)) {
    // The control refers to no item now: the item left in the timer by an
    // earlier open is not opened again.
    timer->SetOpenItem(Variant());
    if (!ComboTimerHoldsOtherAction(*timer)) {
      timer->SetEnabled(false);
      return;
    }
  }
  timer->SetInterval(kComboOpenInterval);
  timer->SetEnabled(true);
}

void ComboBoxWrapper::CancelPendingOpen() {
  const std::shared_ptr<clsTimer> timer = openTimer_.lock();
  openTimer_.reset();
  // A timer that has since replaced this wrapper's own is left running, and so is one that now
  // holds another target.
  if (!timer || timer != s_.timers.DeferredActionTimer()) return;
  const Variant& open = timer->OpenItem();
  if (open.Type() != VarType::String || open.AsString() != openTarget_) return;
  timer->SetOpenItem(Variant());
  timer->SetEnabled(false);
}

void ComboBoxWrapper::oComboBox_DropButtonClick() {
  PassOn("DropButtonClick");
  const Variant control = GetClassItem();
  std::string tag;
  Try([&] { tag = Tag(); });
  const bool preloadDefault = ValueOr([&] { return s_.neighbours.PreloadPickLists(); }, false);
  const bool preload = PreloadedForDropDown(s_.tracer, s_.boxes, tag, preloadDefault);
  std::string name;
  Try([&] { name = GetMember(control, "Name").ToString(); });
  // BindControl has already filled the list of a FILEAS control when the form opened, so it is not
  // loaded here.
  if (listLoaded_ || preload || vb::UCase(name) == "FILEAS") return;
  Try([&] {
    s_.neighbours.LoadListControl(ParentItemClass(), Me(), control);
    // Set only after the load went through, so a failed load is tried again on the next drop-down.
    listLoaded_ = true;
  });
}

void ComboBoxWrapper::oComboBox_KeyDown(Variant& keyCode, const Variant&) {
  // A folder list takes no typing.
  Try([&] {
    // A key code of 0 makes the forms library drop the key.
    if (IsFolderListTag(Tag())) keyCode = Variant::Integer(0);
  });
}

void ComboBoxWrapper::oComboBox_KeyPress(const Variant& keyAscii) {
  PassOn("KeyPress", keyAscii);
  // Consumed by the next oComboBox_Change, which clears it and returns.
  typed_ = true;
}

void ComboBoxWrapper::ControlEvent_ItemChangeEvent(const Variant&, const Variant&) {
  try {
    // Clearing the flag loads nothing by itself; oComboBox_DropButtonClick tests it.
    if (IsFolderListTag(Tag())) listLoaded_ = false;
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "ControlEvent_ItemChangeEvent", e);
  }
}

}  // namespace qv::controls
