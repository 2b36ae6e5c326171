#pragma once
// The data an item exchanges with the item it was created from: its filled
// custom fields go into the other's empty ones (ReturnCustomFields), the
// folder classes' associated or associating fields are copied for the pair
// of aliases (ReturnDefaultFields), and the relation of a wrapper's item to
// its associated item reads as one line (AssociatedFieldAndItemField). The
// association code, the item wrappers and the command buttons call these;
// nothing is saved here.
#include <cstdint>
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/open_wrappers.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The links' copying of a folder class's field lists between an item and its
// associated item, in memory (ClientObject.WriteAssociatedFields and
// WriteAssociatingFields).
class AssociationFieldWriters {
 public:
  virtual ~AssociationFieldWriters() = default;
  virtual void WriteAssociatedFields(const Variant& folderClass, const Variant& associated, const Variant& item) = 0;
  virtual void WriteAssociatingFields(const Variant& folderClass, const Variant& associated, const Variant& item,
                                      bool writeIfEmpty, bool checkEntryId, bool overWrite) = 0;
  // The associating fields of `giver` written into `taker`, the direction
  // the caller's (WriteAssociatingFields takes a saved contact for the
  // giver): the entries apply by the giver's alias, an empty value is
  // written only with `writeIfEmpty`, a filled field of the taker only with
  // `overWrite` (or when it reads as 0).
  virtual void GiveAssociatingFields(const Variant& folderClass, const Variant& giver, const Variant& taker,
                                     bool writeIfEmpty, bool overWrite) = 0;
};

// Item field access as the copying uses it: a field's value (user property,
// else the item's own property, else its named MAPI property; empty when
// none), whether the item has the user property (never creating it), and
// the writing of a user property of a type (nothing saved).
class CopiedFieldAccess {
 public:
  virtual ~CopiedFieldAccess() = default;
  virtual Variant FormFieldValue(const Variant& item, const std::string& name) = 0;
  virtual bool FormFieldExists(const Variant& item, const std::string& name) = 0;
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                                 std::int32_t type) = 0;
};

// The access over the runtime's item field access.
class ItemFieldCopyAccess : public CopiedFieldAccess {
 public:
  ItemFieldCopyAccess(runtime::ItemFields& fields, modQVL::ExecutionLog& tracer) : fields_(fields), tracer_(tracer) {}
  Variant FormFieldValue(const Variant& item, const std::string& name) override {
    return fields_.FormFieldValue(item, name, true);
  }
  bool FormFieldExists(const Variant& item, const std::string& name) override {
    return modQVL::FormFieldExists(tracer_, item, name);
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value,
                         std::int32_t type) override {
    fields_.WriteUserProperty(item, name, value, type);
  }

 private:
  runtime::ItemFields& fields_;
  modQVL::ExecutionLog& tracer_;
};

// The alias of the folder set's companies folder, "Companies" or
// "Accounts", as the root discovery set it.
class CompanyFolderAlias {
 public:
  virtual ~CompanyFolderAlias() = default;
  virtual std::string CompanyAlias() = 0;
};

struct AssociatedFieldCopyNeighbours {
  // The open-wrapper collection (GetItemClassFromItem) and the search keys it reads.
  InspectorSession& inspectors;
  runtime::ItemIdentity& identity;
  // GetFolderClassByAlias; the folder class's `Associations` is read by name.
  FolderClassesByAlias& folderClasses;
  AssociationFieldWriters& writers;
  CopiedFieldAccess& fields;
  // The user-property prefix of the bookkeeping fields never copied.
  runtime::FieldPrefix& prefix;
  CompanyFolderAlias& company;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class AssociatedFieldCopy : public AssociatedFieldCopying {
 public:
  explicit AssociatedFieldCopy(const AssociatedFieldCopyNeighbours& neighbours) : n_(neighbours) {}

  // Each user property of `source`, in order, whose value is not empty goes
  // into the property of that name of `target` when the target has one and
  // it holds the empty text or zero (with the source property's type). Never
  // copied: the link and association bookkeeping ("<prefix>Links",
  // "<prefix>AssociatingEntryID", "<prefix>AssociatedEntryID",
  // "<prefix>AssociatingEntity", "<prefix>AssociatedEntity",
  // "<prefix>Primary<company alias>EntryID", "<prefix>PrimaryContactID",
  // whole names in any case) and any "<prefix>SearchKey..." (any case). A
  // property that cannot be read or written is passed over; nothing is
  // reported.
  void ReturnCustomFields(const Variant& source, const Variant& target) override;

  // The folder class of `alias`, when it joins exactly two aliases, copies
  // its associated fields when the second is `associatedAlias`, else its
  // associating fields. Otherwise the folder class of the pair (`alias`,
  // `associatedAlias`) does it for a new item only: its associated fields
  // when it lists (associatedAlias, alias) in that order, else its
  // associating fields. The writers are given (folder class, associated,
  // item); the associating fields with writeIfEmpty False, checkEntryId
  // True, overWrite False. A failure is shown in the standard form
  // ("ReturnDefaultFields - ...") and ends the call.
  void ReturnDefaultFields(const std::string& alias, const std::string& associatedAlias, const Variant& item,
                           const Variant& associated) override;

  // A hook that follows ReturnDefaultFields; it is traced and does nothing.
  void ReturnDefaultField(const Variant& item, const Variant& associated, const std::string& alias) override;

  // "<associated item's value of associatedField>, <item's value of
  // itemField>" for a wrapper ("cls...") or the open wrapper of an item; the
  // item's part and its ", " only when it is not empty. Empty without a
  // wrapper, or when the wrapper has no `Associated` item. A failure is shown
  // in the standard form ("AssociatedFieldAndItemField - ...") and answers
  // what was built so far.
  std::string AssociatedFieldAndItemField(const Variant& itemOrWrapper, const std::string& associatedField,
                                          const std::string& itemField);

  // The names ReturnCustomFields never copies, with the prefix and company
  // alias in force.
  std::vector<std::string> ExcludedCustomFields();

 private:
  std::string Prefix();

  AssociatedFieldCopyNeighbours n_;
};

}  // namespace qv::inspectors
