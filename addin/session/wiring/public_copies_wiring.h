#pragma once
// The public copies' module: ClientObject.SyncPublicCopy over the session,
// serving the synchronisation's `publicCopies` port (which the folder
// handlers of the user's Calendar and Tasks, the item windows' close and the
// meeting wrapper's open reach) and the member of that name.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the item windows, the links, the
// association items, the users' links and the mail. Gives: `copies`.
#include "addin/parameters/client_object_members.h"
#include "addin/session/public_copy_services.h"
#include "addin/session/wiring/mail_wiring.h"
#include "addin/sync/public_copies.h"
#include "addin/sync/public_copy_members.h"

namespace qv::session::wiring {

struct PublicCopiesWiring {
  PublicCopiesWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                     StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                     InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                     AssociationsWiring& associationsModule, UserLinksWiring& userLinksModule, MailWiring& mailModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        users(userLinksModule),
        mail(mailModule) {}
  PublicCopiesWiring(const PublicCopiesWiring&) = delete;
  PublicCopiesWiring& operator=(const PublicCopiesWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { copyMembers.RegisterMembers(members); }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  UserLinksWiring& users;
  MailWiring& mail;

  SessionPublicCopySettings settings{parameters.parameters, parameters.loaded, core.objects, shell.prefix};
  SessionPublicCopyPeople people{core.objects};
  SessionPublicCopyLinks copyLinks{links.contactLookup.lookup,
                                   links.sessionLinks.itemLinking,
                                   users.userLinks,
                                   mail.mailLinking.links,
                                   associations.associationItems.linkFields,
                                   runtime.fields};
  SessionPublicCopyFolders copyFolders{mail.mailLinking.stores, folders.folderAliases, stores.storeClasses,
                                       folders.folderRights};
  ::qv::sync::PublicCopies copies{{core.tracer, core.objects, settings, people, copyLinks, copyFolders, links.identity,
                                   links.itemLookup, inspectors.openItems, links.keyFields, core.statusWindow,
                                   core.translator, core.boxes}};
  ::qv::sync::ClientPublicCopies copyMembers{copies, core.objects};
};

}  // namespace qv::session::wiring
