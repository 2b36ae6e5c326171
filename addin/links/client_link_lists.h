#pragma once
// ClientObject's link-list members, as forms' scripts and the other
// programs call them (family "links.lists"): GetQuorvelLinks(oItem,
// [sAlias]), GetItemLinks(oItem, [ReturnAsObjects = True]),
// LinkExistsByID(oItem, oLinkItem, [ReturnLink = False], [sLinkName]),
// WriteQVUsers(oItem, [SaveItem = False]) and GetItemFromLinks(oMessage,
// sKeyField, vKeyValue). The optional arguments are taken by reference, as
// published; LinkExistsByID hands a renamed link name back through its
// fourth. None of them raises past its argument count.
#include <memory>

#include "addin/links/link_lists.h"
#include "addin/links/link_records.h"
#include "addin/parameters/client_object_members.h"

namespace qv::links {

inline constexpr const char* kLinkListsFamily = "links.lists";

// RegisterMembers adds the family to the session's member table; once
// this object has gone, the members answer as for Nothing (an empty list, an empty collection, True
// for LinkExistsByID, False, Nothing).
class ClientLinkLists {
 public:
  ClientLinkLists(LinkLists& lists, LinkRecords& records);
  ~ClientLinkLists();
  // Adds the family to the session's member table; its members reach
  // what this object was made over for as long as it lives.
  void RegisterMembers(client_object::MemberTableBuilder& members) const;
  ClientLinkLists(const ClientLinkLists&) = delete;
  ClientLinkLists& operator=(const ClientLinkLists&) = delete;

 private:
  struct Link {
    LinkLists* lists;
    LinkRecords* records;
  };
  std::shared_ptr<Link> link_;
};

}  // namespace qv::links
