// The bars as late-bound callers reach them: by name, with optional
// arguments left out, and with For Each.
#include "platform/office/button.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

// Exercises the bars of one contact inspector through GetMember, LetMember and CallMember, which
// take a member's name as a string and its arguments as Variants. SetUp runs before each test,
// opens the window and wraps its bars collection in a Variant, the starting point for the calls by
// name. Some tests mix in typed pointers from the same window and compare object identity, so a
// value reached by name must be the very control the typed call returns.
class ByName : public OfficeTest {
 protected:
  void SetUp() override {
    w = Open(WindowKind::Inspector, "Contact - Ann", "IPM.Contact");
    bars = Variant(ObjectPtr(w.bars->Bars()));
  }
  Window w;
  Variant bars;
};

TEST_F(ByName, TypeNamesAndDefaultMembers) {
  auto standard = GetMember(bars, "", {Variant("Standard")});  // CommandBars("Standard")
  auto controls = GetMember(standard, "Controls");
  // An empty member name asks for the default member, so the bars are indexed here through Item by
  // name, and the controls by caption through their default.
  auto actions = GetMember(GetMember(GetMember(bars, "Item", {Variant("Menu Bar")}), "Controls"), "", {Variant("Actions")});
  // The name reported follows the actual object: control 1 of Standard is a button and Actions a
  // popup, though both come out of a controls collection. A top-level bar's Parent is an Inspector
  // because SetUp opened one.
  const std::vector<std::pair<Variant, const char*>> cases = {
      {bars, "CommandBars"},
      {standard, "CommandBar"},
      {controls, "CommandBarControls"},
      {GetMember(controls, "", {Variant(1)}), "CommandBarButton"},
      {actions, "CommandBarPopup"},
      {GetMember(actions, "CommandBar"), "CommandBar"},
      {GetMember(standard, "Parent"), "Inspector"},
  };
  for (const auto& [value, type] : cases) EXPECT_EQ(TypeNameOf(value), type);
  EXPECT_EQ(GetMember(GetMember(actions, "CommandBar"), "Name").ToString(), "Actions");
}

TEST_F(ByName, ForEachGivesNameAndBuiltIn) {
  // Missing holds the place of the third argument so that true lands in the fourth, Temporary.
  CallMember(bars, "Add", {Variant("Quorvel Links"), Variant(mso::BarTop), Variant::Missing(), Variant(true)});
  std::vector<std::string> custom;
  std::size_t builtIn = 0;
  for (const auto& bar : bars.AsObject()->Enumerate()) {
    if (GetMember(bar, "BuiltIn").ToBool()) ++builtIn;
    else custom.push_back(GetMember(bar, "Name").ToString());
  }
  EXPECT_EQ(custom, std::vector<std::string>{"Quorvel Links"});
  // Exactly one bar is custom, so the built-in bars plus one must equal Count; a bar skipped or
  // listed twice by the enumeration would break the sum.
  EXPECT_EQ(builtIn + 1, static_cast<std::size_t>(GetMember(bars, "Count").ToLong()));
}

