// Script files run through the Script Control: finding the file, each kind
// of result, the arguments Main receives and what it hands back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_session.h"
#include "addin/parameters/script_runner.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/script/script_control.h"
#include "platform/script/windows_ui.h"
#include "platform/windows/message_box.h"
#include "platform/windows/service.h"
#include "testing/source_tree.h"
#include "testing/test_environment.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

fs::path ScriptFixture(const std::string& name) {
  return fs::path(qv::testing::SourcePath("addin")) / "parameters" / "tests" / "scripts" / name;
}

// Binary mode keeps the line ends and bytes as they are on disk, so a copy written to the program
// folder matches the fixture. A fixture that cannot be opened gives an empty text here, not an
// error.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(ScriptFixture(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An object with nothing but a type name: the scripts report the type names of their arguments, so
// a distinct name per object shows which one arrived where.
class NamedObject : public Object {
 public:
  explicit NamedObject(std::string type) : type_(std::move(type)) {}
  std::string TypeName() const override { return type_; }

 private:
  std::string type_;
};

// Stands in for clsCDO: its Session.
class RunnerFakeCdo : public Object, public runtime::CdoState {
 public:
  std::string TypeName() const override { return "clsCDO"; }
  // The table is built once, on the first call, and shared by all instances; that works because
  // the getter receives the object as its argument and captures nothing.
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.ObjectProperty<RunnerFakeCdo>("Session", [](RunnerFakeCdo& c) { return c.session; });
      return t;
    }();
    return table;
  }
  // C++ callers come through this method and callers by name through the table above; both read
  // the same field, so the two routes cannot disagree.
  Variant Session() const override { return session; }
  bool OnLine() override { return false; }
  Variant session = Variant(ObjectPtr(std::make_shared<NamedObject>("Session")));
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before any script runs, and a test that needs the Script Control to be
    // absent overrides it afterwards.
    script::RegisterProgIds();
    parts.explorerList.exists = true;
    client = ClientObject::Create(session);
    // ExecuteScript takes this global as the sign that there is a session: with Nothing in its
    // place, a run gives Empty.
    objects.ClientObject = Variant(ObjectPtr(client));
    objects.CDO = std::make_shared<RunnerFakeCdo>();
  }

  // The parameters are a local variable here, so whatever Main writes into them is dropped. Tests
  // that look at what Main hands back call ExecuteScript themselves.
  Variant Execute(const std::string& script, const Variant& item = Variant::Missing()) {
    Variant parameters = Variant::Missing();
    return scripts::ExecuteScript(session, script, item, parameters);
  }

  testing::TestEnvironment env;
  script::ScopedDefaultHost host{script::WindowsScriptHost()};
  // Members are built in the order of declaration, so parts must stay above session and objects,
  // which are references into it.
  parameters::test::SessionParts parts;
  client_object::ClientSession& session = parts.client;
  runtime::SessionObjects& objects = parts.objects;
  std::shared_ptr<ClientObject> client;
};

