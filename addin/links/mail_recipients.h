#pragma once
// Recipient resolution of the mail linking as the timers' deferred actions
// ask it (runtime::Recipients), until the mail linking is built: every
// question is answered with a plain error, which the deferred action passes
// over (the contact keeps the address it was given). The mail linking
// replaces this class when it lands; the add-in's session hands it to the
// timers meanwhile.
#include "addin/runtime/deferred_action_neighbours.h"

namespace qv::links {

class RecipientsNotBuilt : public runtime::Recipients {
 public:
  // Raises 91: there is no recipient resolution yet.
  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override;
};

}  // namespace qv::links
