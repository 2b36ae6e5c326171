/*
 * Publishes the link-list and link-record queries to scripts, with arguments made harmless before
 * they reach the services. Three local readers turn whatever was passed into an object, a text or
 * a flag, falling back instead of raising. The handlers share a Link with the registering object
 * and test its pointers at every call, because the destructor clears them.
 */
#include "addin/links/client_link_lists.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

// Anything that holds no object, such as a text or a number, becomes Nothing.
Variant ClientListsObject(const Args& a, std::size_t i) {
  const Variant v = Arg(a, i, Variant::Nothing());
  return v.HoldsObject() ? v : Variant::Nothing();
}

// Missing, Empty and Null are caught before ToString, and a conversion that raises also ends as
// the empty text.
std::string ClientListsText(const Args& a, std::size_t i) {
  return ValueOr(
      [&] {
        const Variant v = Arg(a, i, Variant(std::string()));
        return v.IsMissing() || v.IsEmpty() || v.IsNull() ? std::string() : v.ToString();
      },
      std::string());
}

// Empty counts as not given, so an Empty second argument to GetItemLinks reads as True, its
// fallback. Null goes on to ToBool, and if that raises the fallback is the answer.
bool ClientListsFlag(const Args& a, std::size_t i, bool fallback) {
  return ValueOr(
      [&] {
        const Variant v = Arg(a, i, Variant(fallback));
        return v.IsMissing() || v.IsEmpty() ? fallback : v.ToBool();
      },
      fallback);
}

}  // namespace

ClientLinkLists::ClientLinkLists(LinkLists& lists, LinkRecords& records)
    : link_(std::make_shared<Link>(Link{&lists, &records})) {}

void ClientLinkLists::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kLinkListsFamily, [link](MemberTable& t) {
    // The number after the handler marks by-reference arguments by bit position: 1U << 1 is the
    // second argument.
    t.Method<ClientObject>(
        "GetQuorvelLinks",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetQuorvelLinks");
          if (!link->lists) return Variant(std::string());
          return Variant(link->lists->GetQuorvelLinks(ClientListsObject(a, 0), ClientListsText(a, 1)));
        },
        1U << 1);
    t.Method<ClientObject>(
        "GetItemLinks",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "GetItemLinks");
          if (!link->lists) return Variant(ObjectPtr(Collection::Create()));
          return link->lists->GetItemLinks(ClientListsObject(a, 0), ClientListsFlag(a, 1, true));
        },
        1U << 1);
    t.Method<ClientObject>(
        "LinkExistsByID",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 2, 4, "LinkExistsByID");
          // Read before the link test, because the flag decides whether the answer is a link or a
          // Boolean, even when the records have gone.
          const bool returnLink = ClientListsFlag(a, 2, false);
          if (!link->records) return returnLink ? Variant::Nothing() : Variant(true);
          std::string linkName = ClientListsText(a, 3);
          // The call below may change linkName in place, so the text asked for is kept for
          // comparison.
          const std::string asked = linkName;
          Variant answer =
              link->records->LinkExistsByID(ClientListsObject(a, 0), ClientListsObject(a, 1), returnLink, linkName);
          // Written back when the name changed and a fourth argument exists. An Empty argument
          // reads as the empty text; if the call leaves that alone, the caller's variable stays
          // Empty.
          if (a.size() > 3 && linkName != asked) a[3] = Variant(linkName);
          return answer;
        },
        1U << 3);
    t.Method<ClientObject>(
        "WriteQVUsers",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 2, "WriteQVUsers");
          if (link->lists) link->lists->WriteQVUsers(ClientListsObject(a, 0), ClientListsFlag(a, 1, false));
          // The answer is False whether or not the users were written.
          return Variant(false);
        },
        1U << 1);
    t.Method<ClientObject>("GetItemFromLinks", [link](ClientObject&, Args& a) {
      ArgCount(a, 3, 3, "GetItemFromLinks");
      if (!link->lists) return Variant::Nothing();
      return link->lists->GetItemFromLinks(ClientListsObject(a, 0), ClientListsText(a, 1), ClientListsText(a, 2));
    });
  });
}

ClientLinkLists::~ClientLinkLists() {
  link_->lists = nullptr;
  link_->records = nullptr;
}

}  // namespace qv::links
