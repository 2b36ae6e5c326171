// Bad calls raise Office's errors and change nothing.
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

// Makes calls that must fail and checks the number of the AutomationError, in places its text, and
// that the objects stay as they were. SetUp builds a custom bar with exactly two controls, a
// button and a combo box, and several cases rely on that count. One test runs a table of bad calls
// against this shared state; the other deletes the button, then closes the window, and questions
// the pointers it still holds.
class Errors : public OfficeTest {
 protected:
  void SetUp() override {
    w = Open(WindowKind::Explorer, "Inbox", "IPM.Note");
    bars = w.bars->Bars();
    custom = bars->Add("Quorvel", mso::BarTop, false, true);
    button = AddButton(custom, "QV Print");
    combo = AsCombo(custom->Add(mso::ControlComboBox));
  }
  Window w;
  std::shared_ptr<CommandBars> bars;
  BarPtr custom;
  std::shared_ptr<CommandBarButton> button;
  std::shared_ptr<CommandBarComboBox> combo;
};

TEST_F(Errors, NumbersAndTexts) {
  constexpr std::int32_t kFailed = err::E_FAIL;
  struct Case {
    const char* name;
    // Each call is wrapped in a lambda so that it runs inside the loop's try block; run while the
    // table is being built, the first error would end the test.
    std::function<void()> call;
    std::int32_t number;
    const char* description;  // "" when the standard text is enough
  };
  // Several values sit just outside the valid range: the bar has two controls, so Item(3) is the
  // first index past the end, and the combo's list is empty, so even ListIndex 1 is too high.
  const std::vector<Case> cases = {
      {"missing bar", [&] { bars->Item("No Such Bar"); }, err::InvalidCall, "Invalid procedure call or argument"},
      {"bar index 0", [&] { bars->Item(Variant(0)); }, err::InvalidCall, ""},
      {"bar index past the end", [&] { bars->Item(Variant(bars->Count() + 1)); }, err::InvalidCall, ""},
      {"missing control by caption", [&] { bars->Item("Menu Bar")->Item("No Such Menu"); }, err::InvalidCall, ""},
      {"control index past the end", [&] { custom->Item(Variant(3)); }, err::InvalidCall, ""},
      {"bar name in use, any case", [&] { bars->Add("standard"); }, err::InvalidCall, ""},
      {"bar position out of range", [&] { bars->Add("X", 9); }, err::InvalidCall, ""},
      {"control type Office cannot add", [&] { custom->Add(5); }, err::InvalidCall, ""},
      {"control type 0", [&] { custom->Add(mso::ControlCustom); }, err::InvalidCall, ""},
      {"built-in Id Office does not have", [&] { custom->Add(mso::ControlButton, 999999); }, err::InvalidCall, ""},
      {"position past the end", [&] { custom->Add(mso::ControlButton, 0, {}, 4); }, err::InvalidCall, ""},
      {"button state", [&] { button->SetState(1); }, err::InvalidCall, ""},
      {"button style", [&] { button->SetStyle(4); }, err::InvalidCall, ""},
      {"negative width", [&] { button->SetWidth(-1); }, err::InvalidCall, ""},
      {"combo style", [&] { combo->SetStyle(2); }, err::InvalidCall, ""},
      {"list position 0", [&] { combo->List(0); }, err::InvalidCall, ""},
      {"ListIndex past the end", [&] { combo->SetListIndex(1); }, err::InvalidCall, ""},
      {"deleting a built-in bar", [&] { bars->Item("Standard")->Delete(); }, kFailed,
       "Method 'Delete' of object 'CommandBar' failed"},
      {"renaming a built-in bar", [&] { bars->Item("Standard")->SetName("Mine"); }, kFailed, ""},
      {"pasting a face from an empty clipboard", [&] { button->PasteFace(); }, kFailed,
       "Method 'PasteFace' of object 'CommandBarButton' failed"},
      {"copying a face the button does not have", [&] { button->CopyFace(); }, kFailed, ""},
      {"FaceId of a combo box, by name", [&] { LetMember(Variant(ObjectPtr(combo)), "FaceId", Variant(23)); },
       err::NoSuchMember, ""},
      {"too many arguments", [&] { CallMember(Variant(ObjectPtr(button)), "Execute", {Variant(1)}); },
       err::WrongArguments, ""},
  };
  // Counted after SetUp, so the custom bar is included.
  const auto barsBefore = bars->Count();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // Reached only when the call returns normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), c.number);
      if (*c.description) {
        EXPECT_EQ(e.Description(), c.description);
      }
    }
  }
  // Two table rows try to add a bar and four try to add a control, so a half-finished Add would
  // show up in these counts.
  EXPECT_EQ(bars->Count(), barsBefore);
  EXPECT_EQ(custom->Count(), 2);
  // SetState(1) and SetStyle(4) must be refused before anything is stored, leaving the button's
  // initial values.
  EXPECT_EQ(button->State(), mso::ButtonUp);
  EXPECT_EQ(button->Style(), mso::ButtonAutomatic);
}

TEST_F(Errors, GoneControlsAndWindowsFailEveryMember) {
  // Fetched while the window is open, to be tried again after it closes.
  auto held = AsButton(FindById(w.bars, 478));
  button->Delete();
  EXPECT_EQ(custom->Count(), 1);
  try {
    (void)button->Tag();
    ADD_FAILURE() << "a deleted control answered";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::E_FAIL);
    EXPECT_EQ(e.Description(), "Method 'Tag' of object 'CommandBarButton' failed");
  }
  EXPECT_THROW(GetMember(Variant(ObjectPtr(button)), "Caption"), AutomationError);
  // A second Delete raises an error too; it is not silently ignored.
  EXPECT_THROW(button->Delete(), AutomationError);

  w.bars->WindowClosed();
  // The shared pointer keeps the C++ object in memory, but its members fail once the window is
  // closed, even Id, which never changes here.
  for (const char* member : {"Caption", "Id", "Parent", "Index"}) {
    SCOPED_TRACE(member);
    EXPECT_THROW(GetMember(Variant(ObjectPtr(held)), member), AutomationError);
  }
  EXPECT_THROW(held->Execute(), AutomationError);
  // UserClick reports a dead control by returning false, while Execute on the same control throws.
  EXPECT_FALSE(held->UserClick());
  EXPECT_THROW(custom->Count(), AutomationError);
  EXPECT_THROW(bars->Item("Standard"), AutomationError);
  EXPECT_THROW(w.bars->Bars(), AutomationError);
  w.bars->WindowClosed();  // closing twice is harmless
}

}  // namespace
}  // namespace qv::office::testing
