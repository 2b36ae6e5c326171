#pragma once
// The folder classes' field attributes (ClientObject.SetFieldAttributes and
// GetFieldAttributes): rules of a folder class that give a field of its
// items a value - a literal text, another field of the item, a field of the
// item's associated item, or what an allowed ClientObject method gives (see
// field_attribute_entry.h). The common property-change handler applies the
// entries that mention the changed property, the common write handler all of
// them before the save, and a new association item takes its folder's.
// Nothing is saved here.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/property_change_handler.h"
#include "addin/inspectors/write_event_handler.h"
#include "addin/links/field_attribute_entry.h"
#include "addin/runtime/event_log.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The folder model as the field attributes read it: a folder class's
// FieldAttributes entries in list order, or nothing when there is no class.
class FieldAttributeFolders {
 public:
  virtual ~FieldAttributeFolders() = default;
  // The class of an alias (GetFolderClassByAlias).
  virtual std::optional<std::vector<std::string>> AttributesOfAlias(const std::string& alias) = 0;
  // The class of the folder that holds an item (GetFolderClassByItem).
  virtual std::optional<std::vector<std::string>> AttributesOfItem(const Variant& item) = 0;
  // The alias of the folder the active explorer window shows
  // (GetAliasByFolder); empty outside the folder set.
  virtual std::string ActiveFolderAlias() = 0;
};

// A ClientObject method called by name with the item's wrapper (or the item)
// and the changed property's name; its result, Empty when it gives none.
class FieldAttributeMethods {
 public:
  virtual ~FieldAttributeMethods() = default;
  virtual Variant CallAttributeMethod(const std::string& method, const Variant& itemClass,
                                      const std::string& property) = 0;
};

struct FieldAttributeNeighbours {
  FieldAttributeFolders& folders;
  // Only ever asked for the allowed methods (IsFieldAttributeMethod).
  FieldAttributeMethods& methods;
  // LogFieldChanges of a wrapper whose field an attribute changed.
  inspectors::PropertyChangeLog& changes;
  runtime::ItemFields& fields;
  // Where a refused method entry is reported.
  runtime::EventLog& events;
  // The standard error report ("SetFieldAttributes - ...").
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class FolderFieldAttributes : public inspectors::FieldAttributes {
 public:
  explicit FolderFieldAttributes(const FieldAttributeNeighbours& neighbours) : n_(neighbours) {}

  // SetFieldAttributes(oItemClass, PropertyName), traced as "ClientObject" /
  // "SetFieldAttributes". A wrapper ("cls..." in any case) stands for its
  // item (GetClassItem) and its class is that of its Alias; any other object
  // is the item, in the class of its folder. Each entry in list order:
  // - a value entry writes a non-empty value that differs from the field's
  //   trimmed value with WriteOutlookField, and notes the change on a
  //   wrapper (one that answers Alias);
  // - a method entry of an allowed method writes whatever it gives but
  //   Empty, unchanged values too; a method entry naming any other method
  //   calls nothing, and one written with "]" is reported as a warning in the
  //   event log.
  // Until the first method entry, an error ends the call with the standard
  // report; from it on, errors are passed over entry by entry.
  // Each write raises the item's property-change event, whose handler
  // applies the entries that mention that field again, inside this call. Such
  // a nested call writes other fields (a chain of entries still runs) but
  // never a field that a call under way is writing for the same item: two
  // entries that give one field different values would otherwise hand it
  // back and forth until the stack runs out.
  void SetFieldAttributes(const Variant& itemClass, const std::string& propertyName) override;

  // GetFieldAttributes(sAlias, ReturnArray): the entries of the class of the
  // alias (of the active explorer's folder for an empty one). Without
  // `returnArray`: each non-empty entry followed by ";". With it: an array
  // becomes the non-empty entries from index 0 (left as it is when there is
  // none) and the answer is their count (Integer). Empty without an alias, a
  // class, or when `returnArray` holds no array.
  Variant GetFieldAttributes(const std::string& alias, Variant* returnArray);

 private:
  // Writes the field unless a call under way for the item is writing it;
  // false when it was left alone.
  bool WriteAttributeField(const Variant& item, const std::string& field, const Variant& value);
  void ApplyValue(const Variant& itemClass, const Variant& item, const FieldAttributeEntry& entry);
  void ApplyMethod(const Variant& itemClass, const Variant& item, const std::string& text,
                   const FieldAttributeEntry& entry, const std::string& propertyName);

  FieldAttributeNeighbours n_;
  // The fields being written, by item, while calls are under way.
  std::map<const Object*, std::vector<std::string>> writing_;
};

}  // namespace qv::links
