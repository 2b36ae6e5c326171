#pragma once
// An item's user properties: the message's named properties in
// PS_PUBLIC_STRINGS (except "Keywords", the categories), in the order their
// names were first mapped. The type of each follows the stored PT_ type:
// text olText, double olNumber, date olDateTime, Boolean olYesNo,
// multi-valued text olKeywords, long olInteger, currency olCurrency.
// Writing a value raises the item's CustomPropertyChange(Name).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/mapi/proptags.h"
#include "platform/outlook/session.h"

namespace qv::outlook {

class Item;
using ItemObj = Item;

class UserProperty : public Object {
 public:
  UserProperty(std::weak_ptr<ItemObj> item, std::string name);
  std::string TypeName() const override { return "UserProperty"; }
  const MemberTable& Members() const override;

  const std::string& Name() const { return name_; }
  std::int32_t Type() const;
  Variant Value() const;
  void SetValue(const Variant& v);
  void Delete();

 private:
  std::shared_ptr<ItemObj> Owner() const;
  std::weak_ptr<ItemObj> item_;
  std::string name_;
  std::string formula_, validationFormula_, validationText_;
  friend class UserProperties;
};

class UserProperties : public Object {
 public:
  explicit UserProperties(std::weak_ptr<ItemObj> item) : item_(std::move(item)) {}
  std::string TypeName() const override { return "UserProperties"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override;

  // The names of the item's user properties, in order.
  std::vector<std::string> Names() const;
  long Count() const { return static_cast<long>(Names().size()); }
  // By 1-based index or by name (any case); raises when there is none.
  std::shared_ptr<UserProperty> Item(const Variant& indexOrName) const;
  // Nothing (null) when the item has no such property.
  std::shared_ptr<UserProperty> Find(const std::string& name) const;
  // Add(Name, Type, AddToFolderFields, DisplayFormat). A property of that
  // name and type is returned as it is; one of another type raises E_FAIL.
  // With AddToFolderFields the name goes into the folder's field definitions.
  std::shared_ptr<UserProperty> Add(const std::string& name, std::int32_t type, bool addToFolderFields,
                                    std::int32_t format);
  void Remove(long index);

  // The store tag of a user property of the item, 0 when it has none.
  static mapi::PropTag TagOf(const ItemObj& item, const std::string& name);
  // The value of the item's user property of that name, as its Value
  // reads it; nothing when the item has none. A window that shows every
  // bound field at each change of the item reads them this way: no
  // property object is made and the name is looked up once, not three
  // times.
  static std::optional<Variant> ValueOf(const ItemObj& item, const std::string& name);
  // The value of the item's user property `tag` (as TagOf gave it), as its
  // Value reads it.
  static Variant ValueAt(const ItemObj& item, mapi::PropTag tag);
  // Writes the value of the item's user property `tag` (as TagOf gave it
  // for `name`) as the Value of the property Find(name) gives is written:
  // nothing when the stored value is the same, else the item changed and
  // its CustomPropertyChange raised under the name as the store keeps it.
  // A writer that has the tag already does not look the name up again.
  static void WriteValueAt(ItemObj& item, mapi::PropTag tag, const std::string& name, const Variant& v);
  // The store tag of the item's user property `name`, the property added
  // first as Add(name, type, False) adds it when the item has none: one
  // look-up of the name, and no property object, for a writer that only
  // sets its value (WriteValueAt). A property of that name already there is
  // answered as it is, whatever its type.
  static mapi::PropTag TagOfOrAdded(ItemObj& item, const std::string& name, std::int32_t type);
  // The PT_ type a user property of an OlUserPropertyType is kept in.
  static mapi::PropType StoreTypeOf(std::int32_t olType);
  static std::int32_t OlTypeOf(mapi::PropType storeType);

 private:
  std::shared_ptr<ItemObj> Owner() const;
  // Adds a property the item has none of, with its type's empty value; the
  // item is changed. Its tag.
  static mapi::PropTag MakeNew(ItemObj& item, const std::string& name, mapi::PropType storeType);
  std::weak_ptr<ItemObj> item_;
};

}  // namespace qv::outlook
