#include "addin/controls/form_control_lookup.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::controls {

namespace {

bool LookupIsSet(const Variant& v) { return v.IsObject() && v.AsObject() != nullptr; }

// A page's Controls hold every control on it, those inside frames and
// multipage controls too, and find them by name without regard to case.
Variant LookupOnPage(const Variant& page, const std::string& name) {
  Variant found = Variant::Nothing();
  Try([&] { found = CallMember(GetMember(page, "Controls"), "Item", {Variant(name)}); });
  return found;
}

// The window whose form pages an owner's controls lie on.
Variant LookupWindowOf(const Variant& owner) {
  Variant window = owner;
  const std::string type = LowerAscii(owner.AsObject()->TypeName());
  if (vb::Like(type, "cls*")) window = GetMember(owner, "GetClassItem");
  if (HasMember(window, "GetInspector")) window = GetMember(window, "GetInspector");
  return window;
}

// The first control of a page's Controls (indexed from 0) whose lower-case
// Tag matches.
Variant LookupTagIn(const Variant& controls, const std::string& pattern, bool useLike) {
  const std::int32_t count = GetMember(controls, "Count").ToLong();
  for (std::int32_t i = 0; i < count; ++i) {
    Variant control = Variant::Nothing();
    std::string tag;
    Try([&] {
      control = CallMember(controls, "Item", {Variant(i)});
      tag = vb::LCase(GetMember(control, "Tag").ToString());
    });
    if (tag.empty() && pattern.empty()) continue;
    if (useLike ? vb::Like(tag, "*" + pattern + "*") : tag == pattern) return control;
  }
  return Variant::Nothing();
}

}  // namespace

Variant GetControlByTag(const Variant& owner, const std::string& tag, bool useLike) {
  Variant found = Variant::Nothing();
  if (!LookupIsSet(owner)) return found;
  const std::string pattern = vb::LCase(tag);
  Try([&] {
    const Variant pages = GetMember(LookupWindowOf(owner), "ModifiedFormPages");
    const std::int32_t count = GetMember(pages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !LookupIsSet(found); ++i) {
      Try([&] { found = LookupTagIn(GetMember(CallMember(pages, "Item", {Variant(i)}), "Controls"), pattern, useLike); });
    }
  });
  return found;
}

Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag, const std::string& type) {
  Variant found = Variant::Nothing();
  if (!LookupIsSet(controls)) return found;
  Try([&] {
    const std::int32_t count = GetMember(controls, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !LookupIsSet(found); ++i) {
      Try([&] {
        const Variant wrapper = CallMember(controls, "Item", {Variant(i)});
        if (!LookupIsSet(wrapper) || !vb::Like(wrapper.AsObject()->TypeName(), type + "*")) return;
        if (GetMember(GetMember(wrapper, "GetClassItem"), "Tag").ToString() == tag) found = wrapper;
      });
    }
  });
  return found;
}

Variant GetControlByName(const Variant& owner, const std::string& name) {
  Variant found = Variant::Nothing();
  if (!LookupIsSet(owner) || name.empty()) return found;
  Try([&] {
    const Variant pages = GetMember(LookupWindowOf(owner), "ModifiedFormPages");
    const std::int32_t count = GetMember(pages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !LookupIsSet(found); ++i) {
      found = LookupOnPage(CallMember(pages, "Item", {Variant(i)}), name);
    }
  });
  return found;
}

void FormControlLookup::RefreshViewControls(const Variant& item, const Variant& controls) {
  views_->RefreshViewControls(item, controls);
}

}  // namespace qv::controls
