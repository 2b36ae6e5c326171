/*
 * Applies a folder class's field attributes to an item when one of its properties changes, and
 * hands the same attributes out as a list. SetFieldAttributes finds the item and its entries, has
 * each one parsed, and passes it to ApplyValue or ApplyMethod. Both write through
 * WriteAttributeField, which remembers in writing_ the fields being written for each item, because
 * a write can set off events that lead back here. GetFieldAttributes only reads, answering with a
 * joined text or by filling the caller's array.
 */
#include "addin/links/field_attributes.h"

#include <cstdint>
#include <map>
#include <utility>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

constexpr const char* kFieldAttributesModule = "ClientObject";

// Tells the add-in's own wrappers from plain Outlook items by a type name starting with "cls" in
// any letter case; rfind at position 0 tests the prefix alone.
bool IsItemWrapper(const Variant& itemClass) {
  return itemClass.HoldsObject() && LowerAscii(itemClass.AsObject()->TypeName()).rfind("cls", 0) == 0;
}

// A value that gives the field nothing: Empty, Null or the empty text.
std::string FieldAttributeText(const Variant& value) { return value.IsNull() ? std::string() : value.ToString(); }

}  // namespace

void FolderFieldAttributes::SetFieldAttributes(const Variant& itemClass, const std::string& propertyName) {
  modQVL::TraceScope trace(n_.tracer, kFieldAttributesModule, "SetFieldAttributes", itemClass);

  Variant item = Variant::Nothing();
  std::optional<std::vector<std::string>> entries;
  // Each change of a field comes here: an error is built only when a step
  // raises one.
  if (auto error = CaughtError([&] {
        // A wrapper supplies both the item and the alias for looking up the entries; for any other
        // object they are looked up from the item itself. An argument without an object leaves
        // entries unset, and the method ends below without a message.
        if (IsItemWrapper(itemClass)) {
          item = runtime::RequireAddinObject<runtime::WrapperFace>(itemClass).ClassItem();
          entries = n_.folders.AttributesOfAlias(runtime::RequireAddinObject<runtime::WrapperFace>(itemClass).Alias());
        } else if (itemClass.HoldsObject()) {
          item = itemClass;
          entries = n_.folders.AttributesOfItem(item);
        }
      })) {
    runtime::ShowStandardError(n_.boxes, "SetFieldAttributes", *error);
    return;
  }
  if (!entries || entries->empty()) return;

  // Once a method entry has run, a failing entry is passed over silently.
  bool quiet = false;
  for (const std::string& text : *entries) {
    const FieldAttributeEntry entry = ParseFieldAttributeEntry(text, propertyName);
    if (entry.kind == FieldAttributeKind::Skipped) continue;
    if (entry.kind == FieldAttributeKind::Method) {
      // Set before the call, so later failures stay silent even when this method raises or its
      // name is refused.
      quiet = true;
      Try([&] { ApplyMethod(itemClass, item, text, entry, propertyName); });
      continue;
    }
    auto error = CaughtError([&] { ApplyValue(itemClass, item, entry); });
    // Before any method entry, the first failing value entry shows its error and ends the run, so
    // the entries after it are not applied. One box appears at most.
    if (error && !quiet) {
      runtime::ShowStandardError(n_.boxes, "SetFieldAttributes", *error);
      return;
    }
  }
}

void FolderFieldAttributes::ApplyValue(const Variant& itemClass, const Variant& item, const FieldAttributeEntry& entry) {
  Variant value;
  switch (entry.kind) {
    case FieldAttributeKind::Literal:
      value = Variant(entry.source);
      break;
    case FieldAttributeKind::ItemField:
      value = n_.fields.FormFieldValue(item, entry.source, true);
      break;
    case FieldAttributeKind::AssociatedField: {
      // An Outlook item has no Associated: the read raises, as it should.
      const Variant associated = runtime::RequireAddinObject<runtime::WrapperFace>(itemClass).Associated();
      if (associated.HoldsObject()) value = n_.fields.FormFieldValue(associated, entry.source, true);
      break;
    }
    default:
      return;
  }
  const std::string text = FieldAttributeText(value);
  // An empty source writes nothing, so a value rule cannot clear a field.
  if (text.empty()) return;
  // Skipping an unchanged value avoids a needless write and the events it would set off. The
  // current text is trimmed first: a field holding "Open " already counts as "Open".
  if (text == vb::Trim(FieldAttributeText(n_.fields.FormFieldValue(item, entry.field, true)))) return;
  // False means the same field is already being written further up the call stack; that outer call
  // does the logging.
  if (!WriteAttributeField(item, entry.field, value)) return;
  if (n_.fields.PropertyExists(itemClass, "Alias")) n_.changes.LogFieldChanges(itemClass, entry.field);
}

