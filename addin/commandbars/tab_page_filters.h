#pragma once
// The restriction that points a contact window's tab-page view control at
// the items linked to the contact, and the field the page's folder is sorted
// on once per session. Every value taken from an item or a folder class
// goes in quoted (the view control's dialect, platform/outlook/view_filter.h),
// so a key or prefix holding quotes stays one value.
#include <string>
#include <vector>

namespace qv::modCommandBar {

// What decides a page's restriction.
struct TabPageFilterInput {
  std::string prefix;                     // the user-property prefix
  std::string pageAlias;                  // the page's alias (A)
  std::string itemAlias;                  // the item wrapper's Alias
  std::vector<std::string> associations;  // the current folder class's
  // The current folder class's folder holds contacts (its
  // DefaultMessageClass is like "IPM.Contact*").
  bool contactFolder = false;
  std::string searchKey;  // the contact's search key
  bool saved = true;      // the contact has an EntryID
  bool operator==(const TabPageFilterInput&) const = default;
};

struct TabPageFilter {
  std::string restriction;
  std::string sortField;  // empty: the folder is not sorted
};

// The key a page's folder is marked sorted under in the session value
// cache: "Sort <folder alias> - <field>".
std::string TabPageSortMarker(const std::string& folderAlias, const std::string& sortField);

// The page's restriction and sort field:
// - an association folder whose two aliases are equal (any case): the items
//   whose link list holds the contact, sorted on "qvLinks";
// - an association folder whose first alias is the item's (any case): the
//   association items naming the contact as associating item, sorted on
//   that field; any other association folder: as associated item;
// - the page "Documents" (any case): documents keep their links in Mileage,
//   so either list; not sorted;
// - any other page: the items whose link list holds the contact, and on a
//   contacts folder not the contact itself; sorted on "qvLinks".
// A contact never saved has no identity yet: the association and document
// filters then compare with a text no item holds ("oParentItem.EntryID").
TabPageFilter TabPageRestriction(const TabPageFilterInput& in);

}  // namespace qv::modCommandBar
