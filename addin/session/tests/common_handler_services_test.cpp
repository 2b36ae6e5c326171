// What the session gives the item handlers: ClientObject's members of the
// links by name, the user links, and the stand-in of the form controls'
// events.
#include "addin/session/common_handler_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/try.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// The user links, writing down each call.
struct HandlerServicesUsers : links::UsersLinker, inspectors::CurrentUserNames {
  std::vector<std::string>* calls = nullptr;
  void LinkUsers(const Variant& wrapper, bool force) override {
    calls->push_back("users " + GetMember(wrapper, "Subject").ToString() + (force ? " forced" : ""));
  }
  void LinkRecipients(const Variant& wrapper) override {
    calls->push_back("recipients " + GetMember(wrapper, "Subject").ToString());
  }
  std::string CurrentUserName() override {
    calls->push_back("user name");
    return "Ann Smith";
  }
};

class CommonHandlerServicesTest : public runtime::test::RuntimeTest {
 protected:
  // A ClientObject that writes down each call with its arguments' texts.
  void GiveClientObject() {
    auto client = FakeObject::Make("ClientObject");
    for (const char* member : {"ParentAndDefault", "GetItemDefaultType", "DeleteItems"}) {
      const std::string name = member;
      client->WithGetter(name, [this, name](Args& a) {
        std::string call = name + "(";
        for (std::size_t i = 0; i < a.size(); ++i) {
          call += (i ? "," : "") + (a[i].IsObject() ? GetMember(a[i], "Subject").ToString() : a[i].Text());
        }
        calls.push_back(call + ")");
        return Variant(std::string("Contact Item"));
      });
    }
    objects.ClientObject = Variant(client);
  }
  static Variant Named(const std::string& subject) {
    auto item = FakeObject::Make("TaskItem");
    item->With("Subject", Variant(subject));
    return Variant(item);
  }

  void SetUp() override {
    runtime::test::RuntimeTest::SetUp();
    users.calls = &calls;
  }

  std::vector<std::string> calls;
  HandlerServicesUsers users;
  ClientObjectItemServices services{users, users};
  ClientObjectAttributeMethods methods{objects};
};

TEST_F(CommonHandlerServicesTest, TheLinksMembersAreClientObjectsByNameAndTheUsersTheUserLinks) {
  GiveClientObject();
  const Variant task = Named("Call");
  EXPECT_EQ(methods.CallAttributeMethod("ParentAndDefault", task, "FullName").ToString(), "Contact Item");
  services.LinkRecipients(task);
  services.LinkUsers(task, false);
  services.LinkUsers(task, true);
  EXPECT_EQ(services.CurrentUserName(), "Ann Smith");
  EXPECT_EQ(calls, (std::vector<std::string>{"ParentAndDefault(Call,FullName)", "recipients Call", "users Call", "users Call forced",
                                             "user name"}));
}

TEST_F(CommonHandlerServicesTest, AFieldAttributeCallsNoMethodButTheAllowedOnes) {
  GiveClientObject();
  const Variant task = Named("Call");
  AutomationError caught(0, "", "");
  EXPECT_FALSE(Try([&] { methods.CallAttributeMethod("DeleteItems", task, ""); }, &caught));
  EXPECT_EQ(caught.Number(), 5);
  EXPECT_TRUE(calls.empty()) << "the ClientObject answers DeleteItems, but it is not called";
}

TEST_F(CommonHandlerServicesTest, AMissingMemberOrClientObjectIsAPlainError) {
  const Variant task = Named("Call");
  EXPECT_EQ(ErrorNumberOf([&] { methods.CallAttributeMethod("ParentAndDefault", task, ""); }), 91)
      << "before the start-up";
  objects.ClientObject = Variant(FakeObject::Make("ClientObject"));
  AutomationError caught(0, "", "");
  EXPECT_FALSE(Try([&] { methods.CallAttributeMethod("ParentAndDefault", task, ""); }, &caught))
      << "not a member yet";
  EXPECT_EQ(caught.Number(), 91);
  EXPECT_EQ(caught.Description(), "The links' ParentAndDefault is not built yet");
}

}  // namespace
}  // namespace qv::session
