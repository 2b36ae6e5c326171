#pragma once
// What the list loaders (pick lists, databases, folders and associations)
// ask of the subsystems below them: the mail client's windows, the folder
// model, the stores, the links' identity and the item fields; the key-field
// search (first match and every match) is the seam stores::MessageSearch,
// an item's EntryID the links' EntryIds.
// The add-in's session answers them; a test hands in a fake.
#include <cstddef>
#include <optional>
#include <string>

#include "addin/runtime/folder_contents_mark.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/entry_ids.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::controls {

class ListLoaderNeighbours {
 public:
  virtual ~ListLoaderNeighbours() = default;
  // Whether the mail client shows at least one explorer window.
  virtual bool ExplorerShown() = 0;
  // The actual alias of the pick-list folder, as the system folder aliases
  // map the standard alias "PickLists"; raises when the map gives none.
  virtual std::string PickListFolderAlias() = 0;
  // GetFolderByAlias: the client folder of the alias, Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The folder to work in for a client folder (its cached copy where the
  // client uses one).
  virtual Variant FolderToWorkIn(const Variant& folder) = 0;
  // The user-interface language ("English", "German" ...).
  virtual std::string Language() = 0;
  // The item's search key (GetSearchKey) as hexadecimal text.
  virtual std::string SearchKey(const Variant& item) = 0;
  // FormFieldValue with the named-MAPI-property fallback on.
  virtual Variant FieldValue(const Variant& item, const std::string& name) = 0;
  // The add-in's guarded message pump.
  virtual void Pump() = 0;
  // The mark of a folder's contents (folder_contents_mark.h); without one
  // nothing read from the folder's items is kept.
  virtual std::optional<runtime::FolderContentsMark> ContentsMark(const Variant& folder) {
    (void)folder;
    return std::nullopt;
  }
};

// Everything a loader is made with.
struct ListLoaderServices {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::FieldPrefix& prefix;
  runtime::Translator& translator;
  stores::MessageSearch& search;
  // The items' EntryIDs (SafeEntryID): empty for an item never saved.
  links::EntryIds& entryIds;
  // The folder class of an alias (GetFolderClassByAlias): whether there is
  // one, and how many aliases it associates.
  inspectors::FolderClassesByAlias& folderClasses;
  ListLoaderNeighbours& neighbours;
};

}  // namespace qv::controls
