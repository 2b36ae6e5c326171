#pragma once
// Whether a mail has a recipient outside the Exchange organisation: one of
// the tests that tell the session's handler of new sent mail whether a mail
// concerns the system.
#include "addin/runtime/item_identity.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// HasSMTPAddress(oMail): False for Nothing or a mail without a safe item;
// otherwise True at the first recipient of the safe item whose address
// entry's Type is "SMTP", or whose entry or type cannot be read (it may well
// be an Internet address). Never raises.
bool HasSMTPAddress(runtime::ItemIdentity& identity, const Variant& mail);

}  // namespace qv::mail
