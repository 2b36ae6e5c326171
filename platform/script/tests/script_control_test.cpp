// The script control, driven by name as the add-in drives it.
#include <gtest/gtest.h>

#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/script/interpreter.h"
#include "platform/script/script_control.h"
#include "platform/script/test_support/run_script.h"
#include "platform/automation/try.h"

namespace qv::script {
namespace {

class ScriptControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgIds();
    sc = CreateObject("MSScriptControl.ScriptControl");
    sc->Let("Language", Variant("VBScript"));
  }
  void AddCode(const char* code) { sc->Call("AddCode", Args{Variant(testing::Code(code))}); }
  Variant Run(Args& args) { return sc->Call("Run", args); }

  std::vector<std::string> boxes;
  ScopedDefaultHost host{ScriptHost{[this](const std::string& p, int, const std::string&) {
                                      boxes.push_back(p);
                                      return 1;
                                    },
                                    nullptr}};
  ObjectPtr sc;
};

// The same text added to several controls (a form's script at every run of
// one of its functions) is compiled once and shared: each control keeps its
// own globals and procedures all the same, whatever order the controls run
// in and after one of them is gone.
TEST(ScriptControlsOfOneText, EachKeepsItsOwnNames) {
  RegisterProgIds();
  const std::string text = testing::Code(
      "Dim counter\ncounter = 0\n"
      "Function Bump(by)\n  counter = counter + by\n  Bump = Describe()\nEnd Function\n"
      "Function Describe()\n  Describe = prefix & counter\nEnd Function\n");
  auto make = [&](const std::string& prefix) {
    ObjectPtr sc = CreateObject("MSScriptControl.ScriptControl");
    sc->Let("Language", Variant("VBScript"));
    sc->Call("AddCode", Args{Variant(text)});
    sc->Call("ExecuteStatement", Args{Variant("prefix = \"" + prefix + "\"")});
    return sc;
  };
  auto bump = [](const ObjectPtr& sc, long by) {
    Args args{Variant("Bump"), Variant::Long(by)};
    return sc->Call("Run", args).ToString();
  };
  ObjectPtr a = make("a");
  ObjectPtr b = make("b");
  EXPECT_EQ(bump(a, 1), "a1");
  EXPECT_EQ(bump(b, 10), "b10");
  EXPECT_EQ(bump(a, 1), "a2");
  EXPECT_EQ(bump(b, 10), "b20");
  // A later text replaces a procedure in one control only.
  b->Call("AddCode", Args{Variant(testing::Code("Function Describe()\n  Describe = \"B\" & counter\nEnd Function"))});
  EXPECT_EQ(bump(b, 1), "B21");
  EXPECT_EQ(bump(a, 1), "a3");
  a.reset();
  ObjectPtr c = make("c");
  EXPECT_EQ(bump(c, 5), "c5");
  EXPECT_EQ(bump(b, 1), "B22");
  EXPECT_EQ(bump(c, 5), "c10");
}

TEST_F(ScriptControlTest, IsCreatedByProgIdWithItsDefaults) {
  EXPECT_EQ(sc->TypeName(), "IScriptControl");
  EXPECT_EQ(sc->Get("Language").ToString(), "VBScript");
  EXPECT_TRUE(sc->Get("AllowUI").ToBool());
  EXPECT_EQ(sc->Get("TimeOut").ToLong(), 10000);
  EXPECT_FALSE(sc->Get("UseSafeSubset").ToBool());
  EXPECT_EQ(GetMember(sc->Get("Modules"), "Count").ToLong(), 1);
}

TEST_F(ScriptControlTest, OnlyVBScriptIsALanguage) {
  EXPECT_EQ(ErrorNumberOf([&] { sc->Let("Language", Variant("JScript")); }), 380);
  sc->Let("Language", Variant("vbscript"));
  EXPECT_EQ(sc->Get("Language").ToString(), "VBScript");
}

TEST_F(ScriptControlTest, AddCodeRunsTopLevelCodeAtOnce) {
  AddCode("MsgBox \"loaded\"\nFunction Main()\n  Main = 1\nEnd Function");
  EXPECT_EQ(boxes, std::vector<std::string>{"loaded"});
}

TEST_F(ScriptControlTest, LaterAddCodeReplacesAProcedure) {
  AddCode("Function Answer()\n  Answer = \"first\"\nEnd Function\nDim kept\nkept = \"state\"");
  AddCode("Function answer()\n  Answer = \"second \" & kept\nEnd Function");
  Args args{Variant("Answer")};
  EXPECT_EQ(Run(args).ToString(), "second state");
}

