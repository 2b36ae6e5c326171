#pragma once
// What an item wrapper's events call in the item-window machinery: the
// common open, property-change, write, send, save and close handlers, the
// association helpers and the window's own wrapper. The wrappers declare
// them here, one small interface per event; the session answers each with
// the handlers it has (docs/addin/items.md says which those are).
//
// Every wrapper argument is the wrapper itself, as an automation object: the
// handlers read and set its members by name (ItemID, Alias, GetClassItem,
// FieldChanges ...).
#include <string>

#include "addin/items/item_class_behaviour.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::items {

// The item's window opens.
class ItemOpenEvents {
 public:
  virtual ~ItemOpenEvents() = default;
  // The item the new item was opened from, and its alias; False: the
  // wrapper is not to open (its window closes).
  virtual bool SetAssociated(const Variant& wrapper) = 0;
  // What the wrapper stores as its Associated when one is assigned.
  virtual Variant CommonAssociatedProperty(const Variant& wrapper, const Variant& associated) = 0;
  // The shared opening work: new-item mark, link repair, associating
  // fields, window activation, the wrapped Save and Send buttons.
  virtual void CommonOpenEventHandler(const Variant& wrapper) = 0;
  // The opening item's data for the new one; False cancels the opening.
  virtual bool CommonAssociatedOpenEvent(const Variant& associated, const Variant& item, const Variant& wrapper) = 0;
  // An association item's two sides; False cancels the opening.
  virtual bool AssociationItemOpen(const Variant& wrapper, const Variant& item, const Variant& associated) = 0;
  // A document or mail opened for a search window.
  virtual bool SearchFormItemOpen(const Variant& wrapper) = 0;
  // The associated contact of a new public copy is saved (saving it when
  // it is not); False when it could not be.
  virtual bool ItemWasSaved(const Variant& item) = 0;
  // A new wrapper of the item's window (clsInspector), which the item
  // wrapper then points at its window; Nothing while there is none to make.
  virtual Variant NewWindowWrapper() = 0;
};

// A property of the item changed (built-in or user property).
class ItemChangeEvents {
 public:
  virtual ~ItemChangeEvents() = default;
  // Notes the field's change on the wrapper's pending field changes.
  virtual void LogFieldChanges(const Variant& wrapper, const std::string& field) = 0;
  // Keeps links, keys and derived fields in step with the change. The
  // window's command-bar builder is handed in and back: the wrapper keeps
  // what the handler leaves there.
  virtual void CommonPropertyChangeEventHandler(const std::string& name, const Variant& wrapper,
                                                Variant& commandBar) = 0;
};

// The item is written (saved) or sent.
class ItemWriteEvents {
 public:
  virtual ~ItemWriteEvents() = default;
  // ClientObject.MessageCanModify: whether the current user may change the
  // item (the rights on its folder); False refuses the write.
  virtual bool MessageCanModify(const Variant& item) = 0;
  // Field attributes and the field-change history; False cancels the write.
  virtual bool CommonWriteEventHandler(const Variant& wrapper, bool raiseEvents) = 0;
  // The new item's ID and its links after the first save.
  virtual void WriteNewItemID(const Variant& wrapper) = 0;
  // A new item stored by its first save, inside that save: the history of
  // the changes noted before it was stored.
  virtual void WriteFirstSaveHistory(const Variant& wrapper) = 0;
  // The contact's data for the item it was opened from.
  virtual void WriteItem(const Variant& wrapper) = 0;
  // The association item names and links its two sides.
  virtual void AssociationRelationship(const Variant& item) = 0;
  // The current user's name on a journal entry.
  virtual void WriteQvUserName(const Variant& wrapper) = 0;
  // The one save routine for an item a user may have open.
  virtual bool CommonSaveEventHandler(const Variant& wrapper) = 0;
  // A sent task is linked to its recipients' contacts and the users.
  virtual void CommonSendEventHandler(const Variant& wrapper) = 0;
};

// The item's window closes.
class ItemCloseEvents {
 public:
  virtual ~ItemCloseEvents() = default;
  // The product's bars of the window and a changed item's save.
  virtual void SaveAndCloseInspector(const Variant& wrapper) = 0;
  // The common close handler of documents, journal entries and tasks.
  virtual void CommonCloseEventHandler(const Variant& wrapper) = 0;
  // The end of the wrapper (clsGeneral.CloseItem): its pending field
  // changes written, its entry removed, the wrapper shut down.
  virtual void CloseItem(const Variant& wrapper) = 0;
  // A wrapper whose window did not open (its opening was cancelled before
  // the window showed, so no Close follows): the entry that holds this very
  // wrapper leaves the open-wrapper collection and the wrapper is shut down.
  virtual void DropUnopenedWrapper(const Variant& wrapper) = 0;
};

// What an opening item window is given beside the shared handlers: its form
// controls wrapped (MapItemControls), the product's command bar and tab
// pages (clsCommandBar, InitializeMultiPage) and the guarded message pump.
class ItemWindowParts {
 public:
  virtual ~ItemWindowParts() = default;
  // Wraps the controls of the item's form pages into `controls` (the
  // wrapper's Controls), each bound to the wrapper.
  virtual void MapItemControls(const Variant& item, const Variant& controls, const Variant& wrapper) = 0;
  // A new, empty command-bar builder of an item window (clsCommandBar),
  // which the wrapper then gives itself (ParentItemClass) and its item
  // (SetObject).
  virtual Variant NewCommandBar() = 0;
  // The tab pages of the window (the wrapper's multipage control wrapper).
  virtual void InitializeMultiPage(const Variant& wrapper, const Variant& controls) = 0;
  // DoEvents on behalf of the wrapper: the pump is skipped while the
  // wrapper's own opening has not finished (OpenEvent not yet True).
  virtual void DoEvents(const Variant& caller) = 0;
};

// What every item wrapper is made with.
struct ItemWrapperNeighbours {
  ItemOpenEvents& open;
  ItemChangeEvents& change;
  ItemWriteEvents& write;
  ItemCloseEvents& close;
  ItemWindowParts& window;
  // The refusals (the public copies' unsaved contact, a write without the
  // right to change the item) and the standard error text.
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
  // What each class adds to the common road.
  const ItemClassBehaviours& classes;
};

}  // namespace qv::items
