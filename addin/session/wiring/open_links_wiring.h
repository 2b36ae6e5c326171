#pragma once
// The item window's open commands ("QV Open Link", "QV Open", "QV Open
// Association") and the links list's Remove ("QV Remove Link"), with the
// session's answers to what they ask.
//
// Takes: every module below the commands (`CommandModules`) and the button
// wrapper's services. Gives: `open` (the first stage's ItemWindowOpen),
// `removeLink` (the dispatcher's command of "QV Remove Link").
#include "addin/commands/open_link_commands.h"
#include "addin/commands/remove_link_command.h"
#include "addin/session/open_link_services.h"
#include "addin/session/wiring/command_families_wiring.h"

namespace qv::session::wiring {

struct OpenLinksWiring {
  OpenLinksWiring(const CommandModules& modules, CommandFamiliesWiring& families)
      : m(modules), core(modules.below.core), wrapperServices(families.wrapperServices) {}
  OpenLinksWiring(const OpenLinksWiring&) = delete;
  OpenLinksWiring& operator=(const OpenLinksWiring&) = delete;

  CommandModules m;
  CoreWiring& core;
  ::qv::commands::ButtonWrapperServices& wrapperServices;

  SessionOpenLinks services{{core.tracer,
                             core.objects,
                             core.statusWindow,
                             m.below.links.itemLookup,
                             m.controls.controlLinks.linkedItems,
                             m.below.runtime.fields,
                             m.below.links.identity,
                             m.below.folders.folderModel,
                             m.below.folders.folderAliases,
                             m.below.stores.storeFolders.conversion,
                             m.below.inspectors.wrappers,
                             wrapperServices,
                             m.below.links.sessionLinks.records,
                             m.below.links.keyFields,
                             m.below.links.itemConversions,
                             m.below.links.sessionLinks.itemLinking,
                             m.below.links.sessionLinks.keyFields,
                             m.below.associations.associationItems.linkFields,
                             m.below.associations.associationItems.creation,
                             m.itemEvents.propertyChange}};
  ::qv::commands::OpenLinkCommands open{
      {core.tracer, core.boxes, core.translator, core.objects, m.below.folders.folderClasses, services}};
  ::qv::commands::RemoveLinkFromList removeLink{{core.boxes, core.translator, m.below.folders.folderClasses, services}};
};

}  // namespace qv::session::wiring
