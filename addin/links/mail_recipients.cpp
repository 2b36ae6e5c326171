/*
 * Answers every recipient question by raising ObjectNotSet, whatever name or flag is passed.
 */
#include "addin/links/mail_recipients.h"

#include "platform/automation/error.h"

namespace qv::links {

Variant RecipientsNotBuilt::ResolveRecipient(const std::string&, bool) {
  Raise(err::ObjectNotSet, "Quorvel", "The mail linking's recipient resolution is not built yet");
}

}  // namespace qv::links
