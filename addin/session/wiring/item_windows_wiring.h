#pragma once
// The item windows' wrappers' module (the session's own): the end of an
// item (ItemClose) and what each item window's wrapper (clsInspector, made
// for the item wrappers by `NewWindowWrapper`) and the item-window helpers
// reach.
//
// Takes: the core and the modules of the folder model, the shell, the item
// windows, the links, the association items, the mail and the
// synchronisation. Gives: `itemClose`, `inspectorWindows`,
// `itemMessagePump`.
#include <memory>

#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/inspectors/item_close.h"
#include "addin/session/association_services.h"
#include "addin/session/inspector_window_services.h"
#include "addin/session/recent_items_services.h"
#include "addin/session/wiring/mail_wiring.h"
#include "addin/session/wiring/sync_wiring.h"

namespace qv::session::wiring {

struct ItemWindowsWiring {
  ItemWindowsWiring(CoreWiring& coreModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                    InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                    AssociationsWiring& associationsModule, MailWiring& mailModule, SyncWiring& syncModule)
      : core(coreModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        mail(mailModule),
        sync(syncModule) {}
  ItemWindowsWiring(const ItemWindowsWiring&) = delete;
  ItemWindowsWiring& operator=(const ItemWindowsWiring&) = delete;

  CoreWiring& core;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  MailWiring& mail;
  SyncWiring& sync;

  // The end of an item: its field changes written, its one-off form removed.
  ::qv::inspectors::ItemClose itemClose{{inspectors.inspectors, links.identity, core.objects,
                                         inspectors.fieldChangeSwitch, inspectors.activeWindow,
                                         inspectors.itemFolderClasses, links.fieldChangeHistory, links.messageForms,
                                         core.boxes, core.tracer}};
  SessionMessagePump itemMessagePump{core.tracer, core.objects, core.statusWindow};
  // What each item window's wrapper reaches.
  SessionFolderViewFlag folderViewFlag{core.objects};
  // The recent-items list, which the item windows' close adds the contacts
  // to.
  SessionInspectorRecentItems inspectorRecentItems{associations.recentItems.list};
  ::qv::inspectors::ItemCloseClosing itemClosing{itemClose};
  SessionExplorerWrappers inspectorExplorers{shell.shell};
  SessionLinkMessagePump inspectorPump{core.tracer};
  mod2007::NewContactMailLink newContactMailLink{
      {core.objects, inspectorExplorers, inspectorPump, mail.mailContactLinks, links.sessionLinks.itemLinking}};
  // Goes before the neighbours above: a window's wrapper released later
  // leaves them alone.
  std::shared_ptr<const bool> inspectorWindowsAlive = std::make_shared<const bool>(true);
  ::qv::inspectors::InspectorWrapperNeighbours inspectorWindows{
      core.tracer,           core.objects,          inspectors.activeWindow, folderViewFlag,
      folders.folderAliases, inspectors.contactNameParser, inspectorRecentItems, inspectors.inspectors,
      links.identity,        itemClosing,           sync.publicCopies,       newContactMailLink,
      inspectorWindowsAlive};
};

}  // namespace qv::session::wiring
