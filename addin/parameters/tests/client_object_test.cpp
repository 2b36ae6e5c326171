// ClientObject: its registration, constructor, member order and families,
// and the small services.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/windows/service.h"
#include "testing/test_environment.h"

namespace qv {
namespace {

class ClientObjectTest : public ::testing::Test {
 protected:
  // The session as the start-up leaves it: the explorer list, then the
  // global instance.
  std::shared_ptr<ClientObject> StartSession() {
    explorerList = true;
    auto global = Create();
    session.SetGlobalClientObject(Variant(global));
    return global;
  }
  // An instance of the test's session.
  std::shared_ptr<ClientObject> Create() { return ClientObject::Create(session); }
  Variant Call(const std::shared_ptr<ClientObject>& c, const std::string& member, Args args = {}) {
    return c->Call(member, args);
  }

  testing::TestEnvironment env;
  parameters::test::SessionParts parts;
  client_object::ClientSession& session = parts.client;
  modQVL::ExecutionLog& tracer = parts.tracer;
  runtime::SessionObjects& objects = parts.objects;
  bool& explorerList = parts.explorerList.exists;
};

// Stands in for clsCDO: its Session.
class ClientFakeCdo : public Object, public runtime::CdoState {
 public:
  std::string TypeName() const override { return "clsCDO"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.ObjectProperty<ClientFakeCdo>("Session", [](ClientFakeCdo& c) { return c.session; });
      return t;
    }();
    return table;
  }
  Variant Session() const override { return session; }
  bool OnLine() override { return false; }
  Variant session = Variant::Nothing();
};

TEST_F(ClientObjectTest, CreatedThroughItsProgIdWhileASessionServesIt) {
  client_object::RegisterProgIds();
  try {
    CreateObject("Quorvel.ClientObject");
    ADD_FAILURE() << "no session serves the class";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::CannotCreateObject);
    EXPECT_NE(e.Description().find("not running"), std::string::npos) << e.Description();
  }
  {
    ScopedProgId served(kClientObjectProgId, client_object::ClassFactory(session));
    ObjectPtr a = CreateObject("Quorvel.ClientObject");
    ObjectPtr b = CreateObject("quorvel.clientobject");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TypeName(), "ClientObject");
    EXPECT_NE(a, b) << "a new instance for each caller";
    auto instance = std::dynamic_pointer_cast<ClientObject>(a);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(&instance->Context(), &session) << "an instance of the serving session";
  }
  EXPECT_THROW(CreateObject(kClientObjectProgId), AutomationError) << "the class is served no more";
  ProgIdRegistry::Instance().Unregister(kClientObjectProgId);
}

TEST_F(ClientObjectTest, AnInstanceThatOutlivesItsSessionSaysSo) {
  std::shared_ptr<ClientObject> kept;
  {
    parameters::test::SessionParts ended;
    ended.explorerList.exists = true;
    kept = ClientObject::Create(ended.client);
    ended.client.SetGlobalClientObject(Variant(kept));
    ended.objects.SessionStarted = true;
    EXPECT_TRUE(kept->IsRunning());
  }
  EXPECT_FALSE(kept->IsRunning());
  EXPECT_FALSE(Call(kept, "IsRunning").ToBool());
  for (const char* member : {"Language", "UsingCDOItemWrite", "Session"}) {
    try {
      Call(kept, member);
      ADD_FAILURE() << member << " reached a session that has ended";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::ObjectNotSet) << member;
    }
  }
  EXPECT_EQ(Call(kept, "SortDelimitedString", {Variant("b;a")}).Text(), "a;b") << "a member that needs no session";
}

TEST_F(ClientObjectTest, ConstructorClearsTheGlobalInstanceWithoutAnExplorerList) {
  auto global = StartSession();
  auto another = Create();  // the start-up's explorer list exists
  EXPECT_EQ(session.GlobalClientObject().AsObject(), global);

  explorerList = false;  // the session has closed
  auto late = Create();
  EXPECT_TRUE(session.GlobalClientObject().IsNothing());
}

TEST_F(ClientObjectTest, AShellThatCannotSayCountsAsNoExplorerList) {
  struct Failing : client_object::ExplorerList {
    bool Exists() override { throw AutomationError(err::ObjectNotSet, "clsExplorer"); }
  };
  Failing failing;
  client_object::ClientSession asking{parts.parameters, parts.loaded, failing,
                                      parts.openItems,  parts.pickLists, parts.boxes};
  EXPECT_FALSE(asking.ExplorerListExists());
  asking.SetGlobalClientObject(Variant(Create()));
  ClientObject::Create(asking);
  EXPECT_TRUE(asking.GlobalClientObject().IsNothing()) << "the global instance is cleared, nothing raised";
}