TEST_F(ScriptControlTest, RunPassesArgumentsByReference) {
  // As ClientObject.ExecuteScript calls Main(Item, ClientObject, Application, Session, Params).
  AddCode(R"(
Function Main(Item, ClientObject, Application, Session, Params)
  Params = Params & "+changed"
  Set ClientObject = Item
  Main = TypeName(Item) & " " & Application
End Function)");
  auto item = Collection::Create();
  Args args{Variant("Main"), Variant(ObjectPtr(item)), Variant::Nothing(), Variant("app"), Variant::Nothing(),
            Variant("path")};
  EXPECT_EQ(Run(args).ToString(), "Collection app");
  EXPECT_EQ(args[5].ToString(), "path+changed");
  EXPECT_EQ(args[2].AsObject(), item);
  EXPECT_EQ(args[0].ToString(), "Main");
}

TEST_F(ScriptControlTest, ScriptsCallingRunGetTheirVariablesBack) {
  AddCode("Sub Twice(v)\n  v = v * 2\nEnd Sub");
  Interpreter outer;
  outer.AddObject("Control", sc);
  auto o = testing::RunScript(outer, R"(
Function Main()
  n = 21
  Control.Run "Twice", n
  Main = n
End Function)");
  EXPECT_EQ(o.result, "42") << o;
}

TEST_F(ScriptControlTest, RunErrors) {
  AddCode("Function Fails(a)\n  x = 1\n  Fails = 1 / 0\nEnd Function");
  Args missing{Variant("NoSuchProc")};
  EXPECT_EQ(ErrorNumberOf([&] { Run(missing); }), 35);
  Args wrongCount{Variant("Fails")};
  EXPECT_EQ(ErrorNumberOf([&] { Run(wrongCount); }), 450);
  Args fails{Variant("Fails"), Variant::Integer(1)};
  EXPECT_EQ(ErrorNumberOf([&] { Run(fails); }), 11);
  ObjectPtr error = sc->Get("Error").ToObject();
  EXPECT_EQ(error->TypeName(), "IScriptError");
  EXPECT_EQ(error->Get("Number").ToLong(), 11);
  EXPECT_EQ(error->Get("Line").ToLong(), 3);
  EXPECT_EQ(error->Get("Source").ToString(), "Microsoft VBScript runtime error");
}

TEST_F(ScriptControlTest, CompileErrorsFailAddCodeAndFillError) {
  const char* bad = "Function Main()\n  x = (1 + \nEnd Function";
  std::int32_t number = ErrorNumberOf([&] { AddCode(bad); });
  EXPECT_EQ(number, 1023);
  ObjectPtr error = sc->Get("Error").ToObject();
  EXPECT_EQ(error->Get("Number").ToLong(), 1023);
  EXPECT_EQ(error->Get("Description").ToString(), "Expected expression");
  EXPECT_EQ(error->Get("Line").ToLong(), 2);
  EXPECT_EQ(error->Get("Text").ToString(), "  x = (1 + ");
  EXPECT_EQ(error->Get("Source").ToString(), "Microsoft VBScript compilation error");
  // Nothing of the failed text was added.
  Args run{Variant("Main")};
  EXPECT_EQ(ErrorNumberOf([&] { Run(run); }), 35);
  error->Call("Clear");
  EXPECT_EQ(error->Get("Number").ToLong(), 0);
}

TEST_F(ScriptControlTest, ModulesGlobalSharesTheNamespace) {
  // As RunFormScriptFunction does: the whole form script into "Global",
  // then the function again, made public, with AddCode.
  ObjectPtr global = GetMember(sc->Get("Modules"), "Item", {Variant("Global")}).ToObject();
  EXPECT_EQ(global->TypeName(), "IScriptModule");
  EXPECT_EQ(global->Get("Name").ToString(), "Global");
  global->Call("AddCode", Args{Variant("Function Before_Save(c, i, a)\n  Before_Save = True\nEnd Function")});
  sc->Let("TimeOut", Variant::Long(-1));
  AddCode("Public function Before_Save(c, i, a)\n  Before_Save = False\nEnd Function");
  Args args{Variant("Before_Save"), Variant(), Variant(), Variant()};
  EXPECT_FALSE(Run(args).ToBool());
  EXPECT_FALSE(global->Call("Run", Args{Variant("Before_Save"), Variant(), Variant(), Variant()}).ToBool());
  EXPECT_EQ(GetMember(sc->Get("Modules"), "Item", {Variant::Integer(1)}).ToObject()->Get("Name").ToString(),
            "Global");
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(sc->Get("Modules"), "Item", {Variant("Other")}); }), 5);
}

