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
Variant CallLinksMember(const Variant& client, const std::string& member, Args args) {
  if (client.IsObject() && client.AsObject() && !HasMember(client, member)) {
    Raise(err::ObjectNotSet, "ClientObject", "The links' " + member + " is not built yet");
  }
  return CallMember(client, member, std::move(args));
}

}  // namespace

Variant ClientObjectAttributeMethods::CallAttributeMethod(const std::string& method, const Variant& itemClass,
                                                          const std::string& property) {
  // Folder data names the method: whatever asks, no other name is called.
  if (!links::IsFieldAttributeMethod(method)) {
    Raise(err::InvalidCall, "ClientObject", "\"" + method + "\" is no field attribute method");
  }
  return CallLinksMember(objects_.ClientObject, method, {itemClass, Variant(property)});
}

}  // namespace qv::session
