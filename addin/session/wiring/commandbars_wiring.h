#pragma once
// The command bars' module: the builders of the product's bars and their
// controls (AddCommandBarControl, SetFace, the recent-items list), which
// the explorer windows' toolbars and the search windows' bars are built
// with.
//
// Takes: the core and the association items' module (the recent-items
// list). Gives: `barBuilders`.
#include "addin/parameters/client_object_members.h"
#include "addin/commandbars/client_object_members.h"
#include "addin/session/explorer_session_services.h"
#include "addin/session/wiring/associations_wiring.h"

namespace qv::session::wiring {

struct CommandBarsWiring {
  CommandBarsWiring(CoreWiring& coreModule, AssociationsWiring& associationsModule)
      : core(coreModule), associations(associationsModule) {}
  CommandBarsWiring(const CommandBarsWiring&) = delete;
  CommandBarsWiring& operator=(const CommandBarsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::modCommandBar::RegisterClientObjectMembers(members);
  }

  CoreWiring& core;
  AssociationsWiring& associations;

  SessionExplorerBarBuilders barBuilders{core.translator, associations.recentItems.list};
};

}  // namespace qv::session::wiring
