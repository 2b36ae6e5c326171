/*
 * Reads and writes a single field of an item by name for callers that expect no errors. Both reads
 * require the global ClientObject and turn a failure into an empty Variant; they differ in how the
 * MAPI fallback is chosen. The write does not check for that object and tries two ways of storing
 * the value.
 */
#include "addin/links/field_values.h"

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

Variant FieldValues::GetFieldValue(const Variant& item, const std::string& fieldName) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetFieldValue");
  if (!n_.objects.ClientObject.HoldsObject()) return Variant();
  const Variant target = TypeNameOf(item) == "Message" ? MapiMessage2OutlookItem(n_.tracer, n_.objects, item) : item;
  bool entryIdOnly = false;
  // A lookup that fails counts as not open, which switches the fallback on.
  const bool open = ValueOr([&] { return n_.openItems.WrapperOf(target, entryIdOnly).HoldsObject(); }, false);
  bool fallback = !open;
  return ValueOr([&] { return n_.fields.FormFieldValue(target, fieldName, fallback); }, Variant());
}

Variant FieldValues::GetFieldValueFromItem(const Variant& item, const std::string& fieldName) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "GetFieldValueFromItem");
  if (!n_.objects.ClientObject.HoldsObject()) return Variant();
  bool fallback = true;
  return ValueOr([&] { return n_.fields.FormFieldValue(item, fieldName, fallback); }, Variant());
}

void FieldValues::WriteFieldValue(const Variant& item, const std::string& fieldName, const Variant& value) {
  modQVL::TraceScope trace(n_.tracer, kClientObjectModule, "WriteFieldValue");
  // The user property is tried after the direct assignment has failed, so a value the item
  // accepted is not stored twice.
  if (Try([&] { LetMember(item, fieldName, value); })) return;
  Try([&] { n_.fields.WriteUserProperty(item, fieldName, value, 0); });
}

}  // namespace qv::links
