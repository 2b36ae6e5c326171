#pragma once
// One field of an item, read and written by name for the forms' scripts and
// the other subsystems: ClientObject's GetFieldValue, GetFieldValueFromItem
// and WriteFieldValue. None of them reports anything or raises.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

struct FieldValueNeighbours {
  // FormFieldValue and WriteUserProperty.
  runtime::ItemFields& fields;
  // The wrapper an item is open in (GetItemClassFromItem).
  runtime::OpenItems& openItems;
  // The global ClientObject (no session, no value) and the client's
  // NameSpace (the client item of a CDO message).
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class FieldValues {
 public:
  explicit FieldValues(FieldValueNeighbours n) : n_(n) {}

  // FormFieldValue of the item (a CDO message stands for its client item).
  // The named MAPI property of the field name is the last resort only for an
  // item that is not open in a window: an open item's unsaved value is what
  // counts. Empty while no global ClientObject exists.
  Variant GetFieldValue(const Variant& item, const std::string& fieldName);
  // FormFieldValue with the MAPI fallback on; Empty while no global
  // ClientObject exists.
  Variant GetFieldValueFromItem(const Variant& item, const std::string& fieldName);
  // Sets the item's own property of that name; an item without one gets a
  // text user property of that name instead. The item is not saved.
  void WriteFieldValue(const Variant& item, const std::string& fieldName, const Variant& value);

 private:
  FieldValueNeighbours n_;
};

}  // namespace qv::links
