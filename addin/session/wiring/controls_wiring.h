#pragma once
// The form controls' module: the list controls' loaders and pick lists, the
// form controls' events, what the controls that stand for another item
// reach, the wrappers of the forms' combo boxes, list boxes, check boxes,
// text boxes and command buttons, the tab pages, and the binding of an
// item window's controls.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session, the folder model, the shell, the item windows, the links and
// the association items. Gives: `listLoaders`, `pickLists`,
// `controlEvents`, `controlLinks`, `comboBoxes`, `formWrappers`,
// `tabPages`, `controlBinding`, and the port of the search windows, which
// the connection phase joins.
#include "addin/parameters/client_object_members.h"
#include "addin/controls/control_lookup_members.h"
#include "addin/controls/button_tag_members.h"
#include "addin/controls/control_events.h"
#include "addin/session/combo_box_services.h"
#include "addin/session/control_binding_services.h"
#include "addin/session/control_link_services.h"
#include "addin/session/form_wrapper_services.h"
#include "addin/session/pick_list_sources.h"
#include "addin/session/tab_page_services.h"
#include "addin/session/wiring/associations_wiring.h"
#include "addin/session/wiring/controls_ports.h"

namespace qv::session::wiring {

struct ControlsWiring {
  ControlsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                 StoresWiring& storesModule, FoldersWiring& foldersModule, ShellWiring& shellModule,
                 InspectorsWiring& inspectorsModule, LinksWiring& linksModule, AssociationsWiring& associationsModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        stores(storesModule),
        folders(foldersModule),
        shell(shellModule),
        inspectors(inspectorsModule),
        links(linksModule),
        associations(associationsModule) {}
  ControlsWiring(const ControlsWiring&) = delete;
  ControlsWiring& operator=(const ControlsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::controls::RegisterClientObjectMembers(members);
    ::qv::controls::RegisterButtonTagMembers(members);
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

  SearchWindowsPort searchWindows{core.ports};

  // The list controls' loaders (pick lists, databases, folders) and what
  // they reach; ClientObject's pick-list members reach them too.
  SessionListNeighbours listNeighbours{core.tracer,          core.objects,
                                       parameters.loaded,    folders.folderModel,
                                       stores.storeFolders.cached, core.language,
                                       links.identity,       runtime.fields};
  ::qv::controls::ListLoaders listLoaders{{core.tracer, core.boxes, shell.prefix, core.translator, links.keyFields,
                                           links.sessionLinks.entryIds, folders.folderClasses, listNeighbours}};
  SessionPickListSources pickLists{shell.shell, parameters.loaded, listLoaders};
  // The form controls' events: a written item tells the window of the item
  // it is associated with.
  ::qv::controls::ItemChangeEvents controlEvents{{inspectors.openItems, folders.folderAliases, folders.folderClasses}};
  // What the form controls that stand for another item reach: the search
  // window's return and a control's linked item.
  SessionControlLinks controlLinks{{core.tracer, core.objects, core.boxes, runtime.fields, links.identity, shell.prefix,
                                    inspectors.openItems, folders.folderModel, folders.folderClasses,
                                    links.sessionLinks.entryIds, links.keyFields, links.sessionLinks.itemLinking,
                                    links.itemLookup, links.sessionLinks.primary, links.sessionLinks.records}};
  // The combo boxes of the item windows' forms (clsComboBox).
  SessionComboBoxes comboBoxes{{core.tracer, core.boxes, core.objects, parameters.loaded, folders.folderModel,
                                runtime.fields, shell.prefix, links.keyFields, links.itemLookup,
                                stores.storeFolders.conversion,
                                listLoaders, controlLinks.linkedItems, runtime.timers, inspectors.deferredActions}};
  // The list boxes, check boxes, text boxes and command buttons of the item
  // windows' forms, and the command buttons' Tag commands.
  SessionFormWrappers formWrappers{{core.tracer, core.boxes, core.objects, parameters.loaded, folders.folderModel,
                                    runtime.fields, shell.prefix, stores.storeFolders.conversion, searchWindows,
                                    shell.generalItemFolders, controlLinks.linkedItems}};
  // The command bars' Views combo box, made after this module.
  ViewsComboPort viewsCombo{core.ports};
  // The tab pages of the item windows' forms (clsMultiPage), which sort a
  // page's folder with the contact lookup's folder sorting.
  SessionTabPages tabPages{{parameters.loaded, core.translator, shell.prefix, folders.folderModel,
                            folders.folderClasses, folders.folderRights, inspectors.openItems, stores.storeFolders,
                            links.sessionLinks.entryIds, links.contactLookup.sorting, stores.valueCache, links.identity,
                            associations.viewControls.views, core.tracer, viewsCombo},
                           core.objects,
                           core.state,
                           core.boxes};
  // The binding of the item windows' form controls.
  SessionControlBinding controlBinding{
      comboBoxes,  formWrappers, tabPages,
      {parameters.loaded, core.translator, listLoaders, associations.viewControls.views, core.objects, runtime.fields},
      core.tracer, core.boxes};
};

}  // namespace qv::session::wiring
