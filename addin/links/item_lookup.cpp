#include "addin/links/item_lookup.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

Variant GetItemFromID(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                      const std::string& entryId, const std::string& storeId) {
  modQVL::TraceScope trace(tracer, "ClientObject", "GetItemFromID");
  Variant item = Variant::Nothing();
  if (entryId.empty()) return item;
  Try([&] {
    std::string store = storeId;
    if (store.empty()) store = GetMember(GetMember(objects.General, "QuorvelFolder"), "StoreID").ToString();
    const Variant nameSpace = CallMember(objects.Application, "GetNamespace", {Variant(std::string("MAPI"))});
    item = CallMember(nameSpace, "GetItemFromID", {Variant(entryId), Variant(store)});
  });
  return item;
}

void RegisterItemLookupMembers() {
  client_object::RegisterMemberFamily("links.lookup", [](MemberTable& t) {
    t.Method<ClientObject>("GetItemFromID", [](ClientObject& o, Args& a) {
      ArgCount(a, 1, 2, "GetItemFromID");
      std::string storeId;
      Try([&] { storeId = Arg(a, 1, Variant(std::string())).ToString(); });
      return GetItemFromID(o.Tracer(), o.Context().Objects(), a[0].ToString(), storeId);
    });
  });
}

}  // namespace qv::links
