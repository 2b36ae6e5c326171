// A form's script function found in its script text and run in a script
// control of its own.
#include "addin/controls/form_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/script/script_control.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// An item whose form has that script (a one-off form the item carries when
// `oneOff`).
Variant FormItem(const std::string& script, bool oneOff = false) {
  // Only the members that the lookup and the test scripts read are given. FullName is there for
  // the script that joins the values of its arguments into one text.
  auto description = FakeObject::Make("FormDescription");
  description->With("ScriptText", Variant(script)).With("OneOff", Variant(oneOff));
  auto item = FakeObject::Make("ContactItem");
  item->With("FormDescription", Variant(ObjectPtr(description))).With("FullName", Variant("Ann Lee"));
  return Variant(ObjectPtr(item));
}

// Answers 0 when told to save and 1 when not, so the result alone shows whether the flag reached
// the script with its value intact.
constexpr const char* kCloseScript =
    "Function After_Item_Close(oClient, oItem, oApp, bSave)\r\n"
    "  If bSave Then\r\n"
    "    After_Item_Close = 0\r\n"
    "  Else\r\n"
    "    After_Item_Close = 1\r\n"
    "  End If\r\n"
    "End Function\r\n";

// The text is taken from the function's name up to the first "end func" in any letter case, and a
// fresh "End Function" is put after it. The heading is rewritten with the name as the caller
// spelled it, which is why "after_item_close" comes out as "After_Item_Close". The line break
// before the original end stays, and this gives the blank line in the expected texts.
TEST(FormScriptFunctionTest, TheFunctionsTextIsMadePublicAndCutBeforeItsFirstEndFunc) {
  // The search is plain text matching and knows no script syntax. In the comment "' we end
  // functions here" the cut falls after "' we ", so the line "x = 1" is lost. A longer name such
  // as After_Item_Close2 is taken as well, because only its beginning is compared.
  const struct {
    const char* name;
    std::string script;
    bool oneOff;
    std::string expected;
  } cases[] = {
      {"the function", "Dim x\r\nFunction After_Item_Close(oClient, oItem, oApp, bSave)\r\n  x = 1\r\nEnd Function\r\n",
       false,
       "Public function After_Item_Close(oClient, oItem, oApp, bSave)\r\n  x = 1\r\n\r\nEnd Function"},
      {"any letter case", "FUNCTION after_item_close()\r\nEND FUNCTION", false,
       "Public function After_Item_Close()\r\n\r\nEnd Function"},
      {"a name that only begins so", "Function After_Item_Close2()\r\nEnd Function", false,
       "Public function After_Item_Close2()\r\n\r\nEnd Function"},
      {"cut at an \"end func\" in a comment",
       "Function After_Item_Close()\r\n  ' we end functions here\r\n  x = 1\r\nEnd Function", false,
       "Public function After_Item_Close()\r\n  ' we \r\nEnd Function"},
      {"no such function", "Function Item_Open()\r\nEnd Function", false, ""},
      {"no end after it", "Function After_Item_Close()\r\n  x = 1\r\n", false, ""},
      {"a one-off form the item carries", kCloseScript, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFormScriptFunction(FormItem(c.script, c.oneOff), "After_Item_Close"), c.expected) << c.name;
  }
  // An item without a form description and no item at all give the same empty text as a form
  // without the function, with no error let out.
  EXPECT_EQ(GetFormScriptFunction(Variant(ObjectPtr(FakeObject::Make("ContactItem"))), "After_Item_Close"), "")
      << "no form description";
  EXPECT_EQ(GetFormScriptFunction(Variant::Nothing(), "After_Item_Close"), "");
}

// Gives the runner a session with a named client and an application object, so that a script can
// prove which objects it was handed.
class FormScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runner's script control is made by its ProgID, so the ProgIDs have to be registered
    // before a test runs a script.
    script::RegisterProgIds();
    client->With("Name", Variant("Quorvel"));
    objects.ClientObject = Variant(ObjectPtr(client));
  }

  FakePtr client = FakeObject::Make("ClientObject");
  runtime::SessionObjects objects{Variant(ObjectPtr(FakeObject::Make("Application")))};
  runtime::test::RecordingBoxes boxes;
  // Declared last because members are built in order of declaration and the runner is made from
  // the objects and boxes above it.
  FormScriptRunner runner{objects, boxes};
};

// Runs the closing script with both values of the flag first, then a script that reads all four
// arguments and overwrites three of them.
TEST_F(FormScriptRunnerTest, TheFunctionGetsTheClientTheItemTheApplicationAndTheFlag) {
  for (const bool save : {true, false}) {
    Variant result;
    bool flag = save;
    EXPECT_EQ(runner.RunFormScriptFunction("After_Item_Close", FormItem(kCloseScript), result, flag),
              FormScriptRun::Ran);
    EXPECT_EQ(result.ToLong(), save ? 0 : 1);
  }
  // VBScript passes arguments by reference unless told otherwise, so the script can write to its
  // parameters. The new flag has to come back to the caller, whereas setting the client and the
  // application to Nothing must not empty the session's own references.
  const std::string script =
      "Function Describe(oClient, oItem, oApp, bFlag)\r\n"
      "  Describe = oClient.Name & \"|\" & oItem.FullName & \"|\" & TypeName(oApp) & \"|\" & bFlag\r\n"
      "  bFlag = False\r\n"
      "  Set oClient = Nothing\r\n"
      "  Set oApp = Nothing\r\n"
      "End Function\r\n";
  Variant result;
  bool flag = true;
  EXPECT_EQ(runner.RunFormScriptFunction("Describe", FormItem(script), result, flag), FormScriptRun::Ran);
  EXPECT_EQ(result.ToString(), "Quorvel|Ann Lee|Application|True");
  EXPECT_FALSE(flag) << "the flag comes back";
  EXPECT_EQ(objects.ClientObject.AsObject(), ObjectPtr(client)) << "the session keeps its own";
  EXPECT_TRUE(objects.Application.HoldsObject());
  EXPECT_TRUE(boxes.prompts.empty());
}

