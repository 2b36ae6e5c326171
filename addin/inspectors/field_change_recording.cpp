/*
 * Turns one property change of a wrapped item into a pending change record, making the wrapper's
 * keyed collection on first use. Control runs from the switch test through ReadValue to the
 * collection, and the record found or added there is filled by the same closing lines. Most reads
 * fall back to defaults on failure, while a missing new record or a collection of the wrong type
 * raises.
 */
#include "addin/inspectors/field_change_recording.h"

#include <memory>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/item.h"

namespace qv::inspectors {

namespace {

// Zero and False are values, not blanks, so a cleared check box keeps its value and its type.
bool FieldChangeValueIsBlank(const Variant& value) {
  return value.IsEmpty() || value.IsNull() || (value.IsString() && value.ToString().empty());
}

}  // namespace

Variant ItemFieldValues::StoredValue(const Variant& item, const std::string& name) {
  outlook::ItemPtr client = outlook::AsItem(item);
  return client ? client->StoredValue(name) : Variant();
}

Variant FieldChangeRecorder::ReadValue(const Variant& item, const std::string& field) {
  Variant source = item;
  bool guarded = false;
  // If the guard test fails, the item is read directly; if SafeItem fails, source is still the
  // original item.
  Try([&] { guarded = modQVL::SecureField(tracer_, field, item); });
  if (guarded) {
    bool save = false;
    Try([&] { source = identity_.SafeItem(item, save); });
  }
  Variant value;
  Try([&] { value = values_.FormFieldValue(source, field); });
  // A blank answer gets a second try by name on the same source; if that raises, the blank value
  // stays.
  if (FieldChangeValueIsBlank(value)) {
    modQVL::TraceScope byName(tracer_, "modQVL", "CallByName");
    Try([&] { value = GetMember(source, field); });
  }
  return value;
}

void FieldChangeRecorder::LogFieldChanges(const Variant& wrapper, const std::string& field) {
  modQVL::TraceScope trace(tracer_, "modQVL", "LogFieldChanges");
  bool on = false;
  Try([&] { on = switch_.LogFieldChanges(); });
  if (!on) return;

  Variant change = Variant::Nothing();
  Try([&] { change = changes_.NewFieldChange(); });
  auto* w = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
  Variant item = Variant::Nothing();
  if (w) Try([&] { item = w->ClassItem(); });
  Variant value = ReadValue(item, field);
  std::int32_t type = 0;
  if (FieldChangeValueIsBlank(value)) {
    value = Variant(std::string());
  } else {
    type = static_cast<std::int32_t>(value.Type());
  }
  const bool newItem = runtime::StoredEntryID(item).empty();

  // The wrapper starts without a collection; the first change makes it.
  Variant pending = Variant::Nothing();
  if (w) Try([&] { pending = w->FieldChanges(); });
  if (!pending.HoldsObject()) {
    pending = Variant(std::static_pointer_cast<Object>(Collection::Create()));
    runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetFieldChanges(pending);
  }
  auto* collection = dynamic_cast<Collection*>(pending.AsObject().get());
  if (!collection) Raise(err::TypeMismatch, "LogFieldChanges", "FieldChanges holds no collection");

  // Changing a field from A to B and then to C leaves one record: the second call finds it,
  // OldValue stays A and NewValue becomes C. The fresh record made above is then dropped.
  Variant target = change;
  if (collection->Contains(field)) {
    // At most one pending change per field: the earlier one takes the new
    // value and keeps the value the field had before its first change.
    target = collection->Item(Variant(field));
  } else {
    // Checked only on this path, because an existing record can be updated even when making a new
    // one failed.
    if (!change.HoldsObject()) Raise(err::ObjectNotSet, "LogFieldChanges", "No field change could be made");
    if (!newItem) {
      Variant before;
      Try([&] { before = values_.StoredValue(item, field); });
      runtime::RequireAddinObject<FieldChangeRecord>(change).OldValue =
          FieldChangeValueIsBlank(before) ? Variant(std::string()) : before;
    }
    collection->Add(change, field);
  }
  FieldChangeRecord& noted = runtime::RequireAddinObject<FieldChangeRecord>(target);
  noted.FieldName = Variant(field);
  noted.SetNewValue(value);
  noted.ModifyDate = Variant::Date(vb::Now());
  noted.NewItem = Variant(newItem);
  noted.SetItemType(Variant(type));
}

}  // namespace qv::inspectors