TEST_F(ScriptRunnerTest, ResultsOfEachKindOfScript) {
  struct Case {
    const char* file;
    Variant expected;
  };
  // True does not mean that Main succeeded: a script without Main and one that fails while running
  // give it too. An empty or missing file gives False, the same value as a Main that returns
  // False, so the result alone does not tell these apart.
  const Case cases[] = {
      {"returns_false.vbs", Variant(false)},
      {"no_main.vbs", Variant(true)},
      {"runtime_error.vbs", Variant(true)},
      {"empty.vbs", Variant(false)},
      {"no_such_script.vbs", Variant(false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Variant result = Execute(ScriptFixture(c.file).string());
    // The type is checked as well as the value because VB's comparison also holds Empty and 0
    // equal to False.
    EXPECT_EQ(result.Type(), c.expected.Type());
    EXPECT_TRUE(VbEquals(result, c.expected));
  }
  // None of the five cases may bother the user, not even the runtime error; a box belongs to code
  // that does not compile.
  EXPECT_TRUE(env.User().Boxes().empty());
}

TEST_F(ScriptRunnerTest, NoSessionGivesEmptyWithoutLookingForTheFile) {
  objects.ClientObject = Variant::Nothing();
  // The file named here exists and gives a Boolean False when it runs, so Empty shows that the run
  // stopped before reaching it.
  EXPECT_TRUE(Execute(ScriptFixture("returns_false.vbs").string()).IsEmpty());
}

TEST_F(ScriptRunnerTest, CodeThatDoesNotCompileShowsOneBoxAndGivesItsNumber) {
  const std::string path = ScriptFixture("syntax_error.vbs").string();
  // The box has to be announced before the run, because it is shown and answered while Execute is
  // still working.
  env.User()
      .ExpectBox("Expected expression\r\nFile: " + path + "\r\nScripting will be disabled!")
      .WithTitle("Quorvel")
      .Answer(1);
  const Variant result = Execute(path);
  // The result is a Long, not a Boolean, so a caller that tests it against False takes a script
  // that did not compile for one that did not return False.
  EXPECT_EQ(result.Type(), VarType::Long);
  EXPECT_EQ(result.ToLong(), 1023);
  ASSERT_EQ(env.User().Boxes().size(), 1u);
  // The mask keeps the icon bits of the message box style and drops the button bits below them:
  // 0x31, an exclamation mark with OK and Cancel, becomes 0x30.
  EXPECT_EQ(env.User().Boxes()[0].request.style & 0xF0, win::mb::Exclamation);
}

TEST_F(ScriptRunnerTest, NoScriptControlGivesFalse) {
  // A null factory hides the ProgID for as long as this object lives, so it must stay in scope
  // until Execute has returned.
  ScopedProgId missing("MSScriptControl.ScriptControl", nullptr);
  EXPECT_TRUE(VbEquals(Execute(ScriptFixture("returns_false.vbs").string()), Variant(false)));
}

TEST_F(ScriptRunnerTest, MainReceivesItemClientSessionAndParametersByReference) {
  Variant item(ObjectPtr(std::make_shared<NamedObject>("ContactItem")));
  Variant parameters(std::string("p1"));
  // The fixture joins what it received with bars, in the order item, client, session, parameters;
  // one text therefore checks all four positions.
  const Variant result =
      scripts::ExecuteScript(session, ScriptFixture("describe_arguments.vbs").string(), item, parameters);
  EXPECT_EQ(result.ToString(), "ContactItem|ClientObject|Session|p1");
  // Main's assignment to its parameter reaches the caller's variable: "p1" went in and "seen p1"
  // is there after the run.
  EXPECT_EQ(parameters.ToString(), "seen p1");
  // The global ClientObject is the one the script was given back.
  EXPECT_EQ(objects.ClientObject.ToObject(), ObjectPtr(client));
}

TEST_F(ScriptRunnerTest, WithoutAnItemMainGetsNothing) {
  Variant parameters(std::string("x"));
  const Variant result =
      scripts::ExecuteScript(session, ScriptFixture("describe_arguments.vbs").string(), Variant::Missing(), parameters);
  // A missing item is turned into Nothing before Main is called, so a script can test it with Is
  // Nothing; the other arguments keep their places.
  EXPECT_EQ(result.ToString(), "Nothing|ClientObject|Session|x");
}

// Application travels both ways: Main gets the session's object, and what its argument holds at
// the end is stored back. The first script leaves it alone and the same object stays; the second
// puts another object in its place.
TEST_F(ScriptRunnerTest, WhatMainLeavesInApplicationBecomesTheSessionsApplication) {
  const Variant given(ObjectPtr(std::make_shared<NamedObject>("Application")));
  objects.Application = given;
  EXPECT_EQ(Execute(ScriptFixture("returns_false.vbs").string()).Type(), VarType::Boolean);
  EXPECT_EQ(objects.Application.ToObject(), given.ToObject()) << "a script that leaves it alone keeps it";
  EXPECT_EQ(Execute(ScriptFixture("replaces_application.vbs").string()).ToString(), "Session");
  EXPECT_EQ(TypeNameOf(objects.Application), "Session");
}

TEST_F(ScriptRunnerTest, WhatMainLeavesInClientObjectBecomesTheGlobalOne) {
  // The script shows this box itself, and the 6 given as the answer comes back as Main's result.
  env.User().ExpectBox("Replace the client?").WithTitle("Script").Answer(6);
  const Variant result = Execute(ScriptFixture("replaces_client.vbs").string());
  EXPECT_EQ(result.ToLong(), 6);
  // Even Nothing is stored back, which leaves later runs without a session. The fixture's own
  // pointer keeps the client alive after the global has let go of it.
  EXPECT_TRUE(objects.ClientObject.IsNothing());
}

TEST_F(ScriptRunnerTest, BareNameIsFoundInTheProgramFolder) {
  env.WriteProgramFile("returns_false.vbs", ReadFixture("returns_false.vbs"));
  EXPECT_EQ(scripts::FindScriptFile(session, "returns_false.vbs"), (env.ProgramFolder() / "returns_false.vbs").string());
  // When the given path does not exist, its folder is dropped and the bare file name is looked up
  // in the program folder.
  EXPECT_EQ(scripts::FindScriptFile(session, "C:\\Scripts\\returns_false.vbs"),
            (env.ProgramFolder() / "returns_false.vbs").string());
  EXPECT_TRUE(VbEquals(Execute("returns_false.vbs"), Variant(false)));
  EXPECT_EQ(scripts::FindScriptFile(session, "not_there.vbs"), "");
}

TEST_F(ScriptRunnerTest, StartupScriptsGetTheProgramFolder) {
  const std::string folder = env.ProgramFolder().string();
  // The same echoing script stands under all three names, so each result is exactly the parameters
  // that its start function passed.
  for (const char* name : {scripts::kStartupScript, scripts::kStartupCompleteScript, scripts::kLoadFoldersScript})
    env.WriteProgramFile(name, ReadFixture("echo_parameters.vbs"));
  // Before the session has started the scripts path parameter is not read.
  ASSERT_FALSE(objects.SessionStarted);
  EXPECT_EQ(scripts::RunStartupScript(session).ToString(), folder);
  EXPECT_EQ(scripts::RunStartupCompleteScript(session).ToString(), folder);
  // This script gets three values, seen here joined by bars: the program folder, the flag as True
  // and the text.
  EXPECT_EQ(scripts::RunLoadFoldersScript(session, true, "Server").ToString(), folder + "|True|Server");
}

TEST_F(ScriptRunnerTest, ScriptFilesAreReadAsAnsiText) {
  const fs::path path = env.WriteProgramFile(
      "ansi.vbs", "Function Main(Item, ClientObject, Application, Session)\r\n  Main = \"caf\xE9\"\r\nEnd Function\r\n");
  // The single byte E9 is é in the Western ANSI code page but not valid UTF-8 by itself; it comes
  // back as the UTF-8 pair C3 A9, so the file was converted while it was read.
  EXPECT_EQ(Execute(path.string()).ToString(), "caf\xC3\xA9");
}

TEST_F(ScriptRunnerTest, StartupScriptsThatAreMissingGiveFalse) {
  // No script was written to the program folder, so the search finds nothing; an installation
  // without these optional files gets a plain False.
  EXPECT_TRUE(VbEquals(scripts::RunStartupScript(session), Variant(false)));
  EXPECT_TRUE(VbEquals(scripts::RunLoadFoldersScript(session, false, ""), Variant(false)));
}

// The folder of "VBS Scripts Path" is searched only once the session has
// started, after the path and the program folder.
class ScriptsPathTest : public parameters::test::ParameterTest {
 protected:
  runtime::SessionObjects& objects = parts.objects;
};

TEST_F(ScriptsPathTest, ConsultedOnlyAfterTheSessionHasStarted) {
  const fs::path scriptsFolder = env.Root() / "scripts";
  fs::create_directories(scriptsFolder);
  fs::copy_file(ScriptFixture("returns_false.vbs"), scriptsFolder / "shared.vbs");
  Store(scripts::kScriptsPathParameter, scriptsFolder.string());

  // The file is in place and the parameter names its folder, so the empty result comes from
  // SessionStarted alone. The two counters show that the parameter store was not even opened.
  EXPECT_EQ(scripts::FindScriptFile(clientSession, "shared.vbs"), "");
  EXPECT_EQ(folder->countCalls, 0);
  EXPECT_EQ(folderOpens, 0);

  objects.SessionStarted = true;
  EXPECT_EQ(scripts::FindScriptFile(clientSession, "shared.vbs"), (scriptsFolder / "shared.vbs").string());
  EXPECT_EQ(scripts::FindScriptFile(clientSession, "other.vbs"), "");
  // A file of the program folder comes first.
  env.WriteProgramFile("shared.vbs", ReadFixture("no_main.vbs"));
  // Both folders now hold a shared.vbs, and the program folder wins although the scripts folder
  // has been found before.
  EXPECT_EQ(scripts::FindScriptFile(clientSession, "shared.vbs"), (env.ProgramFolder() / "shared.vbs").string());
}

TEST_F(ScriptsPathTest, TheCurrentDirectoryIsNeverSearched) {
  const fs::path workDir = env.Root() / "work";
  fs::create_directories(workDir / "scripts");
  fs::copy_file(ScriptFixture("returns_false.vbs"), workDir / "planted.vbs");
  // The second copy is bait for the relative parameter value: resolved against the current
  // directory, "scripts" would lead straight to it.
  fs::copy_file(ScriptFixture("returns_false.vbs"), workDir / "scripts" / "planted.vbs");
  const fs::path before = fs::current_path();
  fs::current_path(workDir);
  objects.SessionStarted = true;
  Store(scripts::kScriptsPathParameter, "scripts");
  const std::string bare = scripts::FindScriptFile(clientSession, "planted.vbs");
  const std::string relative = scripts::FindScriptFile(clientSession, "scripts/planted.vbs");
  const std::string absolute = scripts::FindScriptFile(clientSession, (workDir / "planted.vbs").string());
  // The current directory belongs to the whole process, so the three results are collected first
  // and the old directory is restored before anything is checked.
  fs::current_path(before);
  EXPECT_EQ(bare, "") << "neither the current directory nor a relative scripts folder";
  EXPECT_EQ(relative, "");
  EXPECT_EQ(absolute, (workDir / "planted.vbs").string()) << "a full path is taken as it is";
}

}  // namespace
}  // namespace qv
