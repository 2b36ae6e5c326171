#pragma once
// The command families the first stage of a click runs itself: the
// link-to and new-item buttons of item windows, the link buttons of search
// windows, and the button wrapper's services. Each member below is what
// the commands' module hands the first stage and the wrappers.
//
// Takes: every module below the commands (`CommandModules`). Gives:
// `linkTo`, `newItems`, `searchLinks`, `wrapperServices`.
#include "addin/commands/command_bar_button.h"
#include "addin/commands/command_families.h"
#include "addin/commands/link_to_buttons.h"
#include "addin/commands/item_window_new_items.h"
#include "addin/commands/search_link_buttons.h"
#include "addin/commands/wrapper_services.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/inspectors/view_control_capture.h"
#include "addin/session/command_family_services.h"
#include "addin/session/wiring/contact_capture_wiring.h"
#include "addin/session/wiring/routing_wiring.h"

namespace qv::session::wiring {

// The modules the commands are built from: everything the session builds
// before them.
struct CommandModules {
  HubModules below;
  HubWiring& hub;
  ControlsWiring& controls;
  CommandBarsWiring& commandBars;
  UserLinksWiring& users;
  ItemsWiring& items;
  ContactCaptureWiring& capture;
  ItemWindowsWiring& itemWindows;
  ItemEventsWiring& itemEvents;
  ExplorersWiring& explorers;
  RoutingWiring& routing;
};

struct CommandFamiliesWiring {
  explicit CommandFamiliesWiring(const CommandModules& modules) : m(modules), core(modules.below.core) {}
  CommandFamiliesWiring(const CommandFamiliesWiring&) = delete;
  CommandFamiliesWiring& operator=(const CommandFamiliesWiring&) = delete;

  CommandModules m;
  CoreWiring& core;

  // What the families ask of the subsystems below.
  SessionLinkToWindows linkToWindows{m.below.runtime.registry, core.tracer, core.objects};
  SessionCommandFamilies services{{core.tracer,
                                   core.objects,
                                   core.statusWindow,
                                   m.below.parameters.loaded,
                                   m.below.stores.saveFolderAliases,
                                   m.below.stores.storeFolders,
                                   m.below.folders.folderModel,
                                   m.below.folders.folderAliases,
                                   m.below.folders.folderAliases,
                                   m.below.links.identity,
                                   m.below.runtime.fields,
                                   m.below.shell.prefix,
                                   m.below.links.itemLookup,
                                   m.below.inspectors.openItems,
                                   m.below.inspectors.wrappers,
                                   m.below.inspectors.contactRecipients,
                                   m.below.links.sessionLinks.itemLinking,
                                   m.below.associations.associationItems.creation,
                                   m.itemEvents.propertyChange,
                                   m.below.associations.associationItems.linkFields,
                                   m.below.links.sessionLinks.records,
                                   m.below.stores.routingMailboxItems,
                                   m.below.mail.smtpAddress,
                                   m.below.mail.recipientEntry,
                                   m.below.inspectors.companyAlias}};
  ::qv::dialogs::StatusCancelService statusCancel{core.statusModule};
  ::qv::inspectors::ViewControlCapture capture{{core.tracer, core.objects, core.state, core.boxes}};

  // An item window's "QV Link to ..." buttons.
  ::qv::commands::LinkToButtons linkTo{
      {core.tracer, core.objects, m.below.search.searchWindow, m.below.folders.folderClasses, linkToWindows}};
  // An item window's "QV New*", "ALTN" and "QV New Association" buttons.
  ::qv::commands::NewItemButtons newItems{{core.tracer, core.boxes, core.objects, m.below.folders.folderClasses, services}};
  // A search window's link buttons.
  ::qv::commands::SearchLinkButtons searchLinks{{core.tracer, core.objects, m.below.shell.shell, core.boxes,
                                                 core.statusWindow, statusCancel, core.translator,
                                                 m.below.folders.folderClasses, m.below.links.sessionLinks.itemLinking,
                                                 m.below.search.searchLinkServices, services}};
  // ClearPrimaryKey, AddSelectionAsLinks, GetAssociatedItemFromViewControl.
  ::qv::commands::ButtonWrapperServices wrapperServices{{core.tracer, core.boxes, core.objects, capture, services}};
};

}  // namespace qv::session::wiring
