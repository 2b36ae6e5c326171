#pragma once
// ClientObject.GetPrimaryContactsFromItem(oItem, [oControlClass], [sSortBy =
// "FullName"], [bForceLink = False]) for the forms' scripts and the command
// dispatcher, answered by the session's primary contacts (family
// "links.primarycontacts", added to the session's member table by
// RegisterMembers). A gathering that ended early is
// shown in the standard error report ("GetPrimaryContactsFromItem - ...")
// and the table gathered so far is the answer.
#include <memory>

#include "addin/links/primary_contacts.h"
#include "addin/parameters/client_object_members.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/object.h"

namespace qv::links {

inline constexpr const char* kPrimaryContactsFamily = "links.primarycontacts";

// The request the arguments make (missing ones take their defaults).
PrimaryContactsRequest PrimaryContactsRequestFrom(const Args& args);

class ClientPrimaryContacts {
 public:
  ClientPrimaryContacts(PrimaryContacts& contacts, runtime::MessageBoxes& boxes);
  ~ClientPrimaryContacts();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientPrimaryContacts(const ClientPrimaryContacts&) = delete;
  ClientPrimaryContacts& operator=(const ClientPrimaryContacts&) = delete;

 private:
  // What the registered member reaches; cleared when the session ends.
  struct Link {
    PrimaryContacts* contacts;
    runtime::MessageBoxes* boxes;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