// The script takes three parameters, so passing the flag as a fourth argument would make the call
// fail. The script answers True and the caller gets False. The name is written BEFORE_Save in the
// script and Before_Save in the call, so letter case does not matter here either.
TEST_F(FormScriptRunnerTest, ABeforeFunctionGetsThreeArgumentsAndItsAnswerNegated) {
  const std::string script = "Function BEFORE_Save(oClient, oItem, oApp)\r\n  BEFORE_Save = True\r\nEnd Function\r\n";
  Variant result;
  bool flag = true;
  EXPECT_EQ(runner.RunFormScriptFunction("Before_Save", FormItem(script), result, flag), FormScriptRun::Ran);
  EXPECT_EQ(result.ToBool(), false);
}

// Missing is an outcome of its own, apart from a failure: nothing is prompted and the result is
// left untouched. The three items have another function only, a function with no end, and a
// one-off form whose function would otherwise be found.
TEST_F(FormScriptRunnerTest, AFormWithoutTheFunctionRunsNothingAndKeepsTheResult) {
  for (const Variant& item : {FormItem("Function Item_Open()\r\nEnd Function"),
                              FormItem("Function After_Item_Close(a, b, c, d)\r\n  x = 1\r\n"),
                              FormItem(kCloseScript, true)}) {
    // Starts with a value no script here returns, so a write to the result would be seen.
    Variant result("kept");
    bool flag = false;
    EXPECT_EQ(runner.RunFormScriptFunction("After_Item_Close", item, result, flag), FormScriptRun::Missing);
    EXPECT_EQ(result.ToString(), "kept");
  }
  EXPECT_TRUE(boxes.prompts.empty());
}

// Each read of the description makes it from the item's form anew: a run
// finds its function in the same script it compiles, read once.
TEST_F(FormScriptRunnerTest, ARunReadsTheFormsDescriptionOnce) {
  // Both outcomes are checked, since finding no function must not lead to a second read either.
  for (const bool hasFunction : {true, false}) {
    const std::string script = hasFunction ? kCloseScript : "Function Item_Open()\r\nEnd Function";
    auto description = FakeObject::Make("FormDescription");
    description->With("ScriptText", Variant(script)).With("OneOff", Variant(false));
    auto item = FakeObject::Make("ContactItem");
    item->With("FormDescription", Variant(ObjectPtr(description)));
    Variant result;
    bool flag = true;
    EXPECT_EQ(runner.RunFormScriptFunction("After_Item_Close", Variant(ObjectPtr(item)), result, flag),
              hasFunction ? FormScriptRun::Ran : FormScriptRun::Missing);
    EXPECT_EQ(item->Reads("FormDescription"), 1) << hasFunction;
    EXPECT_EQ(description->Reads("ScriptText"), 1) << hasFunction;
  }
}

// A failed script answered False, which its caller read as an answer of
// its own; it is reported as the failure it is.
TEST_F(FormScriptRunnerTest, AScriptThatFailsIsReportedAndAnswersFalse) {
  // All four scripts contain text that passes the search for the function, so they get as far as
  // the script control and end as Failed, not Missing. The longer name shows the difference:
  // After_Item_Close2 is found by its beginning, but no function called After_Item_Close exists
  // when the run asks for it.
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"a run-time error", "Function After_Item_Close(a, b, c, d)\r\n  Err.Raise 5\r\nEnd Function\r\n"},
      {"a script that does not compile", "Function After_Item_Close(a, b, c, d)\r\n  If Then\r\nEnd Function\r\n"},
      {"only a longer name is defined", "Function After_Item_Close2(a, b, c, d)\r\n  After_Item_Close2 = 1\r\nEnd Function"},
      {"too few parameters", "Function After_Item_Close()\r\n  After_Item_Close = 1\r\nEnd Function\r\n"},
  };
  for (const auto& c : cases) {
    boxes.prompts.clear();
    // Starts as the number 1, so that a result left unwritten cannot pass for the Boolean False
    // expected below.
    Variant result = Variant::Long(1);
    bool flag = false;
    EXPECT_EQ(runner.RunFormScriptFunction("After_Item_Close", FormItem(c.script), result, flag),
              FormScriptRun::Failed)
        << c.name;
    // The type is checked along with the value, because an empty or zero result would also convert
    // to False.
    EXPECT_TRUE(result.IsBoolean() && !result.ToBool()) << c.name;
    ASSERT_EQ(boxes.prompts.size(), 1U) << c.name;
    EXPECT_EQ(boxes.prompts[0].rfind("RunFormScriptFunction - ", 0), 0U) << boxes.prompts[0];
  }
  // With no class behind this ProgID the script control cannot be made, so even a sound script
  // ends as Failed with one prompt.
  ScopedProgId missing("MSScriptControl.ScriptControl", nullptr);
  boxes.prompts.clear();
  Variant result;
  bool flag = false;
  EXPECT_EQ(runner.RunFormScriptFunction("After_Item_Close", FormItem(kCloseScript), result, flag),
            FormScriptRun::Failed)
      << "no script control";
  EXPECT_EQ(boxes.prompts.size(), 1U);
}

}  // namespace
}  // namespace qv::controls
