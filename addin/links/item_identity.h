#pragma once
// An item's identity as the links see it: its search key, and the safe item
// through which its guarded fields are read (safe_items.h). Both are
// ClientObject members (family "links.identity", added by
// RegisterClientObjectMembers) and are lent to item field access
// (IdentityServices).
#include <cstdint>
#include <string>

#include "addin/links/safe_items.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// PR_SEARCH_KEY, read with the program-wide MAPIUtils.
inline constexpr std::int32_t kPR_SEARCH_KEY = 0x300B0102;

// The item's search key (any face: a client item, a CDO message, a safe
// item) as upper-case hexadecimal text, two digits a byte, read and turned
// into text by the MAPIUtils of the session's clsCDO; the empty text for
// Nothing or when it cannot be read (also before the logon).
std::string GetSearchKey(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, const Variant& item);

// Adds SafeItem(oItem[, bSaveItem by reference]) and GetSearchKey to
// ClientObject (family "links.identity"; GetSearchKey over the session
// objects of ClientObject's session).
void RegisterIdentityMembers(client_object::MemberTableBuilder& members);

// Adds every member family of the links that needs no part of the session
// but ClientObject's own: one call for each family.
void RegisterClientObjectMembers(client_object::MemberTableBuilder& members);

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
