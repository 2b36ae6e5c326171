#pragma once
// The links' removal of a one-off form definition stored with an item
// (ClientObject.RemoveMessageForm), as the end of an item asks for it, and
// the field-change history (clsFieldChange.WriteFieldChanges) while it is
// not built.
#include "addin/inspectors/item_close.h"

namespace qv::links {

// The message store keeps no form definition inside a message: forms are
// published to the session's form registry or into a folder's hidden
// forms-description messages (docs/platform/outlook.md, "Forms"), so no
// item carries a one-off definition and there is nothing to strip.
class MessageFormRemoval : public inspectors::MessageForms {
 public:
  void RemoveMessageForm(const Variant&) override {}
};

// The history items of the "Field Changes" folder are not written yet: a
// write raises 5 saying so, and the pending changes stay on the wrapper.
class FieldChangeHistoryNotBuilt : public inspectors::FieldChangeHistory {
 public:
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override;
};

}  // namespace qv::links
