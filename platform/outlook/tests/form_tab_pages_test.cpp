// The pages of a form's tab control, as a form-definition file lists them:
// read, written back, and built into the form's pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/forms/form_page.h"
#include "platform/forms/multipage.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"

namespace qv::outlook {
namespace {

// Checks that the tabs a definition lists under a tab control become that control's pages.
// FormWithTabs wraps the tab markup in a form of one page, and TabsOf builds that form and fetches
// the control by name, so mpgQVItems must be spelled the same in both.
std::string FormWithTabs(const std::string& tabs, const std::string& kind = "MultiPage") {
  return R"(<form messageClass="IPM.Contact.Tabs" name="Tabs"><page name="Linked" caption="Linked">)"
         R"(<control kind=")" + kind + R"(" name="mpgQVItems" tag="viewcontrol">)" + tabs +
         R"(</control></page></form>)";
}

std::shared_ptr<forms::MultiPage> TabsOf(const FormDefinition& def) {
  const auto pages = BuildPages(def);
  // Item counts from 1, so this is the form's one page; PageAt, used on the tabs below, counts
  // from 0.
  return pages->Item(Variant::Long(1))->FindAs<forms::MultiPage>("mpgQVItems");
}

TEST(FormTabPagesTest, ATabControlGetsExactlyThePagesItsDefinitionLists) {
  const FormDefinition def = ParseFormDefinition(FormWithTabs(
      R"(<tab name="pgContacts" caption="Contacts" tag="Alias=Contacts" tip="Linked contacts"/>)"
      R"(<tab caption="Calendar"/>)"
      R"(<tab name="pgHidden" tag="Alias=Tasks" visible="false"/>)"));
  struct Expected {
    std::string name, caption, tag, tip;
    bool visible;
  };
  // An empty name here skips the name check below. The tab pgHidden lists no caption and so shows
  // its name as one, and a tab is visible unless its definition says false.
  const std::vector<Expected> expected = {
      {"pgContacts", "Contacts", "Alias=Contacts", "Linked contacts", true},
      {"", "Calendar", "", "", true},
      {"pgHidden", "pgHidden", "Alias=Tasks", "", false},
  };
  // Read, and read again after being written: the same pages.
  for (const FormDefinition& d : {def, ParseFormDefinition(WriteFormDefinition(def))}) {
    const auto tabs = TabsOf(d);
    ASSERT_NE(tabs, nullptr);
    // Stops the test on a wrong count, since the loop below asks for each expected page by its
    // index.
    ASSERT_EQ(tabs->PageCount(), static_cast<long>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      const auto page = tabs->PageAt(static_cast<long>(i));
      if (!expected[i].name.empty()) {
        EXPECT_EQ(page->Name(), expected[i].name);
      }
      EXPECT_EQ(page->Caption(), expected[i].caption);
      EXPECT_EQ(page->Tag(), expected[i].tag);
      EXPECT_EQ(page->ControlTipText(), expected[i].tip);
      EXPECT_EQ(page->Visible(), expected[i].visible);
    }
    EXPECT_EQ(tabs->Value(), 0) << "the first page is in front";
  }
}

TEST(FormTabPagesTest, WithoutTabsATabControlKeepsTheDefaultPagesAndOtherControlsTakeNone) {
  const auto fresh = std::make_shared<forms::MultiPage>("fresh");
  const auto tabs = TabsOf(ParseFormDefinition(FormWithTabs("")));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->PageCount(), fresh->PageCount());
  const FormDefinition onATextBox = ParseFormDefinition(FormWithTabs(R"(<tab caption="Contacts"/>)", "TextBox"));
  // Parsing is done before this line, so the error has to come from building: tabs under a TextBox
  // can be read but not built.
  EXPECT_THROW(BuildPages(onATextBox), AutomationError);
}

}  // namespace
}  // namespace qv::outlook