TEST_F(ClientObjectTest, IsRunning) {
  auto outsider = Create();  // another program, no session
  EXPECT_FALSE(outsider->IsRunning());
  auto global = StartSession();
  EXPECT_FALSE(outsider->IsRunning()) << "not before the session has started";
  objects.SessionStarted = true;
  EXPECT_TRUE(outsider->IsRunning());
  EXPECT_TRUE(Call(global, "IsRunning").ToBool());
  session.SetGlobalClientObject(Variant::Nothing());
  EXPECT_FALSE(outsider->IsRunning());
}

// A family of members that answer their own names.
client_object::MemberFamily NamedFamily(std::vector<std::string> names) {
  return [names](MemberTable& t) {
    for (const auto& n : names) {
      t.Method<ClientObject>(n, [n](ClientObject&, Args&) { return Variant(n); });
    }
  };
}

TEST_F(ClientObjectTest, MembersFollowTheInterfaceOrderWhateverTheFamilies) {
  auto c = Create();
  EXPECT_FALSE(c->HasMember("GetSearchKey"));
  // Added in an order unlike the interface's, one member named in another
  // case and one the interface does not have; the table is handed over
  // after the instance was made.
  client_object::MemberTableBuilder members;
  members.Add("links", NamedFamily({"SafeItem", "getsearchkey", "AddLink", "ExtraHelper"}));
  members.Add("folders", NamedFamily({"GetFolderByAlias", "AddFolderClass"}));
  session.UseMembers(members.Build());

  const auto order = client_object::InterfaceOrder();
  ASSERT_EQ(order.size(), 142U);
  EXPECT_EQ(order.front(), "AddFolderClass");
  EXPECT_EQ(order.back(), "SaveViews2XML");

  std::vector<std::string> names = c->Members().Names();
  std::vector<std::string> expected;
  for (std::string_view n : order) {
    if (std::find_if(names.begin(), names.end(), [&](const std::string& x) { return EqualsNoCase(x, n); }) !=
        names.end()) {
      expected.emplace_back(n);
    }
  }
  expected.push_back("ExtraHelper");
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Call(c, "GETSEARCHKEY").Text(), "getsearchkey");
  EXPECT_TRUE(c->HasMember("CompareKeys")) << "the class's own services stay";
  EXPECT_EQ(names.front(), "AddFolderClass");
  EXPECT_EQ(*std::find(names.begin(), names.end(), "GetSearchKey"), "GetSearchKey") << "spelled as the interface";
}

TEST_F(ClientObjectTest, AFamilyCanBeReplacedAndRemoved) {
  auto c = Create();
  client_object::MemberTableBuilder members;
  members.Add("pick lists", [](MemberTable& t) {
    t.Method<ClientObject>("FillPickList", [](ClientObject&, Args&) { return Variant(1); });
  });
  const auto first = members.Build();
  session.UseMembers(first);
  EXPECT_EQ(Call(c, "FillPickList").ToLong(), 1);

  members.Add("pick lists", [](MemberTable& t) {
    t.Method<ClientObject>("FillPickList", [](ClientObject&, Args&) { return Variant(2); });
  });
  EXPECT_EQ(Call(c, "FillPickList").ToLong(), 1) << "a table built before stays as it was";
  session.UseMembers(members.Build());
  EXPECT_EQ(Call(c, "FillPickList").ToLong(), 2);
  EXPECT_EQ(members.Families(),
            (std::vector<std::string>{client_object::kSmallServicesFamily,
                                      client_object::kSessionFreeServicesFamily, "pick lists"}))
      << "replaced in its place";

  members.Remove("pick lists");
  session.UseMembers(members.Build());
  EXPECT_FALSE(c->HasMember("FillPickList"));
  EXPECT_EQ(ErrorNumberOf([&] { Call(c, "FillPickList"); }), err::NoSuchMember);
  session.UseMembers(first);
  EXPECT_EQ(Call(c, "FillPickList").ToLong(), 1) << "the first table still answers";
}

