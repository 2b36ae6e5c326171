// ExtractDelimited, the script globals kept in an item's wrapper, and the
// script members of ClientObject.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/script_services.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"
#include "platform/script/script_control.h"
#include "platform/windows/service.h"
#include "testing/source_tree.h"
#include "testing/test_environment.h"

namespace qv {
namespace {

// Turns an array Variant into plain strings, so a whole result can be compared at once, number and
// order of the parts included.
std::vector<std::string> Texts(const Variant& array) {
  std::vector<std::string> out;
  const SafeArray& a = array.AsArray();
  for (const Variant& v : a.data) out.push_back(v.ToString());
  return out;
}

TEST(ExtractDelimitedTest, PartsBetweenTheDelimiters) {
  modQVL::ExecutionLog tracer;  // logging off
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
  };
  // The first delimiter character opens a part and the second closes it. Without a usable pair the
  // whole text comes back as the single part: one delimiter, the closing one ahead of the opening
  // one, two equal ones, or none in the text. "[]" is different: a pair was found, so the part is
  // empty. In "xAyBz" the delimiters "ab" match A and B, which leaves "y".
  const std::vector<Case> cases = {
      {"Dear [First] [Last], hello", "[]", {"First", "Last"}},
      {"Dear [First] [Last]", "[", {"Dear [First] [Last]"}},
      {"a] then [b", "[]", {"a] then [b"}},
      {"|a|b|", "||", {"|a|b|"}},
      {"no parts here", "[]", {"no parts here"}},
      {"[] empty", "[]", {""}},
      {"xAyBz", "ab", {"y"}},  // found without regard to case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Texts(scripts::ExtractDelimited(tracer, c.text, c.delimiters)), c.expected);
  }
}

// Stands in for an item wrapper; the contact wrapper keeps script globals.
class FakeWrapper : public Object, public runtime::WrapperFace {
 public:
  // The flag decides everything that sets the two kinds of wrapper apart: type name, member table,
  // Answers and the two accessors. They have to change together, or callers by name and C++
  // callers would see different wrappers.
  explicit FakeWrapper(bool keepsGlobals) : keepsGlobals_(keepsGlobals) {}
  std::string TypeName() const override { return keepsGlobals_ ? "clsContactItem" : "clsMailItem"; }
  const MemberTable& Members() const override {
    static const MemberTable contact = [] {
      MemberTable t;
      t.ObjectProperty<FakeWrapper>(
          "ScriptGlobals", [](FakeWrapper& w) { return w.globals; },
          [](FakeWrapper& w, const Variant& v) { w.globals = v; });
      return t;
    }();
    return keepsGlobals_ ? contact : EmptyMembers();
  }
  // Tells a caller beforehand whether the accessors below can be used; for a mail wrapper every
  // member is answered with false.
  bool Answers(runtime::WrapperMember member) const override {
    return keepsGlobals_ && member == runtime::WrapperMember::ScriptGlobals;
  }
  Variant ScriptGlobals() const override {
    if (!keepsGlobals_) Lacks(runtime::WrapperMember::ScriptGlobals);
    return globals;
  }
  void SetScriptGlobals(const Variant& v) override {
    if (!keepsGlobals_) Lacks(runtime::WrapperMember::ScriptGlobals);
    globals = v;
  }
  // Public so that the tests can look at the stored collection directly. It starts as Empty, which
  // is how a test recognises a wrapper that was never written to.
  Variant globals;

 private:
  bool keepsGlobals_;
};

class ScriptGlobalsTest : public ::testing::Test {
 protected:
  // The wrappers of the test's two open items.
  struct FakeOpenItems : runtime::OpenItems {
    ScriptGlobalsTest& test;
    explicit FakeOpenItems(ScriptGlobalsTest& t) : test(t) {}
    // Items are matched by identity, not by content, and closedItem matches neither, so it gets
    // Nothing like an item that has no open window. The bool is left as the caller set it.
    Variant WrapperOf(const Variant& item, bool&) override {
      if (item.IsObject() && item.ToObject() == test.contactItem.ToObject()) return Variant(ObjectPtr(test.contact));
      if (item.IsObject() && item.ToObject() == test.mailItem.ToObject()) return Variant(ObjectPtr(test.mail));
      return Variant::Nothing();
    }
  };
  // A fresh, empty Collection serves as an item because the lookup needs nothing more than a
  // distinct object. It is also why a script describing such an item reports the type name
  // Collection.
  static Variant NewItem() { return Variant(ObjectPtr(Collection::Create())); }

