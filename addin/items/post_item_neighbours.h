#pragma once
// What the post wrapper's own behaviour (clsPostItem) asks of the session:
// the system folders' aliases, the parameters it reads and reloads, the
// item fields it reads and writes, the link-field rebuild, and the window
// parts it reaches beyond the wrapper's own.
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/variant.h"

namespace qv::items {

class PostItemFolders {
 public:
  virtual ~PostItemFolders() = default;
  // The alias under which the folder set configures a system folder
  // ("E-mail", "PickLists", "Field Changes"); raises for a name it lacks.
  virtual std::string SystemFolderAlias(const std::string& systemName) = 0;
  // The alias of the folder that holds the item (empty outside the system).
  virtual std::string FolderAliasOf(const Variant& item) = 0;
  // The alias of the folder above the one that holds the item.
  virtual std::string ParentFolderAliasOf(const Variant& item) = 0;
};

class PostItemSettings {
 public:
  virtual ~PostItemSettings() = default;
  // "Refresh Parameters" (True when missing; not created).
  virtual bool RefreshParametersOn() = 0;
  // The column set of the field-change view ("Field Changes Columns", its
  // line breaks kept); empty when there is none.
  virtual std::string FieldChangeColumns() = 0;
  // Every system parameter read again, and what depends on them rebuilt
  // (the refresh, not the start-up load).
  virtual void ReloadParameters() = 0;
  // The same once the client is through with the window's close: a close
  // that keeps the item's changes (Close(olSave), "Yes" to the save
  // question) saves them after the item's Close has run.
  virtual void ReloadParametersAfterClose() = 0;
  // The session's pick-list cache emptied, while it is in use, so that the
  // lists refill as they are next read.
  virtual void EmptyPickListCache() = 0;
};

class PostItemRecords {
 public:
  virtual ~PostItemRecords() = default;
  // A field's value as item field access reads it (user property, else
  // built-in; the named MAPI property as a last resort).
  virtual Variant FieldValue(const Variant& item, const std::string& name) = 0;
  // The item has the text user property, made when it is missing.
  virtual bool EnsureTextField(const Variant& item, const std::string& name) = 0;
  // Writes the text user property (not saved).
  virtual void WriteTextField(const Variant& item, const std::string& name, const std::string& value) = 0;
  // The item's link fields rebuilt (UpdateQvLinks); the wrapper stands for
  // its item.
  virtual void UpdateQvLinks(const Variant& wrapper, bool noSave, bool force) = 0;
  // The item's body emptied through its safe item.
  virtual void ClearBody(const Variant& item) = 0;
};

class PostItemWindows {
 public:
  virtual ~PostItemWindows() = default;
  // The entries of the form's pick-value list box (the list box tagged
  // "Field=qvPickValues" among the wrapper's controls or on its window's
  // pages), in order; nullopt when the form has none.
  virtual std::optional<std::vector<std::string>> PickValueEntries(const Variant& wrapper) = 0;
  // A new e-mail message shown in place of a post the E-mail folder does
  // not keep, addressed to the item of the active item window when there
  // is one.
  virtual void ShowNewMail() = 0;
};

struct PostItemNeighbours {
  PostItemFolders& folders;
  PostItemSettings& settings;
  PostItemRecords& records;
  PostItemWindows& windows;
};

}  // namespace qv::items
