/*
 * Turns a control's Tag text into settings and picks one row source from them. ReadListControlTag
 * gets the parts one at a time from ForEachPrefixTagPart, each with the index of its key, and
 * fills a ListControlTag. ListSourceOf then ranks what was filled, so a Tag naming several sources
 * still yields one.
 */
#include "addin/controls/list_control_tag.h"

#include <array>

#include "addin/controls/tag_prefix_keys.h"

namespace qv::controls {

namespace {

// The enumerators are positions in kListTagKeys, so both lists must change together and keep the
// same order.
enum ListTagKey : std::size_t {
  kListPickList,
  kListFieldName,
  kListField,
  kListConnectionSource,
  kListRecordSet,
  kListBoundColumn,
  kListFolder,
  kListAlias,
  kListSorted,
  kListJournal,
  kListRestriction,
};

// FIELDNAME has to stand before FIELD: a part goes to the first key it begins with, and
// "FieldName=City" also begins with FIELD.
constexpr std::array<PrefixKey, 11> kListTagKeys{{
    {"PICKLIST"},
    {"FIELDNAME"},
    {"FIELD"},
    {"CONNECTIONSOURCE"},
    {"RECORDSET"},
    {"BOUNDCOLUMN"},
    {"FOLDER"},
    {"ALIAS"},
    {"SORTED"},
    {"JOURNAL"},
    {"RESTRICTION"},
}};

}  // namespace

ListControlTag ReadListControlTag(std::string_view tag) {
  ListControlTag out;
  ForEachPrefixTagPart(tag, kListTagKeys, [&](const PrefixTagPart& p) {
    bool stopTest = false;
    switch (p.key) {
      case kListPickList: out.pickList = WithoutEquals(p.value); break;
      // Undoes a FIELD part read earlier; a FIELD part that follows sets the field again.
      case kListFieldName: out.field.clear(); break;
      case kListField: out.field = WithoutEquals(p.value); break;
      case kListConnectionSource:
        out.connectionSource = WithoutLeadingBlanks(p.value);
        stopTest = true;
        break;
      case kListRecordSet:
        out.recordSource = WithoutLeadingBlanks(p.value);
        stopTest = true;
        break;
      case kListBoundColumn:
        out.boundColumn = WithoutLeadingBlanks(p.value);
        stopTest = true;
        break;
      case kListFolder:
      case kListAlias: out.folder = WithoutLeadingBlanks(p.value); break;
      case kListSorted: out.sorted = true; break;
      case kListJournal: out.journal = true; break;
      case kListRestriction: out.restriction = WithoutLeadingBlanks(p.value); break;
      default: break;
    }
    // Returning false ends the scan. Only the three database keys set stopTest, so a SORTED or
    // JOURNAL part counts only if it comes before the last of them.
    return !(stopTest && !out.connectionSource.empty() && !out.recordSource.empty() && !out.boundColumn.empty());
  });
  return out;
}

ListSourceKind ListSourceOf(const ListControlTag& tag) {
  if (!tag.field.empty()) return ListSourceKind::ItemField;
  if (!tag.pickList.empty()) return ListSourceKind::PickList;
  // One of the two alone is not enough and falls through to the folder. The bound column is not
  // needed, since LoadFromDb can choose one.
  if (!tag.connectionSource.empty() && !tag.recordSource.empty()) return ListSourceKind::Database;
  if (!tag.folder.empty()) return ListSourceKind::Folder;
  return ListSourceKind::None;
}

}  // namespace qv::controls
