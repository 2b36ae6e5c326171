#pragma once
// The command bars' module: the one builder of the product's controls on
// the client's bars (AddCommandBarControl, SetFace), the combo boxes'
// builders and wrapper, the bar builders the explorer windows' toolbars and
// the search windows' bars are built with, and the Outlook Bar group of the
// folder set.
//
// Takes: the core and the modules of the runtime, the parameters, the
// stores, the folder model, the shell, the item windows, the links, the
// association items (the recent-items list, the link-field rebuild) and the
// form controls (the pick lists). Gives: `controlBuilder`, `comboBuilders`,
// `barBuilders`, `linksMailBars`, `keyedCatalogue`, `itemBars`, `outlookBar`, `buttons`; waits for the
// hub's `outlookBarPane`, the mail's `recipients`, the commands' `buttonClicks`
// and the command families' `wrapperServices`.
#include "addin/commandbars/client_object_members.h"
#include "addin/commandbars/combo_builders.h"
#include "addin/commandbars/control_builder.h"
#include "addin/commandbars/keyed_catalogue.h"
#include "addin/commandbars/outlook_bar.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/command_bar_services.h"
#include "addin/session/explorer_session_services.h"
#include "addin/session/outlook_bar_services.h"
#include "addin/session/wiring/commandbars_ports.h"
#include "addin/session/wiring/session_ports.h"
#include "addin/session/wiring/controls_wiring.h"

namespace qv::session::wiring {

struct CommandBarsWiring {
  CommandBarsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                    StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                    InspectorsWiring& inspectorsModule, LinksWiring& linksModule,
                    AssociationsWiring& associationsModule, ControlsWiring& controlsModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule),
        controls(controlsModule) {}
  CommandBarsWiring(const CommandBarsWiring&) = delete;
  CommandBarsWiring& operator=(const CommandBarsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::modCommandBar::RegisterClientObjectMembers(members, {outlookBar});
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;
  ShellWiring& shell;
  InspectorsWiring& inspectors;
  LinksWiring& links;
  AssociationsWiring& associations;
  ControlsWiring& controls;

  // The hub says whether the start-up found the Outlook Bar pane.
  OutlookBarPanePort outlookBarPane{core.ports};
  // The mail's recipient and attendee entry, for the Recent box's choices.
  RecipientEntryPort recipients{core.ports};

  SessionComboChoiceSources choiceSources{{core.objects, stores.storeFolders.conversion, shell.prefix, runtime.fields,
                                           folders.folderAliases, folders.folderAliases, associations.recentItems.list,
                                           associations.associationItems.linkFields,
                                           associations.associationItems.creation, associations.associationItemPump,
                                           core.tracer}};
  SessionCommandBarPickLists pickLists{controls.pickLists};
  SessionViewsComboSources views{core.objects, stores.storeClasses, stores.storeFolders, parameters.loaded};
  ::qv::modCommandBar::ComboBuilders comboBuilders{
      {core.tracer, parameters.loaded, pickLists, views,
       ::qv::modCommandBar::ComboChoiceNeighbours{core.tracer, core.boxes, core.translator, links.itemLookup,
                                                  links.sessionLinks.itemLinking, folders.folderClasses,
                                                  inspectors.contactAddresses, recipients, choiceSources}}};
  SessionFaceSources faces{core.objects, stores.storeFolders.conversion, folders.folderAliases, outlookBarPane};
  // The product buttons' wrappers (clsCommandBarButton): their clicks go to
  // the commands' first stage, their services to the command families.
  ButtonClickPort buttonClicks{core.ports};
  WrapperServicesPort wrapperServices{core.ports};
  ::qv::commands::CommandBarButtons buttons{buttonClicks, wrapperServices};
  // The Outlook Bar group (SetupQuorvelBar, QuorvelBarShortCut); its popup
  // buttons come from the builders, which build the explorer's Shortcuts
  // popup with it.
  SessionOutlookBarNeighbours outlookBarNeighbours{{core.objects, folders.folderModel, parameters.parameters,
                                                    core.language, core.translator, outlookBarPane, barBuilders}};
  ::qv::modCommandBar::OutlookBar outlookBar{outlookBarNeighbours, core.boxes, core.tracer};
  ::qv::modCommandBar::ControlBuilder controlBuilder{core.tracer, core.translator, faces, buttons, comboBuilders};
  SessionExplorerBarBuilders barBuilders{controlBuilder, associations.recentItems.list, outlookBar, buttons};
  // The item windows' bars.
  SessionItemBarSources itemBarSources{core.objects, parameters.loaded, folders.folderModel, runtime.registry,
                                       core.tracer};
  // The Activity bar, which also builds the catalogue's Regarding and
  // Category boxes.
  SessionActivityBarSources activitySources{parameters.parameters, parameters.loaded, controls.pickLists,
                                            shell.prefix, runtime.fields, stores.storeFolders.conversion,
                                            core.tracer};
  ::qv::modCommandBar::ActivityBar activityBar{controlBuilder, activitySources};
  // The links and mail bars; the Links list is filled by the item events'
  // property-change handler, made after this module.
  LinksFillingPort linksFilling{core.ports};
  SessionLinksBarSources linksBarSources{folders.folderModel, parameters.loaded, associations.recentItems.list,
                                         folders.folderRights, core.tracer, core.boxes, linksFilling};
  ::qv::modCommandBar::LinksMailBars linksMailBars{controlBuilder, linksBarSources, activityBar};
  // The keyed control catalogue of the builder's type-0 requests.
  ::qv::modCommandBar::KeyedCatalogue keyedCatalogue{controlBuilder, activityBar, activitySources, linksBarSources};
  ::qv::modCommandBar::ItemCommandBarNeighbours itemBars{core.tracer, core.boxes, controlBuilder,
                                                         folders.folderClasses, itemBarSources, linksMailBars};
};

}  // namespace qv::session::wiring
