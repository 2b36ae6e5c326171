#include "addin/session/common_handler_services.h"

#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::session {

void ClientObjectItemServices::SetFieldAttributes(const Variant& wrapper, const std::string& property) {
  CallMember(objects_.ClientObject, "SetFieldAttributes", {wrapper, Variant(property)});
}

std::string ClientObjectItemServices::GetItemDefaultType(const Variant& item) {
  return CallMember(objects_.ClientObject, "GetItemDefaultType", {item}).ToString();
}

void ClientObjectItemServices::LinkRecipients(const Variant& wrapper) {
  CallMember(objects_.ClientObject, "LinkRecipients", {wrapper});
}

void ClientObjectItemServices::LinkUsers(const Variant& wrapper, bool force) {
  CallMember(objects_.ClientObject, "LinkUsers", {wrapper, Variant(force)});
}

std::string ClientObjectItemServices::CurrentUserName() {
  return CallMember(objects_.ClientObject, "GetCurrentUser", {Variant(false)}).ToString();
}

void ControlEventsNotBuilt::ControlEvents(const Variant&, const Variant&) {
  Raise(err::ObjectNotSet, "modEvents", "The form controls' events are not built yet");
}

}  // namespace qv::session
