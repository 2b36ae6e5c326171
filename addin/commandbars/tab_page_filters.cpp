/*
 * Builds, from plain strings alone, the filter text for a page's view control and the field its
 * folder is sorted on. A pair of associations decides first, then the Documents page, and the
 * general linked-items filter takes what remains.
 */
#include "addin/commandbars/tab_page_filters.h"

#include "addin/controls/view_control_filters.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/filter.h"

namespace qv::modCommandBar {

namespace {

// Matches no item: what an unsaved contact is compared with.
constexpr const char* kTabPageNoIdentity = "oParentItem.EntryID";
constexpr const char* kTabPageLinksSortField = "qvLinks";
// Fixed names: these do not follow the prefix setting.
constexpr const char* kTabPageOwnKeyField = "qvSearchKey";

}  // namespace

std::string TabPageSortMarker(const std::string& folderAlias, const std::string& sortField) {
  return "Sort " + folderAlias + " - " + sortField;
}

TabPageFilter TabPageRestriction(const TabPageFilterInput& in) {
  const std::string k = in.saved ? in.searchKey : std::string(kTabPageNoIdentity);
  if (in.associations.size() == 2) {
    const auto& a = in.associations;
    if (vb::LCase(a[0]) == vb::LCase(a[1])) {
      return {controls::LinkedToKeyFilter(in.prefix, k), kTabPageLinksSortField};
    }
    // With prefix "qv", item alias "Contacts" and the associations "contacts" and "Companies", the
    // field is "qvAssociatingSearchKey"; with the pair the other way round it is
    // "qvAssociatedSearchKey".
    const std::string field = in.prefix + (vb::LCase(a[0]) == vb::LCase(in.itemAlias) ? "AssociatingSearchKey"
                                                                                        : "AssociatedSearchKey");
    return {controls::ViewFilterTerm(field, k), field};
  }
  if (vb::LCase(in.pageAlias) == "documents") {
    return {controls::ViewFilterTerm("Mileage", k + ";") + " OR " + controls::LinkedToKeyFilter(in.prefix, k), ""};
  }
  std::string restriction = controls::LinkedToKeyFilter(in.prefix, in.searchKey);
  // A contacts folder can hold the contact itself, so the contact's own key is excluded.
  if (in.contactFolder) restriction += " AND [" + std::string(kTabPageOwnKeyField) + "] <> " + outlook::Quote(in.searchKey);
  return {restriction, kTabPageLinksSortField};
}

}  // namespace qv::modCommandBar