TEST_F(ScriptControlTest, EvalAndExecuteStatement) {
  sc->Call("ExecuteStatement", Args{Variant("x = 6 : y = 7")});
  EXPECT_EQ(sc->Call("Eval", Args{Variant("x * y")}).ToString(), "42");
  EXPECT_TRUE(sc->Call("Eval", Args{Variant("x = 6")}).ToBool());  // a comparison, not an assignment
}

TEST_F(ScriptControlTest, AddObjectMakesHostObjectsGlobal) {
  auto list = Collection::Create();
  sc->Call("AddObject", Args{Variant("Application"), Variant(ObjectPtr(list))});
  AddCode("Application.Add \"from script\"");
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(ScriptControlTest, ResetForgetsEverything) {
  AddCode("Dim v\nv = 1\nSub S()\nEnd Sub");
  sc->Call("Reset");
  Args run{Variant("S")};
  EXPECT_EQ(ErrorNumberOf([&] { Run(run); }), 35);
  EXPECT_TRUE(sc->Call("Eval", Args{Variant("IsEmpty(v)")}).ToBool());
}

TEST_F(ScriptControlTest, ProceduresAreListed) {
  AddCode("Sub A(x)\nEnd Sub\nFunction B()\nEnd Function");
  ObjectPtr procs = sc->Get("Procedures").ToObject();
  EXPECT_EQ(procs->Get("Count").ToLong(), 2);
  ObjectPtr b = procs->Get("Item", Variant("b")).ToObject();
  EXPECT_EQ(b->Get("Name").ToString(), "B");
  EXPECT_TRUE(b->Get("HasReturnValue").ToBool());
  EXPECT_EQ(procs->Get("Item", Variant::Integer(1)).ToObject()->Get("NumArgs").ToLong(), 1);
}

TEST_F(ScriptControlTest, CodeObjectReachesGlobals) {
  AddCode("Dim counter\ncounter = 3\nFunction Plus(n)\n  Plus = counter + n\nEnd Function");
  ObjectPtr code = sc->Get("CodeObject").ToObject();
  EXPECT_EQ(code->Get("counter").ToString(), "3");
  code->Let("counter", Variant::Integer(10));
  EXPECT_EQ(code->Call("Plus", Args{Variant::Integer(5)}).ToString(), "15");
}

TEST_F(ScriptControlTest, TimeOutStopsARunawayScript) {
  sc->Let("TimeOut", Variant::Long(1));
  AddCode("Sub Spin()\n  Do\n  Loop\nEnd Sub");
  Args spin{Variant("Spin")};
  EXPECT_EQ(ErrorNumberOf([&] { Run(spin); }), rerr::TimedOut);
  sc->Let("TimeOut", Variant::Long(-1));
  EXPECT_EQ(sc->Get("TimeOut").ToLong(), -1);
}

TEST_F(ScriptControlTest, AllowUIAndSafeSubset) {
  sc->Let("AllowUI", Variant(false));
  EXPECT_EQ(ErrorNumberOf([&] { AddCode("MsgBox 1"); }), err::PermissionDenied);
  sc->Let("AllowUI", Variant(true));
  AddCode("MsgBox 2");
  EXPECT_EQ(boxes, std::vector<std::string>{"2"});

  ScopedProgId fake("Test.Thing", [] { return Collection::Create(); });
  AddCode("Set t = CreateObject(\"Test.Thing\")");
  sc->Let("UseSafeSubset", Variant(true));
  EXPECT_EQ(ErrorNumberOf([&] { AddCode("Set u = CreateObject(\"Test.Thing\")"); }), err::CannotCreateObject);
}

TEST_F(ScriptControlTest, ScriptsCreateTheirOwnControl) {
  auto o = testing::RunScript(R"(
Function Main()
  Set sc = CreateObject("MSScriptControl.ScriptControl")
  sc.Language = "VBScript"
  sc.AddCode "Function Twice(n) : Twice = n * 2 : End Function"
  Main = sc.Run("Twice", 21) & " " & TypeName(sc)
End Function)");
  EXPECT_EQ(o.result, "42 IScriptControl") << o;
}

}  // namespace
}  // namespace qv::script
