#pragma once
// One pending change of an open item's field, as the item wrappers collect
// them (FieldChanges, keyed by field name) and the field-change history
// reads them: the field, its new and old value, when it changed, whether the
// item was new, the value's variant type, and the history's own Status and
// CustomField. Every member is read and written by name.
#include <string>

#include "addin/inspectors/field_change_recording.h"
#include "platform/automation/object.h"

namespace qv {

class clsFieldChanges : public Object {
 public:
  std::string TypeName() const override { return "clsFieldChanges"; }
  const MemberTable& Members() const override;

  Variant FieldName{std::string()};
  Variant NewValue;
  Variant OldValue;
  Variant ModifyDate;
  Variant NewItem{false};
  Variant ItemType{std::int32_t{0}};
  Variant Status;
  Variant CustomField{false};
};

namespace links {

// A new clsFieldChanges for each change the recorder notes.
class FieldChangeMaker : public inspectors::PendingChangeMaker {
 public:
  Variant NewFieldChange() override;
};

}  // namespace links
}  // namespace qv
