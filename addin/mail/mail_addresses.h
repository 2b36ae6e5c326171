#pragma once
// The mail linking's address book: a name or address turned into a
// recipient (ResolveRecipient), and the readable text an entry identifier
// holds. The store session asks both (stores::AddressBookAccess), the
// timers' deferred actions the first (runtime::Recipients).
#include <string>

#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/store_neighbours.h"

namespace qv::mail {

// The readable text an entry identifier holds: the last run of printable
// characters of its bytes, from its first "/" or "\" on (a drive letter
// before a "\" is kept): an Exchange identifier's X.500 address
// ("/o=Org/ou=Site/cn=Recipients/cn=alias"), a store file's path. The empty
// text for text that is no hexadecimal identifier or holds nothing readable.
std::string DecodeHexAddress(const std::string& hexId);

class MailAddresses : public stores::AddressBookAccess, public runtime::Recipients {
 public:
  MailAddresses(const runtime::SessionObjects& objects, modQVL::ExecutionLog& tracer)
      : objects_(objects), tracer_(tracer) {}

  // ResolveRecipient(text, resolve): a recipient made by the program-wide
  // MAPIUtils for the text, resolved when asked and then dropped when it
  // stays unresolved. When that gives nothing (before the store session's
  // logon there is no MAPIUtils), the text is added as the recipient of a
  // new mail of the client's, wrapped in a safe mail item, and resolved
  // there; the mail is never saved nor left in any folder. Nothing when the
  // text cannot be resolved. Pending messages are pumped before the answer.
  // Never raises.
  Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) override;
  std::string DecodeHexAddress(const std::string& hexId) override { return mail::DecodeHexAddress(hexId); }

 private:
  Variant ThroughHelperMail(const std::string& text);

  const runtime::SessionObjects& objects_;
  modQVL::ExecutionLog& tracer_;
};

}  // namespace qv::mail
