// Scripts reading and writing automation objects: calls by name with
// by-reference arguments, default members, collections, named objects,
// and the script's own classes seen from C++.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/script/interpreter.h"
#include "platform/script/test_support/run_script.h"

namespace qv::script {
namespace {

using testing::Code;
using testing::RunScript;

// An object with by-reference methods, an indexed default member and an
// object property, as the mail client's objects have.
class Gadget : public Object {
 public:
  std::string TypeName() const override { return "Gadget"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<Gadget>("Value", [](Gadget& g) { return g.value; }, [](Gadget& g, const Variant& v) { g.value = v; });
      t.Method<Gadget>(
          "Swap",
          [](Gadget&, Args& a) {
            ArgCount(a, 2, 2, "Swap");
            std::swap(a[0], a[1]);
            return Variant();
          },
          0b11);
      t.Method<Gadget>(
          "Fill",
          [](Gadget&, Args& a) {
            ArgCount(a, 1, 1, "Fill");
            a[0] = Variant("filled");
            return Variant(true);
          },
          0b1);
      // Changes its argument but declares it by value: the caller keeps its own.
      t.Method<Gadget>("Scribble", [](Gadget&, Args& a) {
        a[0] = Variant("scribbled");
        return Variant();
      });
      t.IndexedProperty<Gadget>(
          "Item",
          [](Gadget& g, Args& a) {
            ArgCount(a, 1, 1, "Item");
            return g.items.count(a[0].ToLong()) ? g.items[a[0].ToLong()] : Variant();
          },
          [](Gadget& g, Args& a, const Variant& v) {
            ArgCount(a, 1, 1, "Item");
            g.items[a[0].ToLong()] = v;
          });
      t.ObjectProperty<Gadget>("Child", [](Gadget& g) { return g.child; },
                               [](Gadget& g, const Variant& v) { g.child = v; });
      t.Method<Gadget>("Fail", [](Gadget&, Args&) -> Variant {
        throw AutomationError(err::MAPI_E_NOT_FOUND, "Gadget", "The item was not found.");
      });
      // A fault that is no automation error.
      t.Method<Gadget>("Crash", [](Gadget&, Args&) -> Variant { throw std::out_of_range("bug"); });
      t.Default("Item");
      return t;
    }();
    return table;
  }
  Variant value;
  std::map<long, Variant> items;
  Variant child = Variant::Nothing();
};

struct ObjectCase {
  const char* name;
  const char* code;
  const char* result;
};

class ObjectCalls : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(ObjectCalls, Run) {
  const ObjectCase& c = GetParam();
  Interpreter in;
  in.AddObject("Gadget", std::make_shared<Gadget>());
  auto o = RunScript(in, c.code);
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, c.result) << o;
}

const ObjectCase kObjectCalls[] = {
    {"ByRefVariablesWrittenBack", R"(
Function Main()
  a = 1 : b = 2
  Gadget.Swap a, b
  Main = a & b
End Function)", "21"},
    {"ByRefInCallStatement", R"(
Function Main()
  a = "x" : b = "y"
  Call Gadget.Swap(a, b)
  Main = a & b
End Function)", "yx"},
    {"ByRefArrayElementsWrittenBack", R"(
Function Main()
  Dim arr(1)
  arr(0) = "first" : arr(1) = "second"
  Gadget.Swap arr(0), arr(1)
  Main = arr(0) & " " & arr(1)
End Function)", "second first"},
    {"ByRefInAnExpressionCall", R"(
Function Main()
  ok = Gadget.Fill(target)
  Main = ok & " " & target
End Function)", "True filled"},
    {"ParenthesisedArgumentIsNotWrittenBack", R"(
Function Main()
  a = 1 : b = 2
  Gadget.Swap (a), b
  Main = a & b
End Function)", "11"},
    {"PropertyArgumentIsNotWrittenBack", R"(
Function Main()
  Gadget.Value = "prop"
  b = "var"
  Gadget.Swap Gadget.Value, b
  Main = Gadget.Value & " " & b
End Function)", "prop prop"},
    {"ByValParameterNotWrittenBack", R"(
Function Main()
  v = "mine"
  Gadget.Scribble v
  Main = v
End Function)", "mine"},
    {"ConstantsStayConstant", R"(
Const K = "k"
Function Main()
  b = "b"
  Gadget.Swap K, b
  Main = K & b
End Function)", "kk"},
    {"DefaultMemberReadAndWrite", R"(
Function Main()
  Gadget(3) = "three"
  Gadget.Item(4) = "four"
  Main = Gadget(3) & " " & Gadget.Item(4)
End Function)", "three four"},
    {"ObjectPropertiesAndChains", R"(
Class Leaf
  Public Name
End Class
Function Main()
  Set Gadget.Child = New Leaf
  Gadget.Child.Name = "leaf"
  Main = TypeName(Gadget.Child) & " " & Gadget.Child.Name
End Function)", "Leaf leaf"},
    {"WithOnAnAutomationObject", R"(
Function Main()
  With Gadget
    .Value = 41
    .Value = .Value + 1
    Main = .Value
  End With
End Function)", "42"},
    {"ObjectErrorsKeepNumberAndText", R"(
Function Main()
  On Error Resume Next
  Gadget.Fail
  Main = Hex(Err.Number) & " " & Err.Description & " " & Err.Source
End Function)", "8004010F The item was not found. Gadget"},
    {"FaultsBelowTheScriptAreInternalErrors", R"(
Function Main()
  On Error Resume Next
  Gadget.Crash
  Main = Err.Number & " " & Err.Description
End Function)", "51 Internal error"},
    {"UnknownMemberIs438", R"(
Function Main()
  On Error Resume Next
  Gadget.NoSuchThing 1
  Main = Err.Number
End Function)", "438"},
};

