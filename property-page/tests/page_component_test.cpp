// The folder property page's component as the add-in reaches it: made by
// ProgID once installed, handed the ClientObject and the folder by name.
#include <gtest/gtest.h>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "property-page/page_component.h"

namespace qv::property_page {
namespace {

// An object with nothing but a type name, which is enough because InitPage stores its arguments
// without calling them.
class PageArgument : public Object {
 public:
  explicit PageArgument(std::string type) : type_(std::move(type)) {}
  std::string TypeName() const override { return type_; }

 private:
  std::string type_;
};

TEST(PageComponent, OnceInstalledItIsMadeByProgIdAndKeepsWhatInitPageHandsIt) {
  {
    // The inner block ends the guard's life before the last check, which looks at the registry
    // after it.
    ScopedProgId notInstalled(kPageComponentProgId, nullptr);
    EXPECT_THROW(CreateObject(kPageComponentProgId), AutomationError) << "429 before it is installed";
    RegisterPageComponent();
    ObjectPtr page = CreateObject(kPageComponentProgId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->TypeName(), "Quorvel");
    EXPECT_NE(CreateObject(kPageComponentProgId), page) << "a new component for each dialog";

    Variant client(ObjectPtr(std::make_shared<PageArgument>("ClientObject")));
    Variant folder(ObjectPtr(std::make_shared<PageArgument>("MAPIFolder")));
    EXPECT_TRUE(CallMember(Variant(page), "InitPage", {client, folder}).IsEmpty()) << "no result";
    // The kept values have no members by name, so they are read through the C++ class; the cast
    // throws if the ProgID made another type.
    auto& component = dynamic_cast<Quorvel&>(*page);
    // Comparing the pointers shows that the very objects handed in are kept, not copies.
    EXPECT_EQ(component.ClientObject().AsObject(), client.AsObject());
    EXPECT_EQ(component.Folder().AsObject(), folder.AsObject());
    EXPECT_EQ(client.AsObject()->TypeName(), "ClientObject") << "the arguments are not changed";
  }
  EXPECT_FALSE(ProgIdRegistry::Instance().IsRegistered(kPageComponentProgId)) << "the guard put back what was there";
}

}  // namespace
}  // namespace qv::property_page
