#pragma once
// The item a form control stands for (GetLinkedItemFromControl): a combo
// box or text box showing a linked item's name or key, a button or a
// hyperlink text box opening a linked item. Looked for, in this order:
//  - by the field the Tag's "LinkField" (else "LinkKey") names, when the
//    form's item has a value there: a search key among the item's Outlook
//    links, else in the folder the field name points to; an EntryID in the
//    Tag's folder or the root folder;
//  - by the Tag's "BoundField" (a primary-key field such as
//    "qvPrimaryCompanySearchKey" or the same name ending in EntryID), which
//    gives both the search key and the folder ("Companies");
//  - by the control's text: among the item's Outlook links by full name,
//    subject or file-as, else by display name or subject in the Tag's
//    folder, the folder of the item's wrapper's alias or the root folder.
// The form's item is the current item of the window that shows the
// control's page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"
#include "platform/automation/variant.h"

namespace qv::controls {

// What the search asks of item field access, the links, the folder model
// and the session state. Every member may raise; a
// failure ends the search with none.
class LinkedItemSources {
 public:
  virtual ~LinkedItemSources() = default;
  // FormFieldValue(item, field) as text; empty when the item has none.
  virtual std::string FieldValue(const Variant& item, const std::string& field) = 0;
  // GetLinkItemByIndex: the item of the item's Outlook link `index`
  // (1-based); Nothing when it cannot be had.
  virtual Variant LinkItemByIndex(const Variant& item, std::int32_t index) = 0;
  // GetFolderClassByFolder(folder, no new class): the class's
  // Associations; none for a folder of no class.
  virtual std::optional<std::vector<std::string>> AssociationsOfFolder(const Variant& folder) = 0;
  // GetFolderByAlias: the client folder, Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The folder's parent folder, Nothing for none.
  virtual Variant ParentFolder(const Variant& folder) = 0;
  // GetAliasByFolder: empty for a folder outside the set.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // clsGeneral.QuorvelFolder, the root folder of the set.
  virtual Variant QuorvelFolder() = 0;
  // GetPrimaryKeys: the items the item's primary key fields name.
  virtual std::vector<Variant> PrimaryItems(const Variant& item) = 0;
  // The Alias of the item's live wrapper (GetItemClassFromItem); empty
  // when the item is not open.
  virtual std::string WrapperAlias(const Variant& item) = 0;
};

struct LinkedItemNeighbours {
  LinkedItemSources& sources;
  // GetFolderClassByAlias(alias, "", Nothing, True): whether the alias of
  // the item's wrapper has a class, and the aliases it associates.
  inspectors::FolderClassesByAlias& folderClasses;
  // An item by its key in a folder: one Outlook item of the folder's normal
  // contents.
  stores::MessageSearch& search;
  // An item by its EntryID.
  runtime::ItemLookup& lookup;
  // GetSearchKey.
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  // The Tag reader's own reports.
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The key fields of the text route: PR_DISPLAY_NAME and PR_SUBJECT as the
// decimal text of their tags.
inline constexpr const char* kDisplayNameKeyField = "805371934";
inline constexpr const char* kSubjectKeyField = "3604510";

class LinkedItems {
 public:
  explicit LinkedItems(const LinkedItemNeighbours& neighbours) : n_(neighbours) {}

  // GetLinkedItemFromControl(control, anyFolder): the item found, or
  // Nothing. `anyFolder` lets a search-key field be followed into a folder
  // even when the form's item lies in a folder without associations (the
  // hyperlink text box). Shows nothing.
  Variant GetLinkedItemFromControl(const Variant& control, bool anyFolder);

 private:
  Variant Find(const Variant& control, bool anyFolder);
  Variant ByField(const Variant& item, const std::string& tag, const std::string& field, const std::string& value,
                  bool anyFolder);
  Variant BySearchKeyField(const Variant& item, const std::string& tag, const std::string& field,
                           const std::string& value, bool anyFolder);
  Variant ByBoundField(const Variant& item, const std::string& boundField);
  Variant ByText(const Variant& control, const Variant& item, const std::string& tag);
  Variant AmongOutlookLinks(const Variant& item, const std::string& text);
  Variant ByKeyField(const std::string& keyField, const std::string& value, const Variant& folder);
  std::string TagFolderAlias(const std::string& tag);
  std::string Prefix();

  LinkedItemNeighbours n_;
};

}  // namespace qv::controls
