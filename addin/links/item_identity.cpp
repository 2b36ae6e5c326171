/*
 * Reads an item's search key through the session's MAPIUtils, and offers the key and the safe item
 * both as ClientObject members and through IdentityServices. Both routes end in the same free
 * functions, so a member call and a C++ call get the same answer. An error raised while the key is
 * read ends as the empty text.
 */
#include "addin/links/item_identity.h"

#include "addin/links/item_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/redemption/mapiutils.h"

namespace qv::links {

std::string GetSearchKey(modQVL::ExecutionLog& tracer, const runtime::SessionObjects& objects, const Variant& item) {
  modQVL::TraceScope trace(tracer, kClientObjectModule, "GetSearchKey", item);
  if (!item.HoldsObject()) return {};
  std::string key;
  Try([&] {
    Variant utils = stores::MAPIUtils(objects);
    // The program's own reads the key's bytes as text at once.
    if (auto* own = dynamic_cast<redemption::MAPIUtils*>(utils.HoldsObject() ? utils.AsObject().get() : nullptr)) {
      key = own->FindOnePropText(item, static_cast<mapi::PropTag>(kPR_SEARCH_KEY)).value_or(std::string());
      return;
    }
    // Any other MAPIUtils object is called by name in two steps, first for the bytes and then for
    // their text. The key is assigned last, so it is still empty when either step raises.
    Variant bytes = CallMember(utils, "HrGetOneProp", {item, Variant(kPR_SEARCH_KEY)});
    key = CallMember(utils, "HrArrToString", {bytes}).ToString();
  });
  return key;
}

void RegisterIdentityMembers(client_object::MemberTableBuilder& members) {
  members.Add("links.identity", [](MemberTable& t) {
    t.Method<ClientObject>("GetSearchKey", [](ClientObject& o, Args& a) {
      ArgCount(a, 1, 1, "GetSearchKey");
      return Variant(GetSearchKey(o.Tracer(), o.Context().Objects(), a[0]));
    });
    t.Method<ClientObject>(
        "SafeItem",
        [](ClientObject& o, Args& a) {
          ArgCount(a, 1, 2, "SafeItem");
          bool save = false;
          // An argument that cannot be read as a Boolean leaves the flag at false instead of
          // failing the call.
          Try([&] { save = Arg(a, 1, Variant(false)).ToBool(); });
          return SafeItem(o.Tracer(), a[0], save);
        },
        1U << 1);
  });
}

void RegisterClientObjectMembers(client_object::MemberTableBuilder& members) {
  RegisterIdentityMembers(members);
  RegisterItemLookupMembers(members);
}

Variant IdentityServices::SafeItem(const Variant& item, bool& save) { return links::SafeItem(tracer_, item, save); }

std::string IdentityServices::SearchKey(const Variant& item) { return GetSearchKey(tracer_, objects_, item); }

}  // namespace qv::links
