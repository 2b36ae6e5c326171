#pragma once
// The contact capture for modules made before its own (the mail's offer of
// a contact for an unknown sender): a port that the connection phase joins
// to `ContactCaptureWiring::capture`.
#include "addin/mail/contact_capture.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class ContactCapturePort final : public ::qv::mail::ContactCapture {
 public:
  explicit ContactCapturePort(PortList& ports) : port(ports, "ContactCapture") {}
  Variant ItemToContact(const Variant& item, const ::qv::mail::CaptureRequest& request) override {
    return port->ItemToContact(item, request);
  }

  Port<::qv::mail::ContactCapture> port;
};

}  // namespace qv::session::wiring
