// What the session gives the item handlers: the user links.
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
  // Not owned. The fixture's SetUp points it at its own list, which must happen before the first
  // call, since each override writes through it unchecked.
  std::vector<std::string>* calls = nullptr;
  void LinkUsers(const Variant& wrapper, bool force) override {
    // The suffix is the one trace of the flag: "users Call" for false, "users Call forced" for
    // true.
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
  // One object is passed for both parameters, once per base, so calls through either interface
  // land in the same list. Members are built in declaration order, so users has to stay above
  // services.
  ClientObjectItemServices services{users, users};
};

TEST_F(CommonHandlerServicesTest, TheUsersAndRecipientsAreTheUserLinks) {
  const Variant task = Named("Call");
  services.LinkRecipients(task);
  services.LinkUsers(task, false);
  services.LinkUsers(task, true);
  EXPECT_EQ(services.CurrentUserName(), "Ann Smith");
  // Comparing the whole list checks the order as well, and fails on an extra or repeated call.
  EXPECT_EQ(calls, (std::vector<std::string>{"recipients Call", "users Call", "users Call forced", "user name"}));
}

}  // namespace
}  // namespace qv::session
