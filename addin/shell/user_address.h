#pragma once
// The current user's SMTP address as the folder language check asks it
// (parameters::UserAddress), until the add-in shell reads it: the question
// is answered with a plain error, which the check passes over (the user's
// row is then stored under an empty address). The shell replaces this class
// when it reads the address; the add-in's session hands it to the check
// meanwhile.
#include "addin/parameters/folder_language_neighbours.h"

namespace qv::shell {

class UserAddressNotBuilt : public parameters::UserAddress {
 public:
  // Raises 91: the user's address is not read yet.
  std::string UserSMTPAddress() override;
};

}  // namespace qv::shell
