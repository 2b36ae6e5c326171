// The primary contacts of an item as a form's script and the command bars
// reach them through ClientObject in a started session on the shipped
// default folder set, where a contact belongs to its company.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/office/combobox.h"
#include "platform/office/constants.h"

namespace qv::session {
namespace {

class ShippedPrimaryContactsTest : public test::StartedSessionTest {};

TEST_F(ShippedPrimaryContactsTest, ATaskOfACompanyListsTheCompanysContacts) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann O'Brien");
  const Variant bob = NewItem("Contacts", "FullName", "Bob Ray");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  CallMember(clientObject, "AddLink", {acme, ann});
  CallMember(clientObject, "AddLink", {acme, bob});
  CallMember(acme, "Save");
  const Variant task = NewItem("Tasks", "Subject", "Call Acme");
  CallMember(GetMember(task, "Links"), "Add", {acme});
  CallMember(task, "Save");
  auto list = std::make_shared<office::CommandBarComboBox>(office::mso::ControlComboBox);
  LetMember(Variant(ObjectPtr(list)), "Tag", Variant("Contacts"));
  auto wrapper = runtime::test::FakeWrapper::Make("clsCommandBarComboBox");
  wrapper->With("GetClassItem", Variant(ObjectPtr(list))).With("Tag", Variant());

  const Variant table =
      CallMember(clientObject, "GetPrimaryContactsFromItem", {task, Variant(ObjectPtr(wrapper))});

  ASSERT_EQ(GetMember(table, "RecordCount").ToLong(), 2);
  EXPECT_EQ(list->Entries(), (std::vector<std::string>{"Ann O'Brien", "Bob Ray"}));
  EXPECT_EQ(GetMember(wrapper->Value("Tag"), "Count").ToLong(), 2);
}

}  // namespace
}  // namespace qv::session
