#pragma once
// The end of an item's life in the add-in (clsGeneral.CloseItem): its
// wrapper's pending field changes go to the field-change history, the
// session's record of the active item window moves away from the closing
// item, the wrapper is shut down and its entry leaves the open-wrapper
// collection, and a one-off form definition is stripped from an item of a
// standard message class. The item wrappers call it from their Close events,
// the inspector wrapper with the window's item.
#include <memory>
#include <string>
#include <vector>

#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/routing_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/events.h"

namespace qv::inspectors {

// The item window the session treats as the active one (clsGeneral's).
class ActiveWindowRecord {
 public:
  virtual ~ActiveWindowRecord() = default;
  virtual Variant ActiveInspector() = 0;
  virtual void SetActiveInspector(const Variant& inspector) = 0;
};

// The folder class of the folder that holds an item (the folder model's
// GetFolderClassByItem); Nothing when the item lies outside the folder set.
class ItemFolderClasses {
 public:
  virtual ~ItemFolderClasses() = default;
  virtual Variant FolderClassByItem(const Variant& item) = 0;
};

// The links' field-change history (clsFieldChange.WriteFieldChanges): the
// pending changes as one history item for the item's folder; True when it
// was written.
class FieldChangeHistory {
 public:
  virtual ~FieldChangeHistory() = default;
  virtual bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                                 const Variant& wrapper) = 0;
};

// The links' removal of a one-off form definition stored with an item.
class MessageForms {
 public:
  virtual ~MessageForms() = default;
  virtual void RemoveMessageForm(const Variant& item) = 0;
};

struct ItemCloseNeighbours {
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  runtime::SessionObjects& objects;
  FieldChangeSwitch& logSwitch;
  ActiveWindowRecord& activeWindow;
  ItemFolderClasses& folderClasses;
  FieldChangeHistory& history;
  MessageForms& forms;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class ItemClose : public WrapperClose {
 public:
  explicit ItemClose(const ItemCloseNeighbours& neighbours) : n_(neighbours) {}

  // Closes the wrapper (or the wrapper of the Outlook item) given:
  // - its pending field changes are written while "Log Field Changes" is on
  //   and the item is stored; a new item's are written when its window has
  //   closed, if that close stored it (the client saves it after the item's
  //   Close); they stay on the wrapper whatever the outcome;
  // - its entry is found by the item's EntryID, else its search key (a new
  //   item's key), else the wrapper's ItemID, else by the wrapper itself or
  //   its item's EntryID among the entries;
  // - when the entry is found: unless `keepInspectorOpen`, an active window
  //   showing the item is forgotten (the associated item's window, when one
  //   is open, becomes the active one) and the wrapper of the entry is shut
  //   down; the entry is removed;
  // - with `removeForm`, an item whose message class has exactly two parts
  //   other than "IPM.Note" loses its one-off form definition;
  // - when no item window is left open, no window is active.
  // A failure while forgetting the active window or ending the wrapper is
  // shown in the standard form ("CloseItem - ..."); the entry is removed all
  // the same. Anything else that fails is passed over.
  // One close of a window reaches here more than once (the item's Close, the
  // window's close, the routing's clean-up): a wrapper or item closed
  // already, of which no entry is registered again, is left alone - its
  // changes are not written twice, nor its wrapper shut down twice.
  void CloseItem(const Variant& argument, Collection& open, bool keepInspectorOpen = false,
                 bool removeForm = true) override;

 private:
  void WritePendingChanges(const Variant& argument, const Variant& item);
  void WriteStoredChanges(const Variant& argument, const Variant& item, const Variant& changes);
  void WriteOnceStored(const Variant& argument, const Variant& item, const Variant& changes);
  bool ForgetActiveWindow(const Variant& argument);
  // Whether the argument (a wrapper, or an item) was closed here before and
  // no entry of the collection holds it again.
  bool ClosedBefore(const Variant& argument, Collection& open);
  void RememberClosed(const Variant& argument, const Variant& item, const Variant& found);

  ItemCloseNeighbours n_;
  // The wrappers and items closed so far, not kept alive by it.
  std::vector<std::weak_ptr<Object>> closed_;
  // The windows of new items closed with pending changes, until their close
  // has stored (or dropped) the item.
  struct AwaitingSave {
    std::shared_ptr<bool> done;
    Connection closed;
  };
  std::vector<AwaitingSave> awaitingSave_;
};

}  // namespace qv::inspectors
