// Form pages: the Controls collection, the hosted objects' type names, the
// tab control with its pages, and layout.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/button_controls.h"
#include "platform/forms/form_page.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/multipage.h"
#include "platform/automation/try.h"
#include "platform/forms/test_support/event_log.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {
namespace {

using testing::EventLog;

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    page->Add<Label>("lblName")->SetCaption("Name:");
    auto frame = page->Add<Frame>("fraQVItems");
    frame->Add<TextBox>("txtInFrame");
    tabs = page->Add<MultiPage>("mpgQVItems");
    auto contacts = tabs->AddPage("pgContacts", "Contacts");
    contacts->SetTag("Alias=Contacts");
    contacts->Add<CommandButton>("cmdOnPage");
    tabs->AddPage("pgTasks", "Tasks")->SetTag("Alias=Tasks");
    page->Add<ComboBox>("cboCompany");
  }
  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("General");
  std::shared_ptr<MultiPage> tabs;
};

TEST_F(PageFixture, ControlsListsNestedControlsInDesignOrderFromZero) {
  Variant controls = page->Get("Controls");
  EXPECT_EQ(GetMember(controls, "Count").ToLong(), 6);
  std::vector<std::string> names;
  for (auto& v : controls.AsObject()->Enumerate()) names.push_back(GetMember(v, "Name").ToString());
  EXPECT_EQ(names, (std::vector<std::string>{"lblName", "fraQVItems", "txtInFrame", "mpgQVItems", "cmdOnPage",
                                             "cboCompany"}));
  EXPECT_EQ(GetMember(GetMember(controls, "Item", {Variant(0)}), "Name").ToString(), "lblName");
  // By name, any case, through the default member.
  EXPECT_EQ(GetMember(GetMember(controls, "", {Variant("TXTINFRAME")}), "Name").ToString(), "txtInFrame");
  // A frame's own Controls holds what it contains.
  EXPECT_EQ(GetMember(GetMember(page->FindControl("fraQVItems"), "Controls"), "Count").ToLong(), 1);
}

// The collection read by index, as a form's opening walks it, after each
// change made anywhere in the tree, through the collection or around it:
// every read matches the controls the page holds at that moment, in design
// order, and the count follows.
TEST_F(PageFixture, ControlsByIndexFollowEveryChangeOfTheTree) {
  auto controls = page->Controls();
  auto byIndex = [&] {
    std::vector<std::string> names;
    const long count = controls->Count();
    for (long i = 0; i < count; ++i) names.push_back(controls->Item(Variant::Long(i))->Name());
    return names;
  };
  auto heldNow = [&] {
    std::vector<std::string> names;
    for (const ControlPtr& c : page->Descendants()) names.push_back(c->Name());
    return names;
  };
  auto other = std::make_shared<FormPage>("Other");
  struct Step {
    const char* what;
    std::function<void()> change;
    long count;
  } steps[] = {
      {"nothing", [] {}, 6},
      {"a control on a tab page", [&] { tabs->PageAt(1)->Add<TextBox>("txtOnTasks"); }, 7},
      {"a control in the frame", [&] { page->FindAs<Frame>("fraQVItems")->Add<Label>("lblInFrame"); }, 8},
      {"through the collection", [&] { CallMember(page->Get("Controls"), "Add", {Variant("Forms.Label.1"), Variant("lblAdded")}); }, 9},
      {"a nested control removed", [&] { page->RemoveControl("txtInFrame"); }, 8},
      {"another form changed", [&] { other->Add<TextBox>("txtElsewhere"); }, 8},
      {"a tab page removed", [&] { tabs->RemovePage(0); }, 7},
      {"a frame emptied", [&] { page->FindAs<Frame>("fraQVItems")->ClearControls(); }, 6},
      {"the tab control removed", [&] { page->RemoveControl("mpgQVItems"); }, 4},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(byIndex(), heldNow()) << step.what;
    EXPECT_EQ(controls->Count(), step.count) << step.what;
    EXPECT_EQ(byIndex(), heldNow()) << step.what << ", read twice";
  }
  EXPECT_EQ(ErrorNumberOf([&] { controls->Item(Variant(4)); }), err::E_INVALIDARG);
}

TEST_F(PageFixture, AMissingControlRaisesCouldNotFind) {
  auto controls = page->Controls();
  EXPECT_EQ(ErrorNumberOf([&] { controls->Item(Variant("nothere")); }), err::E_INVALIDARG);
  EXPECT_EQ(ErrorNumberOf([&] { controls->Item(Variant(6)); }), err::E_INVALIDARG);
}

TEST_F(PageFixture, ObjectReportsTheInterfaceTypeNames) {
  struct Expect {
    const char* control;
    const char* typeName;
    const char* objectTypeName;
  } table[] = {{"cmdOnPage", "CommandButton", "ICommandButton"}, {"cboCompany", "ComboBox", "IMdcCombo"},
               {"txtInFrame", "TextBox", "IMdcText"},           {"mpgQVItems", "MultiPage", "IMultiPage"},
               {"lblName", "Label", "ILabelControl"}};
  for (auto& e : table) {
    ControlPtr c = page->FindControl(e.control);
    ASSERT_TRUE(c) << e.control;
    EXPECT_EQ(c->TypeName(), e.typeName);
    Variant hosted = c->Get("Object");
    EXPECT_EQ(TypeNameOf(hosted), e.objectTypeName);
    // The hosted object is the same control: a change through it shows on the control.
    LetMember(hosted, "Tag", Variant(std::string("via object")));
    EXPECT_EQ(c->Tag(), "via object");
  }
}

