#pragma once
// The session's removal of items (links::DuplicateRemoval, links::
// ItemDeletion): the association queries' related-item search, the folder
// model's view of a folder, the store session's conversions, the folder
// rights, the client item of a CDO message and the status window; with
// ClientObject's members for them while this lives.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/association_queries.h"
#include "addin/links/client_item_removal.h"
#include "addin/links/duplicate_removal.h"
#include "addin/links/item_deletion.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/folder_conversion.h"

namespace qv::session {

// FindRelatedItems over every folder of the set, without a parent item,
// joined by the item's association items of every association folder that
// names the item's alias.
class SessionRelatedItemSearch : public links::RelatedItemSearch {
 public:
  SessionRelatedItemSearch(links::AssociationQueries& queries, folders::FolderModel& model,
                           stores::FolderConversion& conversion)
      : queries_(queries), model_(model), conversion_(conversion) {}
  Variant FindRelatedItems(const Variant& item, const std::string& searchKey) override;

 private:
  links::AssociationQueries& queries_;
  folders::FolderModel& model_;
  stores::FolderConversion& conversion_;
};

// The folder model's classes of an item's folder and of a CDO message's
// folder (opened by the CDO session), and the top-level alias.
class SessionDeletionFolders : public links::DeletionFolders {
 public:
  SessionDeletionFolders(folders::FolderModel& model, const runtime::SessionObjects& objects)
      : model_(model), objects_(objects) {}
  std::string AliasOfItem(const Variant& item) override;
  links::DeletionFolderKind KindOfMessageFolder(const Variant& message) override;
  std::string TopLevelAlias(const Variant& item) override { return model_.ByFolder().GetTopLevelAlias(item); }

 private:
  folders::FolderModel& model_;
  const runtime::SessionObjects& objects_;
};

// The store session's conversions and the folder rights.
class SessionDeletionStores : public links::DeletionStores, public links::DeletionRights {
 public:
  SessionDeletionStores(stores::FolderConversion& conversion, folders::FolderRights& rights)
      : conversion_(conversion), rights_(rights) {}
  Variant CdoMessageOf(const Variant& item) override {
    std::string storeId;
    return conversion_.OutlookMessage2MapiMessage(item, storeId);
  }
  bool MayDelete(const Variant& itemOrMessage) override { return rights_.MessageCanDeleteItem(itemOrMessage); }

 private:
  stores::FolderConversion& conversion_;
  folders::FolderRights& rights_;
};

struct ItemRemovalSessionParts {
  links::AssociationQueries& queries;
  folders::FolderModel& folderModel;
  stores::FolderConversion& conversion;
  links::EntryIds& entryIds;
  folders::FolderRights& rights;
  links::MessageItems& messageItems;
  runtime::ItemIdentity& identity;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

struct SessionItemRemoval {
  explicit SessionItemRemoval(const ItemRemovalSessionParts& p)
      : related(p.queries, p.folderModel, p.conversion),
        folders(p.folderModel, p.objects),
        stores(p.conversion, p.rights),
        duplicates({p.objects, p.boxes, p.tracer}),
        deletion({related, folders, stores, p.entryIds, stores, p.messageItems, p.identity, p.status, p.translator,
                  p.tracer}),
        members(duplicates, deletion) {}
  SessionItemRemoval(const SessionItemRemoval&) = delete;
  SessionItemRemoval& operator=(const SessionItemRemoval&) = delete;

  SessionRelatedItemSearch related;
  SessionDeletionFolders folders;
  SessionDeletionStores stores;
  links::DuplicateRemoval duplicates;
  links::ItemDeletion deletion;
  links::ClientItemRemoval members;
};

}  // namespace qv::session
