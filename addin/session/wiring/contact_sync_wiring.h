#pragma once
// The contact synchronisation's module: a folder's fields and an item's
// values as recordsets (ClientObject's FolderFieldsToRS and
// ItemDataToRSData).
//
// Takes: the core and the modules of the runtime, the parameters and the
// folder model. Gives: `folderRecordsets`.
#include "addin/parameters/client_object_members.h"
#include "addin/session/folder_recordset_services.h"
#include "addin/session/wiring/folders_wiring.h"
#include "addin/sync/folder_recordsets.h"

namespace qv::session::wiring {

struct ContactSyncWiring {
  ContactSyncWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                    FoldersWiring& foldersModule)
      : core(coreModule), runtime(runtimeModule), parameters(parametersModule), folders(foldersModule) {}
  ContactSyncWiring(const ContactSyncWiring&) = delete;
  ContactSyncWiring& operator=(const ContactSyncWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) { recordsetMembers.RegisterMembers(members); }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  FoldersWiring& folders;

  SessionFolderRecordsetServices recordsetServices{{core.tracer, core.objects, core.boxes, folders.folderModel,
                                                    parameters.loaded, runtime.clientFolders, runtime.userFieldLists,
                                                    runtime.fields, runtime.identity}};
  ::qv::sync::FolderRecordsets folderRecordsets{recordsetServices};
  ::qv::sync::FolderRecordsetMembers recordsetMembers{folderRecordsets};
};

}  // namespace qv::session::wiring
