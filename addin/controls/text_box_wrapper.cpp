/*
 * Turns the events of one wrapped text box into actions on the form's item, steered by the box's
 * Tag. SetObject comes first: it keeps the control and settles the hyperlink flag that the mouse
 * handler reads later. OnControlEvent then sends each event by name to its handler, which passes
 * it on before doing its own work. The Tag is read afresh on each change and key press, while the
 * hyperlink flag stays as stored.
 */
#include "addin/controls/text_box_wrapper.h"

#include "addin/controls/control_tags.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/picture_object.h"
#include "platform/windows/environment.h"

namespace qv::controls {

// An empty value counts as yes, so the substring test has to come first: it turns away a Tag
// without the word before its value is read.
bool IsHyperlinkTag(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag) {
  if (vb::InStr(tag, "Hyperlink", vb::CompareMode::Text) == 0) return false;
  const std::string value = vb::LCase(modQVL::GetValueFromDelim(tracer, boxes, tag, "HyperLink").Text());
  return value == "true" || value.empty();
}

const MemberTable& TextBoxWrapper::Members() const {
  // Built on the first call and shared by all instances, which is why the accessors take the
  // wrapper as a parameter instead of capturing one.
  static const MemberTable table = [] {
    MemberTable t;
    t.Property<TextBoxWrapper>(
        "HyperLink", [](TextBoxWrapper& w) { return w.HyperLink(); },
        [](TextBoxWrapper& w, const Variant& v) { w.SetHyperLink(v.ToBool()); });
    AddItemID(t);
    AddInitializeControlEvent(t);
    AddParentItemClass(t);
    AddSetObject(t);
    AddGetClassItem(t);
    AddSetParent(t);
    AddJournal(t);
    return t;
  }();
  return table;
}

void TextBoxWrapper::OnControlEvent(std::string_view event, Args& args) {
  // A failing step of a change or a key press ends that handler quietly;
  // what it did before stays.
  if (event == "Change") {
    Try([&] { oTextBox_Change(); });
  } else if (event == "DblClick") {
    oTextBox_DblClick();
  } else if (event == "KeyPress" && !args.empty()) {
    Try([&] { oTextBox_KeyPress(args[0]); });
  } else if (event == "MouseUp") {
    oTextBox_MouseUp();
  }
}

std::string TextBoxWrapper::Tag() { return GetMember(GetClassItem(), "Tag").Text(); }

void TextBoxWrapper::SetObject(const Variant& control) {
  ControlWrapper::SetObject(control);
  std::string tag;
  // A Tag that cannot be read leaves an ordinary text box; the control itself is already kept.
  if (!Try([&] { tag = Tag(); })) return;
  bool hyperlink = false;
  if (!Try([&] { hyperlink = IsHyperlinkTag(s_.tracer, s_.boxes, tag); }) || !hyperlink) return;
  hyperLink_ = true;
  ShowHandCursor(control);
}

void TextBoxWrapper::ShowHandCursor(const Variant& control) {
  Variant hand;
  if (!Try([&] { hand = Variant(ObjectPtr(forms::LoadPicture(win::ProgramFolder() / kHandCursorFile))); })) {
    // Without the file the box keeps the normal pointer; a click still
    // opens its item.
    Try([&] { Target(control).Set("MouseIcon", Variant::Nothing()); });
    return;
  }
  // The pointer changes only once the icon is in place, because 99 shows whatever MouseIcon holds.
  if (Try([&] { Target(control).Set("MouseIcon", hand); })) {
    Try([&] { LetMember(control, "MousePointer", Variant::Long(kCustomMousePointer)); });
  }
}

void TextBoxWrapper::oTextBox_Change() {
  if (!s_.neighbours.ExplorerShown()) return;
  PassOn("Change");
  const Variant control = GetClassItem();
  const std::string text = GetMember(control, "Text").Text();
  const std::string users = s_.neighbours.SystemFolderAlias("Users");
  // The empty test keeps a form with an empty alias from matching when no Users alias is found.
  if (!users.empty() && runtime::RequireAddinObject<runtime::WrapperFace>(ParentItemClass()).Alias() == users && CopiesIntoFullName(Tag())) {
    LetMember(Item(), "FullName", Variant(text));
  }
  if (GetMember(control, "Name").Text() == "FullName" && text.empty()) {
    LetMember(Item(), "FullName", Variant(std::string()));
  }
}

void TextBoxWrapper::oTextBox_DblClick() { PassOn("DblClick"); }

void TextBoxWrapper::oTextBox_KeyPress(Variant& keyAscii) {
  PassOn("KeyPress", keyAscii);
  GetCustomActionByTag(s_.tracer, s_.boxes, Me(), "KeyPress", ";");
  // The zero goes through the reference into the event's args[0]. Coming last, it drops the key
  // only after the event was passed on and the Tag's action ran.
  if (RefusesTyping(Tag())) keyAscii = Variant::Integer(0);
}

void TextBoxWrapper::oTextBox_MouseUp() {
  try {
    PassOn("MouseUp");
    // An action named by the Tag takes precedence, so one click does not also open the linked
    // item.
    if (GetCustomActionByTag(s_.tracer, s_.boxes, Me(), "MouseUp", ";")) return;
    if (!hyperLink_) return;
    const Variant control = GetClassItem();
    if (GetMember(control, "Text").Text().empty()) return;
    const Variant linked = s_.neighbours.LinkedItem(control, true);
    if (linked.HoldsObject()) CallMember(linked, "Display");
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "oTextBox_MouseUp", e);
  }
}

}  // namespace qv::controls
