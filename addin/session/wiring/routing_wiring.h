#pragma once
// The routing of new item windows' module (the session's own): the hub's
// NewInspector, and what it asks of the store session, the folder model,
// the links, the mail linking, the running hub and the item events.
//
// Takes: the modules below it, the item events' and the explorers'. Gives:
// `itemRouting`.
#include "addin/session/item_routing_services.h"
#include "addin/session/wiring/explorers_wiring.h"
#include "addin/session/wiring/item_events_wiring.h"

namespace qv::session::wiring {

struct RoutingWiring {
  RoutingWiring(const HubModules& modules, HubWiring& hubModule, ItemWindowsWiring& itemWindowsModule,
                ItemEventsWiring& itemEventsModule, ExplorersWiring& explorersModule)
      : m(modules),
        core(modules.core),
        hub(hubModule),
        windows(itemWindowsModule),
        events(itemEventsModule),
        explorers(explorersModule) {}
  RoutingWiring(const RoutingWiring&) = delete;
  RoutingWiring& operator=(const RoutingWiring&) = delete;

  HubModules m;
  CoreWiring& core;
  HubWiring& hub;
  ItemWindowsWiring& windows;
  ItemEventsWiring& events;
  ExplorersWiring& explorers;

  SessionRoutingStores routingStores{core.objects,
                                     m.stores.storeClasses,
                                     m.stores.storeFolders,
                                     m.stores.routingMailboxItems,
                                     m.stores.routingFolderHelpers,
                                     hub.hub};
  SessionRoutingFolders routingFolders{core.objects, m.folders.folderModel, m.stores.storeClasses,
                                       m.stores.routingFolderHelpers, m.folders.customFieldPosts};
  SessionRoutingLinks routingLinks{m.folders.folderAliases};
  SessionRoutingMailLinking routingMail{m.mail.mailLinking.linking, m.mail.mailLinking.queue, m.mail.outsideContacts};
  // The recent item "Email Recent" holds until the new mail's window is routed.
  ::qv::commands::HeldRecentItem heldRecentItem;
  SessionRoutingHub routingHub{hub.hub, m.shell.shell, explorers.explorerToolbars, heldRecentItem};
  SessionOpenDefaults openDefaults{m.inspectors.associatedDefaults, events.newItemContactLinks};
  SessionItemWindowRouting itemRouting{{core.tracer, core.objects, core.state, core.boxes, m.links.identity,
                                        m.runtime.timers, m.inspectors.deferredActions, m.inspectors.inspectors,
                                        m.inspectors.wrappers, events.itemWrappers, m.stores.routingParameters,
                                        routingStores, routingFolders, m.folders.folderClasses, routingLinks,
                                        m.links.sessionLinks.itemLinking, m.links.itemLookup, routingMail, routingHub,
                                        openDefaults, windows.itemClose}};
};

}  // namespace qv::session::wiring
