/*
 * Walks the controls on an item's custom form pages, tells the kind of each and connects the
 * supported ones with wrapper objects. MapItemControls drives the pass and translates page names
 * and captions on the way; BindControl then loads lists, applies the defaults of the Tag and gives
 * the wrapper its item, control and item wrapper in a fixed order. Most steps run under Try or
 * ValueOr, so a page or control that fails is skipped while the rest are still bound. Controls of
 * the program's own forms classes are read directly in C++, others by member name.
 */
#include "addin/controls/control_binding.h"

#include <array>

#include "addin/controls/control_tags.h"
#include "addin/controls/control_wrapper.h"
#include "addin/controls/tag_prefix_keys.h"
#include "addin/controls/view_controls.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/tag_parser.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/add_to_collection.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/forms/container.h"
#include "platform/forms/control.h"
#include "platform/forms/form_page.h"

namespace qv::controls {

namespace {

// The keys DefaultControlValue reads, in its order.
constexpr std::array<PrefixKey, 3> kBindingDefaultKeys{{{"DEFAULT"}, {"WIDTH"}, {"HEIGHT"}}};
// These are positions in kBindingDefaultKeys and are compared with part.key, so they must change
// together with the order of that array. HEIGHT has no constant because it is the remaining case.
constexpr std::size_t kBindingDefaultKey = 0;
constexpr std::size_t kBindingWidthKey = 1;

// A combo box with this Style is a drop-down list: filled at open, and its
// text is the item's field the Tag names.
constexpr std::int32_t kBindingDropDownList = 2;

// An object that does not tell its type name gives the empty text, which matches no control kind.
std::string BindingTypeName(const Variant& object) {
  return ValueOr([&] { return TypeNameOf(object); }, std::string());
}

// A form's own control, whose texts and hosted type are read in C++ (a
// window's binding asks each of its controls several times); null for
// anything else, which is asked by name.
const forms::Control* BindingFormControl(const Variant& control) {
  // The pointer is borrowed: it may be used only while the variant keeps the control alive.
  return control.HoldsObject() ? ObjectCast<forms::Control>(control.AsObject().get()) : nullptr;
}

// The type name of the object a control hosts; empty when it hosts none.
std::string BindingHostedTypeName(const Variant& control) {
  if (const forms::Control* own = BindingFormControl(control)) return own->InterfaceName();
  return ValueOr([&] { return BindingTypeName(GetMember(control, "Object")); }, std::string());
}

std::string BindingText(const Variant& control, std::string_view member) {
  // Only Tag and Name are answered directly; another member of a form's own control is still read
  // by name.
  if (const forms::Control* own = BindingFormControl(control)) {
    if (member == "Tag") return own->Tag();
    if (member == "Name") return own->Name();
  }
  return ValueOr([&] { return GetMember(control, member).ToString(); }, std::string());
}

bool BindingIsTabControlForViews(const Variant& control) {
  // The word may stand anywhere in the Tag and in any case, so "MyViewControls" qualifies. A tab
  // control that fails both tests gets no wrapper.
  if (vb::LCase(BindingText(control, "Tag")).find("viewcontrol") != std::string::npos) return true;
  return vb::LCase(BindingText(control, "Name")) == vb::LCase(kPagesTabControlName);
}

// A value that shows nothing: Empty, Null or an empty text.
bool BindingShowsNothing(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) return true;
  // A value that cannot be turned into text counts as data, so a default does not overwrite it.
  return ValueOr([&] { return value.ToString().empty(); }, false);
}

// The control shows no data yet: its Value (else its Text) is empty, or
// neither can be read.
bool BindingControlIsEmpty(const Variant& control) {
  Variant shown;
  // Text is asked only when Value cannot be read; a Value that is empty settles the answer.
  if (Try([&] { shown = GetMember(control, "Value"); })) return BindingShowsNothing(shown);
  if (Try([&] { shown = GetMember(control, "Text"); })) return BindingShowsNothing(shown);
  return true;
}

ControlWrapper* BindingWrapperOf(const Variant& wrapper) {
  if (!wrapper.HoldsObject()) return nullptr;
  return dynamic_cast<ControlWrapper*>(wrapper.AsObject().get());
}

}  // namespace

