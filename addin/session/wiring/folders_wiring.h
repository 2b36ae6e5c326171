#pragma once
// The folder model's module: the session's folder set and its folder
// classes, a folder's alias, the folder set's views for the parameters,
// the folders' rights, their custom fields and the check of their fields
// against their forms.
//
// Takes: the core and the modules of the runtime, the parameters and the
// store session. Gives: `folderModel`, `folderAliases`, `folderClasses`, `folderSet`,
// `folderRights`, `folderOwnerCheck`, `customFieldPosts`, `fieldVerification`,
// `workstationNotes`.
#include "addin/parameters/client_object_members.h"
#include "addin/folders/client_custom_fields.h"
#include "addin/folders/client_folder_members.h"
#include "addin/folders/client_folder_rights.h"
#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/folder_owner_check.h"
#include "addin/folders/folder_parameter_views.h"
#include "addin/folders/folder_rights.h"
#include "addin/folders/folder_user_fields.h"
#include "addin/session/folder_access_services.h"
#include "addin/session/folder_alias_services.h"
#include "addin/session/folder_table_neighbours.h"
#include "addin/session/property_page_note.h"
#include "addin/session/role_adapters.h"
#include "addin/session/wiring/stores_wiring.h"

namespace qv::session::wiring {

struct FoldersWiring {
  FoldersWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                StoresWiring& storesModule)
      : core(coreModule), runtime(runtimeModule), parameters(parametersModule), stores(storesModule) {}
  FoldersWiring(const FoldersWiring&) = delete;
  FoldersWiring& operator=(const FoldersWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    folderMembers.RegisterMembers(members);
    folderRightsMembers.RegisterMembers(members);
    customFieldMembers.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  StoresWiring& stores;

  // The folder model over the store session's conversions and paths.
  SessionFolderAccess folderSource{stores.storeFolders};
  folders::FolderLookupNeighbours folderNeighbours{stores.storeClasses, parameters.loaded, runtime.openItems};
  folders::FolderModel folderModel{core.tracer, core.objects, core.boxes, runtime.prefix, folderSource, folderNeighbours};
  // A folder's alias in the folder set, for every part above the model.
  SessionFolderAliases folderAliases{folderModel};
  // ClientObject's folder directory and lookups by folder and item.
  folders::ClientFolderMembers folderMembers{folderModel};
  // A folder class by alias, for every part above the model.
  SessionFolderClassesByAlias folderClasses{folderModel};
  // The folder set as the parameter loader, the parameter store and the
  // language chooser see it.
  SessionParameterFolders parameterFolders{stores.storeFolders};
  folders::FolderSetParameterViews folderSet{folderModel, stores.storeClasses, parameterFolders, runtime.identity};
  // The rights questions, from the folders' access lists, and ClientObject's
  // rights members.
  folders::ModelRightsClasses rightsClasses{folderModel};
  folders::FolderRights folderRights{core.tracer, core.objects, rightsClasses};
  folders::ClientFolderRights folderRightsMembers{folderRights};
  // The owner right that the changes of the whole folder set ask for.
  folders::FolderOwnerCheck folderOwnerCheck{folderRights};
  // The folders' field lists moved through the custom fields posts, with
  // ClientObject's members for them, and the folders' fields checked
  // against their forms'.
  folders::CustomFieldNeighbours customFieldNeighbours{runtime.userFieldLists, stores.search};
  folders::CustomFieldPosts customFieldPosts{folderModel, customFieldNeighbours};
  folders::ClientCustomFields customFieldMembers{customFieldPosts};
  modQuorvel::FieldVerificationNeighbours fieldVerificationNeighbours{
      folderModel, runtime.userFieldLists, stores.search, runtime.identity, core.statusWindow, core.translator};
  modQuorvel::FieldVerification fieldVerification{fieldVerificationNeighbours};
  // What the start-up notes of the folder property-page component; the
  // wizard and the shared folder-definition cache read it.
  PropertyPageNote propertyPage;
  SessionWorkstationNotes workstationNotes{core.objects, stores.storeClasses, propertyPage};
};

}  // namespace qv::session::wiring
