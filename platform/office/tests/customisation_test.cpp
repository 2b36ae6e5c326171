// Temporary controls and bars end with their window; permanent ones live on
// in later windows of the same kind.
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class Customisation : public OfficeTest {
 protected:
  static std::vector<std::string> Tags(const BarPtr& bar) {
    std::vector<std::string> out;
    for (const auto& c : bar->Items()) out.push_back(c->Tag());
    return out;
  }
};

TEST_F(Customisation, TemporaryEndsWithItsWindowPermanentOutlivesIt) {
  struct Case {
    const char* name;
    bool temporary;
    bool closeFirst;  // close the window before opening the next one
    WindowKind nextKind;
    bool seenInNext;
  };
  const std::vector<Case> cases = {
      {"temporary, window closed", true, true, WindowKind::Explorer, false},
      {"temporary, window still open", true, false, WindowKind::Explorer, false},
      {"permanent, window closed", false, true, WindowKind::Explorer, true},
      {"permanent, window still open", false, false, WindowKind::Explorer, true},
      {"permanent, next window of another kind", false, true, WindowKind::Inspector, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    office.Customisations(WindowKind::Explorer).Clear();
    auto first = Open(WindowKind::Explorer, "Inbox");
    auto standard = first.bars->Bars()->Item("Standard");
    auto added = AddButton(standard, "QV Print", c.temporary);
    if (c.closeFirst) first.bars->WindowClosed();
    if (c.closeFirst) {
      EXPECT_FALSE(added->Alive()) << "every control of a closed window is gone, permanent or not";
    }
    auto next = Open(c.nextKind, "Next");
    auto found = FindByTag(next.bars->Bars()->Item("Standard"), "QV Print");
    EXPECT_EQ(found != nullptr, c.seenInNext);
    if (found) {
      EXPECT_NE(found, ControlPtr(added)) << "a window of its own gets a control of its own";
      EXPECT_EQ(found->Caption(), "QV Print");
      EXPECT_FALSE(found->Temporary());
    }
    first.bars->WindowClosed();
    next.bars->WindowClosed();
  }
}

TEST_F(Customisation, LaterWindowsSeeTheStateAtCloseAndThePlaceOnTheBar) {
  auto first = Open(WindowKind::Inspector, "Contact", "IPM.Contact");
  auto standard = first.bars->Bars()->Item("Standard");
  auto views = AsCombo(standard->Add(mso::ControlComboBox, 0, {}, 2, false));  // second, not temporary
  views->SetTag("Views");
  views->SetWidth(180);
  views->AddItem("Quorvel");
  auto saveClose = AsButton(standard->Add(mso::ControlButton, 0, {}, 0, false));
  saveClose->SetTag("Save and Close");
  views->SetWidth(250);  // changed after it was added: the later state counts
  first.bars->WindowClosed();

  auto next = Open(WindowKind::Inspector, "Contact 2", "IPM.Contact");
  auto bar = next.bars->Bars()->Item("Standard");
  auto combo = AsCombo(FindByTag(bar, "Views"));
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->Index(), 2);
  EXPECT_EQ(combo->Width(), 250);
  EXPECT_EQ(combo->Entries(), std::vector<std::string>{"Quorvel"});
  EXPECT_EQ(bar->Item(bar->Count())->Tag(), "Save and Close");

  // The clean-up the product does: deleting the leftover removes it for good.
  combo->Delete();
  next.bars->WindowClosed();
  auto third = Open(WindowKind::Inspector, "Contact 3", "IPM.Contact");
  EXPECT_EQ(FindByTag(third.bars->Bars()->Item("Standard"), "Views"), nullptr);
  EXPECT_NE(FindByTag(third.bars->Bars()->Item("Standard"), "Save and Close"), nullptr);
}

TEST_F(Customisation, PermanentBarsComeBackTemporaryOnesDoNot) {
  auto first = Open(WindowKind::Document, "Letter.doc");
  auto bars = first.bars->Bars();
  auto keep = bars->Add("Quorvel", mso::BarTop, false, false);
  keep->SetVisible(true);
  AddButton(keep, "QV Link to", false);
  AddButton(keep, "QV Scratch", true);  // temporary, on a permanent bar
  auto popup = AsPopup(keep->Add(mso::ControlPopup));
  popup->SetCaption("Mo&re");
  AddButton(popup->Bar(), "QV Deep", false);
  bars->Add("Quorvel Scratch", mso::BarTop, false, true);
  first.bars->WindowClosed();

  auto next = Open(WindowKind::Document, "Memo.doc");
  auto nextBars = next.bars->Bars();
  EXPECT_EQ(nextBars->Find("Quorvel Scratch"), nullptr);
  auto back = nextBars->Find("quorvel");
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->BuiltIn());
  EXPECT_TRUE(back->Visible());
  EXPECT_EQ(Tags(back), (std::vector<std::string>{"QV Link to", ""}));
  EXPECT_NE(FindByTag(back, "QV Deep", true), nullptr);

  back->Delete();
  next.bars->WindowClosed();
  auto third = Open(WindowKind::Document, "Third.doc");
  EXPECT_EQ(third.bars->Bars()->Find("Quorvel"), nullptr);
}

TEST_F(Customisation, MenusKeepPermanentEntriesToo) {
  auto first = Open(WindowKind::Explorer, "Inbox");
  auto actions = first.bars->Bars()->Item("Actions");
  auto entry = AsButton(actions->Add(mso::ControlButton, 0, {}, 1, false));
  entry->SetCaption("Export to Quorvel");
  // Copies are permanent as well.
  auto selectAll = FindById(first.bars, 756);
  selectAll->Copy(first.bars->Bars()->Item("Standard"));
  first.bars->WindowClosed();

  auto next = Open(WindowKind::Explorer, "Contacts");
  auto menu = next.bars->Bars()->Item("Menu Bar")->Item("Actions");
  ASSERT_TRUE(AsPopup(menu));
  EXPECT_EQ(AsPopup(menu)->Bar()->Item(1)->Caption(), "Export to Quorvel");
  FindCriteria byId;
  byId.id = 756;
  auto copy = next.bars->Bars()->Item("Standard")->FindControl(byId);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->BuiltIn());
}

}  // namespace
}  // namespace qv::office::testing
