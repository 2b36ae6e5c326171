/*
 * Opens client items by EntryID through the application's MAPI namespace. MapiMessage2OutlookItem
 * reads the two IDs off a CDO message and hands them to GetItemFromID, which fills in the root
 * folder's store when the StoreID is empty. Errors raised inside these lookups end as Nothing, and
 * the unreadable root store is the one failure that can be shown to the user.
 */
#include "addin/links/item_lookup.h"

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::links {

Variant GetItemFromID(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                      const std::string& entryId, const std::string& storeId, runtime::MessageBoxes* report) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "GetItemFromID");
  Variant item = Variant::Nothing();
  // Answered before the root folder is read, so an empty EntryID never leads to an error report.
  if (entryId.empty()) return item;
  std::string store = storeId;
  if (store.empty()) {
    AutomationError failure(0, "");
    const bool read = Try([&] { store = GetMember(runtime::RequireGeneral(objects).QuorvelFolder(), "StoreID").ToString(); },
                          &failure);
    if (!read) {
      if (report) runtime::ShowStandardError(*report, "GetItemFromID", failure);
      return item;
    }
  }
  // The error is dropped here because an item that is gone is an ordinary answer; the result then
  // still holds Nothing.
  Try([&] {
    const Variant nameSpace = CallMember(objects.Application, "GetNamespace", {Variant(std::string("MAPI"))});
    item = CallMember(nameSpace, "GetItemFromID", {Variant(entryId), Variant(store)});
  });
  return item;
}

Variant MapiMessage2OutlookItem(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects,
                                const Variant& message) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "MapiMessage2OutlookItem");
  Variant item = Variant::Nothing();
  if (!message.HoldsObject()) return item;
  Try([&] {
    const std::string id = GetMember(message, "ID").ToString();
    const std::string storeId = GetMember(message, "StoreID").ToString();
    item = GetItemFromID(tracer, objects, id, storeId);
  });
  return item;
}

void RegisterItemLookupMembers(client_object::MemberTableBuilder& members) {
  members.Add("links.lookup", [](MemberTable& t) {
    t.Method<ClientObject>("GetItemFromID", [](ClientObject& o, Args& a) {
      ArgCount(a, 1, 2, "GetItemFromID");
      std::string storeId;
      // A StoreID that cannot be read as text counts as left out, so the root folder's store is
      // searched.
      Try([&] { storeId = Arg(a, 1, Variant(std::string())).ToString(); });
      return GetItemFromID(o.Tracer(), o.Context().Objects(), a[0].ToString(), storeId, &o.Context().Boxes());
    });
  });
}

}  // namespace qv::links
