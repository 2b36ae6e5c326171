#pragma once
// The links' removal of a one-off form definition stored with an item
// (ClientObject.RemoveMessageForm), as the end of an item asks for it.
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

}  // namespace qv::links
