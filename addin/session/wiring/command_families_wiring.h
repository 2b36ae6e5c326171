#pragma once
// The command families the first stage of a click runs itself: the
// link-to and new-item buttons of item windows, the link buttons of search
// windows, and the button wrapper's services. Each member below is what
// the commands' module hands the first stage and the wrappers; a family
// not built yet is its stand-in, whose clicks reach nothing.
//
// Takes: every module below the commands (`CommandModules`). Gives:
// `linkTo`, `newItems`, `searchLinks`, `wrapperServices`.
#include "addin/commands/command_bar_button.h"
#include "addin/commands/command_families.h"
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

  // An item window's "QV Link to ..." buttons.
  ::qv::commands::NoItemWindowLinkTo linkTo;
  // An item window's "QV New*", "ALTN" and "QV New Association" buttons.
  ::qv::commands::NoItemWindowNewItem newItems;
  // A search window's link buttons.
  ::qv::commands::NoSearchWindowLinkButtons searchLinks;
  // ClearPrimaryKey, AddSelectionAsLinks, GetAssociatedItemFromViewControl.
  ::qv::commands::NoWrapperServices wrapperServices;
};

}  // namespace qv::session::wiring
