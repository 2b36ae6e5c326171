/*
 * Raises ObjectNotSet on every LinkUsers call, whatever mail it is given.
 */
#include "addin/links/mail_contact_links.h"

#include "platform/automation/error.h"

namespace qv::links {

void MailContactLinkServices::LinkUsers(const Variant&) {
  Raise(err::ObjectNotSet, "Quorvel", "The links' LinkUsers is not built yet");
}

}  // namespace qv::links
