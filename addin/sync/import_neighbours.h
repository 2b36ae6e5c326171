#pragma once
// What the two writing steps of a database import (the rows of a table
// becoming items, import_records.h, and the links and association items
// between them, import_links.h) reach of the session besides what the run
// hands them (access_import_steps.h). Items are mail-client items.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/runtime/folder_class_face.h"
#include "platform/automation/variant.h"

namespace qv::sync {

class ImportNeighbours {
 public:
  virtual ~ImportNeighbours() = default;

  // The folder set. A class is the session's own (what the step writes
  // into its ConnectKeyField stays for the session); nullptr when there is
  // none.
  virtual runtime::FolderClassFace* FolderClass(const std::string& alias) = 0;
  // The association folder's class of two aliases (either order).
  virtual runtime::FolderClassFace* AssociationClass(const std::string& aliasA, const std::string& aliasB) = 0;
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  virtual std::string Singular(const std::string& text) = 0;
  // The message class of the folder's default form.
  virtual std::string FolderMessageClass(const Variant& folder) = 0;

  // Items of a folder.
  virtual long ItemCount(const Variant& folder) = 0;
  // A new item of the folder: of its default form when `messageClass` is
  // empty. Raises when it cannot be made.
  virtual Variant AddItem(const Variant& folder, const std::string& messageClass) = 0;
  // The item of the folder whose key field holds the value; Nothing when
  // none.
  virtual Variant FindByKeyField(const std::string& keyField, const std::string& value, const Variant& folder) = 0;
  // Every item of the folder whose key field holds the value.
  virtual std::vector<Variant> FindAllByKeyField(const std::string& keyField, const std::string& value,
                                                 const Variant& folder) = 0;
  // The first item of the folder that the client's filter finds; Nothing
  // when none.
  virtual Variant FindFirst(const Variant& folder, const std::string& filter) = 0;
  virtual Variant ItemByEntryID(const std::string& entryId) = 0;

  // Fields of an item.
  // Puts the value into the item's own property of that name; False when
  // the item has none or refuses the value.
  virtual bool PutProperty(const Variant& item, const std::string& name, const Variant& value) = 0;
  // The item's own property as text; empty when it has none.
  virtual std::string PropertyText(const Variant& item, const std::string& name) = 0;
  virtual bool PropertyExists(const Variant& item, const std::string& name) = 0;
  // Whether the item's form defines the user property (asked without
  // making it; items of mail kind always do).
  virtual bool FormFieldExists(const Variant& item, const std::string& name) = 0;
  // A field of the item (a user property or its own), as text.
  virtual std::string FieldText(const Variant& item, const std::string& name) = 0;
  // The type of the item's user property; 0 when it has none.
  virtual std::int32_t UserPropertyType(const Variant& item, const std::string& name) = 0;
  struct UserPropertyDefinition {
    std::string name;
    std::int32_t type = 1;
  };
  virtual std::vector<UserPropertyDefinition> UserPropertyDefinitions(const Variant& item) = 0;
  virtual void AddUserProperty(const Variant& item, const std::string& name, std::int32_t type) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value,
                                 std::int32_t type) = 0;
  virtual std::string SearchKey(const Variant& item) = 0;
  virtual std::string EntryID(const Variant& item) = 0;
  // PR_ICON_INDEX back to the class's own icon, not saved.
  virtual void ResetIconIndex(const Variant& item) = 0;
  virtual void Save(const Variant& item) = 0;
  // Whether the item holds changes no save has stored yet (the client's
  // Saved False).
  virtual bool HasUnsavedChanges(const Variant& item) = 0;
  // Whether the item holds nothing unsaved and the store still holds what
  // it last read or stored: no save of anyone else came since. False for
  // anything that cannot tell.
  virtual bool ReadsAsStored(const Variant& item) = 0;

  // The links.
  // The item's link fields written and the item saved (UpdateQvLinks).
  virtual void UpdateQvLinks(const Variant& item) = 0;
  virtual bool LinkExists(const Variant& item, const Variant& linked) = 0;
  // ClientObject.AddLink(item, linked): the item links `linked`.
  virtual void AddLink(const Variant& item, const Variant& linked) = 0;
  virtual void WriteKeyFields(const Variant& item, const Variant& parent) = 0;
  // CreateAssociationItem(a, b, association item or Nothing), saved,
  // updating one that exists, its key field written. Answers the
  // association item made or updated (Nothing when none).
  virtual Variant CreateAssociationItem(const Variant& itemA, const Variant& itemB, const Variant& association) = 0;
  // A run of links begins or ends: while it lasts, the search keys of the
  // items linked are read once (links/linked_key_run.h).
  virtual void BeginLinkRun() = 0;
  virtual void EndLinkRun() = 0;
  // A table's rows are written: while the run lasts, a user property new to
  // its item goes into the folder's fields only when the run does not know
  // them to hold it already (runtime/folder_field_run.h). A run of links is
  // one too.
  virtual void BeginRowsRun() = 0;
  virtual void EndRowsRun() = 0;
};

}  // namespace qv::sync