INSTANTIATE_TEST_SUITE_P(Table, ObjectCalls, ::testing::ValuesIn(kObjectCalls),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Collections, ScriptsReadAndWriteACollection) {
  auto col = Collection::Create();
  col->Add(Variant("seed"), std::string("s"));
  Interpreter in;
  in.AddObject("Items", col);
  auto o = RunScript(in, R"(
Function Main()
  Items.Add "alpha", "a"
  Items.Add "beta", "b", 1
  For Each v In Items
    s = s & v & ","
  Next
  On Error Resume Next
  Items.Add "again", "A"
  dup = Err.Number
  Err.Clear
  x = Items("missing")
  missing = Err.Number
  On Error GoTo 0
  Items.Remove "s"
  Main = s & " " & Items.Count & " " & Items("A") & " " & Items(1) & " " & dup & " " & missing
End Function)");
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, "beta,seed,alpha, 2 alpha beta 457 5") << o;
  // The C++ side sees what the script did.
  EXPECT_EQ(col->Count(), 2);
  EXPECT_EQ(col->Item(Variant("b")).ToString(), "beta");
}

TEST(Collections, ForEachOverAnEmptyCollectionRunsNothing) {
  Interpreter in;
  in.AddObject("Items", Collection::Create());
  auto o = RunScript(in, "Function Main()\n  Main = \"none\"\n  For Each v In Items\n    Main = v\n  Next\nEnd Function");
  EXPECT_EQ(o.result, "none") << o;
}

TEST(NamedObjects, AddMembersMakesMembersGlobal) {
  auto g = std::make_shared<Gadget>();
  g->value = Variant("from object");
  Interpreter in;
  in.AddObject("Host", g, true);
  auto o = RunScript(in, R"(
Function Main()
  Main = Value
  Value = "changed"
End Function)");
  EXPECT_EQ(o.result, "from object") << o;
  EXPECT_EQ(g->value.ToString(), "changed");
}

TEST(NamedObjects, CannotBeReassignedOrAddedTwice) {
  Interpreter in;
  in.AddObject("Host", std::make_shared<Gadget>());
  auto o = RunScript(in, "Set Host = Nothing");
  EXPECT_EQ(o.error, rerr::IllegalAssignment) << o;
  EXPECT_THROW(in.AddObject("host", std::make_shared<Gadget>()), ScriptError);
}

TEST(NamedObjects, CreateObjectGoesThroughTheProgIdRegistry) {
  ScopedProgId fake("Test.Gadget", [] { return std::make_shared<Gadget>(); });
  auto o = RunScript(R"(
Function Main()
  Set g = CreateObject("Test.Gadget")
  g.Value = 5
  Main = TypeName(g) & g.Value & IsObject(g)
End Function)");
  EXPECT_EQ(o.result, "Gadget5True") << o;
}

