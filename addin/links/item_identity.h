#pragma once
// An item's identity as the links see it: its search key, and the safe item
// through which its guarded fields are read. Both are ClientObject members
// (family "links.identity", registered by RegisterClientObjectMembers) and
// are lent to item field access (IdentityServices).
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// PR_SEARCH_KEY, read with the program-wide MAPIUtils.
inline constexpr std::int32_t kPR_SEARCH_KEY = 0x300B0102;

// The item's search key as upper-case hexadecimal text, read with the
// MAPIUtils of the session's clsCDO; the empty text for Nothing or when it
// cannot be read (also before the logon).
std::string GetSearchKey(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, const Variant& item);

// A new safe item of the item's kind (SafeMailItem for a mail item,
// SafeContactItem for a contact ..., a Redemption MAPIFolder for a client
// folder) bound to the item; Nothing for a CDO
// message, a safe item or an object of no known kind. With `save` False
// nothing is saved or changed on the item; with `save` True the item is
// saved first (when it can be), so the safe item reads what is stored.
Variant SafeItem(modQVL::ExecutionLog& tracer, const Variant& item, bool& save);

// The safe item class ("SafeContactItem") for a client item's type name
// ("ContactItem"), or the empty text.
std::string SafeItemClassFor(const std::string& itemTypeName);

// Adds SafeItem and GetSearchKey to ClientObject (GetSearchKey over the
// session objects of ClientObject's session), and GetItemFromID
// (item_lookup.h).
void RegisterClientObjectMembers();
// SafeItem and GetSearchKey as item field access asks them of the links.
class IdentityServices : public runtime::ItemIdentity {
 public:
  IdentityServices(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects)
      : tracer_(tracer), objects_(objects) {}
  Variant SafeItem(const Variant& item, bool& save) override;
  std::string SearchKey(const Variant& item) override;

 private:
  modQVL::ExecutionLog& tracer_;
  const runtime::SessionObjects& objects_;
};

}  // namespace qv::links
