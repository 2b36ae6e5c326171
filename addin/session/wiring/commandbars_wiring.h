#pragma once
// The command bars' module: the builders of the product's bars and their
// controls (AddCommandBarControl, SetFace, the recent-items list), which
// the explorer windows' toolbars and the search windows' bars are built
// with, and the Outlook Bar group of the folder set.
//
// Takes: the core, the parameters, the folder model and the association
// items' module (the recent-items list). Gives: `barBuilders`,
// `outlookBar`; waits for the hub's `outlookBarPane`.
#include "addin/parameters/client_object_members.h"
#include "addin/commandbars/client_object_members.h"
#include "addin/commandbars/outlook_bar.h"
#include "addin/session/explorer_session_services.h"
#include "addin/session/outlook_bar_services.h"
#include "addin/session/wiring/associations_wiring.h"
#include "addin/session/wiring/session_ports.h"

namespace qv::session::wiring {

struct CommandBarsWiring {
  CommandBarsWiring(CoreWiring& coreModule, ParametersWiring& parametersModule, FoldersWiring& foldersModule,
                    AssociationsWiring& associationsModule)
      : core(coreModule), parameters(parametersModule), folders(foldersModule), associations(associationsModule) {}
  CommandBarsWiring(const CommandBarsWiring&) = delete;
  CommandBarsWiring& operator=(const CommandBarsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::modCommandBar::RegisterClientObjectMembers(members, {outlookBar});
  }

  CoreWiring& core;
  ParametersWiring& parameters;
  FoldersWiring& folders;
  AssociationsWiring& associations;

  // The Outlook Bar group (SetupQuorvelBar, QuorvelBarShortCut); its popup
  // buttons come from the builders, which build the explorer's Shortcuts
  // popup with it.
  OutlookBarPanePort outlookBarPane{core.ports};
  SessionOutlookBarNeighbours outlookBarNeighbours{{core.objects, folders.folderModel, parameters.parameters,
                                                    core.language, core.translator, outlookBarPane, barBuilders}};
  ::qv::modCommandBar::OutlookBar outlookBar{outlookBarNeighbours, core.boxes, core.tracer};
  SessionExplorerBarBuilders barBuilders{core.translator, associations.recentItems.list, outlookBar};
};

}  // namespace qv::session::wiring