  testing::TestEnvironment env;
  // Built before the wrappers and items it hands out, which is fine because it keeps a reference
  // to the fixture and reads those members at the time of each lookup.
  FakeOpenItems open{*this};
  std::shared_ptr<FakeWrapper> contact = std::make_shared<FakeWrapper>(true);
  std::shared_ptr<FakeWrapper> mail = std::make_shared<FakeWrapper>(false);
  Variant contactItem = NewItem(), mailItem = NewItem(), closedItem = NewItem();
};

TEST_F(ScriptGlobalsTest, SameNameInAnotherCaseKeepsOneRecordWithTheSecondValue) {
  scripts::AddScriptGlobals(open, contactItem, "Counter", Variant(1));
  scripts::AddScriptGlobals(open, contactItem, "COUNTER", Variant(2));
  // The wrapper held Empty at first, so the Collection found here was made by the first
  // AddScriptGlobals.
  auto globals = std::dynamic_pointer_cast<Collection>(contact->globals.ToObject());
  ASSERT_TRUE(globals);
  // One entry after two calls: "COUNTER" found the record of "Counter" and replaced its value, 1
  // by 2.
  EXPECT_EQ(globals->Count(), 1);
  EXPECT_EQ(scripts::GetScriptGlobals(open, contactItem, "counter").ToLong(), 2);
  // A name that was never stored gives Empty and raises no error, so a script may ask before
  // anything has been set.
  EXPECT_TRUE(scripts::GetScriptGlobals(open, contactItem, "NeverSet").IsEmpty());
}

TEST_F(ScriptGlobalsTest, ObjectValuesAreKeptByReference) {
  const Variant value = NewItem();
  scripts::AddScriptGlobals(open, contactItem, "Target", value);
  EXPECT_EQ(scripts::GetScriptGlobals(open, contactItem, "Target").ToObject(), value.ToObject());
}

TEST_F(ScriptGlobalsTest, ItemsWithoutAContactWrapperKeepNothing) {
  // Two different reasons lead to the same result: the mail item has a wrapper that keeps no
  // globals, and the closed item has no wrapper at all. In both cases the value is dropped without
  // an error and reading gives Empty.
  for (const Variant* item : {&mailItem, &closedItem}) {
    scripts::AddScriptGlobals(open, *item, "Name", Variant(std::string("x")));
    EXPECT_TRUE(scripts::GetScriptGlobals(open, *item, "Name").IsEmpty());
  }
  EXPECT_TRUE(mail->globals.IsEmpty());
}

TEST_F(ScriptGlobalsTest, ClientObjectMembersReachTheServices) {
  script::RegisterProgIds();
  parameters::test::SessionParts parts;
  parts.explorerList.exists = true;
  // A session whose wrapper lookup knows the test's open items.
  client_object::ClientSession session{parts.parameters, parts.loaded, parts.explorerList,
                                       open,             parts.pickLists, parts.boxes};
  client_object::MemberTableBuilder members;
  scripts::RegisterScriptMembers(members);
  // The script members join the session's table here, ahead of the client's creation; the calls by
  // name further down rely on them.
  session.UseMembers(members.Build());
  auto client = ClientObject::Create(session);
  // ExecuteScript needs the global client: while it is Nothing, a run gives Empty and no script is
  // started.
  parts.objects.ClientObject = Variant(ObjectPtr(client));

  Args add{contactItem, Variant(std::string("Mode")), Variant(std::string("edit"))};
  client->Call("AddScriptGlobals", add);
  Args get{contactItem, Variant(std::string("mode"))};
  // Stored as "Mode" and read as "mode", so names ignore case on the route through the client as
  // well.
  EXPECT_EQ(client->Call("GetScriptGlobals", get).ToString(), "edit");
  Args extract{Variant(std::string("<a><b>")), Variant(std::string("<>"))};
  EXPECT_EQ(Texts(client->Call("ExtractDelimited", extract)), (std::vector<std::string>{"a", "b"}));

  const std::filesystem::path script =
      std::filesystem::path(qv::testing::SourcePath("addin/parameters/tests/scripts/describe_arguments.vbs"));
  Args run{Variant(script.string()),
           contactItem, Variant(std::string("in"))};
  // The third part is Nothing because this test sets up no CDO object to supply a Session.
  EXPECT_EQ(client->Call("ExecuteScript", run).ToString(), "Collection|ClientObject|Nothing|in");
  // Call works on the caller's own argument array, so the text that Main wrote into its parameter
  // can be read from the third element.
  EXPECT_EQ(run[2].ToString(), "seen in");
  // Bit n of the mask stands for argument n, counted from 0. The value 4 marks the third argument,
  // the parameters, as the one handed back; the script path and the item are not.
  EXPECT_EQ(client->ByRefMask("ExecuteScript"), 1U << 2);
}

}  // namespace
}  // namespace qv
