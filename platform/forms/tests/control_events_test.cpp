// Events of the controls: what a change by code raises against what a
// person's action raises, and the key events passed by reference.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/button_controls.h"
#include "platform/forms/form_page.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/multipage.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {
namespace {

using testing::EventLog;

// One control on a form page, with its event log.
struct Case {
  const char* name;
  // Builds the control and its entries before the log is attached, so events raised by the setup
  // cannot show up in the expected list.
  std::function<ControlPtr(FormPage&)> make;
  // Receives the base type; cases that need a member of the concrete control get at it through As.
  std::function<void(Control&)> act;
  const char* events;  // event names raised, in order
};

ControlPtr MakeText(FormPage& p) { return p.Add<TextBox>("txt"); }
// Leaves both entries unchosen, so a case that picks one sees a real change. MakeList does the
// same for the list box.
ControlPtr MakeCombo(FormPage& p) {
  auto c = p.Add<ComboBox>("cbo");
  c->AddItem(Variant("Red"));
  c->AddItem(Variant("Green"));
  return c;
}
ControlPtr MakeList(FormPage& p) {
  auto c = p.Add<ListBox>("lst");
  c->AddItem(Variant("One"));
  c->AddItem(Variant("Two"));
  return c;
}
ControlPtr MakeCheck(FormPage& p) { return p.Add<CheckBox>("chk"); }

template <class C>
C& As(Control& c) {
  // Casting to a reference throws std::bad_cast when a case pairs an action with the wrong
  // control, where a pointer cast would yield null.
  return dynamic_cast<C&>(c);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "text typed" becomes
// "text_typed". Two names that differ only in punctuation would end up equal and be rejected as
// duplicates.
std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
  std::string n = p.param.name;
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (auto& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
}

class ControlEventTable : public ::testing::TestWithParam<Case> {};

TEST_P(ControlEventTable, RaisesTheEventsOfTheChange) {
  const Case& c = GetParam();
  // Held in a local so that the page lives until the action has run and the log has been compared.
  auto page = std::make_shared<FormPage>("General");
  ControlPtr control = c.make(*page);
  EventLog log(*control);
  c.act(*control);
  EXPECT_EQ(log.Names(), c.events) << c.name;
}

// Click marks a choice: combo text "green" matches the entry Green whatever the case and raises
// it, while "Blue" matches nothing and raises Change alone. In the same way a check box raises
// Click for True but not for Null.
INSTANTIATE_TEST_SUITE_P(
    Controls, ControlEventTable,
    ::testing::Values(
        // Code changes raise Change (and Click where the value picks an entry or ticks a box).
        Case{"text by code", MakeText, [](Control& c) { As<TextBox>(c).SetText("abc"); }, "Change"},
        Case{"text by code, same text", MakeText,
             [](Control& c) {
               As<TextBox>(c).SetText("abc");
               // The repeated text is no change, so the two calls give a single Change.
               As<TextBox>(c).SetText("abc");
             },
             "Change"},
        Case{"text Value by name", MakeText, [](Control& c) { c.Let("Value", Variant("x")); }, "Change"},
        Case{"text typed", MakeText, [](Control& c) { c.UserType("ab"); },
             "KeyDown KeyPress Change KeyUp KeyDown KeyPress Change KeyUp"},
        Case{"combo ListIndex by code", MakeCombo, [](Control& c) { As<ComboBox>(c).SetListIndex(1); }, "Change Click"},
        Case{"combo Text matching an entry", MakeCombo, [](Control& c) { As<ComboBox>(c).SetText("green"); },
             "Change Click"},
        Case{"combo Text matching none", MakeCombo, [](Control& c) { As<ComboBox>(c).SetText("Blue"); }, "Change"},
        Case{"combo picked by a person", MakeCombo, [](Control& c) { As<ComboBox>(c).UserPick(0); },
             "DropButtonClick Change Click"},
        Case{"combo typed", MakeCombo, [](Control& c) { c.UserType("R"); }, "KeyDown KeyPress Change KeyUp"},
        Case{"list ListIndex by code", MakeList, [](Control& c) { As<ListBox>(c).SetListIndex(0); }, "Change Click"},
        Case{"list chosen by a person", MakeList, [](Control& c) { As<ListBox>(c).UserSelect(1); }, "Change Click"},
        Case{"list Clear with a row chosen", MakeList,
             [](Control& c) {
               As<ListBox>(c).SetListIndex(0);
               // Clearing the list loses the chosen row, which raises a Change but no Click,
               // because nothing new was chosen. The first two events come from SetListIndex.
               As<ListBox>(c).Clear();
             },
             "Change Click Change"},
        Case{"check box by code", MakeCheck, [](Control& c) { c.Let("Value", Variant(true)); }, "Change Click"},
        Case{"check box to Null by code", MakeCheck, [](Control& c) { c.Let("Value", Variant::Null()); }, "Change"},
        Case{"check box clicked", MakeCheck, [](Control& c) { c.UserClick(); }, "MouseDown Change Click MouseUp"},
        Case{"check box space bar", MakeCheck, [](Control& c) { c.UserKey(key::Space, 0, key::Space); },
             "KeyDown KeyPress Change Click KeyUp"}),
    CaseName);

// KeyPress passes KeyAscii by reference: 0 drops the character, another code replaces it.
class KeyPressTest : public ::testing::Test {
 protected:
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("General");
  // Declared after the page because its initializer adds the box to it.
  std::shared_ptr<TextBox> text = page->Add<TextBox>("txtPhone");
};

TEST_F(KeyPressTest, KeyAsciiSetToZeroCancelsTheCharacterButNotTheEvents) {
  // The handler writes to the argument array itself, and the control reads element 0 back after
  // the event to decide what to insert.
  auto sink = text->Events().On("KeyPress", [](Args& a) { a[0] = Variant::Integer(0); });
  EventLog log(*text);
  text->UserType("12");
  EXPECT_EQ(text->Text(), "");
  EXPECT_EQ(log.Count("KeyPress"), 2);
  EXPECT_EQ(log.Count("Change"), 0);
}

TEST_F(KeyPressTest, KeyAsciiChangedReplacesTheCharacter) {
  auto sink = text->Events().On("KeyPress", [](Args& a) {
    long k = a[0].ToLong();
    // Lower-case letters stand 32 above their capitals, so 97 becomes 65 and "a" turns into "A".
    // The "1" lies outside the range and passes through unchanged.
    if (k >= 'a' && k <= 'z') a[0] = Variant::Integer(k - 32);
  });
  text->UserType("ab1");
  EXPECT_EQ(text->Text(), "AB1");
}

TEST_F(KeyPressTest, KeyCodeSetToZeroInKeyDownDropsTheKey) {
  // Cancelling here is stronger than in KeyPress: neither KeyPress nor KeyUp follows, so the log
  // ends with KeyDown.
  auto sink = text->Events().On("KeyDown", [](Args& a) { a[0] = Variant::Integer(0); });
  EventLog log(*text);
  text->UserType("x");
  EXPECT_EQ(text->Text(), "");
  EXPECT_EQ(log.Names(), "KeyDown");
}

TEST_F(KeyPressTest, KeyPressSeesTheCharacterCodeAndKeyDownTheKeyCode) {
  EventLog log(*text);
  text->UserType("a");
  // One character gives four lines: KeyDown, KeyPress, Change and KeyUp. KeyDown carries the key,
  // 65 for the A key whatever the case, with a shift state of 0; KeyPress carries the character,
  // 97 for "a".
  ASSERT_EQ(log.Lines().size(), 4u);
  EXPECT_EQ(log.Lines()[0], "KeyDown 65 0");
  EXPECT_EQ(log.Lines()[1], "KeyPress 97");
}

TEST_F(KeyPressTest, ALockedBoxRaisesKeyEventsButTakesNoCharacter) {
  // Compared with an unlocked box, only the Change between KeyPress and KeyUp is absent.
  text->SetLocked(true);
  EventLog log(*text);
  text->UserType("9");
  EXPECT_EQ(text->Text(), "");
  EXPECT_EQ(log.Names(), "KeyDown KeyPress KeyUp");
}

TEST_F(KeyPressTest, BackspaceAndMaxLength) {
  text->SetMaxLength(3);
  // The fourth character would exceed the limit of 3 and is dropped. Backspace then takes off the
  // "c", and the replacement swaps the whole text, fitting the limit exactly.
  text->UserType("abcd");
  EXPECT_EQ(text->Text(), "abc");
  text->UserKey(key::Back, 0, key::Back);
  EXPECT_EQ(text->Text(), "ab");
  text->UserReplaceText("xyz");
  EXPECT_EQ(text->Text(), "xyz");
}

TEST(ComboKeys, AFolderListDropsEveryKeyThroughKeyDown) {
  // What the product does with a "Folder:alias" combo: KeyCode = 0 in KeyDown.
  auto page = std::make_shared<FormPage>("General");
  auto combo = page->Add<ComboBox>("cboCompany");
  combo->AddItem(Variant("Acme"));
  auto sink = combo->Events().On("KeyDown", [](Args& a) { a[0] = Variant::Integer(0); });
  EventLog log(*combo);
  // Each key is stopped at its own KeyDown, so two characters leave two events and the text stays
  // empty.
  combo->UserType("Ac");
  EXPECT_EQ(combo->Text(), "");
  EXPECT_EQ(log.Names(), "KeyDown KeyDown");
}

TEST(ComboKeys, TypingAnEntrysTextMakesItCurrentWithoutClick) {
  auto page = std::make_shared<FormPage>("General");
  auto combo = page->Add<ComboBox>("cbo");
  combo->AddItem(Variant("Ab"));
  EventLog log(*combo);
  // The finished text "ab" matches the entry "Ab" without regard to case, so the index becomes 0.
  // Each character raises a Change, but a match reached by typing raises no Click, whereas setting
  // the text by code does.
  combo->UserType("ab");
  EXPECT_EQ(combo->ListIndex(), 0);
  EXPECT_EQ(log.Count("Click"), 0);
  EXPECT_EQ(log.Count("Change"), 2);
}

TEST(OptionButtons, SettingOneClearsTheOthersOfItsContainer) {
  auto page = std::make_shared<FormPage>("General");
  auto a = page->Add<OptionButton>("optA");
  auto b = page->Add<OptionButton>("optB");
  // Set before the logs are attached, so the first button's log holds only the Change raised when
  // the other button clears it; losing the mark gives no Click.
  a->SetChecked(true);
  EventLog logA(*a), logB(*b);
  b->UserClick();
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(logA.Names(), "Change");
  EXPECT_EQ(logB.Names(), "MouseDown Change Click MouseUp");
}

TEST(CommandButtons, ValueTrueClicksAndDefaultIsUniqueInTheWindow) {
  auto page = std::make_shared<FormPage>("General");
  auto ok = page->Add<CommandButton>("cmdOK");
  auto cancel = page->Add<CommandButton>("cmdCancel");
  EventLog log(*ok);
  // Assigning True runs the button's Click without the mouse events a person's click would bring.
  ok->Let("Value", Variant(true));
  EXPECT_EQ(log.Names(), "Click");
  ok->SetDefault(true);
  // Making one button the default takes the mark from the one that had it.
  cancel->SetDefault(true);
  EXPECT_FALSE(ok->IsDefault());
  EXPECT_TRUE(cancel->IsDefault());
}

TEST(CheckBoxValues, TheDialectDecidesHowValueReads) {
  auto page = std::make_shared<FormPage>("General");
  auto box = page->Add<CheckBox>("chk");
  // 2 stands for the grey state. This dialect reads that state as Null and the others as Boolean;
  // the WindowForm dialect reads numbers, 1 for ticked and 2 for grey.
  box->SetValue(Variant::Long(2));
  EXPECT_TRUE(box->GetValue().IsNull());
  box->SetValue(Variant(true));
  EXPECT_EQ(box->GetValue().Type(), VarType::Boolean);
  // Switching the dialect changes only how the value is read: the box ticked by True before the
  // switch now reads as 1.
  box->SetDialect(Dialect::WindowForm);
  EXPECT_EQ(box->GetValue().ToLong(), 1);
  box->SetValue(Variant::Null());
  EXPECT_EQ(box->GetValue().ToLong(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { box->SetValue(Variant::Long(7)); }), 380);
  // A person's click on a grey box ticks it.
  box->UserClick();
  EXPECT_EQ(box->GetState(), CheckBox::State::Checked);
}

}  // namespace
}  // namespace qv::forms