TEST_F(PageFixture, PropertyExistsFollowsTheMemberTables) {
  EXPECT_TRUE(page->FindControl("lblName")->HasMember("Caption"));
  EXPECT_FALSE(page->FindControl("lblName")->HasMember("Value"));
  EXPECT_FALSE(page->FindControl("txtInFrame")->HasMember("Caption"));
  EXPECT_TRUE(page->FindControl("cboCompany")->HasMember("Column"));
}

TEST_F(PageFixture, ParentIsTheContainer) {
  EXPECT_EQ(page->FindControl("txtInFrame")->Parent(), ObjectPtr(page->FindControl("fraQVItems")));
  EXPECT_EQ(page->FindControl("lblName")->Parent(), ObjectPtr(page));
  ObjectPtr onPage = page->FindControl("cmdOnPage")->Parent();
  EXPECT_EQ(TypeNameOf(Variant(onPage)), "Page");
  EXPECT_EQ(GetMember(Variant(onPage), "Caption").ToString(), "Contacts");
  auto inspector = std::make_shared<FormPage>("stand-in for the window");
  page->SetParentObject(inspector);
  EXPECT_EQ(page->Get("Parent").AsObject(), ObjectPtr(inspector));
}

TEST_F(PageFixture, ControlsAddMakesControlsByProgId) {
  Variant controls = page->Get("Controls");
  Variant added = CallMember(controls, "Add", {Variant("Forms.CheckBox.1"), Variant("chkNew")});
  EXPECT_EQ(TypeNameOf(added), "CheckBox");
  EXPECT_EQ(GetMember(controls, "Count").ToLong(), 7);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(controls, "Add", {Variant("Forms.NoSuch.1"), Variant("x")}); }), 429);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(controls, "Add", {Variant("Forms.TextBox.1"), Variant("chkNew")}); }), 457);
}

TEST_F(PageFixture, MultiPageValueAndPagesByName) {
  EXPECT_EQ(tabs->Value(), 0);
  Variant pages = tabs->Get("Pages");
  EXPECT_EQ(GetMember(pages, "Count").ToLong(), 2);
  EXPECT_EQ(GetMember(GetMember(pages, "Item", {Variant(1)}), "Tag").ToString(), "Alias=Tasks");
  EXPECT_EQ(GetMember(GetMember(pages, "", {Variant("pgcontacts")}), "Caption").ToString(), "Contacts");
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(pages, "Item", {Variant(2)}); }), err::E_INVALIDARG);
  EventLog log(*tabs);
  tabs->Let("Value", Variant(1));
  tabs->Let("Value", Variant(1));
  EXPECT_EQ(log.Names(), "Change");
  EXPECT_EQ(GetMember(tabs->Get("SelectedItem"), "Name").ToString(), "pgTasks");
  EXPECT_EQ(ErrorNumberOf([&] { tabs->Let("Value", Variant(2)); }), 380);
}

TEST_F(PageFixture, APersonsTabClickRaisesChangeThenClickWithTheIndex) {
  EventLog log(*tabs);
  tabs->UserSelectPage(1);
  EXPECT_EQ(log.Names(), "Change Click");
  EXPECT_EQ(log.Lines()[1], "Click 1");
}

TEST_F(PageFixture, HidingTheShownPageMovesValueAndTheLastVisiblePageRefuses) {
  tabs->SetValueIndex(0);
  EventLog log(*tabs);
  tabs->PageAt(0)->SetVisible(false);
  EXPECT_EQ(tabs->Value(), 1);
  EXPECT_EQ(log.Names(), "Change");
  // The product hides page i, then i-1 ... when the control refuses: the last one refuses.
  EXPECT_EQ(ErrorNumberOf([&] { LetMember(Variant(ObjectPtr(tabs->PageAt(1))), "Visible", Variant(false)); }), 380);
  EXPECT_TRUE(tabs->PageAt(1)->Visible());
}

TEST_F(PageFixture, ControlsOnAPageNotInFrontTakeNoAction) {
  auto button = page->FindAs<CommandButton>("cmdOnPage");
  EXPECT_TRUE(button->Interactive());
  tabs->SetValueIndex(1);
  EXPECT_FALSE(button->Interactive());
}

TEST_F(PageFixture, ResizingThePageRaisesLayoutOnTheTabControl) {
  EventLog pageLog(page->Events());
  EventLog log(*tabs);
  page->SetInsideSize(400, 300);
  page->SetInsideSize(400, 300);  // no change, no event
  page->SetInsideSize(400, 320);
  EXPECT_EQ(pageLog.Count("Layout"), 2);
  EXPECT_EQ(log.Names(), "Layout Layout");
  EXPECT_EQ(page->Get("InsideHeight").ToDouble(), 320);
  tabs->SetHeight(18);
  EXPECT_EQ(log.Count("Layout"), 3);
}

TEST(FormPages, PagesIndexFromOneAndByName) {
  FormPageList pages;
  pages.Add("General");
  pages.Add("Details");
  EXPECT_EQ(pages.Get("Count").ToLong(), 2);
  EXPECT_EQ(GetMember(pages.Get("Item", Variant(2)), "Name").ToString(), "Details");
  EXPECT_EQ(GetMember(pages.Get("Item", Variant("general")), "Name").ToString(), "General");
  EXPECT_EQ(ErrorNumberOf([&] { pages.Get("Item", Variant(0)); }), err::E_INVALIDARG);
  EXPECT_EQ(TypeNameOf(pages.Get("Item", Variant(1))), "UserForm");
}

}  // namespace
}  // namespace qv::forms
