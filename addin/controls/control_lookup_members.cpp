/*
 * Publishes four control lookups as late-bound methods of ClientObject.
 * RegisterClientObjectMembers hands the builder one function that adds them to the member table;
 * each method checks its argument count, converts its arguments and forwards to the client
 * function of the same name, together with the session's message boxes.
 */
#include "addin/controls/control_lookup_members.h"

#include "addin/controls/form_page_lookup.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"

namespace qv::controls {

namespace {

// nMaxItems and UseLike are optional; a missing one is 0 or False.
std::int32_t LookupMembersMax(Args& a, std::size_t index) {
  // A third argument of 5 gives 5; without one the result is 0, and ToLong is not called.
  const Variant value = Arg(a, index, Variant::Missing());
  return value.IsMissing() ? 0 : value.ToLong();
}

void AddControlLookupMembers(MemberTable& t) {
  t.Method<ClientObject>("GetControlByName", [](ClientObject& o, Args& a) {
    ArgCount(a, 2, 2, "GetControlByName");
    return client::GetControlByName(o.Context().Boxes(), a[0], a[1].ToString());
  });
  t.Method<ClientObject>("GetControlsByType", [](ClientObject& o, Args& a) {
    ArgCount(a, 2, 3, "GetControlsByType");
    return client::GetControlsByType(o.Context().Boxes(), a[0], a[1].ToString(), LookupMembersMax(a, 2));
  });
  t.Method<ClientObject>("GetControlsClassByType", [](ClientObject& o, Args& a) {
    ArgCount(a, 2, 3, "GetControlsClassByType");
    // Alone among the four, this lookup also needs the session's open items.
    return client::GetControlsClassByType(o.Context().Boxes(), o.Context().OpenItems(), a[0], a[1].ToString(),
                                          LookupMembersMax(a, 2));
  });
  t.Method<ClientObject>("GetControlByTag", [](ClientObject& o, Args& a) {
    ArgCount(a, 2, 3, "GetControlByTag");
    const Variant useLike = Arg(a, 2, Variant::Missing());
    // The missing test must stay first: it keeps ToBool from running on an argument that was not
    // given.
    return client::GetControlByTag(o.Context().Boxes(), a[0], a[1].ToString(), !useLike.IsMissing() && useLike.ToBool());
  });
}

}  // namespace

void RegisterClientObjectMembers(client_object::MemberTableBuilder& members) {
  members.Add("controls.lookups", AddControlLookupMembers);
}

}  // namespace qv::controls
