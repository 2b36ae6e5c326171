#pragma once
// "Remove" on an item window's links bar ("QV Remove Link"): the link
// between the window's item and the entry chosen in the links list goes,
// after the user says Yes. A link that an association holds stays: the user
// is told to delete the association, which then removes the link too.
//
// An entry that carries the linked item's IDs is removed by its EntryID
// (from a contact's link recordset when its folder has a class, else from
// the item's links, and only the first match); an entry without them is
// found among the item's links by its name, after which the list is tidied.
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/dispatcher.h"
#include "addin/commands/open_link_commands.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the command asks of the form controls and the links. Each may raise.
class RemoveLinkServices {
 public:
  virtual ~RemoveLinkServices() = default;
  // The owner's links box; none when the owner has no wrapper tagged "Links".
  virtual std::optional<LinksBoxState> LinksBox(const Variant& owner) = 0;
  // ClientObject.GetItemFromID(EntryID, StoreID); Nothing when not found.
  virtual Variant ItemFromIDs(const std::string& entryId, const std::string& storeId) = 0;
  // GetLinkedItemFromControl(combo, False).
  virtual Variant LinkedItemFromControl(const Variant& combo) = 0;
  virtual std::string SafeEntryID(const Variant& item) = 0;
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // FormFieldValue as text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  // The EntryIDs of the item's link recordset, in order; one removed.
  virtual std::vector<std::string> LinkedEntryIDs(const Variant& item) = 0;
  virtual void RemoveLinkByID(const Variant& item, const std::string& entryId) = 0;
  // The common property change "Links" of the owner: its link displays
  // refreshed (with the item window's bar: the list filled again).
  virtual void LinksChanged(const Variant& owner, const Variant& commandBar) = 0;
};

struct RemoveLinkNeighbours {
  runtime::MessageBoxes& boxes;
  runtime::Translator& translator;
  inspectors::FolderClassesByAlias& folderClasses;
  RemoveLinkServices& services;
};

// The message of a link that an association holds.
std::string HeldByAssociationMessage(const std::string& folderItem, const std::string& itemText,
                                     const std::string& linkedText);

class RemoveLinkFromList final : public ChainCommand {
 public:
  explicit RemoveLinkFromList(const RemoveLinkNeighbours& neighbours) : n_(neighbours) {}

  void Run(DispatchClick& dispatch) override;

 private:
  void ByID(DispatchClick& dispatch, const Variant& owner, const Variant& item, const std::vector<std::string>& parts,
            const std::string& selected);
  // True when an association holds the link (the user has been told).
  bool HeldByAssociation(const Variant& owner, const Variant& item, const Variant& linked);
  void ByName(const Variant& owner, const Variant& item, const LinksBoxState& box);
  bool Confirmed(const std::string& shown);

  RemoveLinkNeighbours n_;
};

}  // namespace qv::commands
