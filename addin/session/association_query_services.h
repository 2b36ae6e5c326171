#pragma once
// What the session makes the links' association queries with
// (ClientObject's GetAssociationItem, GetItemAssociations and
// FindRelatedItems): the association items' folder lookups and store
// folders, the folder model as the folder set, the key-field search, the
// link records and lists, the item conversions and the message pump.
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
#include "addin/runtime/message_boxes.h"
#include "addin/stores/message_search.h"

namespace qv::session {

struct AssociationQuerySessionParts {
  links::AssociationFolders& folders;
  links::AssociationStoreFolders& stores;
  folders::FolderModel& folderModel;
  stores::MessageSearch& search;
  links::LinkRecords& records;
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
      : queries({p.folders, p.stores, p.folderModel, p.search, p.records, p.lists, p.conversions, p.pump, p.identity,
                 p.fields, p.prefix, p.boxes, p.tracer}),
        members(queries) {}
  SessionAssociationQueries(const SessionAssociationQueries&) = delete;
  SessionAssociationQueries& operator=(const SessionAssociationQueries&) = delete;

  links::AssociationQueries queries;
  links::ClientAssociationQueries members;
};

}  // namespace qv::session
