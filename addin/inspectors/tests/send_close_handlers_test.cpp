// The shared Send and Close of the item wrappers, and the journal's user
// stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/inspectors/close_event_handler.h"
#include "addin/inspectors/send_event_handler.h"
#include "addin/inspectors/user_name_stamp.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Answers each box with 1 and keeps its prompt, so a test can tell a failure that was shown from
// one that passed in silence.
struct HandlerBoxes : runtime::MessageBoxes {
  std::vector<std::string> prompts;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
};

// Writes down each call; the named one raises.
struct SendLinking : RecipientLinking {
  std::vector<std::string> calls;
  // The name of the call that is to raise. Left empty, it matches no call, so both links succeed.
  std::string raising;
  void LinkRecipients(const Variant& wrapper) override { Note("LinkRecipients", wrapper); }
  // A forced call is logged under a different name, so an expected "LinkUsers:EE01" also proves
  // that the handler passed force as false.
  void LinkUsers(const Variant& wrapper, bool force) override {
    Note(force ? "LinkUsers(forced)" : "LinkUsers", wrapper);
  }
  // Logs the call before it may raise, so a failing call still appears in the list. The entry
  // joins the call and the wrapper's ItemID, for example "LinkRecipients:EE01", while raising is
  // compared with the call name alone.
  void Note(const std::string& call, const Variant& wrapper) {
    calls.push_back(call + ":" + GetMember(wrapper, "ItemID").ToString());
    if (raising == call) Raise(91, "ClientObject", "Object variable not set");
  }
};

class CommonHandlersTest : public runtime::test::RuntimeTest {
 protected:
  // Gives the client a fresh Explorers list of the wanted length and hands it to the runtime
  // objects. A count of 0 stands for a client with no folder window open, which is different from
  // having no Application at all.
  void SetExplorers(int count) {
    std::vector<Variant> windows;
    for (int i = 0; i < count; ++i) windows.emplace_back(FakeObject::Make("Explorer"));
    application->With("Explorers", Variant(MakeList("Explorers", windows)));
    objects.Application = Variant(application);
  }
  // Carries the members the tests depend on: ItemID goes into the link log, and the reads of Alias
  // and GetClassItem are counted by the close test.
  static FakePtr TaskWrapper() {
    auto item = FakeObject::Make("TaskItem");
    item->With("EntryID", Variant("EE01"));
    auto wrapper = FakeWrapper::Make("clsTaskItem");
    wrapper->With("GetClassItem", Variant(item)).With("ItemID", Variant("EE01")).With("Alias", Variant("Tasks"));
    return wrapper;
  }

  FakePtr application = FakeObject::Make("Application");
  HandlerBoxes shown;
  SendLinking linking;
  // Stands after the fakes it is built from, because members are initialised in the order of their
  // declaration. A test may still change linking or the Explorers list afterwards, and the handler
  // sees the change.
  SendEventHandler sender{{objects, linking, shown, tracer}};
  CloseEventHandler closer{{objects, shown, tracer}};
};

TEST_F(CommonHandlersTest, ASendLinksRecipientsThenUsersWhileAFolderWindowIsOpen) {
  struct SendCase {
    const char* what;
    int explorers;
    std::string raising;
    std::vector<std::string> calls;
    std::string shownStart;
  };
  // The calls column shows the order and where a failure stops it. When LinkRecipients raises,
  // LinkUsers is not reached; when LinkUsers raises, both calls are in the log. With no window
  // neither call is made, and no box appears either.
  const std::vector<SendCase> cases = {
      {"one window", 1, "", {"LinkRecipients:EE01", "LinkUsers:EE01"}, ""},
      {"two windows", 2, "", {"LinkRecipients:EE01", "LinkUsers:EE01"}, ""},
      {"no window", 0, "", {}, ""},
      {"recipients fail", 1, "LinkRecipients", {"LinkRecipients:EE01"},
       "CommonSendEventHandler - ClientObject\n91\t"},
      {"users fail", 1, "LinkUsers", {"LinkRecipients:EE01", "LinkUsers:EE01"},
       "CommonSendEventHandler - ClientObject\n91\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same fakes serve all the cases, so the log and the prompts of the case before must go
    // first.
    linking.calls.clear();
    shown.prompts.clear();
    linking.raising = c.raising;
    SetExplorers(c.explorers);
    // The call has to return normally even when a link raises: the error ends up in a box and does
    // not travel on to the caller.
    sender.CommonSendEventHandler(Variant(TaskWrapper()));
    EXPECT_EQ(linking.calls, c.calls);
    if (c.shownStart.empty()) {
      EXPECT_TRUE(shown.prompts.empty());
    } else {
      ASSERT_EQ(shown.prompts.size(), 1u);
      // Searching backwards from position 0 can match only at position 0, so this checks that the
      // prompt starts with the text. That start is made of the routine's name, the error's source
      // and its number.
      EXPECT_EQ(shown.prompts[0].rfind(c.shownStart, 0), 0u) << shown.prompts[0];
    }
  }
}

TEST_F(CommonHandlersTest, ASendWithoutTheClientsWindowsIsReported) {
  // With no Application the open windows cannot be counted. This is handled as an error with a
  // box, unlike a count of zero, which is passed over in silence.
  objects.Application = Variant::Nothing();
  sender.CommonSendEventHandler(Variant(TaskWrapper()));
  EXPECT_TRUE(linking.calls.empty());
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0].rfind("CommonSendEventHandler - ", 0), 0u);
}

