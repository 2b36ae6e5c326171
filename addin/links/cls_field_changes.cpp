#include "addin/links/cls_field_changes.h"

#include <memory>

namespace qv {

const MemberTable& clsFieldChanges::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // Each member is a plain value: what is assigned reads back unchanged.
    auto plain = [&t](const char* name, Variant clsFieldChanges::*member) {
      t.Property<clsFieldChanges>(
          name, [member](clsFieldChanges& c) { return c.*member; },
          [member](clsFieldChanges& c, const Variant& v) { c.*member = v; });
    };
    plain("FieldName", &clsFieldChanges::FieldName);
    plain("NewValue", &clsFieldChanges::NewValue);
    plain("OldValue", &clsFieldChanges::OldValue);
    plain("ModifyDate", &clsFieldChanges::ModifyDate);
    plain("NewItem", &clsFieldChanges::NewItem);
    plain("ItemType", &clsFieldChanges::ItemType);
    plain("Status", &clsFieldChanges::Status);
    plain("CustomField", &clsFieldChanges::CustomField);
    return t;
  }();
  return table;
}

namespace links {

Variant FieldChangeMaker::NewFieldChange() {
  return Variant(std::static_pointer_cast<Object>(std::make_shared<clsFieldChanges>()));
}

}  // namespace links
}  // namespace qv
