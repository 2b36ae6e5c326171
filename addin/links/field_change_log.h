#pragma once
// The field-change log (clsFieldChange.WriteFieldChanges): the pending field
// changes of a written item, as its wrapper collected them, become one
// history item in the folder that the system folder aliases name for
// "Field Changes". An outside engine reads the history items to ripple the
// changes on, and the history's grid shows them, so the history item's
// properties and its change rows (field_change_rows.h) are a format:
//
// - Subject: the changed item's Subject, else its FullName (a contact);
// - "<prefix>FolderAlias": the alias of the changed item's folder;
// - "<prefix>Ripple", "<prefix>Exported": False (yes/no), for the readers;
// - "<prefix>ItemSearchKey": the changed item's search key;
// - "<prefix>ItemOldChangeKey": its change key before this write;
// - "<prefix>FolderURL": its folder's URL name (PR_URL_NAME);
// - "<prefix>FieldChangeType": "A" for an added item, "E" for an edited one;
// - "<prefix>RootFolder": the root folder's EntryID, ";", its StoreID;
// - "<prefix>SearchKey": the history item's own search key;
// - "<prefix>Links": the changed item's key, ";", the history's key, ";";
// - "<prefix>XML": the change rows, persisted as XML.
#include <string>

#include "addin/inspectors/item_close.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The system folder key of the history folder.
inline constexpr const char* kFieldChangesKey = "Field Changes";
// The form class of a history item when its folder names no post form.
inline constexpr const char* kFieldChangeItemClass = "IPM.Post";
// The folder's URL name, read through a Redemption folder.
inline constexpr std::int32_t kPR_URL_NAME = 0x6707001E;

// What the log asks of the folder model, the store session and the session,
// which answers it.
class FieldChangeFolders {
 public:
  virtual ~FieldChangeFolders() = default;
  // The client folder of the alias the system folder aliases give "Field
  // Changes"; Nothing when the folder set has none.
  virtual Variant HistoryFolder() = 0;
  // That alias ("Field Changes" unless the parameters name another).
  virtual std::string HistoryAlias() = 0;
  // The root folder of the folder set (clsGeneral.QuorvelFolder); Nothing
  // before it is known.
  virtual Variant RootFolder() = 0;
  // The message class of the folder's default form (GetFolderMessageClass).
  virtual std::string FolderMessageClass(const Variant& folder) = 0;
};

// The change key of an item (ClientObject.GetChangeKey).
class ItemChangeKeys {
 public:
  virtual ~ItemChangeKeys() = default;
  virtual std::string GetChangeKey(const Variant& item) = 0;
};

struct FieldChangeLogNeighbours {
  FieldChangeFolders& folders;
  // The alias of a folder of the set (GetAliasByFolder), of an item's folder
  // (GetFolderAliasByItem).
  runtime::FolderAliases& aliases;
  runtime::ItemFolderAliases& itemAliases;
  runtime::ItemIdentity& identity;
  ItemChangeKeys& changeKeys;
  runtime::FieldPrefix& prefix;
  modQVL::ExecutionLog& tracer;
};

class FieldChangeLog : public inspectors::FieldChangeHistory {
 public:
  explicit FieldChangeLog(const FieldChangeLogNeighbours& neighbours) : n_(neighbours) {}

  // Writes the pending changes (a Collection of clsFieldChanges, in its
  // order) of the item in `folder` (Nothing: the item's own folder) as one
  // history item. `changeKey` receives the item's change key as it was
  // before this write (empty when it cannot be read).
  // - True without writing anything: the folder's form is an appointment or
  //   task form; the item is itself a history item (its alias, the
  //   wrapper's or the folder's, is the history folder's); `changes` is
  //   Nothing. An empty collection gives a history item without rows.
  // - "A" when the item has no EntryID or a change was noted while it had
  //   none, else "E".
  // - An empty OldValue or NewValue of a change becomes the empty text in
  //   place. Text longer than its column is cut with a visible "..." at
  //   the end; the full value stays on the changed item.
  // - True once the history item is saved. No history folder, or a failure
  //   while making, filling or saving it: False, and nothing is kept of the
  //   history item; the changes are the caller's to keep. The change key,
  //   the search keys and the folder's URL name are only read: one that
  //   cannot be read stays empty.
  // Traced as "clsFieldChange" / "WriteFieldChanges".
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes, const Variant& wrapper,
                         std::string& changeKey);
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override {
    std::string changeKey;
    return WriteFieldChanges(folder, item, changes, wrapper, changeKey);
  }

 private:
  std::string Prefix();
  std::string RootReference();
  std::string FolderURL(const Variant& folder);
  std::string WrapperAlias(const Variant& wrapper);

  FieldChangeLogNeighbours n_;
};

}  // namespace qv::links