TEST_F(CommonHandlersTest, ACloseOnlyReadsTheWrapper) {
  SetExplorers(1);
  auto wrapper = TaskWrapper();
  closer.CommonCloseEventHandler(Variant(wrapper));
  // Reading is all that a close leaves to be observed here, so the fake's read counts show that
  // the handler got past the window check.
  EXPECT_EQ(wrapper->Reads("Alias"), 1);
  EXPECT_EQ(wrapper->Reads("GetClassItem"), 1);
  EXPECT_TRUE(shown.prompts.empty());

  SetExplorers(0);
  // A second wrapper is used because the first one's read counts already stand at 1.
  auto unread = TaskWrapper();
  closer.CommonCloseEventHandler(Variant(unread));
  EXPECT_EQ(unread->Reads("GetClassItem"), 0) << "no folder window, nothing read";
}

TEST_F(CommonHandlersTest, ACloseOfAWrapperWhoseItemIsGoneIsReported) {
  SetExplorers(1);
  auto wrapper = FakeWrapper::Make("clsDocumentItem");
  // The wrapper can still be reached, but asking for its item raises. The error's source and
  // description must both appear in the box.
  wrapper->WithGetter("GetClassItem", [](Args&) -> Variant {
    Raise(static_cast<std::int32_t>(0x8004010A), "Quorvel", "The item has been moved or deleted.");
  });
  closer.CommonCloseEventHandler(Variant(wrapper));
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0].rfind("CommonCloseEventHandler - Quorvel\n", 0), 0u) << shown.prompts[0];
  EXPECT_NE(shown.prompts[0].find("The item has been moved or deleted."), std::string::npos);
}

// With raises set there is no name to be had, which must leave the journal item without a stamp.
struct StampUsers : CurrentUserNames {
  std::string name = "Ann Smith";
  bool raises = false;
  std::string CurrentUserName() override {
    if (raises) Raise(91, "ClientObject", "not built");
    return name;
  }
};

struct StampWriter : UserPropertyWriter {
  struct Written {
    Variant item;
    std::string name;
    std::string value;
  };
  // Values are kept as text, so a stamp can be compared as one "name=value" string.
  std::vector<Written> written;
  void WriteUserProperty(const Variant& item, const std::string& name, const Variant& value) override {
    written.push_back({item, name, value.ToString()});
  }
};

struct StampPrefix : runtime::FieldPrefix {
  std::string prefix = "crm";
  // Makes the prefix lookup fail, to reach the fallback prefix.
  bool raises = false;
  std::string Prefix() override {
    if (raises) Raise(91, "clsGeneral", "no prefix");
    return prefix;
  }
};

TEST_F(CommonHandlersTest, TheJournalsStampTakesTheUsersNameUnderThePrefix) {
  struct StampCase {
    const char* what;
    bool prefixRaises;
    bool userRaises;
    std::vector<std::string> written;
  };
  // The two failures differ in their effect. Without a session prefix the field name falls back to
  // "qv", giving qvUserName, but without a user name nothing is written.
  const std::vector<StampCase> cases = {
      {"the session's prefix", false, false, {"crmUserName=Ann Smith"}},
      {"no prefix to be had", true, false, {"qvUserName=Ann Smith"}},
      {"no current user", false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StampUsers users;
    StampWriter writer;
    StampPrefix prefix;
    users.raises = c.userRaises;
    prefix.raises = c.prefixRaises;
    UserNameStamp stamp{{users, writer, prefix, tracer}};
    auto wrapper = TaskWrapper();
    stamp.WriteQvUserName(Variant(wrapper));
    std::vector<std::string> written;
    for (const auto& w : writer.written) {
      written.push_back(w.name + "=" + w.value);
      // The stamp goes on the item inside the wrapper and not on the wrapper that was passed in.
      EXPECT_EQ(w.item.AsObject(), wrapper->Value("GetClassItem").AsObject());
    }
    EXPECT_EQ(written, c.written);
  }
}

}  // namespace
}  // namespace qv::inspectors
