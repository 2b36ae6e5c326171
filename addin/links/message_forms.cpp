#include "addin/links/message_forms.h"

#include "platform/automation/error.h"

namespace qv::links {

bool FieldChangeHistoryNotBuilt::WriteFieldChanges(const Variant&, const Variant&, const Variant&, const Variant&) {
  Raise(err::InvalidCall, "clsFieldChange", "WriteFieldChanges: the field-change history is not built yet");
}

}  // namespace qv::links
