/*
 * Copies field values between an item and its associated item, and joins one field of each into a
 * line of text. ReturnCustomFields works property by property and fills only what the target has
 * left empty or zero, passing over bookkeeping fields. ReturnDefaultFields picks a folder class by
 * alias and lets the writers copy that class's field lists, the order of its two aliases choosing
 * between them. Nothing here saves an item, so the caller must do it for the values to last.
 */
#include "addin/inspectors/associated_field_copying.h"

#include <algorithm>

#include "addin/inspectors/wrapper_registry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/entry_ids.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::inspectors {

namespace {

constexpr const char* kCopyModule = "modQVL";

// VB's `value = ""`: no value, or a text of length 0.
bool CopyIsEmptyText(const Variant& value) { return value.IsEmpty() || (value.IsString() && value.AsString().empty()); }

// VB's `value = 0`: a number, a Boolean or a text that reads as zero.
bool CopyIsZero(const Variant& value) {
  // If the comparison raises, the answer stays False: the target's field then counts as filled and
  // is not overwritten.
  bool zero = false;
  Try([&] { zero = !value.IsArray() && Compare(value, Variant::Long(0)) == CompareResult::Equal; });
  return zero;
}

// The number of aliases a folder class joins; 0 for Nothing.
long CopyAssociationCount(const Variant& folderClass) {
  if (!folderClass.HoldsObject()) return 0;
  return static_cast<long>(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations.size());
}

// The index counts from 1, so a pair's aliases are 1 and 2.
std::string CopyAssociation(const Variant& folderClass, long index) {
  return runtime::FolderListItem(runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).Associations,
                                 static_cast<std::int32_t>(index));
}

}  // namespace

// A prefix that cannot be read falls back on the default one, so the bookkeeping names are still
// built and excluded.
std::string AssociatedFieldCopy::Prefix() {
  std::string prefix = runtime::kDefaultFieldPrefix;
  Try([&] { prefix = n_.prefix.Prefix(); });
  return prefix;
}

// Built at each call from the prefix and company alias then in force. With prefix "X" and company
// "Accounts" the sixth name is "XPrimaryAccountsEntryID"; if the company cannot be read it is
// "XPrimaryEntryID".
std::vector<std::string> AssociatedFieldCopy::ExcludedCustomFields() {
  const std::string prefix = Prefix();
  std::string company;
  Try([&] { company = n_.company.CompanyAlias(); });
  return {prefix + "Links",
          prefix + "AssociatingEntryID",
          prefix + "AssociatedEntryID",
          prefix + "AssociatingEntity",
          prefix + "AssociatedEntity",
          prefix + "Primary" + company + "EntryID",
          prefix + "PrimaryContactID"};
}

void AssociatedFieldCopy::ReturnCustomFields(const Variant& source, const Variant& target) {
  modQVL::TraceScope trace(n_.tracer, kCopyModule, "ReturnCustomFields");
  // Whole names: a field whose name is only part of a bookkeeping name
  // ("Links", "Entity", "ID") is the user's own and is copied.
  const std::vector<std::string> excluded = ExcludedCustomFields();
  // The name is lowered before it is matched, so the pattern must be all lower case, prefix
  // included.
  const std::string searchKeys = LowerAscii(Prefix()) + "searchkey*";

  Variant properties = Variant::Nothing();
  long count = 0;
  if (!Try([&] {
        properties = GetMember(source, "UserProperties");
        count = GetMember(properties, "Count").ToLong();
      })) {
    return;
  }
  for (long i = 1; i <= count; ++i) {
    // One Try for each property: a return or a failure inside passes over that property only, and
    // the loop goes on.
    Try([&] {
      Variant property = CallMember(properties, "Item", {Variant::Long(i)});
      const std::string name = GetMember(property, "Name").ToString();
      if (std::any_of(excluded.begin(), excluded.end(),
                      [&name](const std::string& e) { return EqualsNoCase(e, name); })) {
        return;
      }
      // A search key names one item only, whatever its value's form.
      if (vb::Like(LowerAscii(name), searchKeys)) return;
      const Variant value = n_.fields.FormFieldValue(source, name);
      const std::int32_t type = GetMember(property, "Type").ToLong();
      if (!value.IsArray() && CopyIsEmptyText(value)) return;
      // Asked before the value is read, because FormFieldValue may fall back on the item's own
      // property or a named one. Without this test a name the target has no user property for
      // would reach the write.
      if (!n_.fields.FormFieldExists(target, name)) return;
      const Variant current = n_.fields.FormFieldValue(target, name);
      // A source value of "12" replaces an empty text or 0 in the target, but a target holding "7"
      // keeps it.
      if (CopyIsEmptyText(current) || CopyIsZero(current)) n_.fields.WriteUserProperty(target, name, value, type);
    });
  }
}