std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::CommandButton: return "command button";
    case ControlKind::ComboBox: return "combo box";
    case ControlKind::ListBox: return "list box";
    case ControlKind::TextBox: return "text box";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::ViewControl: return "view control";
    case ControlKind::MultiPage: return "tab control";
    case ControlKind::None: break;
  }
  return "none";
}

// The first match wins. Both the control's own type and the type it hosts are looked at, because
// either may be the one that tells the kind. A control without a match is None: it gets no
// wrapper, but its caption may still be translated and the message author still filled in.
ControlKind ControlKindOf(const Variant& control) {
  if (!control.HoldsObject()) return ControlKind::None;
  // Compared as views: a window's binding tells the kind of each of its
  // controls, up to a dozen names each.
  const std::string ownName = BindingTypeName(control);
  const std::string hostedName = BindingHostedTypeName(control);
  const std::string_view own = ownName;
  const std::string_view hosted = hostedName;
  // Command buttons are recognised only by what they host and list boxes only by their own type;
  // the other kinds are recognised by either.
  if (hosted == "ICommandButton") return ControlKind::CommandButton;
  if (own == "ComboBox" || hosted == "IMdcCombo") return ControlKind::ComboBox;
  if (own == "ListBox") return ControlKind::ListBox;
  if (own == "TextBox" || hosted == "IMdcText") return ControlKind::TextBox;
  if (own == "CheckBox" || hosted == "IMdcCheckBox") return ControlKind::CheckBox;
  if (own == "ViewCtl" || own == "OVCtl" || hosted == "IOVCtl") return ControlKind::ViewControl;
  if ((own == "MultiPage" || hosted == "IMultiPage") && BindingIsTabControlForViews(control)) {
    return ControlKind::MultiPage;
  }
  return ControlKind::None;
}

// Outlook assigns the EntryID when an item is first saved, so an empty one means a new item. An
// EntryID that cannot be read counts as not new, which keeps DefaultControlValue from overwriting
// data already shown.
bool IsNewItem(const Variant& item) {
  return ValueOr([&] { return GetMember(item, "EntryID").ToString().empty(); }, false);
}

