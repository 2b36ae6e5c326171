#include "addin/commandbars/control_builder.h"

#include <filesystem>

#include "addin/runtime/clip_board.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/add_to_collection.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/commandbar.h"
#include "platform/office/control.h"
#include "platform/office/probes.h"
#include "platform/windows/environment.h"
#include "platform/windows/picture_file.h"

namespace qv::modCommandBar {

namespace {

constexpr std::int32_t kContactFace = 1099;
constexpr std::int32_t kAppointmentFace = 1106;
constexpr std::int32_t kTaskFace = 1100;
constexpr std::int32_t kJournalFace = 1990;
constexpr std::int32_t kMailFace = 1757;
constexpr std::int32_t kPostFace = 938;
constexpr std::int32_t kInboxFolder = 6;
constexpr std::int32_t kOutboxFolder = 4;
constexpr std::int32_t kCalendarFolder = 9;
constexpr std::int32_t kTasksFolder = 13;
constexpr std::int32_t kJournalFolder = 11;
constexpr const char* kSaveAndCloseTag = "Save and Close";

std::string WithoutAmpersands(std::string text) {
  std::erase(text, '&');
  return text;
}

}  // namespace

bool ControlBuilder::CopyBuiltInFace(const Variant& control, std::int32_t id) {
  Variant source = ValueOr(
      [&] { return CallMember(faces_.ActiveExplorerBars(), "FindControl", {Variant(), Variant::Long(id)}); },
      Variant::Nothing());
  if (!source.HoldsObject()) return false;
  CClipboard clipboard;
  clipboard.SaveClipBoard();
  Try([&] {
    CallMember(source, "CopyFace");
    CallMember(control, "PasteFace");
  });
  clipboard.RestoreClipBoard();
  return true;
}

void ControlBuilder::SetFace(const Variant& control, const std::string& messageClass, const Variant& folder) {
  modQVL::TraceScope trace(tracer_, "modQuorvel", "SetFace");
  const std::string upper = vb::UCase(messageClass);
  const bool hasFolder = folder.HoldsObject();
  auto isDefault = [&](std::int32_t which) {
    return hasFolder && ValueOr([&] { return faces_.IsDefaultFolder(folder, which); }, false);
  };
  auto enable = [&] { Try([&] { LetMember(control, "Enabled", Variant(true)); }); };
  if (vb::Like(upper, "IPM.CONTACT*")) {
    CopyBuiltInFace(control, kContactFace);
  } else if (vb::Like(upper, "IPM.NOTE*") || vb::Like(upper, "IPM.POST*")) {
    std::int32_t face = kPostFace;
    if (hasFolder) {
      if (isDefault(kInboxFolder) || isDefault(kOutboxFolder)) {
        face = kMailFace;
        enable();
      } else if (ValueOr([&] { return faces_.AliasByFolder(folder); }, std::string()) == "E-Mail") {
        face = kMailFace;
      }
    }
    Try([&] { LetMember(control, "FaceId", Variant::Long(face)); });
  } else if (vb::Like(upper, "IPM.APPOINTMENT*")) {
    CopyBuiltInFace(control, kAppointmentFace);
    if (isDefault(kCalendarFolder)) enable();
  } else if (vb::Like(upper, "IPM.TASK*")) {
    CopyBuiltInFace(control, kTaskFace);
    if (isDefault(kTasksFolder)) enable();
  } else if (vb::Like(upper, "IPM.ACTIVITY*")) {
    CopyBuiltInFace(control, kJournalFace);
    if (isDefault(kJournalFolder)) enable();
  } else {
    CopyBuiltInFace(control, kContactFace);
  }
}

void ControlBuilder::PasteFaceFile(const Variant& control, const std::string& file) {
  if (file.empty()) return;
  const std::filesystem::path path = win::ProgramFolder() / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  CClipboard clipboard;
  clipboard.SaveClipBoard();
  Try([&] {
    clipboard.Clear();
    const win::Picture picture = win::LoadPicture(path.string());
    clipboard.SetData(picture, win::cf::Bitmap);
    CallMember(control, "PasteFace");
  });
  clipboard.Clear();
  clipboard.RestoreClipBoard();
}

Variant ControlBuilder::WrapControl(const Variant& owner, const Variant& controls, const Variant& control,
                                    std::int32_t type, const Variant& comboTag) {
  // An owner that has an owner of its own (the item window's bar) gives its
  // owner and that owner's item; any other owner is the parent itself.
  Variant parent = owner;
  std::string itemId;
  // The item wrapper of a window keeps the wrappers in its Controls too
  // (the Links filling finds its combo box there); an explorer is only
  // referred to: it keeps them in the collection given.
  bool join = false;
  Try([&] {
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(owner);
    if (face && face->Answers(runtime::WrapperMember::ParentItemClass)) {
      parent = face->ParentItemClass();
      join = true;
      itemId = ValueOr([&] { return runtime::RequireAddinObject<runtime::WrapperFace>(parent).ItemID(); },
                       std::string());
    }
  });
  Variant wrapper;
  if (type == kControlButton) {
    wrapper = buttons_.NewButtonWrapper(control, parent, itemId, join);
  } else {
    auto combo = combos_.NewComboWrapper();
    // A popup is no combo box: its wrapper stays unbound.
    if (type != kControlPopup) Try([&] { combo->SetObject(control); });
    if (join) {
      combo->SetParentItemClass(parent);
    } else {
      combo->KeepParent(parent);
    }
    combo->SetItemID(itemId);
    if (ValueOr([&] { return comboTag.HoldsObject() && Target(comboTag).TypeName() == "Collection"; }, false)) {
      combo->SetTag(comboTag);
    }
    wrapper = Variant(ObjectPtr(combo));
  }
  // The builder's own collections take the wrapper in C++, about forty a
  // window; anything else is asked by name.
  Try([&] { AddToCollection(controls, wrapper); });
  return wrapper;
}

namespace {

// A popup has no Style, Clear or Text, a combo box no FaceId: a member the
// control lacks is passed over without raising, as the raised error was.
void LetIfAnswered(const Variant& control, std::string_view name, const Variant& value) {
  if (HasMember(control, name)) Try([&] { LetMember(control, name, value); });
}

// The client's own bar control, whose members every kind shares (Caption,
// Tag, BeginGroup, Enabled, Visible, TooltipText, Width) are set in C++:
// about thirty controls a window, each given a handful. Null for anything
// else, which is set by name.
office::CommandBarControl* OwnBarControl(const Variant& control) {
  return control.HoldsObject() ? ObjectCast<office::CommandBarControl>(control.AsObject().get()) : nullptr;
}

// Style, which a button and a combo box answer each with its own values
// (anything else is asked whether it has one), and FaceId, a button's.
void SetControlStyle(office::CommandBarControl* own, const Variant& control, std::int32_t style) {
  if (auto* button = ObjectCast<office::CommandBarButton>(own)) {
    Try([&] { button->SetStyle(style); });
  } else if (auto* combo = ObjectCast<office::CommandBarComboBox>(own)) {
    Try([&] { combo->SetStyle(style); });
  } else {
    LetIfAnswered(control, "Style", Variant::Long(style));
  }
}

void SetControlFaceId(office::CommandBarControl* own, const Variant& control, std::int32_t faceId) {
  if (auto* button = ObjectCast<office::CommandBarButton>(own)) {
    Try([&] { button->SetFaceId(faceId); });
  } else {
    LetIfAnswered(control, "FaceId", Variant::Long(faceId));
  }
}

}  // namespace

Variant ControlBuilder::AddCommandBarControl(const Variant& owner, const Variant& controls,
                                             const ControlRequest& request) {
  modQVL::TraceScope trace(tracer_, "modQVL", "AddCommandBarControl");
  Variant control = Variant::Nothing();
  if (!owner.HoldsObject() || !request.bar.HoldsObject()) return control;
  // The request is read where it is: only an unknown key's caption differs
  // from it, and copying every request copied its texts and bar.
  const ControlRequest& r = request;
  std::string keylessCaption;
  const std::string* shownCaption = &r.caption;
  bool keyedDone = false;
  if (r.type == 0) {
    if (keyed_ && keyed_->BuildKeyed(owner, controls, r, control)) {
      keyedDone = true;
    } else {
      keylessCaption = WithoutAmpersands(r.caption);
      shownCaption = &keylessCaption;
    }
  }
  if (!keyedDone) {
    if (r.tag == kSaveAndCloseTag) {
      Variant barControls = ValueOr([&] { return GetMember(r.bar, "Controls"); }, Variant::Nothing());
      const std::string caption = faces_.OutlookBarPaneFound() ? std::string("&Save and Close")
                                                                : translator_.Translate("&Save and Close");
      Variant found = office::ProbeControl(barControls, caption);
      const bool usable = found.HoldsObject() && ValueOr([&] {
                            return GetMember(found, "Visible").ToBool() && GetMember(found, "Enabled").ToBool();
                          }, false);
      if (usable) {
        control = found;
      } else {
        Try([&] {
          control = CallMember(barControls, "Add", {Variant::Long(r.type), Variant(), Variant(), Variant::Long(1)});
        });
      }
    } else if (auto* bar = ObjectCast<office::CommandBar>(r.bar.AsObject().get())) {
      Try([&] { control = Variant(ObjectPtr(bar->Add(r.type, 0, {}, r.before, true))); });
    } else {
      Try([&] {
        control = CallMember(GetMember(r.bar, "Controls"), "Add",
                             {Variant::Long(r.type), Variant(), Variant(),
                              r.before != 0 ? Variant::Long(r.before) : Variant(), Variant(true)});
      });
    }
    office::CommandBarControl* const own = OwnBarControl(control);
    const bool builtIn =
        ValueOr([&] { return own ? own->BuiltIn() : GetMember(control, "BuiltIn").ToBool(); }, false);
    if (!builtIn) {
      Try([&] { own ? own->SetCaption(*shownCaption) : LetMember(control, "Caption", Variant(*shownCaption)); });
      Try([&] { own ? own->SetBeginGroup(r.beginGroup) : LetMember(control, "BeginGroup", Variant(r.beginGroup)); });
      Try([&] { own ? own->SetEnabled(true) : LetMember(control, "Enabled", Variant(true)); });
      Try([&] { own ? own->SetVisible(true) : LetMember(control, "Visible", Variant(true)); });
      SetControlStyle(own, control, r.style);
    }
    Try([&] { own ? own->SetTag(r.tag) : LetMember(control, "Tag", Variant(r.tag)); });
    if (!builtIn) {
      Try([&] {
        // Most controls have no tip, and "" translates to "": it is looked
        // up only while the execution log is written, which shows the lookup.
        std::string tip = r.toolTip.empty() && !tracer_.LoggingOn ? std::string() : translator_.Translate(r.toolTip);
        own ? own->SetTooltipText(std::move(tip)) : LetMember(control, "TooltipText", Variant(tip));
      });
      if (r.faceId != 0) SetControlFaceId(own, control, r.faceId);
      if (!r.faceMessageClass.empty()) SetFace(control, r.faceMessageClass, Variant::Nothing());
    }
    if (control.HoldsObject()) PasteFaceFile(control, r.faceFile);
    if (r.width != 0) Try([&] { own ? own->SetWidth(r.width) : LetMember(control, "Width", Variant::Long(r.width)); });
    WrapControl(owner, controls, control, r.type, r.comboTag);
    if (auto* combo = r.type != kControlButton ? ObjectCast<office::CommandBarComboBox>(own) : nullptr) {
      if (r.dropDownWidth != 0) Try([&] { combo->SetDropDownWidth(r.dropDownWidth); });
      Try([&] { combo->Clear(); });
      Try([&] { combo->SetText(std::string()); });
    } else if (r.type != kControlButton) {
      if (r.dropDownWidth != 0) LetIfAnswered(control, "DropDownWidth", Variant::Long(r.dropDownWidth));
      if (HasMember(control, "Clear")) Try([&] { CallMember(control, "Clear"); });
      LetIfAnswered(control, "Text", Variant(std::string()));
    }
  }
  office::CommandBarControl* const made = OwnBarControl(control);
  Try([&] { made ? made->SetVisible(true) : LetMember(control, "Visible", Variant(true)); });
  Try([&] { made ? made->SetEnabled(true) : LetMember(control, "Enabled", Variant(true)); });
  return control;
}

}  // namespace qv::modCommandBar
