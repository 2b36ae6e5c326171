#pragma once
// The routing of a new item window (Inspectors.NewInspector, hooked by the
// session hub once the session runs): the only door through which item
// windows enter the add-in. For each window it decides, in a fixed order,
// whether the window is dropped, captured for a pending command
// (item_window_gates.h), closed again at once, or handed to the item
// wrapper of its kind: the wrapper is made by class name, registered in the
// open-wrapper collection under the item's key (its EntryID, or its search
// key while it was never stored), bound to the window and given its item ID
// and folder alias. Folder problems met on the way are reported. Everything
// else about the opened item is the wrapper's own Open handling.
//
// Every step runs with its errors passed over; the only error reported as
// such is a failed EntryID read.
#include <cstdint>
#include <string>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/item_window_gates.h"
#include "addin/inspectors/item_wrapper_factory.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/inspectors/routing_neighbours.h"
#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

inline constexpr const char* kNoMapiSessionText = "Unable to establish a valid MAPI Session! Please restart Outlook!";
inline constexpr const char* kNoPermissionText =
    "You don't have permission to create an entry in this folder. Right-click the folder, and then click Properties "
    "to check your permissions for the folder. See the folder owner or your administrator to change your "
    "permissions.";
inline constexpr const char* kUsePropertyPageText =
    "Please use the Quorvel Tab on the Folder Properties Page to configure this folder for use with Quorvel.";
inline constexpr const char* kFolderNotSetUpText =
    "This folder has not been setup for use by Quorvel! Please contact your System Administrator.";
inline constexpr const char* kFormUpdatedText = "The form for this item has been updated. Please open this item again.";
inline constexpr const char* kDelayNotificationSubject = "Delivery Status Notification (Delay)";

struct InspectorRoutingNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application, clsGeneral and clsCDO, by name.
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  // The search key of a new item.
  runtime::ItemIdentity& identity;
  InspectorSession& inspectors;
  OpenWrapperRegistry& registry;
  // The first phase and the deferred-open timer.
  ItemWindowGates& gates;
  ItemWrapperFactory& wrappers;
  RoutingParameters& parameters;
  RoutingStores& stores;
  RoutingFolders& folders;
  // The folder class registered for an alias ("Documents"), or Nothing.
  FolderClassesByAlias& folderClasses;
  RoutingLinks& links;
  // The wrapper's item linked to the contact it was made from.
  ItemLinking& linking;
  RoutingMailLinking& mail;
  RoutingSession& session;
  ItemOpenDefaults& defaults;
  WrapperClose& close;
};

class InspectorRouting {
 public:
  explicit InspectorRouting(const InspectorRoutingNeighbours& neighbours) : n_(neighbours) {}

  // oInspectors_NewInspector: routes the new window. Nothing happens before
  // the folder set is loaded and the session runs.
  void NewInspector(const Variant& inspector);

 private:
  // What lives for one event.
  struct Event {
    Variant inspector;
    Variant item = Variant::Nothing();
    std::string messageClass;
    std::int32_t itemClass = 0;
    // The EntryID, else the search key of a new item.
    std::string key;
    Variant parentFolder = Variant::Nothing();
    // The folder class (clsFolder, by name), Nothing when there is none.
    Variant folderClass = Variant::Nothing();
    std::string alias;
    bool closeFlag = false;
    bool mailbox = false;
    bool publicCopy = false;
    bool keep = false;
    // The wrapper made by the routing table, and whether its row asks for
    // the opening defaults.
    Variant wrapper = Variant::Nothing();
    bool rowDefaults = false;
  };
  enum class Step { Continue, End };

  void Route(Event& e);
  Step FolderOfItem(Event& e);
  Step StoreCheck(Event& e);
  Step ReportStoreProblem(Event& e);
  void FolderNotSetUp(Event& e);
  void RouteByTable(Event& e);
  void PublicCopyTest(Event& e, const char* alias, std::int32_t defaultFolder);
  Step MailSteps(Event& e);
  void LinkReply(Event& e);
  void ZorvintaFormUpdate(Event& e);
  // Makes, registers and binds the wrapper of that class; false when none
  // could be made or registered.
  bool NewWrapper(Event& e, const char* className);
  void Validate(Event& e);
  void ExitSteps();
  std::string Parameter(const char* name);

  InspectorRoutingNeighbours n_;
};

}  // namespace qv::inspectors
