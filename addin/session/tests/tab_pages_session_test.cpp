// The tab pages of an item window in a started session on the shipped
// default folder set: the company form's tab control "mpgQVItems", given
// pages here, is wrapped at the window's opening, and each page shown points
// the form's view control at the page's folder and the company's links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"
#include "platform/outlook/item.h"
#include "platform/outlook/view_control.h"

namespace qv::session {
namespace {

constexpr const char* kCompanyForm = "IPM.Contact.QVCompany";

class TabPagesSessionTest : public test::StartedSessionTest {
 protected:
  void SetUp() override {
    StartedSessionTest::SetUp();
    // The company form's tab control with pages of a linked folder, an
    // association folder, an alias without a folder and a second folder.
    auto& forms = client->Forms();
    auto def = forms.Find(kCompanyForm);
    ASSERT_TRUE(def.has_value());
    bool found = false;
    for (auto& page : def->pages) {
      auto holdsTabs = [](const outlook::ControlDef& c) { return c.name == "mpgQVItems"; };
      if (std::none_of(page.controls.begin(), page.controls.end(), holdsTabs)) continue;
      tabPage = page.name;
      bool viewNamed = false;
      for (auto& control : page.controls) {
        if (holdsTabs(control)) {
          control.tag = "viewcontrol";
          control.tabs = {{"pgContacts", "Contacts", "Alias=Contacts", "", true},
                          {"pgPeople", "People",
                           "Alias=Associations Contacts to Companies;Note=Associations Contacts to Companies", "",
                           true},
                          {"pgNowhere", "Nowhere", "Alias=Nowhere", "", true},
                          {"pgTasks", "Tasks", "Alias=Tasks", "", true}};
          found = true;
        } else if (control.kind == "OVCtl" && !viewNamed) {
          // The view control under the tabs lists the first page's folder
          // at the opening.
          control.name = "ovcQVItems";
          control.tag = "Alias=Contacts";
          viewNamed = true;
        }
      }
    }
    ASSERT_TRUE(found);
    forms.Publish(*def, forms.RegistryOf(kCompanyForm));
  }

  Variant WrapperOf(const Variant& item) {
    return connect.Session()->Hub().parts.inspectors.OpenWrappers().Item(
        Variant(GetMember(item, "EntryID").ToString()));
  }
  // The tab-page wrappers among the open wrapper's Controls.
  std::vector<Variant> TabWrappers(const Variant& wrapper) {
    std::vector<Variant> found;
    const Variant controls = GetMember(wrapper, "Controls");
    for (std::int32_t i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
      const Variant member = CallMember(controls, "Item", {Variant::Long(i)});
      if (TypeNameOf(member) == "clsMultiPage") found.push_back(member);
    }
    return found;
  }
  Variant FormControl(const Variant& item, const std::string& page, const std::string& name) {
    const Variant pages = GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages");
    return CallMember(GetMember(CallMember(pages, "Item", {Variant(page)}), "Controls"), "Item", {Variant(name)});
  }
  std::string FolderPathOf(const std::string& alias) { return GetMember(Folder(alias), "FolderPath").Text(); }

  // The form page that holds the tab control.
  std::string tabPage;
};

TEST_F(TabPagesSessionTest, ACompanyWindowWrapsItsTabControlAndShowsTheFirstPagesLinkedItems) {
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  const std::vector<Variant> tabWrappers = TabWrappers(WrapperOf(company));
  ASSERT_EQ(tabWrappers.size(), 1u);
  const Variant tabWrapper = tabWrappers[0];
  const Variant tab = FormControl(company, tabPage, "mpgQVItems");
  EXPECT_EQ(GetMember(tabWrapper, "GetClassItem").AsObject(), tab.AsObject());
  EXPECT_EQ(GetMember(tabWrapper, "ItemID").Text(), GetMember(WrapperOf(company), "ItemID").Text());
  EXPECT_EQ(GetMember(tabWrapper, "FormPage").Text(), tabPage);

  const Variant pages = GetMember(tab, "Pages");
  auto page = [&](std::int32_t i) { return CallMember(pages, "Item", {Variant::Long(i)}); };
  EXPECT_TRUE(GetMember(page(0), "Visible").ToBool());
  EXPECT_TRUE(GetMember(page(1), "Visible").ToBool());
  EXPECT_FALSE(GetMember(page(2), "Visible").ToBool()) << "no folder of that alias";
  EXPECT_TRUE(GetMember(page(3), "Visible").ToBool());

  // Shown at the opening: the contacts linked to the company.
  const std::string key = CallMember(clientObject, "GetSearchKey", {company}).Text();
  ASSERT_FALSE(key.empty());
  const Variant view = FormControl(company, tabPage, "ovcQVItems");
  EXPECT_EQ(GetMember(view, "Folder").Text(), FolderPathOf("Contacts"));
  EXPECT_EQ(GetMember(view, "Restriction").Text(),
            "[qvLinks] = \"" + key + ";\" AND [qvSearchKey] <> '" + key + "'");
  EXPECT_TRUE(GetMember(view, "Visible").ToBool());

  // The association page lists the company's contacts, not the
  // association items: every mention of the association in its Tag names
  // the other side.
  LetMember(tab, "Value", Variant::Long(1));
  EXPECT_EQ(GetMember(view, "Folder").Text(), FolderPathOf("Contacts"));

  LetMember(tab, "Value", Variant::Long(3));
  EXPECT_EQ(GetMember(view, "Folder").Text(), FolderPathOf("Tasks"));
  EXPECT_EQ(GetMember(view, "Restriction").Text(), "[qvLinks] = \"" + key + ";\"");
  EXPECT_EQ(GetMember(GetMember(tabWrapper, "Folder"), "FolderPath").Text(), FolderPathOf("Tasks"));
  CallMember(company, "Close", {Variant::Long(1)});
}

TEST_F(TabPagesSessionTest, ALinkedTaskIsListedOnTheTasksPage) {
  const Variant company = NewItem("Companies", "CompanyName", "Acme");
  const std::string key = CallMember(clientObject, "GetSearchKey", {company}).Text();
  const Variant linked = NewItem("Tasks", "Subject", "Call Acme");
  SaveUserText(linked, "qvLinks", key + ";");
  NewItem("Tasks", "Subject", "Call someone else");
  ASSERT_FALSE(CallMember(company, "Display").IsNothing());
  const Variant tab = FormControl(company, tabPage, "mpgQVItems");
  LetMember(tab, "Value", Variant::Long(3));
  const Variant view = FormControl(company, tabPage, "ovcQVItems");
  auto* control = dynamic_cast<outlook::ViewControl*>(view.AsObject().get());
  ASSERT_NE(control, nullptr);
  std::vector<std::string> listed;
  for (const auto& listedItem : control->ListedItems()) {
    listed.push_back(GetMember(Variant(ObjectPtr(listedItem)), "Subject").Text());
  }
  EXPECT_EQ(listed, std::vector<std::string>{"Call Acme"});
  CallMember(company, "Close", {Variant::Long(1)});
}

}  // namespace
}  // namespace qv::session
