/*
 * Adds GetCustomActionByTag to the ClientObject members, with the tracer and message boxes taken
 * from the object it is called on and the optional texts given their defaults.
 */
#include "addin/controls/button_tag_members.h"

#include "addin/controls/button_tag_actions.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"

namespace qv::controls {

namespace {

// An omitted or empty optional text takes its default.
std::string ButtonTagMembersText(Args& a, std::size_t index, const char* fallback) {
  // A script that passes an empty delimiter therefore gets ";", the same as one that leaves it
  // out.
  const Variant value = Arg(a, index, Variant::Missing());
  const std::string text = value.IsMissing() ? std::string() : value.Text();
  return text.empty() ? std::string(fallback) : text;
}

void AddButtonTagMembers(MemberTable& t) {
  t.Method<ClientObject>("GetCustomActionByTag", [](ClientObject& o, Args& a) {
    // Comes first because a[0] below needs at least one argument.
    ArgCount(a, 1, 3, "GetCustomActionByTag");
    return Variant(GetCustomActionByTag(o.Tracer(), o.Context().Boxes(), a[0], ButtonTagMembersText(a, 1, ""),
                                        ButtonTagMembersText(a, 2, ";")));
  });
}

}  // namespace

void RegisterButtonTagMembers(client_object::MemberTableBuilder& members) {
  members.Add("controls.buttons", AddButtonTagMembers);
}

}  // namespace qv::controls
