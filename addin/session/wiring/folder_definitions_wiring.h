#pragma once
// The folder definitions' module (the folders subsystem's second module):
// the folder-definition table in its two stores and the rights check of
// the shared cache, the loading of the folder set, the folders renamed into
// the session's language, the system folders' views, folder classes made,
// reset, saved as defaults and restored, and a required folder set up.
//
// Takes: the core and the modules of the runtime, the parameters, the store
// session and the folder model. Gives: `folderTables`, `folderSetLoader`,
// `folderSetLoading`, `folderViews`, `folderClassDefaults` and the ports
// of the roles it needs of later modules (`definitionFields`, served by the
// links; `requiredFolderForms`, served by the synchronisation's module).
#include "addin/parameters/client_object_members.h"
#include "addin/dialogs/status_cancel_service.h"
#include "addin/folders/client_folder_classes.h"
#include "addin/folders/client_folder_definitions.h"
#include "addin/folders/client_folder_views.h"
#include "addin/folders/client_language_folders.h"
#include "addin/folders/client_required_folder.h"
#include "addin/folders/folder_cache_rights.h"
#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_store.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_views_walk.h"
#include "addin/session/folder_class_neighbours.h"
#include "addin/session/folder_maintenance_neighbours.h"
#include "addin/session/folder_table_neighbours.h"
#include "addin/session/wiring/folders_ports.h"
#include "addin/session/wiring/folders_wiring.h"

namespace qv::session::wiring {

struct FolderDefinitionsWiring {
  FolderDefinitionsWiring(CoreWiring& coreModule, ParametersWiring& parametersModule, StoresWiring& storesModule,
                          FoldersWiring& foldersModule)
      : core(coreModule), parameters(parametersModule), stores(storesModule), folders(foldersModule) {}
  FolderDefinitionsWiring(const FolderDefinitionsWiring&) = delete;
  FolderDefinitionsWiring& operator=(const FolderDefinitionsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    folderDefinitionMembers.RegisterMembers(members);
    languageFolderMembers.RegisterMembers(members);
    folderViewsMembers.RegisterMembers(members);
    folderClassMembers.RegisterMembers(members);
    requiredFolderMember.RegisterMembers(members);
  }

  CoreWiring& core;
  ParametersWiring& parameters;
  StoresWiring& stores;
  FoldersWiring& folders;

  // The roles of later modules.
  DefinitionMessageFieldsPort definitionFields{core.ports};
  RequiredFolderFormsPort requiredFolderForms{core.ports};

  // The folder-definition table in its two stores (the start-up cache and
  // the saved defaults), ClientObject's ReadFolderDefaults over it, and the
  // rights check of the shared cache.
  SessionFolderRightsSource folderRightsSource{folders.folderRights};
  ::qv::folders::FolderCacheRightsCheck folderCacheRights{core.objects, folders.workstationNotes, folderRightsSource};
  ::qv::folders::DefinitionStoreNeighbours definitionNeighbours{
      core.tracer,         core.objects,      core.boxes,          core.translator,  core.statusWindow,
      stores.search,       stores.rootSearch, stores.storeFolders, definitionFields, folderCacheRights};
  ::qv::folders::FolderDefinitionStores folderTables{folders.folderModel, definitionNeighbours};
  ::qv::folders::ClientFolderDefinitions folderDefinitionMembers{folderTables};
  // The loading of the folder set (the cache, else the walk of the tree),
  // as the root-folder discovery asks for it.
  SessionFolderLoad folderLoadSession{core.objects, core.statusModule, stores.storeFolders.cached,
                                      parameters.folderLanguage, parameters.client};
  ::qv::folders::FolderCacheReader folderCacheReader{folders.folderModel, folderTables, definitionNeighbours,
                                                     folderLoadSession};
  ::qv::folders::FolderSetLoader folderSetLoader{folders.folderModel, folderTables, folderCacheReader,
                                                 definitionNeighbours, folderLoadSession};
  ::qv::folders::SessionFolderSetLoading folderSetLoading{folders.folderModel, folderSetLoader};

  // The renaming of the folders into the session's language, and
  // ClientObject's RenameLanguageFolders.
  dialogs::StatusCancelService languageFolderCancel{core.statusModule};
  SessionLanguageFolderName languageFolderName{core.language};
  ::qv::folders::LanguageFoldersNeighbours languageFolderNeighbours{
      folders.folderModel, core.objects,         core.boxes,        core.translator,
      core.statusWindow,   languageFolderCancel, languageFolderName};
  ::qv::folders::LanguageFolders languageFolders{languageFolderNeighbours};
  ::qv::folders::ClientLanguageFolders languageFolderMembers{languageFolders};

  // The views of the system's folders over the loading's walk of the folder
  // tree, and ClientObject's SaveViews2XML, RestoreViewsFromXML and
  // SetupDefaultViews.
  ::qv::folders::LoaderFolderWalk folderViewsWalk{folderSetLoader};
  ::qv::folders::FolderViewsNeighbours folderViewsNeighbours{
      folders.folderModel, core.objects,      core.boxes,                 core.translator,    core.statusWindow,
      folderViewsWalk,     stores.rootSearch, stores.storeFolders.cached, stores.storeClasses};
  ::qv::folders::FolderViews folderViews{folderViewsNeighbours};
  ::qv::folders::ClientFolderViews folderViewsMembers{folderViews};

  // Folder definitions written into their folders and the "Folders" posts,
  // folder classes made, reset, saved as defaults and restored, and
  // ClientObject's members over them.
  SessionFolderDefaults folderDefaults{folderTables};
  ::qv::folders::ThreadRetryPause folderRetryPause;
  ::qv::folders::FolderLocationWriter folderLocations{folders.folderModel, stores.search, folderDefaults,
                                                      folderRetryPause};
  dialogs::StatusCancelService folderStatusCancel{core.statusModule};
  ::qv::folders::FolderClassDefaults folderClassDefaults{{folders.folderModel, folderLocations, folderDefaults,
                                                          core.statusWindow, folderStatusCancel, core.translator}};
  ::qv::folders::ClientFolderClasses folderClassMembers{folderLocations, folderClassDefaults};

  // ClientObject's RequiredFolder: a form's script insists on a folder and
  // lets the user set up a missing one, restoring its saved definition,
  // adding its key fields and publishing its form.
  SessionCaptionedBoxes requiredFolderBoxes{core.boxes};
  ::qv::folders::ClassDefaultsForRequiredFolder requiredFolderDefaults{folderClassDefaults};
  ::qv::folders::RequiredFolderNeighbours requiredFolderNeighbours{
      folders.folderModel, core.objects,              requiredFolderBoxes,    core.translator,    core.statusWindow,
      folders.runtime.identity, folders.workstationNotes, requiredFolderDefaults, requiredFolderForms};
  ::qv::folders::RequiredFolder requiredFolder{requiredFolderNeighbours};
  ::qv::folders::ClientRequiredFolder requiredFolderMember{requiredFolder};
};

}  // namespace qv::session::wiring
