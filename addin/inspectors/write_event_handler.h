#pragma once
// The shared part of the item wrappers' Write event (modQVL's
// CommonWriteEventHandler): the folder's field attributes are applied to the
// item, the wrapper's pending field changes go to the field-change history,
// and an association item passes the change on to the controls of the item
// it was opened from. The contact, document, journal, task, appointment and
// association-item wrappers run it from their Write, the save handler from
// its retry. It never cancels a write.
#include <string>
#include <unordered_set>

#include "addin/inspectors/common_save_handler.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/item_close.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The links' field attributes (ClientObject.SetFieldAttributes): the folder
// class's attributes applied to the wrapper's item and its window, for one
// property or, with an empty name, for all of them.
class FieldAttributes {
 public:
  virtual ~FieldAttributes() = default;
  virtual void SetFieldAttributes(const Variant& wrapper, const std::string& property) = 0;
};

// The links' default type of an item (ClientObject.GetItemDefaultType): the
// "<type> Item" key of its message class; empty when the class has none.
class ItemDefaultTypes {
 public:
  virtual ~ItemDefaultTypes() = default;
  virtual std::string GetItemDefaultType(const Variant& item) = 0;
};

// The folder set as the history needs it: whether a folder class of an alias
// exists, its Outlook folder, and the alias the loaded "System Folder
// Aliases" give a system folder ("Field Changes"). Each raises when it
// cannot answer.
class HistoryFolders {
 public:
  virtual ~HistoryFolders() = default;
  virtual bool HasFolderClass(const std::string& alias) = 0;
  virtual Variant ClassFolder(const std::string& alias) = 0;
  virtual std::string SystemFolderAlias(const std::string& key) = 0;
};

// The form controls' ItemChange of the item an association item was opened
// from (modEvents.ControlEvents).
class AssociatedControlEvents {
 public:
  virtual ~AssociatedControlEvents() = default;
  virtual void ControlEvents(const Variant& wrapper, const Variant& associated) = 0;
};

struct WriteEventNeighbours {
  FieldAttributes& attributes;
  FieldChangeSwitch& logSwitch;
  ItemDefaultTypes& defaultTypes;
  HistoryFolders& folders;
  FieldChangeHistory& history;
  AssociatedControlEvents& controlEvents;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The system folder whose alias takes the field-change history items.
inline constexpr const char* kFieldChangesFolder = "Field Changes";

class WriteEventHandler : public SaveRetryWriter {
 public:
  explicit WriteEventHandler(const WriteEventNeighbours& neighbours) : n_(neighbours) {}

  // Runs the shared Write of the wrapper and answers True, always:
  // - a wrapper without an item (or a bare item) is left alone;
  // - a write of a wrapper that arrives while that same wrapper's write is
  //   still inside this handler (events raised by its own work) does
  //   nothing; another wrapper's write is handled as usual;
  // - `changes` becomes a new empty Collection when it is none;
  // - the field attributes are applied (all of them);
  // - while "Log Field Changes" is on and the item is stored, the wrapper's
  //   pending FieldChanges (when it holds any) are written as one history
  //   item, given the Outlook folder of the wrapper's alias, when the folder
  //   set has the "Field Changes" folder; `changes` then refers to them.
  //   Once written, the wrapper gets a new empty FieldChanges. A history
  //   that could not be written keeps them on the wrapper for the next write
  //   and is reported. An item never stored keeps them too;
  // - with `raiseEvents`, the controls of the wrapper's Associated item hear
  //   the change.
  // Every other failure is passed over.
  bool CommonWriteEventHandler(const Variant& wrapper, Variant& changes, bool raiseEvents);

  // A new item's first save, once the item is stored and before the save's
  // unit of work commits (the item's AfterWrite): the changes noted while it
  // had no EntryID are written as its history as the write above writes a
  // stored item's, so the item and its history land together or not at
  // all. Left on the wrapper when the history could not be written
  // (reported as above), for the next write or the close.
  void WriteFirstSaveHistory(const Variant& wrapper);

  // The same as the save handler's retry calls it; the folder is not used.
  bool CommonWriteEventHandler(Variant& itemClass, const Variant& folder, Variant& fieldChanges,
                               bool& raiseEvents) override {
    (void)folder;
    return CommonWriteEventHandler(itemClass, fieldChanges, raiseEvents);
  }

 private:
  void WriteHistory(const Variant& wrapper, const Variant& item, Variant& changes);

  WriteEventNeighbours n_;
  // The wrappers whose write is inside the handler now.
  std::unordered_set<const Object*> writing_;
};

}  // namespace qv::inspectors
