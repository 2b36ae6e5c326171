#pragma once
// The parts of the mail linking that are not built yet, each met by the
// least its callers ask and raising 91 (runtime::NotBuiltYet) naming what
// is missing; each goes when its part lands:
// - the attachment mover (RemoveAttachments): a filed copy keeps its
//   attachments, as the filing passes the step over.
#include <string>

#include "addin/mail/mail_linking_neighbours.h"

namespace qv::mail {

class MailAttachmentsNotBuilt : public MailAttachments {
 public:
  Variant RemoveAttachments(const Variant& mail) override;
};

}  // namespace qv::mail
