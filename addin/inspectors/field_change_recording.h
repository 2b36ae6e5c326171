#pragma once
// Noting the changes of an open item's fields on its wrapper: one pending
// change per field (the wrapper's FieldChanges, keyed by field name), which
// the field-change history turns into a history item when the item is saved
// or closed. The wrappers note each PropertyChange here.
#include <cstdint>
#include <string>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The session's "Log Field Changes" as the parameters loaded it.
class FieldChangeSwitch {
 public:
  virtual ~FieldChangeSwitch() = default;
  virtual bool LogFieldChanges() = 0;
};

// One pending field change (clsFieldChanges of the links) as the add-in's C++
// fills and reads it: the field, its new and old value, when it changed,
// whether the item was new, the value's variant type, and the history's own
// Status and CustomField. Reached with runtime::AsAddinObject; scripts reach
// the same values by name.
class FieldChangeRecord {
 public:
  virtual ~FieldChangeRecord() = default;

  // The client's Links collection is no value a history row can hold: it is
  // noted as the empty text.
  void SetNewValue(const Variant& value) {
    NewValue = value.IsObject() && TypeNameOf(value) == "Links" ? Variant(std::string()) : value;
  }
  // Kept as an Integer whatever is assigned.
  void SetItemType(const Variant& value) { ItemType = Variant::Integer(value.ToInteger()); }

  Variant Status{std::string()};
  Variant NewItem{false};
  Variant CustomField{false};
  Variant ModifyDate;
  Variant OldValue;
  Variant NewValue;
  Variant FieldName{std::string()};
  Variant ItemType{std::int16_t{0}};
};

// A new, blank pending field change of the links (a FieldChangeRecord).
class PendingChangeMaker {
 public:
  virtual ~PendingChangeMaker() = default;
  virtual Variant NewFieldChange() = 0;
};

// A field's value as item field access reads it (no MAPI fallback); empty
// when the item has no such field. StoredValue is the field as the store
// holds the item, without the edits of its open window: the value before
// the change; Empty for an item never saved or a field it does not hold.
class FieldValueReader {
 public:
  virtual ~FieldValueReader() = default;
  virtual Variant FormFieldValue(const Variant& item, const std::string& name) = 0;
  virtual Variant StoredValue(const Variant& item, const std::string& name) = 0;
};

// The reader over the runtime's item field access and the client's items.
class ItemFieldValues : public FieldValueReader {
 public:
  explicit ItemFieldValues(runtime::ItemFields& fields) : fields_(fields) {}
  Variant FormFieldValue(const Variant& item, const std::string& name) override {
    return fields_.FormFieldValue(item, name, false);
  }
  // A client item's own stored value; Empty for any other object.
  Variant StoredValue(const Variant& item, const std::string& name) override;

 private:
  runtime::ItemFields& fields_;
};

class FieldChangeRecorder {
 public:
  FieldChangeRecorder(FieldChangeSwitch& logSwitch, PendingChangeMaker& changes, FieldValueReader& values,
                      runtime::ItemIdentity& identity, modQVL::ExecutionLog& tracer)
      : switch_(logSwitch), changes_(changes), values_(values), identity_(identity), tracer_(tracer) {}

  // Notes the field's current value as the wrapper item's pending change of
  // that field (the value is read from the item, a guarded field through its
  // safe item): FieldName, NewValue (the empty text when it has none),
  // ModifyDate (now), NewItem (the item has no EntryID) and ItemType (the
  // value's variant type, 0 without a value). The first change of a field
  // of a stored item takes the stored value as its OldValue (the empty text
  // when there is none), so the history shows what the field held before;
  // later changes of the field keep it. Nothing while "Log Field Changes" is
  // off. A failure while updating an earlier change passes to the caller.
  void LogFieldChanges(const Variant& wrapper, const std::string& field);

 private:
  Variant ReadValue(const Variant& item, const std::string& field);

  FieldChangeSwitch& switch_;
  PendingChangeMaker& changes_;
  FieldValueReader& values_;
  runtime::ItemIdentity& identity_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::inspectors