// Each session answers with its own table: a second session made while the
// first lives, or after it, neither adds to nor takes from the first one's
// members, and its end leaves the first one's instances alone.
TEST_F(ClientObjectTest, EachSessionHasItsOwnTable) {
  client_object::MemberTableBuilder firstMembers;
  firstMembers.Add("first", NamedFamily({"GetFolderByAlias"}));
  session.UseMembers(firstMembers.Build());
  auto mine = Create();
  {
    parameters::test::SessionParts other;
    client_object::MemberTableBuilder otherMembers;
    otherMembers.Add("other", NamedFamily({"AddLink"}));
    other.client.UseMembers(otherMembers.Build());
    auto theirs = ClientObject::Create(other.client);
    EXPECT_TRUE(theirs->HasMember("AddLink"));
    EXPECT_FALSE(theirs->HasMember("GetFolderByAlias"));
    EXPECT_FALSE(mine->HasMember("AddLink"));
    EXPECT_EQ(Call(mine, "GetFolderByAlias").Text(), "GetFolderByAlias");
  }
  EXPECT_EQ(Call(mine, "GetFolderByAlias").Text(), "GetFolderByAlias") << "the other session's end";
  EXPECT_EQ(Call(mine, "SortDelimitedString", {Variant("b;a")}).Text(), "a;b");
}

// Once its session has ended, an instance answers every member with 91 -
// those of the families the session filled and its own that reach the
// session - but for the few that need no session; the names stay, so no
// caller meets 438.
TEST_F(ClientObjectTest, AnInstanceOfAnEndedSessionRaises91ForEveryMemberButTheSessionFreeOnes) {
  std::shared_ptr<ClientObject> kept;
  int reached = 0;
  {
    parameters::test::SessionParts ended;
    client_object::MemberTableBuilder members;
    members.Add("links", [&reached](MemberTable& t) {
      t.Method<ClientObject>("AddLink", [&reached](ClientObject&, Args&) {
        ++reached;
        return Variant();
      });
      t.Property<ClientObject>(
          "QuorvelFolder", [&reached](ClientObject&) {
            ++reached;
            return Variant();
          },
          [&reached](ClientObject&, const Variant&) { ++reached; });
    });
    ended.client.UseMembers(members.Build());
    kept = ClientObject::Create(ended.client);
    Call(kept, "AddLink");
    EXPECT_EQ(reached, 1);
  }
  const std::vector<std::string> sessionFree = {"SortDelimitedString", "JoinArray", "SplitString", "IsLike",
                                                "IsRunning"};
  for (const std::string& name : kept->Members().Names()) {
    SCOPED_TRACE(name);
    if (std::find(sessionFree.begin(), sessionFree.end(), name) != sessionFree.end()) continue;
    const auto raised = CaughtError([&] { Call(kept, name, {Variant("a"), Variant("b")}); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Number(), err::ObjectNotSet);
    EXPECT_NE(raised->Description().find("session of this ClientObject has ended"), std::string::npos)
        << raised->Description();
  }
  Args none;
  EXPECT_EQ(ErrorNumberOf([&] { kept->Let("QuorvelFolder", none, Variant(1)); }), err::ObjectNotSet);
  EXPECT_EQ(reached, 1) << "nothing of the ended session was reached";
  EXPECT_EQ(Call(kept, "JoinArray", {Variant::MakeArray({Variant("a"), Variant("b")})}).Text(), "a b");
  EXPECT_TRUE(Call(kept, "IsLike", {Variant("abc"), Variant("a*")}).ToBool());
  EXPECT_EQ(ErrorNumberOf([&] { Call(kept, "NoSuchThing"); }), err::NoSuchMember) << "a name of no member";
}

// A member of the interface whose part is not built yet says so with 91
// and what it waits for, whatever it is given.
TEST_F(ClientObjectTest, AMemberNotBuiltYetRaises91NamingWhatIsMissing) {
  client_object::MemberTableBuilder members;
  members.Add("sync", [](MemberTable& t) { client_object::AddNotBuiltMember(t, "ImportMDB", "the import"); });
  session.UseMembers(members.Build());
  auto c = Create();
  for (std::size_t count : {0U, 1U, 5U}) {
    const auto raised = CaughtError([&] { Call(c, "ImportMDB", Args(count, Variant("x"))); });
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->Number(), err::ObjectNotSet);
    EXPECT_EQ(raised->Description(), "ClientObject.ImportMDB (the import) is not built yet");
  }
}

