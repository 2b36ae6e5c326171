// FindControl on a bar (top level or recursive) and on the whole window;
// menus reached by name; what the window's context shows.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/vbruntime.h"
#include "platform/office/button.h"
#include "platform/office/controls.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class Find : public OfficeTest {
 protected:
  void SetUp() override {
    w = Open(WindowKind::Inspector, "Contact - Ann", "IPM.Contact");
    bar = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
    bar->SetVisible(true);
    top = AddButton(bar, "QV Open");
    // Four levels of popups, a button tagged "QV Deep" at the bottom and a
    // button tagged "QV Open" inside the first popup, ahead of `top` in
    // depth-first order only when searching inside popups first.
    BarPtr level = bar;
    for (int i = 1; i <= 4; ++i) {
      auto popup = AsPopup(level->Add(mso::ControlPopup, 0, {}, i == 1 ? 1 : 0));
      popup->SetCaption("Level " + std::to_string(i));
      popups.push_back(popup);
      level = popup->Bar();
    }
    deep = AddButton(level, "QV Deep");
    innerOpen = AddButton(popups[0]->Bar(), "QV Open");
  }

  Window w;
  BarPtr bar;
  std::shared_ptr<CommandBarButton> top, deep, innerOpen;
  std::vector<std::shared_ptr<CommandBarPopup>> popups;
};

TEST_F(Find, TopLevelOrRecursive) {
  struct Case {
    const char* name;
    FindCriteria criteria;
    ControlPtr expected;
  };
  FindCriteria deepTop, deepAll, openTop, openAll, popupType, visibleDeep, nothing;
  deepTop.tag = "QV Deep";
  deepAll.tag = "QV Deep";
  deepAll.recursive = true;
  openTop.tag = "QV Open";
  openAll.tag = "QV Open";
  openAll.recursive = true;
  popupType.type = mso::ControlPopup;
  visibleDeep = deepAll;
  visibleDeep.visibleOnly = true;  // menus that are not dropped down are not showing
  nothing.tag = "QV Missing";
  nothing.recursive = true;
  const std::vector<Case> cases = {
      {"tag below four popups, top level only", deepTop, nullptr},
      {"tag below four popups, recursive", deepAll, deep},
      {"first match on the bar itself", openTop, top},
      {"recursive goes depth first: the popup comes first on the bar", openAll, innerOpen},
      {"by type", popupType, popups[0]},
      {"visible only", visibleDeep, nullptr},
      {"no match", nothing, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bar->FindControl(c.criteria), c.expected);
  }
}

TEST_F(Find, TheWholeWindowIsSearchedInBarOrder) {
  auto bars = w.bars->Bars();
  FindCriteria deepTag;
  deepTag.tag = "QV Deep";
  EXPECT_EQ(bars->FindControl(deepTag), deep) << "CommandBars.FindControl looks inside every popup";

  FindCriteria print;
  print.id = 4;
  auto found = bars->FindControl(print);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Parent()->Name(), "Standard");

  top->SetVisible(false);
  FindCriteria visibleOpen;
  visibleOpen.tag = "QV Open";
  visibleOpen.visibleOnly = true;
  EXPECT_EQ(bars->FindControl(visibleOpen), nullptr) << "the one inside a popup is not showing either";
  top->SetVisible(true);
  EXPECT_EQ(bars->FindControl(visibleOpen), top);
  bar->SetVisible(false);
  EXPECT_EQ(bars->FindControl(visibleOpen), nullptr) << "nothing on a hidden bar is showing";

  FindCriteria open;
  open.tag = "QV Open";
  EXPECT_EQ(bars->FindControls(open), (std::vector<ControlPtr>{innerOpen, top}));
}

TEST_F(Find, ParentsLeadFromAControlToItsWindow) {
  // Parent of a control is its bar; a top-level bar's parent is the window.
  ASSERT_EQ(deep->Parent(), popups[3]->Bar());
  Variant up = Variant(ObjectPtr(deep));
  for (int i = 4; i >= 1; --i) {
    up = GetMember(up, "Parent");  // the popup's bar
    ASSERT_EQ(TypeNameOf(up), "CommandBar");
    up = GetMember(up, "Parent");  // the popup itself
    ASSERT_EQ(up.AsObject(), ObjectPtr(popups[static_cast<std::size_t>(i - 1)]));
  }
  up = GetMember(GetMember(up, "Parent"), "Parent");
  EXPECT_EQ(TypeNameOf(up), "Inspector");
  EXPECT_EQ(up.AsObject(), ObjectPtr(w.host->object));
}

