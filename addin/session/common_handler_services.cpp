#include "addin/session/common_handler_services.h"

#include <string>
#include <utility>

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

namespace {

// ClientObject's member of that name called with the arguments; a member
// the links have not added yet raises 91 saying so (91 too before the
// start-up makes the global ClientObject).
Variant CallLinksMember(const Variant& client, const char* member, Args args) {
  if (client.IsObject() && client.AsObject() && !HasMember(client, member)) {
    Raise(err::ObjectNotSet, "ClientObject", std::string("The links' ") + member + " is not built yet");
  }
  return CallMember(client, member, std::move(args));
}

}  // namespace

void ClientObjectItemServices::SetFieldAttributes(const Variant& wrapper, const std::string& property) {
  CallLinksMember(objects_.ClientObject, "SetFieldAttributes", {wrapper, Variant(property)});
}

std::string ClientObjectItemServices::GetItemDefaultType(const Variant& item) {
  return CallLinksMember(objects_.ClientObject, "GetItemDefaultType", {item}).ToString();
}

}  // namespace qv::session
