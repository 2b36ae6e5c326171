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
#include "addin/links/contact_linking.h"
#include "addin/links/link_records.h"
#include "addin/links/primary_links.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/message_search.h"

namespace qv::session {

class SessionSearchReturnSources : public controls::SearchReturnSources {
 public:
  SessionSearchReturnSources(const runtime::SessionObjects& objects, links::LinkRecords& records,
                             links::ContactLinking& linking, stores::FolderConversion& conversion)
      : objects_(objects), records_(records), linking_(linking), conversion_(conversion) {}
  // Nothing while there is no clsGeneral.
  Variant ActiveFormControl() override;
  bool LinkExistsByID(const Variant& item, const Variant& linked) override {
    return records_.LinkExistsByID(item, linked);
  }
  void AddLink(const Variant& target, const Variant& source) override { linking_.AddLink(target, source); }
  std::string SafeEntryID(const Variant& item) override { return conversion_.SafeEntryID(item); }

 private:
  const runtime::SessionObjects& objects_;
  links::LinkRecords& records_;
  links::ContactLinking& linking_;
  stores::FolderConversion& conversion_;
};

class SessionLinkedItemSources : public controls::LinkedItemSources {
 public:
  SessionLinkedItemSources(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                           runtime::ItemFields& fields, folders::FolderModel& model, stores::MessageSearch& search,
                           links::PrimaryLinks& primary, runtime::OpenItems& openItems)
      : tracer_(tracer),
        objects_(objects),
        fields_(fields),
        model_(model),
        search_(search),
        primary_(primary),
        openItems_(openItems) {}
  std::string FieldValue(const Variant& item, const std::string& field) override;
  Variant LinkItemByIndex(const Variant& item, std::int32_t index) override;
  std::optional<std::vector<std::string>> AssociationsOfFolder(const Variant& folder) override;
  std::optional<std::vector<std::string>> AssociationsOfAlias(const std::string& alias) override;
  Variant FolderByAlias(const std::string& alias) override;
  Variant ParentFolder(const Variant& folder) override;
  std::string AliasByFolder(const Variant& folder) override;
  // One Outlook item of the folder's normal contents.
  Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) override;
  Variant ItemFromID(const std::string& entryId, const std::string& storeId) override;
  Variant QuorvelFolder() override;
  std::vector<Variant> PrimaryItems(const Variant& item) override;
  std::string WrapperAlias(const Variant& item) override;

 private:
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
  runtime::ItemFields& fields_;
  folders::FolderModel& model_;
  stores::MessageSearch& search_;
  links::PrimaryLinks& primary_;
  runtime::OpenItems& openItems_;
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
  stores::FolderConversion& conversion;
  stores::MessageSearch& search;
  links::LinkRecords& records;
  links::ContactLinking& linking;
  links::PrimaryLinks& primary;
};

// The search window's return and a control's linked item, once for the
// session.
struct SessionControlLinks {
  explicit SessionControlLinks(const ControlLinkSessionParts& p)
      : returnSources(p.objects, p.records, p.linking, p.conversion),
        properties(p.fields),
        searchReturn({returnSources, properties, p.boxes, p.tracer}),
        linkedSources(p.tracer, p.objects, p.fields, p.folderModel, p.search, p.primary, p.openItems),
        linkedItems({linkedSources, p.identity, p.prefix, p.boxes, p.tracer}) {}
  SessionControlLinks(const SessionControlLinks&) = delete;
  SessionControlLinks& operator=(const SessionControlLinks&) = delete;

  SessionSearchReturnSources returnSources;
  inspectors::ItemFieldWrites properties;
  controls::SearchReturn searchReturn;
  SessionLinkedItemSources linkedSources;
  controls::LinkedItems linkedItems;
};

}  // namespace qv::session
