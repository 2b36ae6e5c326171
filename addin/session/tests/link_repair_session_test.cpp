// The link repair as a form's script reaches it through ClientObject in a
// started session on the shipped default folder set: a contact whose
// Outlook link was lost is found again in the Contacts folder by its search
// key and linked, and a company key field whose company is gone is emptied.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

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

}  // namespace
}  // namespace qv::session
