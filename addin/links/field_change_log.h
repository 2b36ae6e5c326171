#pragma once
// The field-change log (clsFieldChange.WriteFieldChanges): an item's pending
// field changes, as its wrapper collected them, written as one history item
// of the folder set's "Field Changes" folder. The least the item windows
// need of it: the history item names the changed item by its search key and
// the root folder it belongs to, and keeps the changes as a recordset.
//
// The history item is a post ("IPM.Post") in the history folder:
// - Subject: the changed item's Subject, else its FullName (a contact);
// - "<prefix>SearchKey": the changed item's search key;
// - "<prefix>RootFolder": the root folder's EntryID, ";" and its StoreID;
// - "<prefix>ItemEntryID": the changed item's EntryID;
// - "<prefix>FieldChanges": the changes as a recordset saved as XML, one
//   row per change with FieldName, OldValue, NewValue (text), ModifyDate
//   (date), ItemType (number), NewItem, CustomField (Booleans) and Status
//   (text), in the order they were noted.
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

inline constexpr const char* kFieldChangeItemClass = "IPM.Post";
inline constexpr const char* kFieldChangesProperty = "FieldChanges";

// Where the history goes, as the session knows it.
class FieldChangeFolders {
 public:
  virtual ~FieldChangeFolders() = default;
  // The client folder of the folder set's "Field Changes" alias; Nothing
  // when the folder set has none.
  virtual Variant HistoryFolder() = 0;
  // The root folder of the folder set (clsGeneral.QuorvelFolder); Nothing
  // before it is known.
  virtual Variant RootFolder() = 0;
};

struct FieldChangeLogNeighbours {
  FieldChangeFolders& folders;
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  modQVL::ExecutionLog& tracer;
};

class FieldChangeLog : public inspectors::FieldChangeHistory {
 public:
  explicit FieldChangeLog(const FieldChangeLogNeighbours& neighbours) : n_(neighbours) {}

  // Writes the pending changes (a Collection of clsFieldChanges) of the
  // item as one history item and answers True once it is saved. Nothing
  // pending: nothing is written, True. No history folder, an item without
  // an EntryID, or a failure on the way: nothing is kept of a half-made
  // history item, False. The changes themselves are not touched. Traced as
  // "clsFieldChange" / "WriteFieldChanges".
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override;

 private:
  std::string Prefix();
  std::string RootReference();

  FieldChangeLogNeighbours n_;
};

// The changes as the recordset XML the history item keeps.
std::string FieldChangeRecords(const Variant& changes);

}  // namespace qv::links