TEST_F(ByName, AddSetFindAndDelete) {
  auto bar = CallMember(bars, "Add", {Variant("Quorvel"), Variant(mso::BarTop), Variant(false), Variant(true)});
  auto controls = GetMember(bar, "Controls");
  // Controls.Add(Type, Id, Parameter, Before, Temporary)
  auto first = CallMember(controls, "Add", {Variant(mso::ControlButton), Variant::Missing(), Variant::Missing(),
                                            Variant::Missing(), Variant(true)});
  LetMember(first, "Caption", Variant("&Reply"));
  LetMember(first, "Tag", Variant("Reply"));
  LetMember(first, "Style", Variant(mso::ButtonIconAndCaption));
  LetMember(first, "FaceId", Variant(1974));
  LetMember(first, "BeginGroup", Variant(true));
  LetMember(first, "TooltipText", Variant("Reply to the item"));
  LetMember(first, "State", Variant(mso::ButtonDown));
  // An Id of 0 and an empty Parameter are accepted where the first call passed Missing. Before is
  // 1, so the popup takes the first place and the button moves from Index 1 to 2.
  auto second = CallMember(controls, "Add", {Variant(mso::ControlPopup), Variant(0), Variant(""), Variant(1)});
  LetMember(second, "Caption", Variant("Remove Item"));
  EXPECT_EQ(GetMember(second, "Index").ToLong(), 1);
  EXPECT_EQ(GetMember(first, "Index").ToLong(), 2);
  EXPECT_EQ(GetMember(controls, "", {Variant("reply")}).AsObject(), first.AsObject()) << "caption without '&', any case";
  EXPECT_EQ(GetMember(first, "Id").ToLong(), mso::CustomControlId);
  EXPECT_FALSE(GetMember(first, "BuiltIn").ToBool());
  // ButtonDown reads back as -1, the number late-bound callers compare with.
  EXPECT_EQ(GetMember(first, "State").ToLong(), -1);

  // FindControl(Type, Id, Tag, Visible, Recursive) with criteria left out.
  auto found = CallMember(bar, "FindControl", {Variant::Missing(), Variant::Missing(), Variant("Reply")});
  EXPECT_EQ(found.AsObject(), first.AsObject());
  // A search without a match answers Nothing, whereas indexing the bars by an unknown name raises
  // an error, as the last line of this test shows.
  EXPECT_TRUE(CallMember(bar, "FindControl", {Variant::Missing(), Variant::Missing(), Variant("Nope")}).IsNothing());
  auto byId = CallMember(bars, "FindControl", {Variant::Missing(), Variant(1975)});
  EXPECT_EQ(GetMember(GetMember(byId, "Parent"), "Name").ToString(), "Standard");

  CallMember(first, "Delete");
  EXPECT_EQ(GetMember(controls, "Count").ToLong(), 1);
  CallMember(bar, "Delete");
  EXPECT_THROW(GetMember(bars, "", {Variant("Quorvel")}), AutomationError);
}

TEST_F(ByName, CopyPutsAnEqualControlWhereAsked) {
  auto standard = w.bars->Bars()->Item("Standard");
  auto bar = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  AddButton(bar, "one");
  AddButton(bar, "two");
  auto original = AsButton(FindById(w.bars, 1665));
  original->SetTag("Alias=Contacts;Action=Add");
  // Before is 2, so the copy lands between "one" and "two" and the bar holds three controls until
  // the second Move below takes it back to two.
  auto copy = CallMember(Variant(ObjectPtr(original)), "Copy", {Variant(ObjectPtr(bar)), Variant(2)});
  EXPECT_EQ(GetMember(copy, "Index").ToLong(), 2);
  EXPECT_EQ(GetMember(copy, "Id").ToLong(), 1665);
  EXPECT_TRUE(GetMember(copy, "BuiltIn").ToBool());
  EXPECT_EQ(GetMember(copy, "Tag").ToString(), "Alias=Contacts;Action=Add");
  EXPECT_EQ(GetMember(copy, "Caption").ToString(), "Save and &New");
  EXPECT_EQ(GetMember(copy, "Parent").AsObject(), ObjectPtr(bar));
  EXPECT_EQ(original->Parent(), standard) << "the original stays where it was";

  // Move within a bar and onto another.
  auto moved = std::dynamic_pointer_cast<CommandBarControl>(copy.AsObject());
  moved->Move(bar, 1);
  EXPECT_EQ(moved->Index(), 1);
  moved->Move(standard, 1);
  EXPECT_EQ(standard->Item(Variant(1)), moved);
  EXPECT_EQ(bar->Count(), 2);
}

TEST_F(ByName, OnActionMakesABuiltInCustom) {
  auto print = AsButton(FindById(w.bars, 4));
  EXPECT_TRUE(print->BuiltIn());
  // Setting OnAction turns BuiltIn false but leaves the Id at 4, so a built-in Id alone does not
  // prove that a control is still built-in.
  LetMember(Variant(ObjectPtr(print)), "OnAction", Variant("PrintItNow"));
  EXPECT_FALSE(print->BuiltIn());
  EXPECT_EQ(print->Id(), 4);
  print->Execute();
  EXPECT_TRUE(office.DefaultActions().empty()) << "its Office action no longer runs";
}

}  // namespace
}  // namespace qv::office::testing
