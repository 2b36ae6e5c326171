// The print component as the add-in reaches it: made by ProgID once
// installed, handed ClientObject and Selection by name, then QVPrint.
#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "print-services/print_component.h"

namespace qv::print_services {
namespace {

TEST(PrintComponent, OnceInstalledItIsMadeByProgId) {
  ScopedProgId notInstalled(kPrintComponentProgId, nullptr);
  EXPECT_THROW(CreateObject(kPrintComponentProgId), AutomationError) << "429 before it is installed";
  RegisterPrintComponent();
  ObjectPtr component = CreateObject(kPrintComponentProgId);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->TypeName(), "PrintServices");
}

}  // namespace
}  // namespace qv::print_services
