#pragma once
// What the making of associations asks of the subsystems around the item
// windows: the folder model's folder classes (folder_classes_by_alias.h; the
// clsFolder is read by name: Associations, DefaultField, ReturnCustomFields,
// AssociatedKeyField), the links, the association
// items, the common save handler, the field copying between associated items,
// the form controls, clsGeneral's state and item field access. Each is the
// least the association code needs; the session answers them, a test hands
// in fakes.
#include <string>
#include <vector>

#include "addin/inspectors/folder_classes_by_alias.h"
#include "addin/runtime/item_fields.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The links' side of an item's links beyond linking itself
// (inspectors::ItemLinking) and finding an item (runtime::ItemLookup).
class AssociationLinks {
 public:
  virtual ~AssociationLinks() = default;
  // The EntryIDs of the rows of the item's link recordset (GetLinksRecordset),
  // in row order; none when it has no recordset.
  virtual std::vector<std::string> LinkedEntryIDs(const Variant& item) = 0;
  // IsAncestorFolder(first, second): the folder of `second` lies on the
  // parent chain above the folder of `first`.
  virtual bool IsAncestorFolder(const Variant& first, const Variant& second) = 0;
};

// ClientObject.CreateAssociationItem: creates the association item joining
// the two items, or updates `existing` when it is set, and answers it
// (Nothing when none was made or found). `wrapper` is passed by reference:
// the call may replace it.
struct AssociationItemRequest {
  Variant associating;
  Variant associated;
  Variant existing = Variant::Nothing();
  bool saveAssociation = true;
  bool updateIfExists = true;
  // The wrapper on whose behalf it is made (Nothing for none).
  Variant wrapper = Variant::Nothing();
  bool checkOnly = false;
  bool writeKeyField = true;
};

class AssociationItems {
 public:
  virtual ~AssociationItems() = default;
  virtual Variant CreateAssociationItem(AssociationItemRequest& request) = 0;
};

// The common save handler (CommonSaveEventHandler): saves a wrapper's item or
// an item, reporting the failures it recognises itself; `retry` allows one
// retry of a save that met a newer version.
class SaveHandler {
 public:
  virtual ~SaveHandler() = default;
  virtual bool CommonSaveEventHandler(const Variant& itemOrWrapper, bool& retry) = 0;
};

// The field copying between an item and the item it was opened from.
class AssociatedFieldCopying {
 public:
  virtual ~AssociatedFieldCopying() = default;
  // The filled custom fields of `source` go into the empty ones of `target`.
  virtual void ReturnCustomFields(const Variant& source, const Variant& target) = 0;
  // The associated or associating fields the folder classes define for the
  // pair of aliases, between the item and its associated item.
  virtual void ReturnDefaultFields(const std::string& alias, const std::string& associatedAlias, const Variant& item,
                                   const Variant& associated) = 0;
  // The hook that follows them.
  virtual void ReturnDefaultField(const Variant& item, const Variant& associated, const std::string& alias) = 0;
};

// The form controls of an item window (the control binding).
class AssociationFormControls {
 public:
  virtual ~AssociationFormControls() = default;
  // GetControlByName: the control of that name on the wrapper's form pages,
  // Nothing when there is none.
  virtual Variant GetControlByName(const Variant& wrapper, const std::string& name) = 0;
  // RefreshViewControls: refreshes the view controls of the item's form.
  virtual void RefreshViewControls(const Variant& item, const Variant& controls) = 0;
};

// clsGeneral's ActivateFromFolder: the user last worked in a folder view.
class FolderViewActivation {
 public:
  virtual ~FolderViewActivation() = default;
  virtual bool ActivateFromFolder() = 0;
};

// The "System Folder Aliases" map of the loaded parameters: the alias in use
// for a standard name ("E-mail", "Users" ...); raises for a name it does not
// hold.
class SystemFolderAliasMap {
 public:
  virtual ~SystemFolderAliasMap() = default;
  virtual std::string SystemFolderAlias(const std::string& standardName) = 0;
};

// WriteUserProperty: finds or adds the item's text user property and sets its
// value; nothing is saved.
class UserPropertyWriter {
 public:
  virtual ~UserPropertyWriter() = default;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) = 0;
};

// The writer over the runtime's item field access.
class ItemFieldWrites : public UserPropertyWriter {
 public:
  explicit ItemFieldWrites(runtime::ItemFields& fields) : fields_(fields) {}
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    fields_.WriteUserProperty(item, name, value);
  }

 private:
  runtime::ItemFields& fields_;
};

// The guarded message pump, on behalf of a caller (modQVL.DoEvents).
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual void DoEvents(const Variant& caller) = 0;
};

}  // namespace qv::inspectors
