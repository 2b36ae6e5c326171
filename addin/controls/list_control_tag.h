#pragma once
// What a list box's or combo box's Tag asks of the list-control binding,
// read by the key-prefix reading (tag_prefix_keys.h) with the list keys in
// their fixed order: PICKLIST, FIELDNAME, FIELD, CONNECTIONSOURCE,
// RECORDSET, BOUNDCOLUMN, FOLDER, ALIAS, SORTED, JOURNAL, RESTRICTION.
// Because a part belongs to the first key it begins with, "Fields=Name"
// counts as FIELD, "Journal=No" asks for the journal and "Sorted=False"
// still sorts.
#include <string>
#include <string_view>

namespace qv::controls {

struct ListControlTag {
  std::string pickList;          // PICKLIST, every "=" removed
  std::string field;             // FIELD, every "=" removed; FIELDNAME empties it
  std::string connectionSource;  // CONNECTIONSOURCE, leading blanks removed
  std::string recordSource;      // RECORDSET, leading blanks removed
  std::string boundColumn;       // BOUNDCOLUMN, leading blanks removed
  std::string folder;            // FOLDER or ALIAS, the later part wins
  std::string restriction;       // RESTRICTION, leading blanks removed
  bool sorted = false;           // SORTED
  bool journal = false;          // JOURNAL (the wrapper's Journal flag)
};

// Reads the Tag part by part. Once connection source, record source and
// bound column are all set the scan stops: later parts are not read.
ListControlTag ReadListControlTag(std::string_view tag);

// Where the list's rows come from; the first that applies wins.
enum class ListSourceKind { None, ItemField, PickList, Database, Folder };
ListSourceKind ListSourceOf(const ListControlTag& tag);

}  // namespace qv::controls
