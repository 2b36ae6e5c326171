#pragma once
// The link repair as the session makes it once: the folder model's classes,
// folders and link folders, the search of a folder by search key (in the
// folder the store session resolves, through the contact lookup's table
// search, which tells a failed search from an empty answer), the link-list
// rebuild, and ClientObject's RepairLinks over it while the
// session lives.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/links/client_link_repair.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/link_repair.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/session/association_services.h"
#include "addin/stores/folder_conversions.h"

namespace qv::session {

class SessionRepairFolders : public links::RepairFolders {
 public:
  explicit SessionRepairFolders(folders::FolderModel& model) : model_(model) {}
  Variant FolderClassByItem(const Variant& item) override;
  Variant FolderByAlias(const std::string& alias) override { return model_.GetFolderByAlias(alias); }
  std::vector<std::string> LinkFolderAliases() override;

 private:
  folders::FolderModel& model_;
};

// The first item of the resolved folder with the search key; raises what the
// search met.
class SessionRepairSearch : public links::RepairSearch {
 public:
  SessionRepairSearch(stores::FolderConversions& conversions, links::ContactLookup& lookup)
      : conversions_(conversions), lookup_(lookup) {}
  Variant FindBySearchKey(const std::string& key, const Variant& folder) override;

 private:
  stores::FolderConversions& conversions_;
  links::ContactLookup& lookup_;
};

class SessionRepairLinkFields : public links::RepairLinkFields {
 public:
  explicit SessionRepairLinkFields(links::LinkListRebuild& rebuild) : rebuild_(rebuild) {}
  void RewriteLinkFields(const Variant& item) override { rebuild_.UpdateQvLinks(item, true, false); }

 private:
  links::LinkListRebuild& rebuild_;
};

struct LinkRepairParts {
  modQVL::ExecutionLog& tracer;
  const runtime::SessionObjects& objects;
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  stores::FolderConversions& conversions;
  links::ContactLookup& lookup;
  inspectors::ItemLinking& linking;
  links::LinkListRebuild& rebuild;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  links::EntryIds& entryIds;
  runtime::FieldPrefix& prefix;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
};

struct SessionLinkRepair {
  explicit SessionLinkRepair(const LinkRepairParts& parts)
      : folders(parts.folderModel),
        search(parts.conversions, parts.lookup),
        linkFields(parts.rebuild),
        pump(parts.tracer, parts.objects, parts.status),
        repair({folders, parts.folderClasses, search, parts.linking, linkFields, parts.fields, parts.identity,
                parts.entryIds, parts.prefix, parts.status, parts.translator, parts.boxes, pump, parts.tracer}),
        members(repair) {}
  SessionLinkRepair(const SessionLinkRepair&) = delete;
  SessionLinkRepair& operator=(const SessionLinkRepair&) = delete;

  SessionRepairFolders folders;
  SessionRepairSearch search;
  SessionRepairLinkFields linkFields;
  SessionMessagePump pump;
  links::LinkRepair repair;
  // ClientObject.RepairLinks, while the session lives.
  links::ClientLinkRepair members;
};

}  // namespace qv::session
