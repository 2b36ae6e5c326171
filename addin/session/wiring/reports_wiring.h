#pragma once
// The reports' and the forms' data module: ClientObject's RippleFields (a
// folder's ripple setting), GetItemHistory (an item's linked activity as one
// recordset) and CreateFieldDefinitionFiles (the reports' field definition
// files in "Report Definitions").
//
// Takes: the core and the modules of the runtime, the parameters, the
// folder model, the links and the contact synchronisation (its folder
// recordsets). Gives: `rippleSettings`, `itemHistory`, `fieldDefinitions`.
#include "addin/dialogs/status_cancel_service.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/ripple_settings_services.h"
#include "addin/session/wiring/contact_sync_wiring.h"
#include "addin/sync/field_definition_files.h"
#include "addin/sync/item_history.h"
#include "addin/sync/ripple_fields.h"

namespace qv::session::wiring {

struct ReportsWiring {
  ReportsWiring(CoreWiring& coreModule, RuntimeWiring& runtimeModule, ParametersWiring& parametersModule,
                FoldersWiring& foldersModule, LinksWiring& linksModule, ContactSyncWiring& contactSyncModule)
      : core(coreModule),
        runtime(runtimeModule),
        parameters(parametersModule),
        folders(foldersModule),
        links(linksModule),
        contactSync(contactSyncModule) {}
  ReportsWiring(const ReportsWiring&) = delete;
  ReportsWiring& operator=(const ReportsWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    rippleMembers.RegisterMembers(members);
    historyMembers.RegisterMembers(members);
    definitionMembers.RegisterMembers(members);
  }

  CoreWiring& core;
  RuntimeWiring& runtime;
  ParametersWiring& parameters;
  FoldersWiring& folders;
  LinksWiring& links;
  ContactSyncWiring& contactSync;

  SessionRippleSettingsServices rippleServices{core.tracer, parameters.parameters, core.objects, folders.folderModel};
  ::qv::sync::RippleSettings rippleSettings{rippleServices};
  ::qv::sync::RippleFieldsMembers rippleMembers{rippleSettings};

  ::qv::sync::SessionItemHistorySources historySources{runtime.identity, folders.folderModel, links.keyFields,
                                                        contactSync.folderRecordsets};
  ::qv::sync::ItemHistory itemHistory{historySources};
  ::qv::sync::ItemHistoryMembers historyMembers{itemHistory};

  ::qv::dialogs::StatusCancelService definitionCancel{core.statusModule};
  ::qv::sync::FieldDefinitionFiles fieldDefinitions{
      {core.tracer, folders.folderModel,
       [this](const Variant& folder) { return contactSync.folderRecordsets.FolderFieldsToRS(folder); },
       core.statusWindow, definitionCancel, core.translator, core.boxes}};
  ::qv::sync::FieldDefinitionMembers definitionMembers{fieldDefinitions};
};

}  // namespace qv::session::wiring