void ControlBinding::MapItemControls(const Variant& item, const Variant& controls, const Variant& itemWrapper) {
  modQVL::TraceScope trace(s_.tracer, "modQuorvel", "MapItemControls");
  Variant pages;
  // Without the inspector's form pages there is nothing to bind, and the collection of controls
  // stays as it was.
  if (!Try([&] { pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"); })) return;
  // The client's own pages and their controls are read in C++, about
  // twenty-five controls a window; anything else by name. Either raises at
  // the same step.
  auto* ownPages = pages.HoldsObject() ? ObjectCast<forms::FormPageList>(pages.AsObject().get()) : nullptr;
  const std::int32_t pageCount = ValueOr(
      [&] { return ownPages ? static_cast<std::int32_t>(ownPages->Count()) : GetMember(pages, "Count").ToLong(); }, 0);
  const bool translate = ValueOr([&] { return s_.neighbours.TranslateForms(); }, false);
  const bool newItem = IsNewItem(item);
  // Pages count from 1 but the controls on a page from 0: two pages are Item(1) and Item(2), while
  // three controls are Item(0) to Item(2). A count that cannot be read is 0 and skips the loop.
  for (std::int32_t p = 1; p <= pageCount; ++p) {
    Variant page;
    if (!Try([&] {
          page = ownPages ? Variant(ObjectPtr(ownPages->Item(Variant::Long(p))))
                          : CallMember(pages, "Item", {Variant::Long(p)});
        })) {
      continue;
    }
    if (translate) TranslatePage(page);
    Variant pageControls;
    if (!Try([&] {
          auto* ownPage = ObjectCast<forms::FormPage>(page.HoldsObject() ? page.AsObject().get() : nullptr);
          pageControls = ownPage ? Variant(ObjectPtr(ownPage->Controls())) : GetMember(page, "Controls");
        })) {
      continue;
    }
    auto* ownControls =
        pageControls.HoldsObject() ? ObjectCast<forms::ControlList>(pageControls.AsObject().get()) : nullptr;
    const std::int32_t count = ValueOr(
        [&] {
          return ownControls ? static_cast<std::int32_t>(ownControls->Count())
                             : GetMember(pageControls, "Count").ToLong();
        },
        0);
    for (std::int32_t c = 0; c < count; ++c) {
      Variant control;
      if (!Try([&] {
            control = ownControls ? Variant(ObjectPtr(ownControls->Item(Variant::Long(c))))
                                  : CallMember(pageControls, "Item", {Variant::Long(c)});
          })) {
        continue;
      }
      if (translate && HasMember(control, "Caption")) {
        Try([&] {
          const std::string caption = GetMember(control, "Caption").ToString();
          const std::string translated = s_.translator.Translate(caption);
          // A caption is written only when the translation differs, so unchanged controls are not
          // touched.
          if (translated != caption) LetMember(control, "Caption", Variant(translated));
        });
      }
      BindControl(control, item, controls, itemWrapper, newItem);
    }
  }
}

// A failure here leaves the page name as it was, and the controls of the page are still bound.
void ControlBinding::TranslatePage(const Variant& page) {
  Try([&] {
    const std::string name = GetMember(page, "Name").ToString();
    const std::string translated = s_.translator.Translate(name);
    if (translated != name) LetMember(page, "Name", Variant(translated));
  });
}

void ControlBinding::BindControl(const Variant& control, const Variant& item, const Variant& controls,
                                 const Variant& itemWrapper, bool newItem) {
  const ControlKind kind = ControlKindOf(control);
  std::shared_ptr<ControlWrapper> wrapper;
  // A view control needs no wrapper because it is collected as itself. If the wrapper cannot be
  // made, the list of a combo or list box is still loaded, with Nothing passed in its place, but
  // the control is not collected.
  if (kind != ControlKind::None && kind != ControlKind::ViewControl) {
    wrapper = ValueOr([&] { return s_.wrappers.NewWrapper(kind); }, nullptr);
  }
  const Variant wrapperObject = wrapper ? Variant(ObjectPtr(wrapper)) : Variant::Nothing();

  switch (kind) {
    case ControlKind::ComboBox: LoadComboBox(control, item, itemWrapper, wrapperObject); break;
    case ControlKind::ListBox:
      Try([&] { s_.neighbours.LoadListControl(itemWrapper, wrapperObject, control); });
      break;
    case ControlKind::TextBox:
    case ControlKind::CheckBox: SetTextBoxControl(control, item, itemWrapper, wrapperObject); break;
    case ControlKind::ViewControl:
      // A view control is kept as itself and takes no Tag defaults.
      Try([&] { s_.neighbours.LoadViewControl(item, control); });
      Try([&] { CallMember(controls, "Add", {control}); });
      break;
    case ControlKind::CommandButton:
    case ControlKind::MultiPage:
    case ControlKind::None: break;
  }

  if (wrapper) {
    // The order matters. Defaults are written before SetObject starts following the control's
    // events, so they raise no change in the wrapper. The item is set before the control because a
    // stage check box compares itself with the item's stage in SetObject. SetParentItemClass comes
    // after both, since a combo box then runs its change handler, which reads them.
    DefaultControlValue(control, newItem);
    Try([&] { wrapper->SetParent(item); });
    Try([&] { wrapper->SetItemID(runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ItemID()); });
    Try([&] { wrapper->SetObject(control); });
    Try([&] { wrapper->SetParentItemClass(itemWrapper); });
    // Each step has its own Try, so the wrapper is collected even when an earlier step failed.
    Try([&] { AddToCollection(controls, wrapperObject); });
  }

  // Tested by name for every kind of control, and after the defaults, so the author replaces a
  // default from the Tag.
  if (BindingText(control, "Name") == kMessageAuthorControlName) {
    Try([&] { LetMember(control, "Value", Variant(s_.neighbours.MessageAuthor(item))); });
  }
}

void ControlBinding::LoadComboBox(const Variant& control, const Variant& item, const Variant& itemWrapper,
                                  const Variant& comboWrapper) {
  const std::string tag = BindingText(control, "Tag");
  const bool preloadDefault = ValueOr([&] { return s_.neighbours.PreloadPickLists(); }, false);
  const bool preload = PreloadedAtOpen(s_.tracer, s_.boxes, tag, preloadDefault);
  const bool fileAs = vb::UCase(BindingText(control, "Name")) == "FILEAS";
  const bool dropDownList =
      ValueOr([&] { return GetMember(control, "Style").ToLong() == kBindingDropDownList; }, false);
  // The remaining lists wait for oComboBox_DropButtonClick, so opening the window does not load
  // them.
  if (preload || fileAs || dropDownList) {
    Try([&] { s_.neighbours.LoadListControl(itemWrapper, comboWrapper, control); });
  }
  if (!dropDownList) return;
  // The text is set after the list is loaded because a drop-down list accepts only text that is
  // among its entries. If the Tag's FieldName is "City", the box shows the item's City value;
  // without a FieldName the text is left alone.
  Try([&] {
    const std::string field = modQVL::GetValueFromDelim(s_.tracer, s_.boxes, tag, "FieldName").ToString();
    if (field.empty()) return;
    LetMember(control, "Text", s_.neighbours.FormFieldValue(item, field));
  });
}

void ControlBinding::SetTextBoxControl(const Variant& control, const Variant&, const Variant&,
                                       const Variant& controlWrapper) {
  modQVL::TraceScope trace(s_.tracer, "modQuorvel", "SetTextBoxControl");
  std::string tag;
  try {
    // Read without the fallback of BindingText, so a Tag that cannot be read is shown as an error
    // and the journal flag stays unset.
    tag = GetMember(control, "Tag").ToString();
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(s_.boxes, "SetTextBoxControl", e);
    return;
  }
  if (!TagAsksForJournal(tag)) return;
  // A check box's wrapper keeps the flag too, for its readers; nothing acts
  // on it there.
  if (ControlWrapper* wrapper = BindingWrapperOf(controlWrapper)) wrapper->SetJournal(true);
}

// Applies the DEFAULT, WIDTH and HEIGHT parts of the Tag. A new item takes the default even when
// the control already shows something; a saved item takes it only when the control shows nothing.
// Width and height are set in both cases.
void ControlBinding::DefaultControlValue(const Variant& control, bool newItem) {
  // A Tag that cannot be read counts as none.
  const std::string tag = BindingText(control, "Tag");
  if (tag.empty()) return;
  bool defaultApplied = false;
  ForEachPrefixTagPart(tag, kBindingDefaultKeys, [&](const PrefixTagPart& part) {
    bool done = true;
    if (part.key == kBindingDefaultKey) {
      // The data the item holds wins over the form's default.
      if (!newItem && !BindingControlIsEmpty(control)) return true;
      // Text is tried only when setting Value fails, so a successful default is written once.
      done = Try([&] { LetMember(control, "Value", Variant(part.value)); }) ||
             Try([&] { LetMember(control, "Text", Variant(part.value)); });
      if (done) defaultApplied = true;
    } else {
      const char* member = part.key == kBindingWidthKey ? "Width" : "Height";
      // Val reads the leading number and ignores what follows: "120 pt" gives 120, and text
      // without a leading number gives 0.
      done = Try([&] { LetMember(control, member, Variant(vb::Val(part.value))); });
    }
    // Once a default has been applied, a later part that fails still reports true: DEFAULT set and
    // then WIDTH refused gives true, while WIDTH refused without a default gives false.
    return done || defaultApplied;
  });
}

}  // namespace qv::controls
