#pragma once
// The new-item commands of an item window: from an open item the user makes
// a related item without leaving it. "QV New" (optionally ";Alias=" and the
// folder's alias, else the caption names the folder: "New &Contact" is
// "Contacts") saves the open item first and opens a new item of that folder
// in front of it; the session notes that it was opened from an item window,
// so the new item's window takes the open item as its associated item.
// "QV New Association" makes a new association item for the folder of the
// tab page shown and the open item's folder. "ALTN" stands for the item
// bar's own "QV New*" button while the parameter "Simulate ALT-N" is on.
#include <string>

#include "addin/commands/command_families.h"
#include "addin/commands/item_window_click.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// "Unable to save item {" & subject & "}. " & kRequiredFieldsHint when the
// item has a subject.
inline constexpr const char* kRequiredFieldsHint = "Please check that all required fields have been filled in!";
inline constexpr const char* kUnableToSaveItem =
    "Unable to save this item. Please check that all required fields have been filled in!";

// What the commands ask of the parameters, the folder set, the item
// windows and the form controls. Each may raise.
class NewItemButtonServices {
 public:
  virtual ~NewItemButtonServices() = default;
  // The parameter "Simulate ALT-N".
  virtual bool SimulateAltN() = 0;
  // The alias the system-folder table keeps under "E-mail".
  virtual std::string EmailAlias() = 0;
  // ResolveFolder: a public folder's cached copy when that is in use.
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // ClientObject.GetAliasByFolder.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // ClientObject.GetFolderByAlias(first, second): the association folder of
  // the pair, or Nothing.
  virtual Variant AssociationFolder(const std::string& first, const std::string& second) = 0;
  // The folder's default form (the message class its new items get).
  virtual std::string DefaultForm(const Variant& folder) = 0;
  // SafeEntryID: "" for an item not saved yet.
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // AddContactRecipient(item, contact).
  virtual void AddContactRecipient(const Variant& item, const Variant& contact) = 0;
  // The new item's wrapper forgets its changes (ClearItemChanged).
  virtual void ClearItemChanged(const Variant& item) = 0;
  // modQuorvel.GetControlByName(item wrapper, name).
  virtual Variant ControlByName(const Variant& itemWrapper, const std::string& name) = 0;
  // The item wrapper's tab-page control (its clsMultiPage), or Nothing.
  virtual Variant TabPages(const Variant& itemWrapper) = 0;
  // The guarded message pump on behalf of the caller.
  virtual void DoEvents(const Variant& caller) = 0;
};

// The folder alias a new-item button names: its Tag's "Alias", else its
// caption without "New ", "&" and "-", made plural.
std::string NewItemAlias(modQVL::ExecutionLog& tracer, runtime::MessageBoxes& boxes, const std::string& tag,
                         const std::string& caption);

struct NewItemButtonNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::MessageBoxes& boxes;
  // The client's Application and its NameSpace, clsGeneral.
  runtime::SessionObjects& objects;
  inspectors::FolderClassesByAlias& folderClasses;
  NewItemButtonServices& services;
};

class NewItemButtons final : public ItemWindowNewItem {
 public:
  explicit NewItemButtons(const NewItemButtonNeighbours& neighbours) : n_(neighbours) {}

  Variant AltNControl(ButtonClick& click) override;
  void NewItem(ButtonClick& click, const Variant& source) override;
  void NewAssociation(ButtonClick& click) override;

  // Whether the control is one of the new-item commands: "ALTN" (exactly)
  // while "Simulate ALT-N" is on and the owner's bar holds a "QV New*"
  // control - which then stands for the click - or a Tag like "qv new*"
  // that is not like "qv new asso*" (any case). Errors reach the caller.
  bool IsNewItem(const ItemWindowClick& click, Variant& standsFor);
  // The new item; always ends the click, CancelDefault True when an item
  // was made or none could be.
  ItemWindowOutcome NewItem(ItemWindowClick& click, const Variant& standsFor);
  // "QV New Association"; always ends the click, CancelDefault as it was.
  ItemWindowOutcome NewAssociation(ItemWindowClick& click);

 private:
  // The open item of the window that holds the clicked button's bar.
  Variant OpenItem(const Variant& control);
  bool SaveFirst(const ItemWindowClick& click, const Variant& item);
  void ActivateWindows(const Variant& control);
  Variant TargetFolder(const std::string& alias, const Variant& folderClass);

  NewItemButtonNeighbours n_;
};

}  // namespace qv::commands
