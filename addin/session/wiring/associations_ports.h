#pragma once
// Ports of the association items' module: the display values and parents'
// defaults that the field attributes name, which are made with the
// association items the attributes are made before. The connection phase
// joins it.
#include <string>

#include "addin/links/field_attributes.h"
#include "addin/session/wiring/port.h"

namespace qv::session::wiring {

class FieldAttributeMethodsPort final : public links::FieldAttributeMethods {
 public:
  explicit FieldAttributeMethodsPort(PortList& ports) : port(ports, "FieldAttributeMethods") {}
  Variant CallAttributeMethod(const std::string& method, const Variant& itemClass, const std::string& property) override { return port->CallAttributeMethod(method, itemClass, property); }

  Port<links::FieldAttributeMethods> port;
};

}  // namespace qv::session::wiring
