// The button wrapper's services in a started session on the shipped default
// folder set: a button of a company's window, asked by name as the
// dispatcher's commands ask it, has the contact selected on the company's
// Contacts page opened, captured by the routing and handed back; with nothing selected it hands back
// nothing, not the company's own item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"

namespace qv::session {
namespace {

constexpr const char* kServicesCompanyForm = "IPM.Contact.QVCompany";

class WrapperServicesSessionTest : public test::StartedSessionTest {
 protected:
  void SetUp() override {
    StartedSessionTest::SetUp();
    // The company form's tab control with a Contacts page over its view
    // control, as the shipped forms of the program have it.
    auto& forms = client->Forms();
    auto def = forms.Find(kServicesCompanyForm);
    ASSERT_TRUE(def.has_value());
    bool found = false;
    for (auto& page : def->pages) {
      auto holdsTabs = [](const outlook::ControlDef& c) { return c.name == "mpgQVItems"; };
      if (std::none_of(page.controls.begin(), page.controls.end(), holdsTabs)) continue;
      bool viewNamed = false;
      for (auto& control : page.controls) {
        if (holdsTabs(control)) {
          control.tag = "viewcontrol";
          control.tabs = {{"pgContacts", "Contacts", "Alias=Contacts", "", true}};
          found = true;
        } else if (control.kind == "OVCtl" && !viewNamed) {
          control.name = "ovcQVItems";
          control.tag = "Alias=Contacts";
          viewNamed = true;
        }
      }
    }
    ASSERT_TRUE(found);
    forms.Publish(*def, forms.RegistryOf(kServicesCompanyForm));
  }

  Variant WrapperOf(const Variant& item) {
    return connect.Session()->Hub().parts.inspectors.OpenWrappers().Item(
        Variant(GetMember(item, "EntryID").ToString()));
  }
  // The button wrapper of the window's button whose Tag begins so.
  Variant ButtonWrapper(const Variant& itemWrapper, const std::string& tagStart) {
    const Variant controls = GetMember(itemWrapper, "Controls");
    for (std::int32_t i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
      const Variant member = CallMember(controls, "Item", {Variant::Long(i)});
      if (TypeNameOf(member) != "clsCommandBarButton") continue;
      const std::string tag = ValueOr([&] { return GetMember(GetMember(member, "GetClassItem"), "Tag").Text(); },
                                      std::string());
      if (tag.rfind(tagStart, 0) == 0) return member;
    }
    return Variant::Nothing();
  }
  // The company window's view control under its tab pages.
  outlook::ViewControl* ViewControlOf(const Variant& item) {
    const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
    for (std::int32_t i = 1; i <= GetMember(pages, "Count").ToLong(); ++i) {
      const Variant found = ValueOr(
          [&] { return CallMember(GetMember(CallMember(pages, "Item", {Variant::Long(i)}), "Controls"), "Item",
                                  {Variant("ovcQVItems")}); },
          Variant::Nothing());
      if (auto* control = dynamic_cast<outlook::ViewControl*>(found.IsObject() ? found.AsObject().get() : nullptr)) {
        return control;
      }
    }
    return nullptr;
  }
};

TEST_F(WrapperServicesSessionTest, TheContactSelectedOnTheCompanysPageIsOpenedAndHandedBack) {
  const Variant company = NewItem("Companies", "CompanyName", "Analytical Engines");
  const std::string key = CallMember(clientObject, "GetSearchKey", {company}).Text();
  ASSERT_FALSE(key.empty());
  const Variant ada = NewItem("Contacts", "FullName", "Ada Lovelace");
  SaveUserText(ada, "qvSearchKey", CallMember(clientObject, "GetSearchKey", {ada}).Text());
  SaveUserText(ada, "qvLinks", key + ";");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  outlook::ViewControl* view = ViewControlOf(company);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->ListedItems().size(), 1u);
  const Variant button = ButtonWrapper(WrapperOf(company), "QV Open");
  ASSERT_TRUE(button.HoldsObject()) << "the company window's Open button has the one wrapper";

  // Nothing selected: nothing opens, and the company's own window item is
  // no answer.
  view->Select({});
  Variant found = CallMember(button, "GetAssociatedItemFromViewControl", {Variant::Nothing(), Variant(true), Variant(false)});
  EXPECT_TRUE(found.IsNothing());

  // Ada selected: the routing captures the window that opens and she is
  // the answer.
  view->Select(view->ListedItems());
  found = CallMember(button, "GetAssociatedItemFromViewControl", {Variant::Nothing(), Variant(true), Variant(false)});
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_EQ(GetMember(found, "EntryID").Text(), GetMember(ada, "EntryID").Text());
  // The session's routing state is put back.
  EXPECT_TRUE(connect.Session()->Objects().General->CommandBarOpenAssociated.empty());
  EXPECT_TRUE(connect.Session()->Objects().General->CommandBarOpenItem.empty());
  CallMember(company, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