TEST_F(ClientObjectTest, CompareKeys) {
  auto c = Create();
  struct Case {
    Variant keys1, keys2;
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      {Variant("A;B;C"), Variant("C;A;B"), 0},  // the same keys in another order
      {Variant("A;B;C"), Variant("A;B"), -1},   // one missing
      {Variant("A;B"), Variant("A;C"), -1},
      {Variant(""), Variant("A"), -1},
      {Variant("A"), Variant(""), -1},
      {Variant(""), Variant(""), 0},
      {Variant("a;B"), Variant("A;b"), -1},  // joined texts compare exactly
      {Variant("A;A;B"), Variant("A;B;B"), -1},
  };
  for (const auto& k : cases) {
    Variant r = Call(c, "CompareKeys", {k.keys1, k.keys2});
    EXPECT_EQ(r.Type(), VarType::Integer);
    EXPECT_EQ(r.ToInteger(), k.expected) << k.keys1.Text() << " | " << k.keys2.Text();
  }
  Args args{Variant("A,B"), Variant("B,A"), Variant(",")};
  EXPECT_EQ(c->Call("CompareKeys", args).ToInteger(), 0);

  // A key list that is no text is reported and counts as the same.
  env.User().ExpectBoxContaining("CompareKeys").Answer(win::BoxResult::OK);
  EXPECT_EQ(Call(c, "CompareKeys", {Variant::Null(), Variant("A")}).ToInteger(), 0);
}

TEST_F(ClientObjectTest, GetDelimiterValues) {
  auto c = Create();
  Args args{Variant("Alias=Contacts;Type=Folder"), Variant("type")};
  EXPECT_TRUE(c->Call("GetDelimiterValues", args).IsEmpty()) << "no session runs";

  StartSession();
  EXPECT_EQ(c->Call("GetDelimiterValues", args).Text(), "Folder");
  Args withSeparators{Variant("Alias:Contacts|Type:Folder"), Variant("Alias"), Variant("|"), Variant(":")};
  EXPECT_EQ(c->Call("GetDelimiterValues", withSeparators).Text(), "Contacts");
  Args emptySeparators{Variant("Alias=Contacts"), Variant("Alias"), Variant(""), Variant(""), Variant("none")};
  EXPECT_EQ(c->Call("GetDelimiterValues", emptySeparators).Text(), "Contacts");
  EXPECT_EQ(emptySeparators[2].Text(), ";") << "the caller's variable receives the separator";
  EXPECT_EQ(emptySeparators[3].Text(), "=");
  Args emptyText{Variant(""), Variant("Alias"), Variant(";"), Variant("="), Variant("fallback")};
  EXPECT_EQ(c->Call("GetDelimiterValues", emptyText).Text(), "fallback");
  Args missing{Variant("Alias=Contacts"), Variant("Owner"), Variant(";"), Variant("="), Variant("nobody")};
  EXPECT_EQ(c->Call("GetDelimiterValues", missing).Text(), "nobody");
  EXPECT_EQ(c->ByRefMask("GetDelimiterValues"), 0b11100U);
}

TEST_F(ClientObjectTest, SortDelimitedString) {
  auto c = Create();
  const struct {
    std::string text, expected;
  } cases[] = {
      {"pear;Apple;fig", "Apple;fig;pear"},
      {"b,a;c,A", "A,a;c,b"},  // commas win; the semicolon stays inside a part
      {"b;;a", "a;b"},         // the empty part sorts first and its separator goes
      {"   ", "   "},
      {"", ""},
      {"one", "one"},
  };
  for (const auto& k : cases) EXPECT_EQ(Call(c, "SortDelimitedString", {Variant(k.text)}).Text(), k.expected) << k.text;
}

TEST_F(ClientObjectTest, JoinArrayAndSplitString) {
  auto c = Create();
  Variant parts = Variant::MakeArray({Variant("a"), Variant("b"), Variant("c")});
  EXPECT_EQ(Call(c, "JoinArray", {parts}).Text(), "a b c");
  EXPECT_EQ(Call(c, "JoinArray", {parts, Variant("")}).Text(), "a b c");
  EXPECT_EQ(Call(c, "JoinArray", {parts, Variant(";")}).Text(), "a;b;c");
  try {
    Call(c, "JoinArray", {Variant("not an array")});
    FAIL() << "no array";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::TypeMismatch);
  }

  Variant split = Call(c, "SplitString", {Variant("a b  c")});
  ASSERT_TRUE(split.IsArray());
  EXPECT_EQ(split.AsArray().LBound(), 0);
  std::vector<std::string> got;
  for (const auto& v : split.AsArray().data) got.push_back(v.ToString());
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c"}));
  Variant byWord = Call(c, "SplitString", {Variant("oneANDtwoandthree"), Variant("and")});
  EXPECT_EQ(byWord.AsArray().data.size(), 3U) << "the delimiter is found without regard to case";
  EXPECT_EQ(Call(c, "SplitString", {Variant("")}).AsArray().UBound(), -1);
}

