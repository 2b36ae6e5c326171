#include "addin/controls/form_control_lookup.h"

#include <cstdint>
#include <optional>

#include "addin/runtime/addin_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

// The holder's Count, or nothing when it cannot be read.
std::optional<std::int32_t> HolderCount(const Variant& controls) {
  std::optional<std::int32_t> count;
  if (!controls.HoldsObject()) return count;
  Try([&] { count = GetMember(controls, "Count").ToLong(); });
  return count;
}

Variant HolderMember(const Variant& controls, std::int32_t index) {
  return CallMember(controls, "Item", {Variant::Long(index)});
}

// The type test of the holder scans: the type name, lower-cased, contains
// the type asked for (a pattern: its wildcards act as such; a malformed one
// raises, which counts as no match).
bool HolderTypeMatches(const Variant& object, const std::string& type) {
  std::string pattern(1, '*');
  pattern += vb::LCase(type);
  pattern += '*';
  return vb::Like(vb::LCase(TypeNameOf(object)), pattern);
}

std::string HolderControlTag(const Variant& member) { return GetMember(runtime::RequireAddinObject<runtime::WrapperFace>(member).ClassItem(), "Tag").ToString(); }

// Whether a member is a wrapper of the add-in: any other member of the type
// asked has no tag to compare, and asked for one it raised, to be caught,
// once a member and a window.
bool HolderIsWrapper(const Variant& member) { return runtime::AsAddinObject<runtime::WrapperFace>(member) != nullptr; }

}  // namespace

Variant GetControlByType(const Variant& controls, const std::string& type) {
  std::optional<std::int32_t> count = HolderCount(controls);
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant member = Variant::Nothing();
    if (!Try([&] { member = HolderMember(controls, i); })) {
      count = HolderCount(controls);
      continue;
    }
    // Most members are wrappers without an Object: asking it of them would
    // raise and be caught once a member and a window.
    const bool matches = Test([&] { return HolderTypeMatches(member, type); }) == Tri::True ||
                         (HasMember(member, "Object") &&
                          Test([&] { return HolderTypeMatches(GetMember(member, "Object"), type); }) == Tri::True);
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
  const std::string wanted = vb::LCase(tag);
  const std::string bare = vb::LCase(fieldPrefix.empty() ? tag : vb::Replace(tag, fieldPrefix, ""));
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant found = Variant::Nothing();
    Try([&] {
      const Variant member = HolderMember(controls, i);
      if (!HolderTypeMatches(member, type) || !HolderIsWrapper(member)) return;
      const std::string controlTag = vb::LCase(HolderControlTag(member));
      if (controlTag == wanted || controlTag == bare) found = runtime::RequireAddinObject<runtime::WrapperFace>(member).ClassItem();
    });
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag, const std::string& type) {
  const std::optional<std::int32_t> count = HolderCount(controls);
  for (std::int32_t i = 1; count && i <= *count; ++i) {
    Variant found = Variant::Nothing();
    Try([&] {
      const Variant member = HolderMember(controls, i);
      if (!member.HoldsObject() || !vb::Like(TypeNameOf(member), type + "*") || !HolderIsWrapper(member)) return;
      if (HolderControlTag(member) == tag) found = member;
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