TEST_F(Find, MenusAreBarsOfTheirOwn) {
  auto bars = w.bars->Bars();
  auto viaMenuBar = AsPopup(bars->Item("Menu Bar")->Item("Actions"));
  ASSERT_TRUE(viaMenuBar);
  EXPECT_EQ(viaMenuBar->Bar(), bars->Item("Actions")) << "one popup, two ways to reach it";
  EXPECT_EQ(bars->Item("actions")->BarType(), mso::BarTypePopup);
  EXPECT_EQ(bars->Item("Actions")->Parent().AsObject(), ObjectPtr(viaMenuBar));

  // What is added through either way is there through the other.
  auto added = bars->Item("Actions")->Add(mso::ControlButton, 0, {}, 1, true);
  EXPECT_EQ(viaMenuBar->Controls()->Item(1), added);

  std::vector<std::string> names;
  for (const auto& b : bars->Items()) names.push_back(b->Name());
  for (const char* expected : {"Menu Bar", "Standard", "Form Design", "Quorvel", "File", "Edit", "Insert", "Format", "Actions"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  EXPECT_EQ(std::find(names.begin(), names.end(), "Level 1"), names.end()) << "custom popups are not listed";
}

// A bar found by name is the first of the listed bars with that name, case
// aside, the window's own bars and its menus alike.
TEST_F(Find, ABarByNameIsTheFirstListedOfThatName) {
  auto bars = w.bars->Bars();
  bars->Add("Quorvel Links", mso::BarTop, false, true);
  auto firstListed = [&](const std::string& name) -> BarPtr {
    for (const auto& b : bars->Items()) {
      if (vb::FoldCase(b->Name()) == vb::FoldCase(name)) return b;
    }
    return nullptr;
  };
  std::vector<std::string> names = {"No Such Bar", "", "Level 1", "Quorvel Mail", "ACTIONS", "quorvel links"};
  for (const auto& b : bars->Items()) {
    names.push_back(b->Name());
    names.push_back(vb::UCase(b->Name()));
  }
  for (const std::string& name : names) {
    EXPECT_EQ(bars->Find(name), firstListed(name)) << name;
  }
  EXPECT_EQ(bars->Find("file")->BarType(), mso::BarTypePopup);
  EXPECT_EQ(bars->Find("quorvel"), bar);
}

TEST_F(Find, TheWindowsContextDecidesWhichBuiltInsShow) {
  struct Case {
    WindowKind kind;
    const char* context;
    std::int32_t id;
    bool shown;
  };
  const std::vector<Case> cases = {
      {WindowKind::Inspector, "IPM.Appointment", 1086, true},
      {WindowKind::Inspector, "IPM.Contact", 1086, false},
      {WindowKind::Inspector, "IPM.Note", 2617, true},
      {WindowKind::Inspector, "IPM.Note", 1975, false},
      {WindowKind::Inspector, "IPM.Contact.Quorvel", 1975, true},
      {WindowKind::Inspector, "ipm.post.parameter", 3273, true},
      {WindowKind::Inspector, "IPM.Contact", 3273, false},
      {WindowKind::Explorer, "IPM.Contact", 1106, true},
      {WindowKind::Explorer, "IPM.Note", 1106, false},
      {WindowKind::Explorer, "IPM.Contact", 1978, true},
      {WindowKind::Explorer, "IPM.Appointment", 1978, false},
      {WindowKind::Explorer, "IPM.Note", 1757, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.context) + " " + std::to_string(c.id));
    auto window = Open(c.kind, "w", c.context);
    EXPECT_EQ(FindById(window.bars, c.id) != nullptr, c.shown);
  }

  // A folder switch changes the context of an open explorer; the control
  // found in the contacts folder stays the same object meanwhile.
  auto explorer = Open(WindowKind::Explorer, "Contacts", "IPM.Contact");
  auto appointment = FindById(explorer.bars, 1106);
  ASSERT_TRUE(appointment);
  const auto index = appointment->Index();
  explorer.bars->SetContext("IPM.Note");
  EXPECT_EQ(FindById(explorer.bars, 1106), nullptr);
  EXPECT_TRUE(appointment->Alive());
  explorer.bars->SetContext("IPM.Contact");
  EXPECT_EQ(FindById(explorer.bars, 1106), appointment);
  EXPECT_EQ(appointment->Index(), index);
}

// The walks in place (VisitItems, and Count, Item by caption and FindControl
// on it) see what Items lists, in every context the window takes.
TEST_F(Find, WalksInPlaceSeeWhatItemsLists) {
  auto contactOnly = AddButton(bar, "QV Contact Only");
  contactOnly->SetCaption("&Contact Only");
  contactOnly->SetContexts({"IPM.Contact*"});
  for (const char* context : {"IPM.Contact", "IPM.Note", "IPM.Contact.Quorvel"}) {
    SCOPED_TRACE(context);
    w.bars->SetContext(context);
    const std::vector<ControlPtr> listed = bar->Items();
    std::vector<ControlPtr> visited;
    bar->VisitItems([&](const ControlPtr& c) {
      visited.push_back(c);
      return false;
    });
    EXPECT_EQ(visited, listed);
    EXPECT_EQ(bar->Count(), static_cast<std::int32_t>(listed.size()));
    const bool shown = std::find(listed.begin(), listed.end(), contactOnly) != listed.end();
    EXPECT_EQ(shown, vb::Like(context, "IPM.Contact*"));
    EXPECT_EQ(bar->FindByCaption("contact only"), shown ? contactOnly : nullptr);
    FindCriteria tagged;
    tagged.tag = "QV Contact Only";
    EXPECT_EQ(bar->FindControl(tagged), shown ? contactOnly : nullptr);
    std::size_t calls = 0;
    bar->VisitItems([&](const ControlPtr&) { return ++calls == 2; });
    EXPECT_EQ(calls, std::min<std::size_t>(2, listed.size())) << "a visit answering true ends the walk";
  }
}


// A popup absent from the window's context hides what it holds from the
// searches inside popups, as it hides itself; a control that matches is
// found only while it is present itself.
TEST_F(Find, AnAbsentPopupHidesWhatItHolds) {
  popups[0]->SetContexts({"IPM.Contact*"});
  top->SetContexts({"IPM.Note*"});
  FindCriteria deepAll, openAll;
  deepAll.tag = "QV Deep";
  deepAll.recursive = true;
  openAll.tag = "QV Open";
  openAll.recursive = true;
  struct Case {
    const char* context;
    ControlPtr deep, open;
    std::vector<ControlPtr> opens;
  } cases[] = {{"IPM.Contact", deep, innerOpen, {innerOpen}},
               {"IPM.Note", nullptr, top, {top}},
               {"IPM.Post", nullptr, nullptr, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    w.bars->SetContext(c.context);
    EXPECT_EQ(bar->FindControl(deepAll), c.deep);
    EXPECT_EQ(w.bars->Bars()->FindControl(deepAll), c.deep);
    EXPECT_EQ(bar->FindControl(openAll), c.open);
    std::vector<ControlPtr> all;
    bar->FindAll(openAll, all);
    EXPECT_EQ(all, c.opens);
  }
}

// Whether a control with context patterns is present is remembered for the
// last context it was asked in: the answer follows every later change of the
// window's context and of the patterns, as the patterns matched afresh say.
class ControlContext : public OfficeTest {};

TEST_F(ControlContext, PresentFollowsContextAndPatterns) {
  struct Step {
    const char* context;                // the window's context now
    std::vector<std::string> patterns;  // set again when not empty
  };
  const std::vector<Step> steps = {
      {"IPM.Contact", {"IPM.Contact*", "IPM.DistList*"}},
      {"IPM.Contact", {}},
      {"IPM.Note", {}},
      {"ipm.contact.custom", {}},
      {"ipm.contact.custom", {"IPM.Note*"}},
      {"IPM.Note", {}},
      {"IPM.Note.Reply", {}},
      {"IPM.DistList", {"IPM.Contact*", "IPM.DistList*"}},
      {"", {}},
      {"IPM.Note", {"IPM.Note"}},
      {"IPM.Note.Reply", {}},
  };
  Window w = Open(WindowKind::Inspector, "Contact - Ann", "IPM.Contact");
  BarPtr bar = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  auto button = AddButton(bar, "QV Context");
  auto plain = AddButton(bar, "QV Plain");
  std::vector<std::string> patterns;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.context);
    w.bars->SetContext(step.context);
    if (!step.patterns.empty()) {
      patterns = step.patterns;
      button->SetContexts(patterns);
    }
    const bool expected = std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
      return vb::Like(step.context, p, vb::CompareMode::Text);
    });
    EXPECT_EQ(button->Present(), expected);
    EXPECT_EQ(button->Present(), expected);  // asked again in the same context
    EXPECT_TRUE(plain->Present());
    EXPECT_EQ(bar->Count(), expected ? 2 : 1);
  }
}


}  // namespace
}  // namespace qv::office::testing
