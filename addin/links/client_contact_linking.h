#pragma once
// ClientObject.AddLink(oItemTo, oItemFrom), the public entry of the contact
// linking, as forms' scripts, imports and the other programs call it
// (family "links.linking"): nothing when either is Nothing; otherwise
// modQuorvel.AddLink, and while a database import runs (the session's
// activity "ImportMDB") the linked item's search key goes into the target's
// "qvLinks" as well - once, keeping the list's form (each key followed by
// ";"), even where AddLink put it there already.
#include <memory>

#include "addin/links/contact_linking.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/session_state.h"

namespace qv::links {

inline constexpr const char* kContactLinkingFamily = "links.linking";
// The activity of a database import.
inline constexpr const char* kImportActivity = "ImportMDB";

// ClientObject.AddLink over the session's contact linking and link records.
void ClientAddLink(ContactLinking& linking, LinkRecords& records, const runtime::SessionState& state,
                   const Variant& itemTo, const Variant& itemFrom);

// RegisterMembers adds the family to the session's member table; once
// this object has gone, AddLink does nothing.
class ClientContactLinking {
 public:
  ClientContactLinking(ContactLinking& linking, LinkRecords& records, const runtime::SessionState& state);
  ~ClientContactLinking();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientContactLinking(const ClientContactLinking&) = delete;
  ClientContactLinking& operator=(const ClientContactLinking&) = delete;

 private:
  struct Link {
    ContactLinking* linking;
    LinkRecords* records;
    const runtime::SessionState* state;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
