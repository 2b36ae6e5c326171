/*
 * Keeps a form's stage check boxes, tagged like "Stage 3", in step with the stage text in the
 * item's prefixed Stage field. Attaching a control ticks and disables it when the item has already
 * reached its stage. A tick by the user raises the stored stage if it is higher, marks the form's
 * other boxes and opens a journal entry. MarkStage raises marking_ while it ticks a box, so that
 * the Change this causes is passed on but not taken for the user's.
 */
#include "addin/controls/check_box_wrapper.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// Null, which a three-state box can hold, and Empty count as not ticked and do not reach ToBool.
bool CheckBoxTicked(const Variant& control) {
  const Variant value = GetMember(control, "Value");
  return !value.IsNull() && !value.IsEmpty() && value.ToBool();
}

void CheckBoxTickAndDisable(const Variant& control) {
  LetMember(control, "Value", Variant(true));
  LetMember(control, "Enabled", Variant(false));
}

}  // namespace

// Gives 0 for a tag that names no stage, and callers test for that. "Stage 3" gives 3 and "stage
// 12 done" gives 12; the first digit must be 1 to 8, so "Stage 0" and "Stage 9" give 0.
int StageOf(std::string_view tag) {
  if (tag.size() < 7) return 0;
  const std::string head = vb::LCase(tag.substr(0, 7));
  if (head.compare(0, 6, "stage ") != 0 || head[6] < '1' || head[6] > '8') return 0;
  int stage = 0;
  // The bound keeps the number within an int: reading stops after six digits, so "Stage 1234567"
  // gives 123456.
  for (std::size_t i = 6; i < tag.size() && tag[i] >= '0' && tag[i] <= '9' && stage < 100000; ++i) {
    stage = stage * 10 + (tag[i] - '0');
  }
  return stage;
}

const MemberTable& CheckBoxWrapper::Members() const {
  // Built on first use and then shared by all wrappers of this class.
  static const MemberTable table = [] {
    MemberTable t;
    AddItemID(t);
    AddInitializeControlEvent(t);
    AddParentItemClass(t);
    AddGetClassItem(t);
    AddSetObject(t);
    AddSetParent(t);
    return t;
  }();
  return table;
}

void CheckBoxWrapper::OnControlEvent(std::string_view event, Args& args) {
  if (event == "Change") {
    oCheckBox_Change();
  } else if (event == "Click") {
    oCheckBox_Click();
  } else if (event == "DblClick") {
    oCheckBox_DblClick();
  } else if (event == "KeyPress" && !args.empty()) {
    oCheckBox_KeyPress(args[0]);
  }
}

std::string CheckBoxWrapper::Tag() { return GetMember(GetClassItem(), "Tag").Text(); }

std::string CheckBoxWrapper::StageField() { return s_.neighbours.Prefix() + "Stage"; }

void CheckBoxWrapper::SetObject(const Variant& control) {
  // A failure here only leaves the box unmarked; the control is still attached below. The tick
  // comes before the base class takes the control, since marking_ is not raised here and a Change
  // reaching this wrapper would count as the user's.
  Try([&] {
    const int stage = StageOf(GetMember(control, "Tag").Text());
    if (stage == 0) return;
    const std::string field = StageField();
    if (!s_.neighbours.HasUserProperty(Item(), field)) return;
    const int current = StageOf(s_.neighbours.UserPropertyText(Item(), field));
    // With the item at stage 3, boxes 1 to 3 are ticked and disabled, and box 4 stays open to the
    // user.
    if (current > 0 && stage <= current) CheckBoxTickAndDisable(control);
  });
  ControlWrapper::SetObject(control);
}

void CheckBoxWrapper::MarkStage(int stage) {
  const Variant control = GetClassItem();
  const int own = StageOf(GetMember(control, "Tag").Text());
  if (own == 0 || stage == 0 || own > stage) return;
  marking_ = true;
  // The error is held back until marking_ is lowered again; if it stayed up, later ticks by the
  // user would be ignored.
  const bool done = Try([&] { CheckBoxTickAndDisable(control); });
  marking_ = false;
  if (!done) Raise(err::InvalidCall, "clsCheckBox", "The stage box \"" + GetMember(control, "Tag").Text() + "\" cannot be ticked.");
}

void CheckBoxWrapper::oCheckBox_Change() {
  try {
    PassOn("Change");
    // Ticked by code to show the item's stage: nothing more to do.
    if (marking_) return;
    const std::string tag = Tag();
    const int stage = StageOf(tag);
    if (stage == 0) return;
    const std::string field = StageField();
    if (!s_.neighbours.EnsureTextField(Item(), field)) return;
    const Variant control = GetClassItem();
    // Unticking empties the field rather than going back to the stage before, and leaves the other
    // boxes and the journal alone.
    if (!CheckBoxTicked(control)) {
      s_.neighbours.WriteUserProperty(Item(), field, std::string());
      return;
    }
    LetMember(control, "Enabled", Variant(false));
    // The stored stage only rises here: at stage 2, ticking 4 writes "Stage 4", while at stage 5,
    // ticking 3 leaves 5 in place.
    int current = StageOf(s_.neighbours.UserPropertyText(Item(), field));
    if (stage > current) {
      s_.neighbours.WriteUserProperty(Item(), field, tag);
      current = stage;
    }
    if (!ParentItemClass().HoldsObject()) return;
    // An error from here on is shown, but the stage already written stays. If marking a box fails,
    // no journal entry is opened.
    RemarkStages(current);
    OpenJournal(tag, field);
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oCheckBox_Change", e);
  }
}

void CheckBoxWrapper::RemarkStages(int stage) {
  const Variant controls = GetMember(ParentItemClass(), "Controls");
  const std::int32_t count = GetMember(controls, "Count").ToLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant member = CallMember(controls, "Item", {Variant::Long(i)});
    if (!member.HoldsObject()) continue;
    // Controls holds wrappers of other kinds too; the cast passes over them.
    if (auto box = std::dynamic_pointer_cast<CheckBoxWrapper>(member.AsObject())) box->MarkStage(stage);
  }
}

void CheckBoxWrapper::OpenJournal(const std::string& tag, const std::string& stageField) {
  const Variant folder = s_.neighbours.JournalFolder();
  if (!folder.HoldsObject()) return;
  const std::string messageClass = s_.neighbours.DefaultMessageClass(folder);
  const Variant entry = CallMember(GetMember(folder, "Items"), "Add", {Variant(messageClass)});
  LetMember(entry, "Subject", GetMember(Item(), "Subject"));
  LetMember(entry, "Categories", GetMember(Item(), "Categories"));
  const Variant stage = CallMember(GetMember(entry, "UserProperties"), "Find", {Variant(stageField)});
  // Raised before Display, so an entry that cannot carry the stage is not shown to the user.
  if (!stage.HoldsObject()) {
    Raise(err::InvalidCall, "clsCheckBox", "The journal form \"" + messageClass + "\" has no field \"" + stageField + "\".");
  }
  LetMember(stage, "Value", Variant(tag));
  // False opens the window without waiting for it to close, so the handler goes on to the pump.
  CallMember(entry, "Display", {Variant(false)});
  s_.neighbours.Pump();
}

void CheckBoxWrapper::oCheckBox_Click() { PassOn("Click"); }

void CheckBoxWrapper::oCheckBox_DblClick() { PassOn("DblClick"); }

void CheckBoxWrapper::oCheckBox_KeyPress(const Variant& keyAscii) { PassOn("KeyPress", keyAscii); }

}  // namespace qv::controls
