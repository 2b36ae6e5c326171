// The owner of a task, read through the program-wide MAPIUtils from the
// task or its safe item.
#include "addin/mail/task_owner.h"

#include <gtest/gtest.h>

#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/outlook/constants.h"

namespace qv::mail {
namespace {

class TaskOwnerTest : public stores::test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  Variant NewTask() { return CallMember(objects.Application, "CreateItem", {Variant::Long(outlook::olTaskItem)}); }
  Variant SafeTask(const Variant& task) {
    Variant safe(CreateObject("Redemption.SafeTaskItem"));
    LetMember(safe, "Item", task);
    return safe;
  }
};

TEST_F(TaskOwnerTest, TheOwnerIsReadFromTheTaskAndFromItsSafeItem) {
  Variant task = NewTask();
  LetMember(task, "Subject", Variant("Call back"));
  LetMember(task, "Owner", Variant("Carol Jones"));
  CallMember(task, "Save");
  EXPECT_EQ(GetTaskOwner(objects, task), "Carol Jones");
  EXPECT_EQ(GetTaskOwner(objects, SafeTask(task)), "Carol Jones");
}

TEST_F(TaskOwnerTest, NoOwnerGivesTheEmptyText) {
  Variant task = NewTask();
  LetMember(task, "Subject", Variant("Nobody's"));
  CallMember(task, "Save");
  EXPECT_EQ(GetTaskOwner(objects, task), "") << "a task without owner";
  EXPECT_EQ(GetTaskOwner(objects, Variant::Nothing()), "");
  EXPECT_EQ(GetTaskOwner(objects, Variant("not an item")), "");
}

TEST_F(TaskOwnerTest, BeforeTheLogonThereIsNoOwnerToRead) {
  Variant task = NewTask();
  LetMember(task, "Owner", Variant("Carol Jones"));
  CallMember(task, "Save");
  cdo->Logoff();
  objects.CDO = nullptr;
  EXPECT_EQ(GetTaskOwner(objects, task), "");
}

// The one an item was sent on behalf of, from the item or its safe item;
// the empty text for an item without one, for what is no item and before
// the logon.
TEST_F(TaskOwnerTest, TheSentRepresentingNameIsReadLikeTheOwner) {
  Variant mail = CallMember(objects.Application, "CreateItem", {Variant::Long(outlook::olMailItem)});
  LetMember(mail, "Subject", Variant("On behalf"));
  LetMember(mail, "SentOnBehalfOfName", Variant("Sales Team"));
  CallMember(mail, "Save");
  Variant safe(CreateObject("Redemption.SafeMailItem"));
  LetMember(safe, "Item", mail);
  const struct {
    const char* what;
    Variant item;
    const char* name;
  } cases[] = {
      {"the item", mail, "Sales Team"},
      {"its safe item", safe, "Sales Team"},
      {"a task without one", NewTask(), ""},
      {"nothing", Variant::Nothing(), ""},
      {"no item", Variant("not an item"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSentRepresentingName(objects, c.item), c.name) << c.what;
}

}  // namespace
}  // namespace qv::mail
