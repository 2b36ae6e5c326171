/*
 * Builds the tables through which two change records are read and written by name, and makes new
 * records for the recorder. Each table is built once, on the first call, and shared by all
 * instances of its type, so the accessors capture only a pointer to member and receive the
 * instance as an argument.
 */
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
    plain("Status", &clsFieldChanges::Status);
    plain("NewItem", &clsFieldChanges::NewItem);
    plain("CustomField", &clsFieldChanges::CustomField);
    plain("ModifyDate", &clsFieldChanges::ModifyDate);
    plain("OldValue", &clsFieldChanges::OldValue);
    // Assignment by name goes through SetNewValue, while reading returns the field as it stands; a
    // plain entry would bypass the setter. It stands among the plain members to keep the declared
    // order.
    t.Property<clsFieldChanges>(
        "NewValue", [](clsFieldChanges& c) { return c.NewValue; },
        [](clsFieldChanges& c, const Variant& v) { c.SetNewValue(v); });
    plain("FieldName", &clsFieldChanges::FieldName);
    t.Property<clsFieldChanges>(
        "ItemType", [](clsFieldChanges& c) { return c.ItemType; },
        [](clsFieldChanges& c, const Variant& v) { c.SetItemType(v); });
    return t;
  }();
  return table;
}

// Unlike in clsFieldChanges, NewValue and ItemType are plain here too: assigning one leaves the
// other untouched.
const MemberTable& clsFieldChangeItem::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    auto plain = [&t](const char* name, Variant clsFieldChangeItem::*member) {
      t.Property<clsFieldChangeItem>(
          name, [member](clsFieldChangeItem& c) { return c.*member; },
          [member](clsFieldChangeItem& c, const Variant& v) { c.*member = v; });
    };
    plain("FieldName", &clsFieldChangeItem::FieldName);
    plain("NewValue", &clsFieldChangeItem::NewValue);
    plain("ModifyDate", &clsFieldChangeItem::ModifyDate);
    plain("Status", &clsFieldChangeItem::Status);
    plain("ItemType", &clsFieldChangeItem::ItemType);
    return t;
  }();
  return table;
}

namespace links {

Variant FieldChangeMaker::NewFieldChange() {
  // The returned Variant takes over the fresh record; no reference to it is kept here.
  return Variant(std::static_pointer_cast<Object>(std::make_shared<clsFieldChanges>()));
}

}  // namespace links
}  // namespace qv
