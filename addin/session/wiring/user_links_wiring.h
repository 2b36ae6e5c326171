#pragma once
// The users' links' module (the links subsystem's third module): the item
// wrappers' shared open and property-change handling with the links of an
// opened item, the links to the users' entries (LinkUsers, GetCurrentUser,
// GetUserObjectByName) and what the item wrappers ask of them.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the links and the association
// items. Gives: `itemHandlers`, `userLinks`, `itemLinkServices`; waits for
// the command bars' button wrappers (`itemButtons`).
#include "addin/parameters/client_object_members.h"
#include "addin/session/common_handler_services.h"
#include "addin/session/item_handler_services.h"
#include "addin/session/user_link_services.h"
#include "addin/session/wiring/associations_wiring.h"
#include "addin/session/wiring/links_ports.h"

namespace qv::session::wiring {

struct UserLinksWiring {
  UserLinksWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                  StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                  LinksWiring& linksModule, AssociationsWiring& associationsModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        links(linksModule),
        associations(associationsModule) {}
  UserLinksWiring(const UserLinksWiring&) = delete;
  UserLinksWiring& operator=(const UserLinksWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    userLinks.members.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  LinksWiring& links;
  AssociationsWiring& associations;

  // The links to the users' entries over the contact lookup, and
  // ClientObject's members for them.
  SessionUserLinks userLinks{{shell.qvFolderSet, folders.folderAliases, parameters.loaded, parameters.parameters,
                              core.translator, links.sessionLinks.itemLinking, associations.associations.associationItems,
                              links.contactLookup.lookup, stores.storeClasses, links.sessionLinks.entryIds,
                              parameters.userAddress, links.identity, runtime.fields, core.objects, core.boxes,
                              core.tracer}};
  // The commands' button wrappers, which the command bars' module (made
  // after this one) makes.
  ItemButtonWrappersPort itemButtons{core.ports};
  // What the item wrappers' shared open and property-change handling is made
  // with, and the open handler.
  ItemHandlerServices itemHandlers{folders.folderModel,         folders.folderRights,
                                   stores.storeClasses,         parameters.loaded,
                                   parameters.client,           stores.addressBook,
                                   links.identity,              links.fieldListWriters,
                                   links.sessionLinks.records,  links.sessionLinks.linking,
                                   folders.folderClasses,       links.sessionLinks.itemLinking,
                                   links.itemLookup,            core.objects,
                                   runtime.fields,
                                   shell.prefix,                core.boxes,
                                   core.tracer,                 userLinks,
                                   associations.viewControls.views, associations.fieldAttributes.attributes,
                                   associations.linkRepair.repair, itemButtons};
  // The journal's user stamp, the send handler's recipients and the mail
  // window's contacts, through the users' links.
  ClientObjectItemServices itemLinkServices{userLinks, userLinks};
};

}  // namespace qv::session::wiring
