#pragma once
// A system folder's fields as the columns of an empty in-memory recordset
// (ClientObject.FolderFieldsToRS) and one item's values as a row of such a
// recordset (ClientObject.ItemDataToRSData). The report runner, the
// touchpoint-history control and the contact synchronisation's snapshots
// read the column set, so its names, types, sizes and order are a format:
// the mapped fields of the folder's item type first, in the order of that
// type's field mapping, then the folder's user-defined fields.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/stores/folder_set_view.h"
#include "platform/ado/recordset.h"
#include "platform/automation/variant.h"

namespace qv::sync {

inline constexpr const char* kFolderRecordsetsFamily = "sync.recordsets";

// The column type of a user-defined field of that Outlook user-property
// type. Types the mail client names but the old table did not (combination
// 19 and smart-from 22 as text, integer 20 and enumeration 21 as integers)
// get columns that hold their values; any other number becomes text, which
// holds whatever the item gives, instead of a column type of that number.
std::int32_t UserFieldColumnType(std::int32_t userPropertyType);

// The column type of a mapped field whose value was read from the probe item.
std::int32_t ValueColumnType(const Variant& value, const std::string& name);

// The defined size of a column (0: none).
long ColumnSize(std::int32_t adoType, const std::string& name);

// The entry renamed by the probe's message class: the first rename whose
// class and entry patterns match replaces the whole entry; otherwise the
// entry as given.
std::string RenamedEntry(const std::string& messageClass, const std::string& entry);

// Whether a column name passes the ";"-separated include list: an empty list
// or an empty entry lets every name through; otherwise the name must begin
// with an entry, in any letter case (wildcards inside an entry keep their
// meaning).
bool PassesInclude(const std::string& name, const std::string& include);

// The item type whose field mapping a folder's columns follow, by the
// folder's default item type ("Contact Item" for a contacts folder).
std::string ItemTypeOfFolderItems(std::int32_t defaultItemType);

// What the recordsets need of the session.
class FolderRecordsetNeighbours {
 public:
  virtual ~FolderRecordsetNeighbours() = default;
  virtual modQVL::ExecutionLog& Tracer() = 0;
  // The folder's class in the folder set; nullptr for a folder outside it.
  virtual stores::FolderClassPtr FolderClassOf(const Variant& folder) = 0;
  // The session's field maps (a collection keyed by item type of
  // collections of clsFieldMappingItem); Nothing when there are none.
  virtual Variant FieldMaps() = 0;
  // The folder's user-defined fields with their types and no prefix
  // ("|Name:1|Due Date:5"); empty when it has none.
  virtual std::string UserDefinedFields(const Variant& folder) = 0;
  // The item's safe wrapper, not saved first; Nothing when none.
  virtual Variant SafeItem(const Variant& item) = 0;
  // Whether the mail client's object-model guard watches the field.
  virtual bool SecureField(const std::string& name, const Variant& item) = 0;
  // A field of the item, user properties and named properties included.
  virtual Variant FormFieldValue(const Variant& item, const std::string& name) = 0;
  // The folder of a CDO message (its parent in its store).
  virtual Variant FolderOfMessage(const Variant& message) = 0;
  // The display name of the item's last modifier, read through its safe
  // wrapper; Empty when it cannot be read.
  virtual Variant LastModifierName(const Variant& safeItem) = 0;
  // The product's box with OK and the default title.
  virtual void ShowMessage(const std::string& text) = 0;
  // While the returned holder lives, reading the item's fields opens its
  // message once (a row reads every column of one item). Null: nothing held.
  virtual std::shared_ptr<void> HoldItem(const Variant& item) {
    (void)item;
    return nullptr;
  }
};

class FolderRecordsets {
 public:
  explicit FolderRecordsets(FolderRecordsetNeighbours& n) : n_(n) {}

  // The folder field recordset of a folder of the folder set: open and
  // empty; unopened and without columns when the folder's item type has no
  // field mapping; Nothing for Nothing or a folder outside the set.
  Variant FolderFieldsToRS(const Variant& folder, const std::string& include = {});

  // Adds the item as one new row to `structure`, or to a new folder field
  // recordset of the item's folder when `structure` is Nothing, and returns
  // that recordset. Nothing for an object that is neither a client item nor
  // a CDO message, or whose folder cannot be had.
  Variant ItemDataToRSData(const Variant& item, const Variant& structure = Variant::Nothing());

 private:
  Variant FieldMapOf(const std::string& itemType);
  Variant ColumnValue(const Variant& item, const Variant& safe, const std::string& column);

  FolderRecordsetNeighbours& n_;
};

// Adds FolderFieldsToRS and ItemDataToRSData to ClientObject (family
// "sync.recordsets"). The members reach `recordsets` while the returned
// handle lives; afterwards they answer Nothing.
class FolderRecordsetMembers {
 public:
  explicit FolderRecordsetMembers(FolderRecordsets& recordsets);
  ~FolderRecordsetMembers();
  FolderRecordsetMembers(const FolderRecordsetMembers&) = delete;
  FolderRecordsetMembers& operator=(const FolderRecordsetMembers&) = delete;

  void RegisterMembers(client_object::MemberTableBuilder& members) const;

 private:
  struct Link {
    FolderRecordsets* recordsets;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::sync