TEST(RunArguments, ByRefParametersComeBackToTheCaller) {
  Interpreter in;
  in.AddCode(Code(R"(
Function Main(Item, ClientObject, ByVal Flag)
  Set ClientObject = Item
  Item.Value = "touched"
  Flag = "ignored"
  Main = TypeName(Item)
End Function)"));
  auto item = std::make_shared<Gadget>();
  Args args{Variant(ObjectPtr(item)), Variant::Nothing(), Variant("flag")};
  EXPECT_EQ(in.Run("Main", args).ToString(), "Gadget");
  EXPECT_EQ(args[1].AsObject(), item);       // by reference: replaced
  EXPECT_EQ(args[2].ToString(), "flag");     // ByVal: kept
  EXPECT_EQ(item->value.ToString(), "touched");
}

// ----- the script's own classes -----

const char* kAccount = R"(
Class Account
  Private m_balance
  Public Owner
  Private Sub Class_Initialize()
    m_balance = 100
  End Sub
  Public Property Get Balance()
    Balance = m_balance
  End Property
  Public Property Let Balance(v)
    If v < 0 Then Err.Raise 5
    m_balance = v
  End Property
  Public Default Function Describe()
    Describe = Owner & ":" & Me.Balance
  End Function
  Public Sub Deposit(ByVal amount, ByRef receipt)
    Balance = m_balance + amount
    receipt = "ok " & m_balance
  End Sub
  Private Function Secret()
    Secret = "hidden"
  End Function
  Public Function Peek()
    Peek = Secret()
  End Function
End Class
)";

TEST(Classes, PropertiesMethodsAndDefaultMember) {
  auto o = RunScript(std::string(kAccount) + R"(
Function Main()
  Set a = New Account
  a.Owner = "ann"
  a.Deposit 50, r
  a.Balance = a.Balance + 1
  Main = a & " " & r & " " & a.Peek() & " " & TypeName(a)
End Function)");
  EXPECT_EQ(o.error, 0) << o;
  EXPECT_EQ(o.result, "ann:151 ok 150 hidden Account") << o;
}

TEST(Classes, MembersHideGlobalsOfTheSameName) {
  auto o = RunScript(R"(
Dim Label
Label = "global"
Class Tag
  Private m_text
  Public Property Let Label(v)
    m_text = "member " & v
  End Property
  Public Property Get Label()
    Label = m_text
  End Property
  Public Sub Fill()
    Label = "x"
  End Sub
End Class
Function Main()
  Set t = New Tag
  t.Fill
  Main = t.Label & " / " & Label
End Function)");
  EXPECT_EQ(o.result, "member x / global") << o;
}

TEST(Classes, PrivateMembersAreHiddenOutside) {
  auto o = RunScript(std::string(kAccount) + "Set a = New Account\nx = a.Secret()\n");
  EXPECT_EQ(o.error, err::NoSuchMember) << o;
  auto field = RunScript(std::string(kAccount) + "Set a = New Account\nx = a.m_balance\n");
  EXPECT_EQ(field.error, err::NoSuchMember) << field;
}

TEST(Classes, ErrorsInPropertyLetReachTheCaller) {
  auto o = RunScript(std::string(kAccount) + "Set a = New Account\na.Balance = -1\n");
  EXPECT_EQ(o.error, err::InvalidCall) << o;
  EXPECT_EQ(o.line, 11) << o;  // the Err.Raise inside the property
}

TEST(Classes, InstancesAreAutomationObjectsForCpp) {
  Interpreter in;
  in.AddCode(Code(kAccount) + "Dim acct\nSet acct = New Account\n");
  Variant acct = in.Eval("acct");
  ASSERT_TRUE(acct.IsObject());
  ObjectPtr obj = acct.AsObject();
  EXPECT_EQ(obj->TypeName(), "Account");
  EXPECT_TRUE(obj->HasMember("Balance"));
  EXPECT_FALSE(obj->HasMember("Secret"));
  EXPECT_EQ(obj->ByRefMask("Deposit"), 0b10u);
  Args args{Variant::Integer(5), Variant()};
  obj->Call("Deposit", args);
  EXPECT_EQ(args[1].ToString(), "ok 105");
  EXPECT_EQ(obj->Get("Balance").ToString(), "105");
  obj->Let("Owner", Variant("bob"));
  EXPECT_EQ(Variant(obj).Value().ToString(), "bob:105");
}

}  // namespace
}  // namespace qv::script
