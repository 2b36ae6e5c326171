#pragma once
// The display field of a folder class (clsFolder.DefaultField: CompanyName
// for companies, FullName for contacts, Subject for posts) as two members of
// ClientObject use it: GetDefaultFieldValue gives the display value of an
// item (an activity made from a contact starts its subject with it), and
// ParentAndDefault - the one method a folder's field attributes may name -
// writes into an item's FileAs and Subject the display value of its
// associated (parent) item followed by its own name ("Acme, Ann Lee").
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/links/field_attributes.h"
#include "addin/links/field_values.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The display value of an item, as the activity wrappers ask it.
class DisplayValues {
 public:
  virtual ~DisplayValues() = default;
  virtual Variant GetDefaultFieldValue(const Variant& item, const std::string& alias) = 0;
};

struct ParentDefaultNeighbours {
  // The folder class of an alias or of an item's folder (clsFolder read by
  // name: DefaultField, Folder, FolderAlias).
  AssociationFolders& folders;
  inspectors::FolderClassesByAlias& folderClasses;
  // The companies alias ("Companies", else "Accounts").
  AssociationSettings& settings;
  // GetItemClassFromItem: the wrapper of an item open in a window.
  runtime::OpenItems& openItems;
  // AssociatedFieldAndItemField: the associated item's value followed by
  // ", " and the item's own.
  inspectors::AssociatedFieldCopy& associatedText;
  // GetFieldValueFromItem.
  FieldValues& values;
  // PropertyExists.
  runtime::ItemFields& fields;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class ParentDefaultFields : public DisplayValues, public FieldAttributeMethods {
 public:
  explicit ParentDefaultFields(const ParentDefaultNeighbours& neighbours) : n_(neighbours) {}

  // The item's value of the display field of the folder class of `alias`,
  // or of the item's own folder when `alias` is empty. A class without a
  // DefaultField reads CompanyName (the companies folder) or FullName in a
  // folder of contacts, Subject in any other. Empty when there is no class
  // or the value cannot be read; nothing is shown. Traced as
  // "ClientObject" / "GetDefaultFieldValue".
  Variant GetDefaultFieldValue(const Variant& item, const std::string& alias) override;

  // For a wrapper ("cls...") or the open wrapper of an item: unless
  // `property` is given and is neither the parent field (the display field
  // of the wrapper's AssociatedAlias, FullName when none) nor the item field
  // (FullName for a contact, Subject otherwise), compared in upper case,
  // the associated item's parent-field value followed by ", " and the
  // item's item-field value goes into the item's FileAs (when it has one)
  // and Subject. Nothing changes without a wrapper, without an associated
  // item or value. The wrapper's EventManager reads "NO ATTRIBUTES"
  // meanwhile, so the property-change handler applies no field attributes
  // to these writes, and gets its own word back on every way out. The item
  // is not saved. A failure shows "ParentAndDefault - ...". Traced as
  // "ClientObject" / "ParentAndDefault".
  void ParentAndDefault(const Variant& itemOrWrapper, const std::string& property);

  // The field attributes' method entries: ParentAndDefault (any case) with
  // the wrapper and the changed property, answering Empty, so the entry
  // writes nothing more; any other name raises 5 without calling anything
  // (folder data names the method).
  Variant CallAttributeMethod(const std::string& method, const Variant& itemClass,
                              const std::string& property) override;

 private:
  std::string ParentField(const Variant& wrapper);

  ParentDefaultNeighbours n_;
};

}  // namespace qv::links
