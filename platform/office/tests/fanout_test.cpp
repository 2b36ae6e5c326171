// Click and Change reach every sink of the same command, in any window.
#include "platform/office/button.h"
#include "platform/office/combobox.h"
#include "platform/office/popup.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

// Clicks buttons and changes combo boxes, then checks which sinks hear it, in what order, and
// whether the built-in action runs afterwards. Most tests connect sinks through Ear, which records
// the sink's name, the control passed as Ctrl and the CancelDefault value it saw; a few connect
// straight to Events(). Custom controls are matched by Tag and built-in ones by Id, within the
// same kind of control. The later tests turn to reach: deleted controls, closed windows, hidden or
// disabled controls, and how FindClickable picks a target from a caption, Tag or path.
class FanOut : public OfficeTest {};

TEST_F(FanOut, CustomClickReachesEverySinkOfTheSameTagInEveryWindow) {
  auto first = Open(WindowKind::Inspector, "Contact - A", "IPM.Contact");
  auto second = Open(WindowKind::Inspector, "Contact - B", "IPM.Contact");
  auto a = AddButton(first.bars->Bars()->Item("Standard"), "QV Print");
  auto b = AddButton(second.bars->Bars()->Item("Standard"), "QV Print");
  auto other = AddButton(second.bars->Bars()->Item("Standard"), "QV Open");

  Ear ear;
  // Were delivery in order of connection, b would lead the list below; connecting it first makes
  // the expected order prove that the clicked control goes ahead.
  ear.Listen(b, "b");          // a sink in the other window, connected first
  ear.Listen(a, "a1");
  ear.Listen(a, "a2");         // a second wrapper of the same control
  ear.Listen(other, "other");  // another command: hears nothing

  EXPECT_TRUE(a->UserClick());
  // The clicked control's own sinks first, then the other windows' controls.
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"a1:Click", "a2:Click", "b:Click"}));
  // A sink connected to b receives a, so a handler cannot assume that Ctrl is the control it was
  // connected to.
  for (const auto& h : ear.heard) EXPECT_EQ(h.ctrl.get(), a.get()) << h.sink << " gets the clicked control as Ctrl";

  // Forget empties the record but keeps the connections, since the same three sinks answer the
  // next click.
  ear.Forget();
  b->Execute();
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"b:Click", "a1:Click", "a2:Click"}));
  EXPECT_TRUE(office.DefaultActions().empty()) << "custom buttons have no action of their own";
}

