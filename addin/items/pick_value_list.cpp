/*
 * Searches a window's form pages depth first for the tagged list box and copies out its entries as
 * text. Two helpers call each other to descend through nested containers, and the first match ends
 * the search. Apart from the tag test, a failed read is not caught here.
 */
#include "addin/items/pick_value_list.h"

#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::items {

namespace {


// Declared ahead because the two searches call each other.
Variant PickListIn(const Variant& controls);

// The pages of a multipage control, each searched in turn.
Variant PickListInPages(const Variant& pages) {
  const long count = GetMember(pages, "Count").ToLong();
  for (long p = 0; p < count; ++p) {
    const Variant page = CallMember(pages, "Item", {Variant::Long(static_cast<std::int32_t>(p))});
    const Variant found = PickListIn(GetMember(page, "Controls"));
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

Variant PickListIn(const Variant& controls) {
  const long count = GetMember(controls, "Count").ToLong();
  for (long i = 0; i < count; ++i) {
    const Variant control = CallMember(controls, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
    // The type is tested first, so Tag is read from list boxes only; an unreadable tag counts as
    // no match.
    if (TypeNameOf(control) == "ListBox" &&
        ValueOr([&] { return EqualsNoCase(GetMember(control, "Tag").Text(), kPickValueListTag); }, false)) {
      return control;
    }
    Variant found = Variant::Nothing();
    if (HasMember(control, "Pages")) found = PickListInPages(GetMember(control, "Pages"));
    if (!found.HoldsObject() && HasMember(control, "Controls")) found = PickListIn(GetMember(control, "Controls"));
    if (found.HoldsObject()) return found;
  }
  return Variant::Nothing();
}

}  // namespace

std::optional<std::vector<std::string>> PickValueListEntries(const Variant& window) {
  const Variant pages = GetMember(window, "ModifiedFormPages");
  const long count = GetMember(pages, "Count").ToLong();
  // ModifiedFormPages counts from 1, unlike Controls, Pages and List: two pages are items 1 and 2.
  for (long p = 1; p <= count; ++p) {
    const Variant page = CallMember(pages, "Item", {Variant::Long(static_cast<std::int32_t>(p))});
    const Variant list = PickListIn(GetMember(page, "Controls"));
    if (!list.HoldsObject()) continue;
    // A list box without entries yields an empty vector, distinct from nullopt, and later pages go
    // unsearched.
    std::vector<std::string> entries;
    const long entryCount = GetMember(list, "ListCount").ToLong();
    for (long i = 0; i < entryCount; ++i) {
      entries.push_back(GetMember(list, "List", {Variant::Long(static_cast<std::int32_t>(i))}).Text());
    }
    return entries;
  }
  return std::nullopt;
}

}  // namespace qv::items
