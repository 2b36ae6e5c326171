#pragma once
// The user-property access the common item-event handlers need of item field
// access: whether an item has a user property (never creating it), a field's
// value, and writing a user property (nothing is saved). The session answers
// it with the runtime's ItemFields; the handlers' tests with fakes.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

class ItemUserFields {
 public:
  virtual ~ItemUserFields() = default;
  // FormFieldExists without creating the property.
  virtual bool HasUserProperty(const Variant& item, const std::string& name) = 0;
  // FormFieldValue: the user property, else the item's own property, else
  // its named MAPI property; empty when the item has no such field.
  virtual Variant FieldValue(const Variant& item, const std::string& name) = 0;
  // WriteUserProperty as text; the item is not saved.
  virtual void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) = 0;
};

// The access over the runtime's item field access.
class ItemUserFieldAccess : public ItemUserFields {
 public:
  ItemUserFieldAccess(runtime::ItemFields& fields, modQVL::ExecutionLog& tracer) : fields_(fields), tracer_(tracer) {}
  bool HasUserProperty(const Variant& item, const std::string& name) override {
    return modQVL::FormFieldExists(tracer_, item, name);
  }
  Variant FieldValue(const Variant& item, const std::string& name) override {
    return fields_.FormFieldValue(item, name, true);
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    fields_.WriteUserProperty(item, name, value, modQVL::olText);
  }

 private:
  runtime::ItemFields& fields_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::inspectors
