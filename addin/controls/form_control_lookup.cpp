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

}  // namespace

Variant GetControlByName(const Variant& owner, const std::string& name) {
  Variant found = Variant::Nothing();
  if (!LookupIsSet(owner) || name.empty()) return found;
  Try([&] {
    Variant window = owner;
    const std::string type = LowerAscii(owner.AsObject()->TypeName());
    if (vb::Like(type, "cls*")) window = GetMember(owner, "GetClassItem");
    if (HasMember(window, "GetInspector")) window = GetMember(window, "GetInspector");
    const Variant pages = GetMember(window, "ModifiedFormPages");
    const std::int32_t count = GetMember(pages, "Count").ToLong();
    for (std::int32_t i = 1; i <= count && !LookupIsSet(found); ++i) {
      found = LookupOnPage(CallMember(pages, "Item", {Variant(i)}), name);
    }
  });
  return found;
}

void FormControlLookup::RefreshViewControls(const Variant&, const Variant&) {
  Raise(err::ObjectNotSet, "Quorvel", "The form controls' view-control refresh is not built yet");
}

}  // namespace qv::controls
