/*
 * Turns the joining fields of a stored association item into pending change records and hands them
 * to the history as one collection. The values are read back from the item, so the fields must be
 * written and the item saved before the call.
 */
#include "addin/links/association_field_changes.h"

#include <cstdint>
#include <memory>

#include "addin/links/association_items.h"
#include "addin/links/cls_field_changes.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// The joining fields, in the order they are recorded.
constexpr const char* kJoiningFieldsRecorded[] = {kAssociatingEntityField, kAssociatedEntityField,
                                                  kAssociatingSearchKeyField, kAssociatedSearchKeyField};
// The variant type code of text, which the log notes for them.
constexpr std::int16_t kJoiningFieldType = 8;

}  // namespace

void AssociationFieldChanges::WriteAssociationFieldChanges(const Variant& associationItem) {
  if (!associationItem.HoldsObject()) return;
  // A failing id lookup counts as an empty id, so such an item is skipped like an unsaved one.
  if (ValueOr([&] { return n_.entryIds.SafeEntryID(associationItem); }, std::string()).empty()) return;
  const Variant folderClass = ValueOr([&] { return n_.folders.FolderClassByItem(associationItem); }, Variant::Nothing());
  if (!folderClass.HoldsObject()) return;

  auto changes = Collection::Create();
  for (const char* name : kJoiningFieldsRecorded) {
    // Add comes last in each field's own Try: a failure drops that record alone, and no
    // half-filled one gets in.
    Try([&] {
      auto change = std::make_shared<clsFieldChanges>();
      change->FieldName = Variant(std::string(name));
      Variant value = Variant(std::string());
      // The inner Try keeps the empty text when the read fails, so the record is still added.
      Try([&] { value = n_.fields.FormFieldValue(associationItem, name, true); });
      change->SetNewValue(value);
      change->ModifyDate = Variant(vb::Now());
      change->NewItem = Variant(true);
      change->SetItemType(Variant(kJoiningFieldType));
      changes->Add(Variant(std::static_pointer_cast<Object>(change)));
    });
  }
  // Fetching the folder is inside the Try too, so its failure also stays silent.
  Try([&] {
    n_.history.WriteFieldChanges(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Folder(), associationItem,
                                 Variant(std::static_pointer_cast<Object>(changes)), associationItem);
  });
}

}  // namespace qv::links
