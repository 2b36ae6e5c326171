/*
 * Answers a script's request for an item's primary contacts with a recordset. The arguments are
 * laid over a default request, the service gathers the table, and any failure it reports is shown
 * before the table is returned. The destructor clears the shared Link's service pointer, which the
 * handler tests first.
 */
#include "addin/links/client_primary_contacts.h"

#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "platform/ado/recordset.h"
#include "platform/automation/try.h"

namespace qv::links {

namespace {

bool PrimaryArgGiven(const Args& a, std::size_t i) { return i < a.size() && !a[i].IsMissing() && !a[i].IsEmpty(); }

}  // namespace

// Arguments not given leave the request's own defaults standing: (item, Missing, Empty, True)
// changes just the item and forceLink.
PrimaryContactsRequest PrimaryContactsRequestFrom(const Args& args) {
  PrimaryContactsRequest request;
  if (!args.empty()) request.item = args[0];
  if (PrimaryArgGiven(args, 1)) request.controlClass = args[1];
  // The fallback is the default already in the request, so a value that cannot become text keeps
  // the default order.
  if (PrimaryArgGiven(args, 2)) request.sortBy = ValueOr([&] { return args[2].ToString(); }, request.sortBy);
  if (PrimaryArgGiven(args, 3)) request.forceLink = ValueOr([&] { return args[3].ToBool(); }, false);
  return request;
}

ClientPrimaryContacts::ClientPrimaryContacts(PrimaryContacts& contacts, runtime::MessageBoxes& boxes)
    : link_(std::make_shared<Link>(Link{&contacts, &boxes})) {}

void ClientPrimaryContacts::RegisterMembers(client_object::MemberTableBuilder& members) const {
  std::shared_ptr<Link> link = link_;
  members.Add(kPrimaryContactsFamily, [link](MemberTable& t) {
    t.Method<ClientObject>(
        "GetPrimaryContactsFromItem",
        [link](ClientObject&, Args& a) {
          ArgCount(a, 1, 4, "GetPrimaryContactsFromItem");
          // A new, empty recordset stands in, so callers get an object and not Nothing.
          if (!link->contacts) return Variant(ObjectPtr(ado::Recordset::Create()));
          const PrimaryContactsResult result = link->contacts->GetPrimaryContactsFromItem(PrimaryContactsRequestFrom(a));
          if (result.failure) runtime::ShowStandardError(*link->boxes, "GetPrimaryContactsFromItem", *result.failure);
          return Variant(ObjectPtr(result.table));
        },
        0b1110);
  });
}

ClientPrimaryContacts::~ClientPrimaryContacts() {
  // Clearing contacts is enough, because the handler uses boxes after its test of contacts has
  // passed.
  link_->contacts = nullptr;
}

}  // namespace qv::links
