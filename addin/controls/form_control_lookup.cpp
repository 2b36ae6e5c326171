#include "addin/controls/form_control_lookup.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/object_cast.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/control.h"

namespace qv::controls {

namespace {

// The add-in's own holders are collections: their Count and Item are read
// in C++, as the names would read them. Every item window's routing and bars
// scan the explorer's and the window's holders this way.
Collection* HeldCollection(const Variant& controls) {
  return controls.HoldsObject() ? ObjectCast<Collection>(controls.AsObject().get()) : nullptr;
}

// The holder's Count, or nothing when it cannot be read.
std::optional<std::int32_t> HolderCount(const Variant& controls) {
  std::optional<std::int32_t> count;
  if (!controls.HoldsObject()) return count;
  if (const Collection* held = HeldCollection(controls)) return static_cast<std::int32_t>(held->Count());
  Try([&] { count = GetMember(controls, "Count").ToLong(); });
  return count;
}

Variant HolderMember(const Variant& controls, std::int32_t index) {
  if (const Collection* held = HeldCollection(controls)) return held->Item(Variant::Long(index));
  return CallMember(controls, "Item", {Variant::Long(index)});
}

bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text, lower-cased, is `lowered`: without a lower-cased copy
// when the text is plain ASCII, which lower-cases byte for byte.
bool LowersTo(std::string_view text, std::string_view lowered) {
  // `lowered` holds no capital, so folding both sides answers the same.
  return PlainAscii(text) ? EqualsNoCase(text, lowered) : vb::LCase(std::string(text)) == lowered;
}

// The type test of the holder scans, made once a scan: the type name,
// lower-cased, contains the type asked for (a pattern: its wildcards act as
// such; a malformed one raises, which counts as no match). A type without
// wildcards is looked for in a plain ASCII name as it is, which is what
// the pattern matches there.
class HolderType {
 public:
  explicit HolderType(const std::string& type) : lowered_(vb::LCase(type)), pattern_("*" + lowered_ + "*") {
    plain_ = PlainAscii(lowered_) && lowered_.find_first_of("*?#[") == std::string::npos;
  }
  bool Matches(const Variant& object) const {
    const std::string name = TypeNameOf(object);
    if (plain_ && PlainAscii(name)) {
      return std::search(name.begin(), name.end(), lowered_.begin(), lowered_.end(),
                         [](char a, char b) { return FoldAscii(a) == b; }) != name.end();
    }
    return vb::Like(vb::LCase(name), pattern_);
  }

 private:
  std::string lowered_;
  std::string pattern_;
  bool plain_ = false;
};

// The Tag of a member's control when the member is one of the add-in's
// wrappers; nothing for any other member, which no lookup by tag finds.
// Asking such a member raised, and the error was caught, once a member at
// every lookup (a window's "Related" list is looked up at each click).
// The Tag of a wrapper's control. A bar control is asked in C++, not by
// name: the window's "Related" list is looked up this way at every click.
std::string ControlTag(const Variant& control) {
  if (auto* bar = control.HoldsObject() ? ObjectCast<office::CommandBarControl>(control.AsObject().get()) : nullptr) {
    return bar->Tag();
  }
  return GetMember(control, "Tag").ToString();
}

// The bar control a wrapper wraps, or null for any other control. Most of
// a window's wrapped controls are bar buttons, told by their exact type
// first: the cast searching the class tree cost more than the comparison
// of the Tag it was made for.
const office::CommandBarControl* BarControlOf(const Variant& control) {
  if (!control.HoldsObject()) return nullptr;
  Object* object = control.AsObject().get();
  if (typeid(*object) == typeid(office::CommandBarButton)) return static_cast<office::CommandBarButton*>(object);
  if (typeid(*object) == typeid(office::CommandBarComboBox)) return static_cast<office::CommandBarComboBox*>(object);
  return ObjectCast<office::CommandBarControl>(object);
}

// Whether a wrapper's control has exactly that Tag: a bar control's Tag is
// compared where it is held, not copied out first.
bool ControlTagIs(const Variant& control, std::string_view tag) {
  if (const office::CommandBarControl* bar = BarControlOf(control)) return bar->TagIs(tag);
  return GetMember(control, "Tag").ToString() == tag;
}

// Whether a wrapper's control's Tag, lower-cased, is either text: a bar
// control's Tag is compared where it is held, not copied out first.
bool ControlTagLowersTo(const Variant& control, std::string_view one, std::string_view other) {
  if (const office::CommandBarControl* bar = BarControlOf(control)) {
    const std::string_view text = bar->TagView();
    return LowersTo(text, one) || LowersTo(text, other);
  }
  const std::string text = ControlTag(control);
  return LowersTo(text, one) || LowersTo(text, other);
}

std::optional<std::string> HolderWrapperTag(const Variant& member) {
  auto* face = runtime::AsAddinObject<runtime::WrapperFace>(member);
  if (!face) return std::nullopt;
  return ControlTag(face->ClassItem());
}

}  // namespace

Variant GetControlByType(const Variant& controls, const std::string& type) {
  const HolderType wanted(type);
  std::optional<std::int32_t> count = HolderCount(controls);
  // The add-in's own holders are read in place, without Item's index
  // lookup: each window's bars and pages scan its sixty-odd wrappers so.
  const Collection* held = HeldCollection(controls);
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant member = Variant::Nothing();
    // A place a holder no longer has is passed over, as Item's error is.
    if (held ? i > held->Count() : !Try([&] { member = HolderMember(controls, i); })) {
      count = HolderCount(controls);
      continue;
    }
    if (held) member = held->At(static_cast<std::size_t>(i - 1));
    // Most members are wrappers without an Object: asking it of them would
    // raise and be caught once a member and a window.
    const bool matches = Test([&] { return wanted.Matches(member); }) == Tri::True ||
                         (HasMember(member, "Object") &&
                          Test([&] { return wanted.Matches(GetMember(member, "Object")); }) == Tri::True);
    if (matches) {
      // A control that is no wrapper of the add-in is its own answer.
      Variant wrapped = Variant::Nothing();
      if (auto* face = runtime::AsAddinObject<runtime::WrapperFace>(member)) Try([&] { wrapped = face->ClassItem(); });
      return wrapped.HoldsObject() ? wrapped : member;
    }
    count = HolderCount(controls);
  }
  return Variant::Nothing();
}

