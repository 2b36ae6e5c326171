// The link repair as a form's script reaches it through ClientObject in a
// started session on the shipped default folder set: a contact whose
// Outlook link was lost is found again in the Contacts folder by its search
// key and linked, and a company key field whose company is gone is emptied.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/addin_session.h"
#include "addin/session/item_handler_services.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

class ShippedLinkRepairTest : public test::StartedSessionTest {
 protected:
  std::string Key(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  static std::int32_t LinkCount(const Variant& item) {
    return GetMember(GetMember(item, "Links"), "Count").ToLong();
  }
  // RepairLinks(item, True, False, True, , True): repaired, saved, silent.
  bool Repair(const Variant& item) {
    return CallMember(clientObject, "RepairLinks",
                      {item, Variant(true), Variant(false), Variant(true), Variant(), Variant(true)})
        .ToBool();
  }
};

TEST_F(ShippedLinkRepairTest, ALostLinkIsFoundAgainInTheLinkFolders) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant bob = NewItem("Contacts", "FullName", "Bob O'Ray");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann and Bob");
  CallMember(GetMember(task, "Links"), "Add", {ann});
  // The list names Bob, whose Outlook link is lost.
  SaveUserText(task, "qvLinks", Key(task) + ";" + Key(ann) + ";" + Key(bob) + ";");

  EXPECT_TRUE(Repair(task));

  ASSERT_EQ(LinkCount(task), 2);
  EXPECT_EQ(Key(GetMember(CallMember(GetMember(task, "Links"), "Item", {Variant::Long(2)}), "Item")), Key(bob));
  EXPECT_EQ(UserText(task, "qvLinks"), Key(task) + ";" + Key(ann) + ";" + Key(bob) + ";");
  EXPECT_TRUE(GetMember(task, "Saved").ToBool());
}

TEST_F(ShippedLinkRepairTest, AGoneCompanysKeyFieldIsEmptied) {
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const Variant task = NewItem("Tasks", "Subject", "Call Acme");
  const std::string acmeKey = Key(acme);
  SaveUserText(task, "qvPrimaryCompanySearchKey", acmeKey);
  SaveUserText(task, "qvLinks", Key(task) + ";" + acmeKey + ";");
  CallMember(acme, "Delete");

  EXPECT_TRUE(Repair(task));

  EXPECT_EQ(UserText(task, "qvPrimaryCompanySearchKey"), "");
  EXPECT_EQ(UserText(task, "qvLinks"), Key(task) + ";");
  EXPECT_TRUE(GetMember(task, "Saved").ToBool());
}

// The repair the common Open handler asks of the links (for an existing
// activity of a public folder or a store file): the lost link is back,
// nothing was asked, the item is not saved (the open handler asks for no
// save) and the wrapper is not marked changed.
TEST_F(ShippedLinkRepairTest, TheOpenHandlersRepairRelinksWithoutSaving) {
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant task = NewItem("Tasks", "Subject", "Call Ann");
  SaveUserText(task, "qvLinks", Key(task) + ";" + Key(ann) + ";");
  auto wrapper = runtime::test::FakeWrapper::Make("clsTaskItem");
  wrapper->With("GetClassItem", task)
      .With("Alias", Variant("Tasks"))
      .With("ItemChanged", Variant(true))
      .With("OpenEvent", Variant(true))
      .With("EventManager", Variant(""))
      .With("NewItem", Variant(false));
  const std::size_t boxesBefore = env.User().BoxTexts().size();

  connect.Session()->ItemHandlers().links.RepairLinks(Variant(ObjectPtr(wrapper)));

  ASSERT_EQ(LinkCount(task), 1);
  EXPECT_EQ(Key(GetMember(CallMember(GetMember(task, "Links"), "Item", {Variant::Long(1)}), "Item")), Key(ann));
  EXPECT_FALSE(GetMember(task, "Saved").ToBool()) << "repaired in the window, saved by the user";
  EXPECT_FALSE(wrapper->Value("ItemChanged").ToBool());
  EXPECT_EQ(env.User().BoxTexts().size(), boxesBefore);
}

}  // namespace
}  // namespace qv::session
