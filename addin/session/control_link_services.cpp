/*
 * Answers what the search return and the linked-item lookup ask, mostly by handing the question to
 * field access, the folder model or the primary links and reshaping the reply. The operation with
 * real steps of its own is letting go of a former primary item: it edits the link records and the
 * link-list field for contact-type items, and the Outlook Links collection for others.
 */
#include "addin/session/control_link_services.h"

#include "addin/links/item_lookup.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/shell/cls_general.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"

namespace qv::session {

Variant SessionSearchReturnSources::ActiveFormControl() {
  const auto general = shell::GeneralOf(objects_);
  return general ? general->ActiveFormControl : Variant::Nothing();
}

std::string SessionPrimaryItemChange::FieldText(const Variant& item, const std::string& field) {
  return fields_.FormFieldValue(item, field).Text();
}

std::string SessionPrimaryItemChange::SearchKey(const Variant& item) { return identity_.SearchKey(item); }

void SessionPrimaryItemChange::Unlink(const Variant& item, const std::string& entryId, const std::string& searchKey) {
  // A search from the back limited to position 0 can match only at the front, so this is a
  // case-sensitive prefix test: IPM.Contact.Customer passes, IPM.Note does not.
  if (GetMember(item, "MessageClass").Text().rfind("IPM.Contact", 0) == 0) {
    // An empty key must not get past this line: the Replace below would then look for a bare ";"
    // and strip the separators from the whole list.
    if (records_.RemoveLinkByID(item, entryId) != links::LinkUpdate::Changed || searchKey.empty()) return;
    // The link list follows the recordset at once: the company let go must
    // not list the item from its next save on, whether or not the link
    // list is rebuilt then.
    const std::string list = fields_.FormFieldValue(item, links::kLinkListField).Text();
    // The key goes together with the semicolon after it: without B2, "A1;B2;C3;" becomes "A1;C3;".
    // The count of -1 replaces all occurrences, and the text compare ignores case.
    const std::string without = vb::Replace(list, searchKey + ";", "", 1, -1, vb::CompareMode::Text);
    if (without != list) fields_.WriteUserProperty(item, links::kLinkListField, Variant(without));
    return;
  }
  Variant outlookLinks = GetMember(item, "Links");
  const std::int32_t count = GetMember(outlookLinks, "Count").ToLong();
  // Outlook collections count from 1. The count read beforehand stays valid because the loop
  // returns right after its one removal; going on would skip the entry that moves into the freed
  // index.
  for (std::int32_t i = 1; i <= count; ++i) {
    const Variant linked = GetMember(CallMember(outlookLinks, "Item", {Variant::Long(i)}), "Item");
    if (vb::StrComp(runtime::StoredEntryID(linked), entryId, vb::CompareMode::Text) == 0) {
      CallMember(outlookLinks, "Remove", {Variant::Long(i)});
      return;
    }
  }
}

std::string SessionLinkedItemSources::FieldValue(const Variant& item, const std::string& field) {
  return fields_.FormFieldValue(item, field).Text();
}

Variant SessionLinkedItemSources::LinkItemByIndex(const Variant& item, std::int32_t index) {
  return links::GetLinkItemByIndex(item, index);
}

std::optional<std::vector<std::string>> SessionLinkedItemSources::AssociationsOfFolder(const Variant& folder) {
  const folders::FolderClassPtr found = model_.ByFolder().GetFolderClassByFolder(folder, false);
  // No value means that the folder has no class in the model, which differs from a class with an
  // empty association list.
  if (!found) return std::nullopt;
  return found->Associations;
}

Variant SessionLinkedItemSources::FolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

Variant SessionLinkedItemSources::ParentFolder(const Variant& folder) {
  return model_.ByFolder().GetParentFolderByFolder(folder);
}

std::string SessionLinkedItemSources::AliasByFolder(const Variant& folder) {
  return model_.ByFolder().GetAliasByFolder(folder);
}

Variant SessionLinkedItemSources::QuorvelFolder() { return model_.Directory().QuorvelFolder(); }

std::vector<Variant> SessionLinkedItemSources::PrimaryItems(const Variant& item) {
  std::vector<Variant> items;
  for (const links::PrimaryItem& primary : primary_.GetPrimaryKeys(item)) items.push_back(primary.item);
  return items;
}

std::string SessionLinkedItemSources::WrapperAlias(const Variant& item) {
  bool entryIdOnly = false;
  const Variant wrapper = openItems_.WrapperOf(item, entryIdOnly);
  // An item without a wrapper gives an empty alias; the cast is reached only when there is an
  // object to cast.
  return wrapper.HoldsObject() ? runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).Alias() : std::string();
}

}  // namespace qv::session