Variant GetControlByTypeAndTag(const Variant& controls, const std::string& type, const std::string& tag,
                               const std::string& fieldPrefix) {
  const std::optional<std::int32_t> count = HolderCount(controls);
  const HolderType holderType(type);
  const std::string wanted = vb::LCase(tag);
  const std::string bare = vb::LCase(fieldPrefix.empty() ? tag : vb::Replace(tag, fieldPrefix, ""));
  // The add-in's own holders are read in place, and a bar control's Tag
  // compared where it is held: every item window's routing looks for the
  // explorer's switch button among the explorer's sixty-odd wrappers this
  // way, and each member was fetched through Item, its Tag copied out and
  // its control asked for twice.
  const Collection* held = HeldCollection(controls);
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant found = Variant::Nothing();
    Try([&] {
      Variant member = Variant::Nothing();
      if (held) {
        // A place the collection no longer has is passed over, as Item's
        // error is.
        if (i > held->Count()) return;
        member = held->At(static_cast<std::size_t>(i - 1));
      } else {
        member = HolderMember(controls, i);
      }
      if (!holderType.Matches(member)) return;
      auto* face = runtime::AsAddinObject<runtime::WrapperFace>(member);
      if (!face) return;
      Variant control = face->ClassItem();
      if (ControlTagLowersTo(control, wanted, bare)) found = std::move(control);
    });
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag, const std::string& type) {
  // The add-in's own holders are collections: their members are read in
  // C++, each from its place without Item's index lookup. A wrapper
  // without its control cannot answer a tag and is passed over without
  // raising.
  // Each member is read in place and its control asked for once, not
  // copied out with the others and asked twice.
  if (const Collection* held = HeldCollection(controls)) {
    const long count = held->Count();
    for (long i = 1; i <= count; ++i) {
      Variant found = Variant::Nothing();
      Try([&] {
        // A place the collection no longer has (a member's control changed
        // it) is passed over, as Item's error would be.
        if (i > held->Count()) return;
        const Variant member = held->At(static_cast<std::size_t>(i - 1));
        if (!member.HoldsObject() || (!type.empty() && !vb::Like(TypeNameOf(member), type + "*"))) return;
        auto* face = runtime::AsAddinObject<runtime::WrapperFace>(member);
        if (!face) return;
        const Variant control = face->ClassItem();
        if (!control.HoldsObject()) return;
        if (ControlTagIs(control, tag)) found = member;
      });
      if (found.HoldsObject()) return found;
    }
    return Variant::Nothing();
  }
  const std::optional<std::int32_t> count = HolderCount(controls);
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant found = Variant::Nothing();
    Try([&] {
      const Variant member = HolderMember(controls, i);
      // Any type name is like "*".
      if (!member.HoldsObject() || (!type.empty() && !vb::Like(TypeNameOf(member), type + "*"))) return;
      if (HolderWrapperTag(member) == tag) found = member;
    });
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

Variant GetPageControlByName(const Variant& itemWrapper, const std::string& name) {
  Variant found = Variant::Nothing();
  Try([&] {
    const Variant pages = GetMember(GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(itemWrapper).ClassItem(), "GetInspector"), "ModifiedFormPages");
    const std::int32_t count = GetMember(pages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !found.HoldsObject(); ++i) {
      Try([&] { found = CallMember(GetMember(HolderMember(pages, i), "Controls"), "Item", {Variant(name)}); });
    }
  });
  return found.HoldsObject() ? found : Variant::Nothing();
}

Variant GetControlByName(const Variant& owner, const std::string& name) {
  if (!owner.HoldsObject()) return Variant::Nothing();
  const bool bare = TypeNameOf(owner) == "Collection";
  Variant controls = owner;
  if (!bare && !Try([&] { controls = GetMember(owner, "Controls"); })) return Variant::Nothing();
  const std::optional<std::int32_t> count = HolderCount(controls);
  if (!count) return Variant::Nothing();
  for (std::int32_t i = 1; i <= *count; ++i) {
    Variant found = Variant::Nothing();
    Try([&] {
      const Variant control = runtime::RequireAddinObject<runtime::WrapperFace>(HolderMember(controls, i)).ClassItem();
      if (GetMember(control, "Name").ToString() == name) found = control;
    });
    if (found.HoldsObject()) return found;
  }
  return bare ? Variant::Nothing() : GetPageControlByName(owner, name);
}

void FormControlLookup::RefreshViewControls(const Variant& item, const Variant& controls) {
  views_->RefreshViewControls(item, controls);
}

}  // namespace qv::controls
