/*
 * Reads an item's display value through the field its folder class names, and combines a parent's
 * display value with the item's own. CallAttributeMethod is the way in for field attributes and
 * leads to ParentAndDefault, which asks ParentField for the parent's field and suspends the
 * wrapper's event mode around its writes. GetDefaultFieldValue stands apart from that path and
 * changes nothing on the item itself.
 */
#include "addin/links/parent_default_fields.h"

#include "addin/inspectors/event_manager_modes.h"
#include "addin/links/field_attribute_entry.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/folder_class_face.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

namespace {

// The name field of an item whose folder class names none.
constexpr const char* kParentDefaultNameField = "FullName";

bool ParentDefaultIsWrapper(const Variant& v) { return v.HoldsObject() && vb::Like(v.AsObject()->TypeName(), "cls*"); }

}  // namespace

Variant ParentDefaultFields::GetDefaultFieldValue(const Variant& item, const std::string& alias) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "GetDefaultFieldValue");
  Variant result;
  Try([&] {
    const Variant folderClass =
        alias.empty() ? n_.folders.FolderClassByItem(item) : n_.folderClasses.FolderClassByAlias(alias, "");
    if (!folderClass.HoldsObject()) return;
    std::string field = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).DefaultField();
    if (field.empty()) {
      // A message class that cannot be read becomes "", which fails the contact test below and so
      // ends at Subject.
      const std::string messageClass = ValueOr(
          [&] { return GetMember(GetMember(folderClass, "Folder"), "DefaultMessageClass").ToString(); }, std::string());
      if (vb::Like(messageClass, "IPM.Contact*")) {
        field = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).FolderAlias() == n_.settings.AccountsAlias() ? "CompanyName"
                                                                                               : kParentDefaultNameField;
      } else {
        field = "Subject";
      }
    }
    result = n_.values.GetFieldValueFromItem(item, field);
  });
  return result;
}

// Unlike GetDefaultFieldValue, this does not look at the folder's message class: with no
// DefaultField the answer is FullName.
std::string ParentDefaultFields::ParentField(const Variant& wrapper) {
  const std::string alias = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).AssociatedAlias();
  const Variant folderClass = n_.folderClasses.FolderClassByAlias(alias, "");
  std::string field;
  if (folderClass.HoldsObject()) field = runtime::RequireAddinObject<runtime::FolderClassFace>(folderClass).DefaultField();
  return field.empty() ? std::string(kParentDefaultNameField) : field;
}

void ParentDefaultFields::ParentAndDefault(const Variant& itemOrWrapper, const std::string& property) {
  modQVL::TraceScope trace(n_.tracer, "ClientObject", "ParentAndDefault");
  // These three live outside the lambda so that the mode can still be put back after a failure
  // inside it.
  Variant wrapper = Variant::Nothing();
  Variant keptMode;
  bool modeChanged = false;
  auto failed = CaughtError([&] {
    if (!itemOrWrapper.HoldsObject()) return;
    if (ParentDefaultIsWrapper(itemOrWrapper)) {
      wrapper = itemOrWrapper;
    } else {
      bool entryIdOnly = false;
      wrapper = n_.openItems.WrapperOf(itemOrWrapper, entryIdOnly);
    }
    if (!wrapper.HoldsObject()) return;
    const std::string parentField = ParentField(wrapper);
    const Variant item = runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).ClassItem();
    const bool contact = item.HoldsObject() && item.AsObject()->TypeName() == "ContactItem";
    const std::string itemField = contact ? kParentDefaultNameField : "Subject";
    const std::string changed = vb::UCase(property);
    // For a contact whose parent field is CompanyName, "companyname" and "FullName" go on and
    // "Subject" stops here. An empty property goes on.
    if (!changed.empty() && changed != vb::UCase(parentField) && changed != vb::UCase(itemField)) return;
    const std::string text = n_.associatedText.AssociatedFieldAndItemField(wrapper, parentField, itemField);
    if (text.empty()) return;
    keptMode = Variant(runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).EventManager());
    runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetEventManager(std::string(inspectors::event_manager::kNoAttributes));
    // Set only once the old mode is kept and the new one is in place, so the restore below cannot
    // write back an Empty keptMode.
    modeChanged = true;
    // Without the test, an item that has no FileAs would raise here and never get its Subject.
    if (n_.fields.PropertyExists(item, "FileAs")) LetMember(item, "FileAs", Variant(text));
    LetMember(item, "Subject", Variant(text));
  });
  // The mode goes back before the error is shown, and in its own Try, so that a failing restore
  // does not hide the first error.
  if (modeChanged) Try([&] { runtime::RequireAddinObject<runtime::WrapperFace>(wrapper).SetEventManager(keptMode.ToString()); });
  if (failed) runtime::ShowStandardError(n_.boxes, "ParentAndDefault", *failed);
}

Variant ParentDefaultFields::CallAttributeMethod(const std::string& method, const Variant& itemClass,
                                                const std::string& property) {
  // Both tests must pass: a name that only IsFieldAttributeMethod knows still raises until it gets
  // a call of its own here.
  if (!IsFieldAttributeMethod(method) || !EqualsNoCase(method, "ParentAndDefault")) {
    Raise(err::InvalidCall, "ClientObject", "\"" + method + "\" is no field attribute method");
  }
  ParentAndDefault(itemClass, property);
  return Variant();
}

}  // namespace qv::links
