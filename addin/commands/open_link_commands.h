#pragma once
// The open commands of an item window: from an open item the user opens what
// it is linked to. "QV Open Link" opens the entry chosen in the links box;
// "QV Open" the item selected on the current tab page - on a page of
// association items it checks the association against the two items it
// joins, offers to delete one whose other side is gone and to repair one
// whose other side no longer links back, then opens the other side; "QV
// Open Association" opens the selected item together with the association
// item that joins it to the open item, offering to create one.
//
// An association's other side counts as gone only when its store answered:
// a link whose item cannot be fetched for a moment (its store not reached)
// stays in the association's links, a link to an item of another kind is
// passed over, and the association is called broken only when the other
// side's folder was searched and holds no such item.
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/first_stage.h"
#include "addin/commands/item_window_click.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// The links box of an item window's bar (the combo box wrapped with the Tag
// "Links"), as a command reads it.
struct LinksBoxState {
  Variant combo = Variant::Nothing();
  // 1-based; 0 when no entry is chosen.
  std::int32_t listIndex = 0;
  std::string text;
  // The wrapper's hidden values, one per entry: "<shown text>;<EntryID>;<StoreID>".
  std::vector<std::string> entries;
};

// What fetching a link's item by its EntryID found.
enum class LinkFetch {
  kFound,    // the item
  kGone,     // its store answered and holds no such item
  kUnknown,  // no answer: the store could not be reached, or the id not read
};

struct FetchedLink {
  LinkFetch state = LinkFetch::kUnknown;
  Variant item = Variant::Nothing();
};

// What a fetch by EntryID came to, from the item it gave or the client's
// error: only the store's own answer that it holds no such item (not found,
// deleted) makes the link gone; any other failure (the store's server not
// reached, no access, an id that cannot be read) leaves it unknown.
FetchedLink FetchedLinkOf(const Variant& item, const std::optional<AutomationError>& failure);

// What the open commands ask of the form controls, the links and the
// folder set. Each may raise unless it says otherwise.
class OpenLinkServices {
 public:
  virtual ~OpenLinkServices() = default;
  // The owner's links box; none when the owner has no wrapper tagged "Links".
  virtual std::optional<LinksBoxState> LinksBox(const Variant& owner) = 0;
  // ClientObject.GetItemFromID(EntryID, StoreID); Nothing when not found.
  virtual Variant ItemFromIDs(const std::string& entryId, const std::string& storeId) = 0;
  // GetLinkedItemFromControl(combo, False).
  virtual Variant LinkedItemFromControl(const Variant& combo) = 0;
  // SafeEntryID: "" for an item not saved yet.
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // The item wrapper's tab-page control (its clsMultiPage), or Nothing.
  virtual Variant TabPages(const Variant& owner) = 0;
  // modQuorvel.GetControlByName(owner, name).
  virtual Variant ControlByName(const Variant& owner, const std::string& name) = 0;
  // The item selected on the owner's tab page, opened through the view
  // control (its window shows) and handed back; Nothing when none.
  virtual Variant AssociatedItemFromViewControl(const Variant& buttonWrapper, const Variant& owner) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // ClientObject.GetFolderByAlias(alias, second): Nothing when none.
  virtual Variant FolderByAlias(const std::string& alias, const std::string& second) = 0;
  // ClientObject.GetFolderClassByItem: Nothing when none.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // FormFieldValue as text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  // The item wrapper forgets its item's changes (ClearItemChanged).
  virtual void ClearItemChanged(const Variant& item) = 0;
  // The guarded message pump on behalf of the caller.
  virtual void DoEvents(const Variant& caller) = 0;
  // The EntryIDs of the item's link recordset, in order.
  virtual std::vector<std::string> LinkedEntryIDs(const Variant& item) = 0;
  // The item of a link's EntryID in the root folder's store, and whether a
  // missing one is known to be gone. Never raises.
  virtual FetchedLink FetchLink(const std::string& entryId) = 0;
  virtual void RemoveLinkByID(const Variant& item, const std::string& entryId) = 0;
  virtual void AddLinkByID(const Variant& item, const std::string& entryId) = 0;
  // The folder's contact item of that search key (PR_SEARCH_KEY): the item,
  // Nothing when the folder was searched and holds none, no value when the
  // search could not be made.
  virtual std::optional<Variant> FindBySearchKey(const Variant& folder, const std::string& key) = 0;
  // The item deleted for good (through its CDO message, not to Deleted Items).
  virtual void DeletePermanently(const Variant& item) = 0;
  // modQuorvel.AddLink and WriteKeyFields(item, linked).
  virtual void AddLink(const Variant& item, const Variant& linked) = 0;
  virtual void WriteKeyFields(const Variant& item, const Variant& linked) = 0;
  // UpdateQvLinks(item, False, False).
  virtual void UpdateQvLinks(const Variant& item) = 0;
  // ClientObject.CreateAssociationItem(associating, associated, Nothing,
  // True, True, Nothing, False, True): the association item, or Nothing.
  virtual Variant CreateAssociationItem(const Variant& associating, const Variant& associated) = 0;
};

struct OpenLinkNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  // clsGeneral (CommandBarOpenItem).
  runtime::SessionObjects& objects;
  inspectors::FolderClassesByAlias& folderClasses;
  OpenLinkServices& services;
};

// An item as the open and remove commands name it in their messages: its
// default member (the subject), or for an item without one (a contact, a
// company) its display name.
std::string ItemText(const Variant& item);

// The association filter of "QV Open Association": the association item
// whichever side each of the two items is on.
std::string AssociationFilter(const std::string& openKey, const std::string& selectedKey);

class OpenLinkCommands final : public ItemWindowOpen {
 public:
  explicit OpenLinkCommands(const OpenLinkNeighbours& neighbours) : n_(neighbours) {}

  AfterCommand OpenLink(ButtonClick& click) override;
  void OpenItem(ButtonClick& click) override;
  void OpenAssociation(ButtonClick& click) override;

  // "QV Open Link": ends the click when the entry's item was found by its IDs.
  ItemWindowOutcome OpenLink(ItemWindowClick& click);
  // "QV Open": always ends the click; step by step throughout.
  ItemWindowOutcome OpenItem(ItemWindowClick& click);
  // "QV Open Association": always ends the click; an error reaches the
  // click's handler.
  ItemWindowOutcome OpenAssociation(ItemWindowClick& click);

 private:
  // The tab page's folder class, read by the alias of its folder.
  Variant TabFolderClass(const Variant& pages, std::string& alias);
  // Open on a page of association items, from step 6 on.
  void OpenThroughAssociation(const ItemWindowClick& click, const Variant& openItem, const Variant& pages,
                              const Variant& tabClass, const Variant& association);
  // The other side of the association among its links; Nothing when none.
  Variant OtherSideAmongLinks(const Variant& association, const std::string& otherAlias, const std::string& otherKey);
  void OfferRepair(const Variant& openItem, const Variant& other, const Variant& association,
                   const Variant& owner);

  OpenLinkNeighbours n_;
};

}  // namespace qv::commands
