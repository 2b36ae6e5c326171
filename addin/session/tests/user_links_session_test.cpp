// The user links as a form's script reaches them through ClientObject in a
// started session on the shipped default folder set: the user's entry in
// "System\Users" found by name and as the current user (by address, then
// from the instance's cache), a bare mail linked to it once, an
// appointment linked to the users among its recipients, and a task's
// wrapper joined to its user's entry through CreateAssociationItem.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class ShippedUserLinksTest : public test::StartedSessionTest {
 protected:
  // The store builder's user ("Alice Example", alice@quorvel.test) as an
  // entry of the Users folder.
  Variant UserEntry() {
    const Variant entry = NewItem("Users", "FullName", "Alice Example");
    LetMember(entry, "Email1Address", Variant("alice@quorvel.test"));
    CallMember(entry, "Save");
    return entry;
  }
  static std::string Id(const Variant& item) {
    return item.HoldsObject() ? GetMember(item, "EntryID").ToString() : std::string("<none>");
  }
  static std::int32_t LinkCount(const Variant& item) {
    return GetMember(GetMember(item, "Links"), "Count").ToLong();
  }

};

TEST_F(ShippedUserLinksTest, TheCurrentUsersEntryIsFoundByAddressAndThenRemembered) {
  const Variant entry = UserEntry();
  EXPECT_EQ(CallMember(clientObject, "GetCurrentUser").ToString(), "Alice Example");
  EXPECT_EQ(Id(CallMember(clientObject, "GetCurrentUser", {Variant(true)})), Id(entry));
  // With another name and address the entry is found by neither, yet the
  // instance still knows it by EntryID; another instance looks it up afresh.
  LetMember(entry, "FullName", Variant("Alice Renamed"));
  LetMember(entry, "Email1Address", Variant("alice.renamed@elsewhere.test"));
  CallMember(entry, "Save");
  EXPECT_EQ(Id(CallMember(clientObject, "GetCurrentUser", {Variant(true)})), Id(entry));
  const Variant other(CreateObject("Quorvel.ClientObject"));
  EXPECT_TRUE(CallMember(other, "GetCurrentUser", {Variant(true)}).IsNothing());
  EXPECT_EQ(Id(CallMember(clientObject, "GetUserObjectByName", {Variant("alice renamed")})), Id(entry));
  EXPECT_TRUE(CallMember(clientObject, "GetUserObjectByName", {Variant("Alice Example")}).IsNothing());
}

TEST_F(ShippedUserLinksTest, AMailIsLinkedToTheCurrentUsersEntryOnce) {
  const Variant entry = UserEntry();
  const Variant mail = NewItem("E-Mail", "Subject", "Order 17");
  CallMember(clientObject, "LinkUsers", {mail});
  CallMember(clientObject, "LinkUsers", {mail, Variant(true)});
  ASSERT_EQ(LinkCount(mail), 1);
  EXPECT_EQ(Id(GetMember(CallMember(GetMember(mail, "Links"), "Item", {Variant::Long(1)}), "Item")), Id(entry));
}

TEST_F(ShippedUserLinksTest, AnAppointmentIsLinkedToTheUsersAmongItsRecipients) {
  const Variant entry = UserEntry();
  const Variant contact = NewItem("Contacts", "FullName", "Carl Client");
  const Variant meeting = NewItem("Appointments", "Subject", "Review");
  CallMember(GetMember(meeting, "Links"), "Add", {contact});
  for (const char* recipient : {"alice@quorvel.test", "'Alice Example'", "Nobody Known"}) {
    CallMember(GetMember(meeting, "Recipients"), "Add", {Variant(recipient)});
  }
  CallMember(meeting, "Save");
  auto wrapper = runtime::test::FakeWrapper::Make("clsAppointmentItem");
  wrapper->With("Alias", Variant("Appointments")).With("GetClassItem", meeting);
  CallMember(clientObject, "LinkRecipients", {Variant(ObjectPtr(wrapper))});
  ASSERT_EQ(LinkCount(meeting), 2) << "the contact and the one user";
  EXPECT_EQ(Id(GetMember(CallMember(GetMember(meeting, "Links"), "Item", {Variant::Long(2)}), "Item")), Id(entry));
}

TEST_F(ShippedUserLinksTest, ATasksWrapperJoinsTheTaskToItsUsersEntry) {
  const Variant entry = UserEntry();
  const Variant contact = NewItem("Contacts", "FullName", "Carl Client");
  const Variant task = NewItem("Tasks", "Subject", "Call back");
  CallMember(GetMember(task, "Links"), "Add", {contact});
  CallMember(task, "Save");
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  wrapper->With("Alias", Variant("Tasks")).With("GetClassItem", task).With("EventManager", Variant("before"));
  CallMember(clientObject, "LinkUsers", {Variant(ObjectPtr(wrapper))});
  // No association folder joins tasks and users: the two are linked
  // directly.
  bool linked = false;
  for (std::int32_t i = 1; i <= LinkCount(task); ++i) {
    linked = linked ||
             Id(GetMember(CallMember(GetMember(task, "Links"), "Item", {Variant::Long(i)}), "Item")) == Id(entry);
  }
  EXPECT_TRUE(linked);
  EXPECT_EQ(wrapper->Value("EventManager").ToString(), "before");
  const std::int32_t links = LinkCount(task);
  CallMember(clientObject, "LinkUsers", {Variant(ObjectPtr(wrapper))});
  EXPECT_EQ(LinkCount(task), links) << "linked once";
}

}  // namespace
}  // namespace qv::session
