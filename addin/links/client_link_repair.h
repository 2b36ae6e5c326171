#pragma once
// ClientObject.RepairLinks(oItemClass, [bRepairLinks = True], [ShowStatus =
// True], [bSaveItem = True], [bItemWasRepaired], [bSilent = False]) for the
// forms' scripts and the other programs, answered by the session's link
// repair (family "links.repair", added to the session's member table by
// RegisterMembers). bRepairLinks, bSaveItem,
// bItemWasRepaired and bSilent are by reference: bSaveItem comes back True
// when the item had to be saved, bItemWasRepaired tells whether a save that
// was tried succeeded.
#include <memory>

#include "addin/links/link_repair.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/object.h"

namespace qv::links {

inline constexpr const char* kLinkRepairFamily = "links.repair";

// The request the arguments make (missing ones take their defaults).
RepairRequest RepairRequestFrom(const Args& args);
// The by-reference arguments given set from the request after the call.
void WriteBackRepairRequest(Args& args, const RepairRequest& request);

class ClientLinkRepair {
 public:
  explicit ClientLinkRepair(ItemLinkRepair& repair);
  ~ClientLinkRepair();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientLinkRepair(const ClientLinkRepair&) = delete;
  ClientLinkRepair& operator=(const ClientLinkRepair&) = delete;

 private:
  // What the registered member reaches; cleared when the session ends.
  std::shared_ptr<ItemLinkRepair*> link_;
};

}  // namespace qv::links
