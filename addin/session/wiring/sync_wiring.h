#pragma once
// The synchronisation's module: the public copies of personal appointments
// and tasks, the publishing of form templates, and what a required folder
// is set up with (its custom fields, its form published, its fields
// checked).
//
// Takes: the core, the folder model's and the folder definitions' modules. Gives: `publicCopies` (a
// port: the public copies are made after the mail, public_copies_wiring.h),
// `formPublishing`, `requiredFolderForms`.
#include "addin/parameters/client_object_members.h"
#include "addin/session/folder_item_services.h"
#include "addin/session/folder_maintenance_neighbours.h"
#include "addin/session/wiring/folder_definitions_wiring.h"
#include "addin/session/wiring/folders_wiring.h"
#include "addin/session/wiring/items_ports.h"
#include "addin/sync/form_publishing.h"
#include "addin/sync/public_copies.h"
#include "addin/sync/ripple_recordset.h"

namespace qv::session::wiring {

struct SyncWiring {
  SyncWiring(CoreWiring& coreModule, FoldersWiring& foldersModule, FolderDefinitionsWiring& definitionsModule)
      : core(coreModule), folders(foldersModule), definitions(definitionsModule) {}
  SyncWiring(const SyncWiring&) = delete;
  SyncWiring& operator=(const SyncWiring&) = delete;

  // ClientObject's members this module serves.
  void RegisterMembers(::qv::client_object::MemberTableBuilder& members) {
    ::qv::sync::RegisterRippleMembers(members);
  }

  CoreWiring& core;
  FoldersWiring& folders;
  FolderDefinitionsWiring& definitions;

  // The public copies, made after the mail (public_copies_wiring.h).
  PublicCopySyncPort publicCopies{core.ports};
  // The publishing of form templates (the required folder's form).
  // Into a folder only for its owner, into the organisation's library only
  // for the set's administrator.
  ::qv::sync::FolderPublishingRights publishingRights{folders.folderRights, definitions.folderCacheRights};
  ::qv::sync::FormPublishingNeighbours formPublishingNeighbours{
      folders.folderModel, core.objects, core.statusWindow, core.translator, core.boxes, publishingRights,
      [this] { return core.language.CurrentLanguage(); }};
  ::qv::sync::FormPublishing formPublishing{formPublishingNeighbours};
  SessionRequiredFolderForms requiredFolderForms{folders.customFieldPosts, formPublishing, folders.fieldVerification};
};

}  // namespace qv::session::wiring
