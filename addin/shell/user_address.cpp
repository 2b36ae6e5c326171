/*
 * Answers the request for the user's SMTP address by raising error 91.
 */
#include "addin/shell/user_address.h"

#include "platform/automation/error.h"

namespace qv::shell {

std::string UserAddressNotBuilt::UserSMTPAddress() {
  Raise(err::ObjectNotSet, "Quorvel", "The add-in shell's user address is not built yet");
}

}  // namespace qv::shell
