#include "addin/session/ol2000_connect.h"

#include "addin/parameters/client_object.h"
#include "platform/automation/error.h"
#include "platform/outlook/application.h"

namespace qv::session {

void OL2000Connect::OnConnection(const Variant& application, std::int32_t, const Variant&, Variant&) {
  if (session_) Raise(err::InvalidCall, kConnectProgId, "The add-in is connected already");
  auto app = application.IsObject() ? std::dynamic_pointer_cast<outlook::Application>(application.AsObject())
                                    : nullptr;
  if (!app) Raise(err::InvalidCall, kConnectProgId, "The add-in needs the mail client's Application object");
  session_ = std::make_unique<AddinSession>(std::move(app));
}

void OL2000Connect::OnDisconnection(std::int32_t, Variant&) { session_.reset(); }

void OL2000Connect::OnStartupComplete(Variant&) {}

void OL2000Connect::OnBeginShutdown(Variant&) {}

void RegisterAddIn() {
  outlook::RegisterAddIn({kConnectProgId, kConnectFriendlyName, kConnectDescription, 3,
                          [] { return std::make_unique<OL2000Connect>(); }});
  client_object::RegisterProgIds();
}

}  // namespace qv::session
