#pragma once
// The mail linking's address book as the store session asks it
// (stores::AddressBookAccess), until the mail linking is built: recipients
// resolved through the program-wide MAPIUtils, and the readable text of an
// entry identifier. The mail linking replaces this class when it lands.
#include <string>

#include "addin/runtime/session_objects.h"
#include "addin/stores/store_neighbours.h"

namespace qv::links {

// The readable text an entry identifier holds: the last run of printable
// characters of its bytes, from its first "/" or "\" on (a drive letter
// before a "\" is kept): an Exchange identifier's X.500 address
// ("/o=Org/ou=Site/cn=Recipients/cn=alias"), a store file's path. The empty
// text for text that is no hexadecimal identifier or holds nothing readable.
std::string DecodeHexAddress(const std::string& hexId);

class MailAddresses : public stores::AddressBookAccess {
 public:
  explicit MailAddresses(const runtime::SessionObjects& objects) : objects_(objects) {}
  // MAPIUtils.CreateRecipient(text), resolved when asked; Nothing when it
  // stays unresolved. Raises 91 before the store session's logon.
  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override;
  std::string DecodeHexAddress(const std::string& hexId) override { return links::DecodeHexAddress(hexId); }

 private:
  const runtime::SessionObjects& objects_;
};

}  // namespace qv::links
