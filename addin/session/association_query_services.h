#pragma once
// What the session makes the links' association queries with
// (ClientObject's GetAssociationItem, GetItemAssociations and
// FindRelatedItems): the association items' folder lookups and store
// folders, the folder model as the folder set, the key-field search, the
// link records and lists, the item conversions and the message pump.
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/association_queries.h"
#include "addin/links/client_association_queries.h"
#include "addin/links/item_conversions.h"
#include "addin/links/link_lists.h"
#include "addin/links/link_records.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"

namespace qv::session {

// The folder model's aliases in set order and the item conversions'
// OutlookItem2MAPIMessage, as the related-item search asks them.
class SessionRelatedItemSources : public links::RelatedItemFolders, public links::RelatedItemMessages {
 public:
  SessionRelatedItemSources(folders::FolderModel& model, links::ItemConversions& conversions)
      : model_(model), conversions_(conversions) {}
  std::vector<std::string> FolderSetAliases() override {
    std::vector<std::string> aliases;
    for (const auto& folderClass : model_.Classes()) {
      if (folderClass) aliases.push_back(folderClass->FolderAlias());
    }
    return aliases;
  }
  Variant MAPIMessageOf(const Variant& item) override {
    std::string storeId;
    return conversions_.OutlookItem2MAPIMessage(item, storeId);
  }

 private:
  folders::FolderModel& model_;
  links::ItemConversions& conversions_;
};

struct AssociationQuerySessionParts {
  links::AssociationFolders& folders;
  inspectors::FolderClassesByAlias& folderClasses;
  links::AssociationStoreFolders& stores;
  folders::FolderModel& folderModel;
  stores::MessageSearch& search;
  links::LinkRecords& records;
  runtime::ItemLookup& lookup;
  links::LinkLists& lists;
  links::ItemConversions& conversions;
  inspectors::MessagePump& pump;
  runtime::ItemIdentity& identity;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The queries and ClientObject's members for them while they live.
struct SessionAssociationQueries {
  explicit SessionAssociationQueries(const AssociationQuerySessionParts& p)
      : sources(p.folderModel, p.conversions),
        queries({p.folders, p.folderClasses, p.stores, sources, p.search, p.records, p.lookup, p.lists, sources, p.pump,
                 p.identity, p.fields, p.prefix, p.boxes, p.tracer}),
        members(queries) {}
  SessionAssociationQueries(const SessionAssociationQueries&) = delete;
  SessionAssociationQueries& operator=(const SessionAssociationQueries&) = delete;

  SessionRelatedItemSources sources;
  links::AssociationQueries queries;
  links::ClientAssociationQueries members;
};

}  // namespace qv::session
