#pragma once
// The item events' module (the session's own): the handlers the item
// wrappers' events reach (Write, Send, Close, the journal's user stamp,
// the contact links of new appointments and tasks, the property changes,
// the user's right to change an item), the item wrappers over them, and
// the retry of the common save.
//
// Takes: the core and the modules of the runtime, the folder model, the
// shell, the item windows, the links, the association items, the form
// controls, the users' links, the item classes and the item windows'
// wrappers, and the command bars (the item windows' bars). Gives: `itemEvents`, `itemWrappers`, `newItemContactLinks`,
// `saveRetryWriter`.
#include "addin/inspectors/new_item_contact_links.h"
#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/session/common_handler_services.h"
#include "addin/session/item_event_services.h"
#include "addin/session/item_save_services.h"
#include "addin/session/item_window_services.h"
#include "addin/session/wiring/commandbars_wiring.h"
#include "addin/session/wiring/controls_wiring.h"
#include "addin/session/wiring/item_windows_wiring.h"
#include "addin/session/wiring/items_wiring.h"

namespace qv::session::wiring {

struct ItemEventsWiring {
  ItemEventsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, FoldersWiring& foldersModule,
                   ShellWiring& shellModule, InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                   AssociationsWiring& associationsModule, ControlsWiring& controlsModule,
                   UserLinksWiring& userLinksModule, ItemsWiring& itemsModule, ItemWindowsWiring& itemWindowsModule,
                   CommandBarsWiring& commandBarsModule)
      : core(coreModule),
        runtime(runtimeModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        controls(controlsModule),
        users(userLinksModule),
        items(itemsModule),
        windows(itemWindowsModule),
        commandBars(commandBarsModule) {}
  ItemEventsWiring(const ItemEventsWiring&) = delete;
  ItemEventsWiring& operator=(const ItemEventsWiring&) = delete;

  CoreWiring& core;
  RuntimeWiring& runtime;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  ControlsWiring& controls;
  UserLinksWiring& users;
  ItemsWiring& items;
  ItemWindowsWiring& windows;
  CommandBarsWiring& commandBars;

  // The item wrappers' shared Write, Send and Close, the journal's user
  // stamp, and the contact links of new appointments and tasks.
  SessionHistoryFolders historyFolders{shell.qvFolderSet};
  ::qv::inspectors::WriteEventHandler writeHandler{
      {associations.fieldAttributes.attributes, inspectors.fieldChangeSwitch, links.itemConversions, historyFolders,
       links.fieldChangeHistory, controls.controlEvents, core.boxes, core.tracer}};
  ::qv::inspectors::SendEventHandler sendHandler{{core.objects, users.itemLinkServices, core.boxes, core.tracer}};
  ::qv::inspectors::CloseEventHandler closeHandler{{core.objects, core.boxes, core.tracer}};
  ::qv::inspectors::ItemFieldWrites userPropertyWriter{runtime.fields};
  ::qv::inspectors::UserNameStamp userNameStamp{
      {users.itemLinkServices, userPropertyWriter, shell.prefix, core.tracer}};
  ::qv::inspectors::NewItemContactLinks newItemContactLinks{{core.objects, links.identity, links.sessionLinks.itemLinking,
                                                             inspectors.contactRecipients, windows.itemMessagePump,
                                                             core.tracer}};
  // The property changes, recorded with the field changes.
  ::qv::inspectors::RecordedPropertyChanges propertyChangeLog{inspectors.fieldChanges};
  ::qv::inspectors::PropertyChangeHandler propertyChange{
      users.itemHandlers.ChangeNeighbours(propertyChangeLog, folders.folderAliases)};
  SessionItemEditRights itemEditRights{folders.folderRights};
  SessionItemEvents itemEvents{{inspectors.inspectors, inspectors.fieldChanges, windows.itemClose,
                                inspectors.associatedDefaults, inspectors.commonSave, core.objects, writeHandler,
                                sendHandler, closeHandler, userNameStamp, associations.associations.helpers,
                                windows.inspectorWindows, core.tracer, users.itemHandlers.open, propertyChange,
                                itemEditRights}};
  // The common save's retry runs the wrappers' write as the item events
  // answer it.
  SessionSaveRetryWriter saveRetryWriter{itemEvents};
  // The item wrappers over the events, the window's parts and the classes.
  SessionItemWindowParts itemWindowParts{windows.itemMessagePump, controls.controlBinding.binding, core.tracer,
                                         core.boxes, commandBars.itemBars};
  ::qv::items::ItemWrappers itemWrappers{{itemEvents, itemEvents, itemEvents, itemEvents, itemWindowParts, core.boxes,
                                          core.tracer, items.itemClasses}};
};

}  // namespace qv::session::wiring
