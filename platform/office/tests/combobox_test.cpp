// Combo boxes: 1-based list positions, the chosen entry, and what each kind
// of box takes.
#include "platform/office/combobox.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class ComboBox : public OfficeTest {
 protected:
  std::shared_ptr<CommandBarComboBox> Make(std::int32_t type, std::vector<std::string> entries) {
    if (!window.bars) window = Open(WindowKind::Inspector, "Task", "IPM.Task");
    auto combo = AsCombo(window.bars->Bars()->Item("Standard")->Add(type, 0, {}, 0, true));
    for (auto& e : entries) combo->AddItem(std::move(e));
    return combo;
  }
  Window window;
};

TEST_F(ComboBox, ListIndexCountsFromOne) {
  auto combo = Make(mso::ControlComboBox, {"", "Open", "Done"});
  EXPECT_EQ(combo->ListCount(), 3);
  EXPECT_EQ(combo->ListIndex(), 0) << "nothing chosen yet";

  struct Step {
    const char* name;
    std::function<void()> act;
    std::int32_t listIndex;
    std::string text;
  };
  const std::vector<Step> steps = {
      {"choose 2", [&] { combo->SetListIndex(2); }, 2, "Open"},
      {"choose the empty first entry", [&] { combo->SetListIndex(1); }, 1, ""},
      {"text of an entry", [&] { combo->SetText("Done"); }, 3, "Done"},
      {"text of no entry", [&] { combo->SetText("Waiting"); }, 0, "Waiting"},
      {"choose none", [&] { combo->SetListIndex(0); }, 0, ""},
      {"insert before the chosen entry", [&] { combo->SetListIndex(3); combo->AddItem("New", 1); }, 4, "Done"},
      {"remove the chosen entry", [&] { combo->RemoveItem(4); }, 0, "Done"},
      {"rename an entry to the text", [&] { combo->SetList(2, "Done"); }, 2, "Done"},
      {"clear keeps the text", [&] { combo->Clear(); }, 0, "Done"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(combo->ListIndex(), s.listIndex);
    EXPECT_EQ(combo->Text(), s.text);
  }
  EXPECT_EQ(combo->ListCount(), 0);
}

TEST_F(ComboBox, APersonsChoiceRaisesChangeWithTheChoiceInPlace) {
  auto combo = Make(mso::ControlComboBox, {"Open", "Done"});
  combo->SetTag("QV Status");
  std::vector<std::pair<std::int32_t, std::string>> seen;
  auto c = combo->Events().On("Change", [&](Args& a) {
    auto ctrl = std::dynamic_pointer_cast<CommandBarComboBox>(a[0].AsObject());
    seen.emplace_back(ctrl->ListIndex(), ctrl->Text());
  });
  EXPECT_TRUE(combo->UserSelect(2));
  EXPECT_TRUE(combo->UserType("Something else"));
  EXPECT_FALSE(combo->UserSelect(3)) << "no third entry";
  combo->SetEnabled(false);
  EXPECT_FALSE(combo->UserSelect(1));
  EXPECT_EQ(seen, (std::vector<std::pair<std::int32_t, std::string>>{{2, "Done"}, {0, "Something else"}}));
}

TEST_F(ComboBox, EachKindOfBoxTakesWhatItShould) {
  auto dropdown = Make(mso::ControlDropdown, {"A", "B"});
  EXPECT_EQ(dropdown->TypeName(), "CommandBarComboBox");
  dropdown->SetText("B");
  EXPECT_EQ(dropdown->ListIndex(), 2);
  EXPECT_THROW(dropdown->SetText("C"), AutomationError) << "a drop-down list only takes its entries";
  EXPECT_FALSE(dropdown->UserType("C"));

  auto edit = Make(mso::ControlEdit, {});
  edit->SetText("free text");
  EXPECT_EQ(edit->Text(), "free text");
  EXPECT_THROW(edit->AddItem("x"), AutomationError) << "an edit box has no list";
  EXPECT_TRUE(edit->UserType("typed"));
}

TEST_F(ComboBox, ByNameMembers) {
  auto combo = Make(mso::ControlComboBox, {});
  Variant v{ObjectPtr(combo)};
  CallMember(v, "AddItem", {Variant("Open")});
  CallMember(v, "AddItem", {Variant("First"), Variant(1)});
  CallMember(v, "AddItem", {Variant("Done"), Variant::Missing()});
  EXPECT_EQ(GetMember(v, "ListCount").ToLong(), 3);
  EXPECT_EQ(GetMember(v, "List", {Variant(1)}).ToString(), "First");
  LetMember(v, "ListIndex", Variant(3));
  EXPECT_EQ(GetMember(v, "Text").ToString(), "Done");
  LetMember(v, "DropDownWidth", Variant(170));
  LetMember(v, "Style", Variant(mso::ComboLabel));
  EXPECT_EQ(GetMember(v, "DropDownWidth").ToLong(), 170);
  EXPECT_EQ(GetMember(v, "Style").ToLong(), 1);
  EXPECT_FALSE(HasMember(v, "FaceId")) << "a combo box has no face";
  EXPECT_TRUE(HasMember(v, "Tag"));
}

}  // namespace
}  // namespace qv::office::testing