TEST_F(FanOut, BuiltInClickGoesByIdAndCancelDefaultSuppressesTheAction) {
  auto contact = Open(WindowKind::Inspector, "Contact - A", "IPM.Contact");
  auto task = Open(WindowKind::Inspector, "Task - B", "IPM.Task");
  // The same Id gives a separate control object in each window.
  auto saveA = AsButton(FindById(contact.bars, 1975));
  auto saveB = AsButton(FindById(task.bars, 1975));
  ASSERT_TRUE(saveA && saveB);
  saveB->SetTag("something else");  // built-ins match by Id, not by Tag

  struct Case {
    const char* name;
    // An empty optional leaves CancelDefault alone, which is not the same as false: in the last
    // case the first sink sets true, the second sets it back to false, and the action runs.
    std::optional<bool> first, second;  // what each sink sets CancelDefault to
    bool actionRuns;
  };
  const std::vector<Case> cases = {
      {"nobody cancels", std::nullopt, std::nullopt, true},
      {"the clicked window's sink cancels", true, std::nullopt, false},
      {"the other window's sink cancels", std::nullopt, true, false},
      {"cancelled, then un-cancelled by a later sink", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The windows serve all four cases, so both records of run actions are emptied first;
    // otherwise the sizes checked below would include earlier cases.
    office.ClearDefaultActions();
    contact.host->ran.clear();
    Ear ear;
    ear.Listen(saveA, "a", c.first);
    ear.Listen(saveB, "b", c.second);
    saveA->Execute();
    // This must be an ASSERT, because the next lines index the first two entries.
    ASSERT_EQ(ear.Sinks(), (std::vector<std::string>{"a:Click", "b:Click"}));
    EXPECT_FALSE(ear.heard[0].cancelSeen) << "CancelDefault starts False";
    EXPECT_EQ(ear.heard[1].cancelSeen, c.first.value_or(false)) << "later sinks see what earlier ones set";
    // The action is decided after the last sink has run, by the value CancelDefault has then.
    ASSERT_EQ(office.DefaultActions().size(), c.actionRuns ? 1U : 0U);
    if (c.actionRuns) {
      const auto& ran = office.DefaultActions()[0];
      EXPECT_EQ(ran.controlId, 1975);
      EXPECT_EQ(ran.action, "SaveAndClose");
      EXPECT_EQ(ran.windowCaption, "Contact - A") << "the action runs in the clicked control's window";
      ASSERT_EQ(contact.host->ran.size(), 1U);
      // The task window's sink heard the click, yet its host ran nothing.
      EXPECT_TRUE(task.host->ran.empty());
    }
  }
}

TEST_F(FanOut, WhoHearsWhom) {
  auto w = Open(WindowKind::Explorer, "Inbox", "IPM.Note");
  auto bar = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  auto untagged1 = AsButton(bar->Add());
  auto untagged2 = AsButton(bar->Add());
  auto customPrint = AddButton(bar, "QV Print");
  auto builtInPrint = AsButton(FindById(w.bars, 4));
  // With this the built-in button, its copy and the combo box all share the custom button's Tag,
  // so matching by Tag alone would link four controls that must stay apart.
  builtInPrint->SetTag("QV Print");
  auto copyOfPrint = AsButton(builtInPrint->Copy(bar));  // a copy of a built-in is built-in too
  auto tagCase = AddButton(bar, "qv print");
  auto combo = AsCombo(bar->Add(mso::ControlComboBox));
  combo->SetTag("QV Print");

  Ear ear;
  ear.Listen(untagged1, "untagged1");
  ear.Listen(untagged2, "untagged2");
  ear.Listen(customPrint, "customPrint");
  ear.Listen(builtInPrint, "builtInPrint");
  ear.Listen(copyOfPrint, "copyOfPrint");
  ear.Listen(tagCase, "tagCase");
  ear.Listen(combo, "combo");

  struct Case {
    std::shared_ptr<CommandBarButton> clicked;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {untagged1, {"untagged1:Click"}},  // an empty Tag is nobody's command but its own
      {customPrint, {"customPrint:Click"}},  // not the built-in with that Tag, nor "qv print", nor a combo
      {builtInPrint, {"builtInPrint:Click", "copyOfPrint:Click"}},
      {copyOfPrint, {"copyOfPrint:Click", "builtInPrint:Click"}},
      {tagCase, {"tagCase:Click"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heard.front());
    ear.Forget();
    c.clicked->Execute();
    EXPECT_EQ(ear.Sinks(), c.heard);
  }
}

TEST_F(FanOut, ChangeFollowsTheSameRule) {
  auto first = Open(WindowKind::Inspector, "Task - A", "IPM.Task");
  auto second = Open(WindowKind::Inspector, "Task - B", "IPM.Task");
  // Builds a combo box with two entries and none selected, so its Text starts empty.
  auto make = [](const Window& w, const std::string& tag) {
    auto c = AsCombo(w.bars->Bars()->Item("Standard")->Add(mso::ControlComboBox, 0, {}, 0, true));
    c->SetTag(tag);
    c->AddItem("Open");
    c->AddItem("Done");
    return c;
  };
  auto statusA = make(first, "QV Status");
  auto statusB = make(second, "QV Status");
  auto category = make(second, "QV Category");
  // Shares the Tag of the status combos but is a button, so it must not hear their Change.
  auto button = AddButton(second.bars->Bars()->Item("Standard"), "QV Status");

  Ear ear;
  ear.Listen(statusA, "statusA");
  ear.Listen(statusB, "statusB");
  ear.Listen(category, "category");
  ear.Listen(button, "button");

  // Positions count from 1, so 2 picks "Done".
  ASSERT_TRUE(statusB->UserSelect(2));
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"statusB:Change", "statusA:Change"}));
  for (const auto& h : ear.heard) EXPECT_EQ(h.ctrl.get(), statusB.get());
  EXPECT_EQ(statusB->Text(), "Done");
  EXPECT_EQ(statusA->Text(), "") << "only the changed combo changes";

  ear.Forget();
  statusA->SetText("Open");
  statusA->SetListIndex(1);
  EXPECT_TRUE(ear.heard.empty()) << "code that sets the text raises no Change";
}

