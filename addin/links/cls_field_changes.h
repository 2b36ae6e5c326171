#pragma once
// One pending change of an open item's field, as the item wrappers collect
// them (FieldChanges, keyed by field name) and the field-change history
// reads them: the field, its new and old value, when it changed, whether the
// item was new, the value's variant type, and the history's own Status and
// CustomField. Every member is read and written by name, in the order the
// members were declared (Status first, ItemType last).
#include <string>

#include "addin/inspectors/field_change_recording.h"
#include "platform/automation/object.h"

namespace qv {

// Its values are those of inspectors::FieldChangeRecord, which the add-in's
// C++ fills and reads.
class clsFieldChanges : public Object, public inspectors::FieldChangeRecord {
 public:
  std::string TypeName() const override { return "clsFieldChanges"; }
  const MemberTable& Members() const override;
};

// A change record of the same family that nothing fills any more; kept so
// that a script naming it still gets its members.
class clsFieldChangeItem : public Object {
 public:
  std::string TypeName() const override { return "clsFieldChangeItem"; }
  const MemberTable& Members() const override;

  Variant FieldName{std::string()};
  Variant NewValue;
  Variant ModifyDate;
  Variant Status{std::string()};
  Variant ItemType{std::string()};
};

namespace links {

// A new clsFieldChanges for each change the recorder notes.
class FieldChangeMaker : public inspectors::PendingChangeMaker {
 public:
  Variant NewFieldChange() override;
};

}  // namespace links
}  // namespace qv
