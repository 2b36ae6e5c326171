#pragma once
// The copying of a folder class's field lists between an item and the item
// it is associated with (ClientObject.WriteAssociatedFields and
// WriteAssociatingFields), and of the common contact fields
// (WriteCommonContactFields), which a list switched on but left empty copies
// instead. Values stay in the items: nothing is saved.
#include <string>

#include "addin/inspectors/associated_field_copying.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The folder model's classes as the copying reads them (late-bound clsFolder:
// FolderAlias, DefaultField, Associations): the class of an item's folder
// and the class of an alias; Nothing when there is none.
class FieldListFolderClasses {
 public:
  virtual ~FieldListFolderClasses() = default;
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  virtual Variant FolderClassByAlias(const std::string& alias) = 0;
};

struct FieldListCopyNeighbours {
  FieldListFolderClasses& classes;
  // Values read with the MAPI fallback; a field written by name that cannot
  // be set goes through WriteOutlookField.
  runtime::ItemFields& fields;
  // The safe items through which guarded fields are read and written.
  runtime::ItemIdentity& identity;
  // An e-mail address resolved as a recipient.
  stores::AddressBookAccess& addresses;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// One entry of a field list: "target=source", "target", "alias:target...",
// and, in an associating list, "target=alias:source".
struct FieldListEntry {
  std::string alias;
  std::string target;
  std::string source;
};
// False when the entry names no target or no source.
bool ParseFieldListEntry(const std::string& text, bool associating, FieldListEntry& entry);

class FieldListCopy : public inspectors::AssociationFieldWriters {
 public:
  explicit FieldListCopy(const FieldListCopyNeighbours& neighbours) : n_(neighbours) {}

  // With the class's GetAssociatedFields on: each entry of its
  // AssociatedFields that applies to the item's alias copies a non-empty
  // source value - from `associated` into an empty field of a new `item`,
  // else from `item` (from `associated` when the new item's field is
  // filled) into an empty field of `associated`. An empty list copies the
  // common contact fields from `associated` into `item`.
  void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) override;
  // With the class's GetAssociatingFields on: each entry of its
  // AssociatingFields that applies copies, when `associated` is a saved
  // contact, its value into `item`'s field that is empty or zero, else
  // `item`'s value into `associated`'s empty field. An empty source value is
  // written only with `writeIfEmpty`. `checkEntryId` and `overWrite` change
  // nothing. An empty list copies the common contact fields.
  void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                              bool writeIfEmpty, bool checkEntryId, bool overWrite) override;
  // The company, address, telephone, e-mail and personal fields of a
  // contact, from `from` into `to`: all of them into a new item, into a
  // saved one only where it is empty; with `businessOnly` the company, the
  // business address, telephone and fax numbers and the home page only.
  // Never raises.
  void WriteCommonContactFields(const Variant& from, const Variant& to, bool businessOnly = false);

 private:
  bool EntryApplies(const FieldListEntry& entry, const std::string& itemAlias);
  bool IsEmptyValue(const Variant& value);
  Variant ValueOf(const Variant& item, const std::string& field);
  bool SetByName(const Variant& item, const std::string& field, const Variant& value);

  FieldListCopyNeighbours n_;
};

}  // namespace qv::links