TEST_F(FanOut, GoneControlsAndClosedWindowsHearNothing) {
  auto first = Open(WindowKind::Inspector, "A", "IPM.Contact");
  auto second = Open(WindowKind::Inspector, "B", "IPM.Contact");
  auto third = Open(WindowKind::Inspector, "C", "IPM.Contact");
  auto a = AddButton(first.bars->Bars()->Item("Standard"), "Links");
  auto b = AddButton(second.bars->Bars()->Item("Standard"), "Links");
  auto c = AddButton(third.bars->Bars()->Item("Standard"), "Links");
  Ear ear;
  ear.Listen(a, "a");
  ear.Listen(b, "b");
  ear.Listen(c, "c");

  // One button goes by deletion and another with its window; both carry the Tag of a and would
  // otherwise hear its click.
  b->Delete();
  third.bars->WindowClosed();
  a->Execute();
  EXPECT_EQ(ear.Sinks(), (std::vector<std::string>{"a:Click"}));
  // Alive still answers on a dead control instead of throwing, so holders of old pointers can ask
  // it first.
  EXPECT_FALSE(b->Alive());
  EXPECT_FALSE(c->Alive());
  EXPECT_EQ(office.Windows().size(), 2U);
}

TEST_F(FanOut, ASinkThatDeletesTheClickedButtonStopsItsAction) {
  auto w = Open(WindowKind::Inspector, "Mail", "IPM.Note");
  auto send = AsButton(FindById(w.bars, 2617));
  ASSERT_TRUE(send);
  // The sink runs inside Execute, before the default action gets its turn. It never sets
  // CancelDefault, so the empty list below shows that deleting the button is enough to stop the
  // action.
  auto c = send->Events().On("Click", [&](Args&) { send->Delete(); });
  send->Execute();
  EXPECT_TRUE(office.DefaultActions().empty());
  EXPECT_FALSE(send->Alive());
}

TEST_F(FanOut, APersonCanOnlyClickWhatIsShowingAndEnabled) {
  auto w = Open(WindowKind::Explorer, "Inbox", "IPM.Note");
  auto bars = w.bars->Bars();
  auto bar = bars->Add("Quorvel", mso::BarTop, false, true);
  bar->SetVisible(true);
  auto button = AddButton(bar, "QVL New");
  auto popup = AsPopup(bar->Add(mso::ControlPopup));
  // This button sits on the popup's own bar, so whether a person can reach it depends on the popup
  // as well as on itself.
  auto inPopup = AsButton(popup->Bar()->Add());
  inPopup->SetTag("Sync Now");
  int clicks = 0;
  auto c1 = button->Events().On("Click", [&](Args&) { ++clicks; });
  auto c2 = inPopup->Events().On("Click", [&](Args&) { ++clicks; });

  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::shared_ptr<CommandBarButton> target;
    bool clicks;
  };
  const std::vector<Case> cases = {
      {"shown and enabled", [] {}, button, true},
      {"disabled", [&] { button->SetEnabled(false); }, button, false},
      {"hidden", [&] { button->SetVisible(false); }, button, false},
      {"on a hidden bar", [&] { bar->SetVisible(false); }, button, false},
      {"inside a menu", [] {}, inPopup, true},
      {"inside a disabled menu", [&] { popup->SetEnabled(false); }, inPopup, false},
      {"inside a hidden menu", [&] { popup->SetVisible(false); }, inPopup, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything is reset before arrange makes its one change; without this, the button disabled
    // by the second case would also fail the later ones and hide what they test.
    bar->SetVisible(true);
    button->SetEnabled(true);
    button->SetVisible(true);
    popup->SetEnabled(true);
    popup->SetVisible(true);
    c.arrange();
    clicks = 0;
    EXPECT_EQ(c.target->UserClick(), c.clicks);
    // The return value and the sink must agree: a refused click raises no event.
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
  }

  // Code may Execute a hidden control, but not a disabled one.
  button->SetVisible(false);
  clicks = 0;
  button->Execute();
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  EXPECT_THROW(button->Execute(), AutomationError);
}

