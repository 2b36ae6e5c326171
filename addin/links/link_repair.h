#pragma once
// ClientObject.RepairLinks: an item keeps its links twice, as Outlook links
// and as its link list "<prefix>Links" (search keys). Links go stale: an
// Outlook link may point to an item that no longer opens or lies in another
// store, and the list may name keys no working link accounts for. The repair
// compares the two, drops the Outlook links that cannot serve, looks the
// missing items up again by search key in the folders they belong to, links
// what it finds, clears key fields whose item is gone, and saves the item.
// The common Open handler runs it on every item it opens; forms' scripts may
// call it too, or ask only whether the links are sound.
//
// Where it differs from a plain "search and clear":
// - a key field is emptied only when its folder was searched to the end and
//   holds no item with the key; a search that fails (a store that cannot be
//   reached for the moment, a table that fails) leaves the field, the link
//   list and the item as they are, and the call answers False, so that a
//   later repair tries again;
// - an item whose links could not all be repaired is saved only when the
//   user agrees (or the call is silent): the save rewrites the link list
//   from the working links, which drops the keys that were not found;
// - a save that fails answers False.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/key_fields.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"
#include "platform/windows/message_box.h"

namespace qv::links {

// The texts the repair shows (translated where they are shown).
inline constexpr const char* kRepairStatusText = "Quorvel is repairing the links to this item!... Please Save this Item.";
inline constexpr const char* kRepairSavingText = "Quorvel is saving the repaired item...";
inline constexpr const char* kRepairQuestion =
    "Quorvel was unable to Locate and Repair all Links to this Item!\r\n"
    "In order to maintain Database Integrity this Item should be updated.\r\n"
    "\tDo you wish to Save this Item now?";
// vbYesNo + vbExclamation; vbYes.
inline constexpr std::int32_t kRepairQuestionButtons = win::mb::YesNo | win::mb::Exclamation;
// The wrapper's EventManager word that keeps its property-change handling
// quiet while links are removed.
inline constexpr const char* kRepairQuietEvents = "No PropertyChange";
// The key-field name of a row that only the link list holds.
inline constexpr const char* kRepairListKeyName = "qvSearchKey";

// The folder model as the repair asks it (a class by alias is
// inspectors::FolderClassesByAlias).
class RepairFolders {
 public:
  virtual ~RepairFolders() = default;
  // The clsFolder of the item's folder, Nothing when there is none.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // The client folder of an alias, Nothing when the folder set lacks it.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // The aliases of the folder classes marked to be included in links, in the
  // folder set's order.
  virtual std::vector<std::string> LinkFolderAliases() = 0;
};

// The search for a missing item by its search key.
class RepairSearch {
 public:
  virtual ~RepairSearch() = default;
  // The first item of the folder (searched where the store session resolves
  // it) whose PR_SEARCH_KEY is the key; Nothing when the folder holds none.
  // Raises when the folder cannot be searched to the end: an answer of
  // Nothing always means the item is not there.
  virtual Variant FindBySearchKey(const std::string& key, const Variant& folder) = 0;
};

// The links' rebuild of an item's link fields.
class RepairLinkFields {
 public:
  virtual ~RepairLinkFields() = default;
  // The item's link fields written again from its links, without saving.
  virtual void RewriteLinkFields(const Variant& item) = 0;
};

struct LinkRepairNeighbours {
  RepairFolders& folders;
  // The clsFolder of an alias, Nothing when there is none.
  inspectors::FolderClassesByAlias& folderClasses;
  RepairSearch& search;
  // A contact found again linked into the item (modQuorvel.AddLink).
  inspectors::ItemLinking& linking;
  RepairLinkFields& linkFields;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  EntryIds& entryIds;
  runtime::FieldPrefix& prefix;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
  inspectors::MessagePump& pump;
  modQVL::ExecutionLog& tracer;
};

// One call's arguments; the in/out ones are written back as the call sets
// them.
struct RepairRequest {
  // The wrapper of an opened item (it answers GetClassItem) or the item.
  Variant itemClass;
  // False: only check, change nothing.
  bool repairLinks = true;
  bool showStatus = true;
  // In: save after a complete repair. Set True when the item must be saved.
  bool saveItem = true;
  // Set once a save was tried: whether it succeeded.
  std::optional<bool> itemWasRepaired;
  // Ask nothing and report no error.
  bool silent = false;
};

// One search to make: the folder's alias, the key, the key field that holds
// it ("qvSearchKey" for a key only the link list holds), and whether an item
// with the key was found.
struct RepairRow {
  std::string alias;
  std::string key;
  std::string propertyName;
  bool updated = false;
};

// The repair as the item handlers and ClientObject ask it.
class ItemLinkRepair {
 public:
  virtual ~ItemLinkRepair() = default;
  virtual bool RepairLinks(RepairRequest& request) = 0;
};

class LinkRepair : public ItemLinkRepair {
 public:
  explicit LinkRepair(const LinkRepairNeighbours& neighbours) : n_(neighbours) {}

  // RepairLinks, traced as "ClientObject" / "RepairLinks". True when the
  // links are sound or were repaired (and, when a save was tried, it
  // succeeded); False for no item, no folder class, an item of "E-Mail",
  // links found unsound by a check, a search that failed, a failed save,
  // and a failure of the preparation (reported unless silent).
  bool RepairLinks(RepairRequest& request) override;

  // The folder alias a key field's item lives in, by the key field's name
  // (any case): "qvPrimary<X>SearchKey" - the plural of X; "qvParentSearchKey"
  // - the class's ParentFolderAlias; "qvAssociatingSearchKey" and
  // "qvAssociatedSearchKey" - the class's first and second association. An
  // empty text for any other name; nullopt when the name is no key field.
  std::optional<std::string> KeyFieldAlias(const std::string& name, const Variant& folderClass);

 private:
  class Run;

  LinkRepairNeighbours n_;
};

}  // namespace qv::links