TEST_F(ClientObjectTest, IsLike) {
  auto c = Create();
  const struct {
    std::string text, pattern;
    bool like;
  } cases[] = {
      {"IPM.Contact.Customer", "IPM.Contact*", true}, {"ipm.contact", "IPM.Contact*", false},
      {"A1", "?#", true},                             {"AB", "?#", false},
      {"b", "[a-c]", true},                           {"b", "[!a-c]", false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Call(c, "IsLike", {Variant(k.text), Variant(k.pattern)}).ToBool(), k.like) << k.text << " " << k.pattern;
  }
}

TEST_F(ClientObjectTest, ShellOpensOnlyExistingFiles) {
  auto c = Create();
  std::string file = env.WriteProgramFile("Report.pdf", "%PDF").string();
  EXPECT_GT(Call(c, "Shell", {Variant(file)}).ToLong(), 32);
  ASSERT_EQ(env.Shell().Requests().size(), 1U);
  EXPECT_TRUE(EqualsNoCase(env.Shell().Requests()[0].verb, "Open")) << env.Shell().Requests()[0].verb;
  EXPECT_EQ(env.Shell().Requests()[0].file, file);
  EXPECT_EQ(env.Shell().Requests()[0].directory, env.ProgramFolder().string());
  EXPECT_EQ(env.Shell().Requests()[0].showCommand, 1);

  for (const std::string& missing : {(env.ProgramFolder() / "Missing.pdf").string(), std::string(),
                                     env.ProgramFolder().string()}) {
    EXPECT_EQ(Call(c, "Shell", {Variant(missing)}).ToLong(), 0) << missing;
  }
  EXPECT_EQ(env.Shell().Requests().size(), 1U) << "nothing else was opened";
}

TEST_F(ClientObjectTest, UniqueFileName) {
  std::string base = (env.TempDir() / "Quote.doc").string();
  EXPECT_EQ(ClientObject::UniqueFileName(base), base);
  env.Folder().Write("temp/Quote.doc", "x");
  for (int n = 2; n <= 5; ++n) env.Folder().Write("temp/Quote(" + std::to_string(n) + ").doc", "x");
  EXPECT_EQ(ClientObject::UniqueFileName(base), (env.TempDir() / "Quote(6).doc").string());

  std::string bare = (env.TempDir() / "Notes").string();
  env.Folder().Write("temp/Notes", "x");
  EXPECT_EQ(ClientObject::UniqueFileName(bare), (env.TempDir() / "Notes(2)").string());

  for (int n = 6; n <= 100; ++n) env.Folder().Write("temp/Quote(" + std::to_string(n) + ").doc", "x");
  try {
    ClientObject::UniqueFileName(base);
    FAIL() << "every name is taken";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 58);
  }
}

TEST_F(ClientObjectTest, SessionLanguageAndTranslation) {
  auto c = Create();
  EXPECT_TRUE(Call(c, "Session").IsNothing()) << "no clsCDO";
  auto cdo = std::make_shared<ClientFakeCdo>();
  objects.CDO = cdo;
  EXPECT_TRUE(Call(c, "Session").IsNothing()) << "before the logon";
  auto marker = Collection::Create();
  cdo->session = Variant(marker);
  EXPECT_EQ(Call(c, "Session").AsObject(), marker);

  parts.language.SetCurrentLanguage("English");
  EXPECT_EQ(Call(c, "Language").Text(), "English");
  // No translation table: the text comes back as it is.
  EXPECT_EQ(Call(c, "TranslateText", {Variant("Open the {Contacts} folder")}).Text(), "Open the {Contacts} folder");

  EXPECT_FALSE(Call(c, "UsingCDOFieldChanges").ToBool());
  EXPECT_FALSE(Call(c, "UsingCDOItemWrite").ToBool());
  parts.loaded.CDOItemWrite = true;
  EXPECT_TRUE(Call(c, "UsingCDOItemWrite").ToBool());
}

TEST_F(ClientObjectTest, MembersTraceEntryAndExitEvenWithoutASession) {
  tracer.LoggingOn = true;
  auto c = Create();
  Args args{Variant("A=1"), Variant("A")};
  c->Call("GetDelimiterValues", args);  // returns at once: no session
  c->Call("IsLike", Args{Variant("a"), Variant("a")});
  EXPECT_TRUE(tracer.CallStack.empty()) << "every entry closed";
  std::string log = env.Folder().Read("program/Quorvel.log");
  EXPECT_NE(log.find("GetDelimiterValues"), std::string::npos);
  EXPECT_NE(log.find("ClientObject"), std::string::npos);
}

}  // namespace
}  // namespace qv