TEST_F(FanOut, APersonFindsControlsByCaptionOrTag) {
  auto w = Open(WindowKind::Inspector, "Contact", "IPM.Contact");
  auto bar = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  bar->SetVisible(true);
  auto link = AddButton(bar, "Quorvel Search");
  // The caption now differs from the Tag, so the searches below show each route by itself: "link
  // item(s)" matches the caption without '&' and in any case, "Quorvel Search" only the Tag.
  link->SetCaption("Link &Item(s)");

  EXPECT_EQ(w.bars->FindClickable("link item(s)"), link);
  EXPECT_EQ(w.bars->FindClickable("Quorvel Search"), link);
  EXPECT_EQ(w.bars->FindClickable("Save and Close"), FindById(w.bars, 1975));
  EXPECT_EQ(w.bars->FindClickable("Send"), nullptr) << "a contact window shows no Send button";
  link->SetEnabled(false);
  EXPECT_EQ(w.bars->FindClickable("Quorvel Search"), nullptr);
}

// Two popups list entries of the same captions: a path of captions names
// the entry of one of them; a Tag still finds its control as it is.
TEST_F(FanOut, APersonNamesAPopupsEntryByItsPath) {
  auto w = Open(WindowKind::Inspector, "Contact", "IPM.Contact");
  auto bar = w.bars->Bars()->Add("Quorvel Links", mso::BarTop, false, true);
  bar->SetVisible(true);
  // Both entries get the caption "Companies" and differ only in Tag and popup. The popup is
  // returned as well, so that the test can disable it later.
  auto entry = [&](const char* popupCaption, const char* tag) {
    auto popup = AsPopup(bar->Add(mso::ControlPopup));
    popup->SetCaption(popupCaption);
    auto button = AsButton(popup->Bar()->Add());
    button->SetCaption("Companies");
    button->SetTag(tag);
    return std::make_pair(popup, button);
  };
  auto [link, linkCompanies] = entry("Lin&k", "QV Link to Company");
  auto [related, relatedCompanies] = entry("Relate&d Items", "Related Companies");

  // The Link popup was added first, so its entry comes first in the search.
  EXPECT_EQ(w.bars->FindClickable("Companies"), linkCompanies) << "the first of that caption";
  EXPECT_EQ(w.bars->FindClickable("Link/Companies"), linkCompanies);
  // Each step of the path is compared as a caption, without '&' and in any case: "Relate&d Items"
  // answers to "related items".
  EXPECT_EQ(w.bars->FindClickable("related items/companies"), relatedCompanies);
  EXPECT_EQ(w.bars->FindClickable("Related Companies"), relatedCompanies) << "by its Tag";
  EXPECT_EQ(w.bars->FindClickable("Link/Contacts"), nullptr);
  // A path runs from the popup down to its entry, so the same two captions reversed name nothing.
  EXPECT_EQ(w.bars->FindClickable("Companies/Link"), nullptr);
  // The entry itself stays enabled; disabling the popup around it is enough to put it out of
  // reach.
  related->SetEnabled(false);
  EXPECT_EQ(w.bars->FindClickable("Related Items/Companies"), nullptr) << "inside a disabled popup";
}

}  // namespace
}  // namespace qv::office::testing
