#pragma once
// What a form control that stands for another item asks of the session: the
// search window's return (controls::SearchReturn, ReturnValueFromTag) and a
// control's linked item (controls::LinkedItems, GetLinkedItemFromControl),
// over clsGeneral's ActiveFormControl and root folder, the links' records
// and contact linking, item field access, the folder model, the key-field
// search and the primary links.
#include <optional>
#include <string>
#include <vector>

#include "addin/controls/linked_item.h"
#include "addin/controls/search_return.h"
#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/entry_ids.h"
#include "addin/links/link_records.h"
#include "addin/links/primary_links.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/message_search.h"

namespace qv::session {

class SessionSearchReturnSources : public controls::SearchReturnSources {
 public:
  explicit SessionSearchReturnSources(const runtime::SessionObjects& objects) : objects_(objects) {}
  // Nothing while there is no clsGeneral.
  Variant ActiveFormControl() override;

 private:
  const runtime::SessionObjects& objects_;
};

class SessionLinkedItemSources : public controls::LinkedItemSources {
 public:
  SessionLinkedItemSources(runtime::ItemFields& fields, folders::FolderModel& model, links::PrimaryLinks& primary,
                           runtime::OpenItems& openItems)
      : fields_(fields), model_(model), primary_(primary), openItems_(openItems) {}
  std::string FieldValue(const Variant& item, const std::string& field) override;
  Variant LinkItemByIndex(const Variant& item, std::int32_t index) override;
  std::optional<std::vector<std::string>> AssociationsOfFolder(const Variant& folder) override;
  Variant FolderByAlias(const std::string& alias) override;
  Variant ParentFolder(const Variant& folder) override;
  std::string AliasByFolder(const Variant& folder) override;
  Variant QuorvelFolder() override;
  std::vector<Variant> PrimaryItems(const Variant& item) override;
  std::string WrapperAlias(const Variant& item) override;

 private:
  runtime::ItemFields& fields_;
  folders::FolderModel& model_;
  links::PrimaryLinks& primary_;
  runtime::OpenItems& openItems_;
};

// Another primary item chosen through a form's control: read over item field
// access, the old one let go from the links' records (a contact-type item)
// or the item's Outlook links (any other).
class SessionPrimaryItemChange : public controls::PrimaryItemChange {
 public:
  SessionPrimaryItemChange(runtime::ItemFields& fields, runtime::ItemIdentity& identity, links::LinkRecords& records)
      : fields_(fields), identity_(identity), records_(records) {}
  std::string FieldText(const Variant& item, const std::string& field) override;
  std::string SearchKey(const Variant& item) override;
  void Unlink(const Variant& item, const std::string& entryId, const std::string& searchKey) override;

 private:
  runtime::ItemFields& fields_;
  runtime::ItemIdentity& identity_;
  links::LinkRecords& records_;
};

struct ControlLinkSessionParts {
  modQVL::ExecutionLog& tracer;
  runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  runtime::ItemFields& fields;
  runtime::ItemIdentity& identity;
  runtime::FieldPrefix& prefix;
  runtime::OpenItems& openItems;
  folders::FolderModel& folderModel;
  inspectors::FolderClassesByAlias& folderClasses;
  links::EntryIds& entryIds;
  stores::MessageSearch& search;
  inspectors::ItemLinking& linking;
  runtime::ItemLookup& lookup;
  links::PrimaryLinks& primary;
  links::LinkRecords& records;
};

// The search window's return and a control's linked item, once for the
// session.
struct SessionControlLinks {
  explicit SessionControlLinks(const ControlLinkSessionParts& p)
      : returnSources(p.objects),
        properties(p.fields),
        primaryChange(p.fields, p.identity, p.records),
        searchReturn({returnSources, p.linking, p.entryIds, properties, primaryChange, p.boxes, p.tracer}),
        linkedSources(p.fields, p.folderModel, p.primary, p.openItems),
        linkedItems({linkedSources, p.folderClasses, p.search, p.lookup, p.identity, p.prefix, p.boxes, p.tracer}) {}
  SessionControlLinks(const SessionControlLinks&) = delete;
  SessionControlLinks& operator=(const SessionControlLinks&) = delete;

  SessionSearchReturnSources returnSources;
  inspectors::ItemFieldWrites properties;
  SessionPrimaryItemChange primaryChange;
  controls::SearchReturn searchReturn;
  SessionLinkedItemSources linkedSources;
  controls::LinkedItems linkedItems;
};

}  // namespace qv::session
