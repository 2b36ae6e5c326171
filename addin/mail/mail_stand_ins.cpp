/*
 * Answers the attachment call by raising an error, so no Variant comes back.
 */
#include "addin/mail/mail_stand_ins.h"

#include "addin/runtime/not_built.h"

namespace qv::mail {

Variant MailAttachmentsNotBuilt::RemoveAttachments(const Variant&) {
  runtime::NotBuiltYet("The attachment mover (RemoveAttachments)");
}

}  // namespace qv::mail