// Guards against endless recursion: a nested write of the same field on the same item returns
// false, while other fields of that item may still be written. Field names compare without regard
// to ASCII letter case.
bool FolderFieldAttributes::WriteAttributeField(const Variant& item, const std::string& field, const Variant& value) {
  const Object* key = item.AsObject().get();
  // Creates the list if the item has none. The early return below needs a match in the list, so it
  // cannot leave an empty one behind.
  std::vector<std::string>& busyFields = writing_[key];
  for (const std::string& busy : busyFields) {
    if (LowerAscii(busy) == LowerAscii(field)) return false;
  }
  busyFields.push_back(field);
  // WriteOutlookField raises nothing, but the events it sets off may.
  struct AttributeWriteMark {
    std::map<const Object*, std::vector<std::string>>& writing;
    const Object* key;
    // Runs on an exception too; otherwise the field would stay marked and later writes to it would
    // be refused. Nested calls remove their own marks first, so the last name is this call's and
    // the item's list is still there to be found.
    ~AttributeWriteMark() {
      auto it = writing.find(key);
      it->second.pop_back();
      if (it->second.empty()) writing.erase(it);
    }
  } mark{writing_, key};
  n_.fields.WriteOutlookField(item, field, value);
  return true;
}

void FolderFieldAttributes::ApplyMethod(const Variant& itemClass, const Variant& item, const std::string& text,
                                        const FieldAttributeEntry& entry, const std::string& propertyName) {
  if (!IsFieldAttributeMethod(entry.source)) {
    // A value entry set aside by the property name lands here too; only an
    // entry written as a method call is worth a word.
    if (entry.written) {
      n_.events.LogEvent("SetFieldAttributes: the field attribute \"" + text + "\" names \"" + entry.source +
                             "\", which is no field attribute method; nothing was called.",
                         runtime::EventType::Warning);
    }
    return;
  }
  const Variant value = n_.methods.CallAttributeMethod(entry.source, itemClass, propertyName);
  // Empty means there is nothing to write to the field. Any other result is written without the
  // comparison and change log that ApplyValue has.
  if (!value.IsEmpty()) WriteAttributeField(item, entry.field, value);
}

Variant FolderFieldAttributes::GetFieldAttributes(const std::string& alias, Variant* returnArray) {
  modQVL::TraceScope trace(n_.tracer, kFieldAttributesModule, "GetFieldAttributes");
  // An empty alias stands for the active folder. If that has no alias either, or the folder yields
  // no attributes, the answer is Empty rather than an empty text.
  const std::string classAlias = alias.empty() ? n_.folders.ActiveFolderAlias() : alias;
  if (classAlias.empty()) return Variant();
  const std::optional<std::vector<std::string>> entries = n_.folders.AttributesOfAlias(classAlias);
  if (!entries) return Variant();

  std::vector<std::string> filled;
  for (const std::string& entry : *entries) {
    if (!entry.empty()) filled.push_back(entry);
  }
  if (!returnArray) {
    std::string joined;
    // Each entry is followed by ";", the last one too: "A=B" and "C=D" give "A=B;C=D;".
    for (const std::string& entry : filled) joined += entry + ";";
    return Variant(joined);
  }
  if (!returnArray->IsArray()) return Variant();
  // With no filled entries the caller's array keeps its old contents and the answer is 0, so
  // callers must go by the count, not by the array.
  if (!filled.empty()) {
    SafeArray& array = returnArray->ArrayMut();
    const VarType elementType = array.elementType;
    std::vector<Variant> values;
    values.reserve(filled.size());
    for (std::string& entry : filled) values.emplace_back(std::move(entry));
    // Built apart and then moved in, replacing the caller's bounds with a zero-based single
    // dimension while keeping its element type.
    SafeArray resized;
    resized.lower = {0};
    resized.count = {static_cast<long>(values.size())};
    resized.data = std::move(values);
    resized.elementType = elementType;
    array = std::move(resized);
  }
  // An Integer, as the count always was; a list too long for one overflows (6).
  return Variant(Variant(static_cast<std::int32_t>(filled.size())).ToInteger());
}

}  // namespace qv::links
