#pragma once
// What the session gives the item wrappers' events, and what it gives the
// end of an item (ItemClose) to work with: the session's answers to the
// wrappers' handler interfaces (addin/items/item_event_handlers.h), "Log
// Field Changes" as loaded, clsGeneral's record of the active item window
// and the folder model's class of an item's folder.
//
// The wrappers' events reach the shared handlers: the field-change recorder
// notes each property change, the common open and property-change handlers
// do their shared work, the rights of the item's folder decide a change, the
// common save handler saves, the shared Write, Send and Close, the
// association helpers and the journal's user stamp run, ItemClose ends the
// wrapper when its window closes, and an opening item learns the item it was
// opened from (AssociatedDefaults). clsGeneral's search-form hook is asked
// once the start-up has made clsGeneral (docs/addin/items.md).
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/associated_defaults.h"
#include "addin/inspectors/association_helpers.h"
#include "addin/inspectors/common_save_handler.h"
#include "addin/inspectors/common_open_handler.h"
#include "addin/inspectors/field_change_recording.h"
#include "addin/inspectors/close_event_handler.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/inspectors/item_close.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/send_event_handler.h"
#include "addin/inspectors/user_name_stamp.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/items/item_event_handlers.h"
#include "addin/links/field_change_log.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/qv_folders_neighbours.h"

namespace qv::session {

// "Log Field Changes" as the parameters loaded it (off until they load).
class SessionFieldChangeSwitch : public inspectors::FieldChangeSwitch {
 public:
  explicit SessionFieldChangeSwitch(parameters::LoadedParameters& loaded) : loaded_(loaded) {}
  bool LogFieldChanges() override;

 private:
  parameters::LoadedParameters& loaded_;
};

// clsGeneral's ActiveInspector; Nothing while there is no clsGeneral, and
// setting it then raises 91, as a call on a missing object does.
class SessionActiveWindow : public inspectors::ActiveWindowRecord {
 public:
  explicit SessionActiveWindow(runtime::SessionObjects& objects) : objects_(objects) {}
  Variant ActiveInspector() override;
  void SetActiveInspector(const Variant& inspector) override;

 private:
  runtime::SessionObjects& objects_;
};

// The folder model's class of the folder that holds an item.
class SessionItemFolderClasses : public inspectors::ItemFolderClasses {
 public:
  explicit SessionItemFolderClasses(folders::FolderModel& model) : model_(model) {}
  Variant FolderClassByItem(const Variant& item) override;

 private:
  folders::FolderModel& model_;
};

// Whether the current user may change an item (ClientObject.MessageCanModify).
class ItemEditRights {
 public:
  virtual ~ItemEditRights() = default;
  virtual bool MessageCanModify(const Variant& item) = 0;
};

// The folder rights' answer, from the item's folder's access list.
class SessionItemEditRights : public ItemEditRights {
 public:
  explicit SessionItemEditRights(folders::FolderRights& rights) : rights_(rights) {}
  bool MessageCanModify(const Variant& item) override { return rights_.MessageCanModify(item); }

 private:
  folders::FolderRights& rights_;
};

// The handlers the item wrappers' events call.
struct ItemEventParts {
  inspectors::InspectorSession& inspectors;
  inspectors::FieldChangeRecorder& fieldChanges;
  inspectors::ItemClose& close;
  // The associated item of an opening item and the alias that goes with it.
  inspectors::AssociatedDefaults& associated;
  // The common save handler, and the session's objects (clsGeneral, whose
  // search-window hook the opening asks).
  inspectors::CommonSaveHandler& save;
  runtime::SessionObjects& objects;
  // The shared Write, Send and Close and the journal's user stamp.
  inspectors::WriteEventHandler& write;
  inspectors::SendEventHandler& send;
  inspectors::CloseEventHandler& closing;
  inspectors::UserNameStamp& userName;
  // clsGeneral's association helpers: an association item's opening and
  // name, and a new item's association after its first write.
  inspectors::AssociationHelpers& associations;
  // What each item window's wrapper (clsInspector) is made with.
  const inspectors::InspectorWrapperNeighbours& windows;
  // The item-window helpers' trace (SaveAndCloseInspector).
  modQVL::ExecutionLog& tracer;
  inspectors::CommonOpenHandler& open;
  inspectors::PropertyChangeHandler& propertyChange;
  // The right to change an item, from its folder's access list.
  ItemEditRights& rights;
};

class SessionItemEvents : public items::ItemOpenEvents,
                          public items::ItemChangeEvents,
                          public items::ItemWriteEvents,
                          public items::ItemCloseEvents {
 public:
  explicit SessionItemEvents(const ItemEventParts& parts) : p_(parts) {}

  // items::ItemOpenEvents
  bool SetAssociated(const Variant& wrapper) override;
  Variant CommonAssociatedProperty(const Variant& wrapper, const Variant& associated) override;
  void CommonOpenEventHandler(const Variant& wrapper) override;
  bool CommonAssociatedOpenEvent(const Variant& associated, const Variant& item, const Variant& wrapper) override;
  bool AssociationItemOpen(const Variant& wrapper, const Variant& item, const Variant& associated) override;
  bool SearchFormItemOpen(const Variant& wrapper) override;
  bool ItemWasSaved(const Variant& item) override;
  Variant NewWindowWrapper() override;

  // items::ItemChangeEvents
  void LogFieldChanges(const Variant& wrapper, const std::string& field) override;
  void CommonPropertyChangeEventHandler(const std::string& name, const Variant& wrapper,
                                        Variant& commandBar) override;

  // items::ItemWriteEvents
  bool MessageCanModify(const Variant& item) override;
  bool CommonWriteEventHandler(const Variant& wrapper, bool raiseEvents) override;
  void WriteNewItemID(const Variant& wrapper) override;
  void WriteFirstSaveHistory(const Variant& wrapper) override;
  void WriteItem(const Variant& wrapper) override;
  void AssociationRelationship(const Variant& item) override;
  void WriteQvUserName(const Variant& wrapper) override;
  bool CommonSaveEventHandler(const Variant& wrapper) override;
  void CommonSendEventHandler(const Variant& wrapper) override;

  // items::ItemCloseEvents
  void SaveAndCloseInspector(const Variant& wrapper) override;
  void CommonCloseEventHandler(const Variant& wrapper) override;
  void CloseItem(const Variant& wrapper) override;
  void DropUnopenedWrapper(const Variant& wrapper) override;

 private:
  ItemEventParts p_;
};

}  // namespace qv::session