void AssociatedFieldCopy::ReturnDefaultFields(const std::string& alias, const std::string& associatedAlias,
                                              const Variant& item, const Variant& associated) {
  modQVL::TraceScope trace(n_.tracer, kCopyModule, "ReturnDefaultFields");
  auto failed = CaughtError([&] {
    const Variant own = n_.folderClasses.FolderClassByAlias(alias, "");
    // The class found by `alias` alone goes first and ends the call. For a class joining ("A",
    // "B"), an associated alias of "B" copies the associated fields, "C" the associating ones.
    // This path does not ask whether the item is new; only the pair's path does.
    if (own.HoldsObject() && CopyAssociationCount(own) == 2) {
      if (CopyAssociation(own, 2) == associatedAlias) {
        n_.writers.WriteAssociatedFields(own, associated, item);
      } else {
        n_.writers.WriteAssociatingFields(own, associated, item, false, true, false);
      }
      return;
    }
    const Variant pair = n_.folderClasses.FolderClassByAlias(alias, associatedAlias);
    // A saved item keeps its fields: the pair's fields are a new item's start.
    if (!pair.HoldsObject() || CopyAssociationCount(pair) != 2 || !runtime::StoredEntryID(item).empty()) return;
    // Both positions must match here: for alias "A" and associated alias "B", a class listing
    // ("B", "A") copies the associated fields and one listing ("A", "B") the associating ones.
    if (CopyAssociation(pair, 1) == associatedAlias && CopyAssociation(pair, 2) == alias) {
      n_.writers.WriteAssociatedFields(pair, associated, item);
    } else {
      n_.writers.WriteAssociatingFields(pair, associated, item, false, true, false);
    }
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "ReturnDefaultFields", *failed);
}

void AssociatedFieldCopy::ReturnDefaultField(const Variant&, const Variant&, const std::string&) {
  modQVL::TraceScope trace(n_.tracer, kCopyModule, "ReturnDefaultField");
}

std::string AssociatedFieldCopy::AssociatedFieldAndItemField(const Variant& itemOrWrapper,
                                                             const std::string& associatedField,
                                                             const std::string& itemField) {
  modQVL::TraceScope trace(n_.tracer, kCopyModule, "AssociatedFieldAndItemField");
  std::string result;
  auto failed = CaughtError([&] {
    Variant wrapper = Variant::Nothing();
    // An object whose type name starts with "cls" is taken for a wrapper itself; anything else is
    // looked up among the open wrappers.
    if (itemOrWrapper.HoldsObject() && vb::Like(itemOrWrapper.AsObject()->TypeName(), "cls*")) {
      wrapper = itemOrWrapper;
    } else if (itemOrWrapper.HoldsObject()) {
      bool anyKey = false;
      wrapper = n_.inspectors.GetItemClassFromItem(itemOrWrapper, anyKey, n_.identity);
    }
    if (!wrapper.HoldsObject()) return;
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(wrapper);
    // Ends silently only when the wrapper answers neither `Associated` nor a member named like
    // either field.
    if (!(face && face->Answers(runtime::WrapperMember::Associated)) && !HasMember(wrapper, associatedField) &&
        !HasMember(wrapper, itemField)) {
      return;
    }
    runtime::WrapperFace& w = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper);
    const Variant associated = w.Associated();
    if (!associated.HoldsObject()) return;
    // Stored before the item's own field is read, so a failure there still answers this part.
    // "Smith" and "London" give "Smith, London"; with an empty second value only "Smith" is left.
    result = n_.fields.FormFieldValue(associated, associatedField).Text();
    const std::string own = n_.fields.FormFieldValue(w.ClassItem(), itemField).Text();
    if (!own.empty()) result += ", " + own;
  });
  if (failed) runtime::ShowStandardError(n_.boxes, "AssociatedFieldAndItemField", *failed);
  return result;
}

}  // namespace qv::inspectors
