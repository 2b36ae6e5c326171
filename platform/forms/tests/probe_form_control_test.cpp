// ProbeFormControl answers what the raising Controls.Item answers (Nothing
// where Item raises), as controls are added and removed, nested in frames
// and tab pages, and for a collection that is not the forms' own.
#include <gtest/gtest.h>

#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/container.h"
#include "platform/forms/form_page.h"
#include "platform/forms/frame_image.h"
#include "platform/forms/multipage.h"
#include "platform/forms/text_controls.h"

namespace qv::forms {
namespace {

class ProbeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto frame = page->Add<Frame>("fraQVItems");
    frame->Add<TextBox>("txtInFrame");
    auto tabs = page->Add<MultiPage>("mpgQVItems");
    tabs->AddPage("pgContacts", "Contacts")->Add<CommandButton>("cmdOnPage");
  }

  static Variant ProbedByItem(const Variant& controls, const std::string& name) {
    Variant found = Variant::Nothing();
    Try([&] { found = CallMember(controls, "Item", {Variant(name)}); });
    return found.HoldsObject() ? found : Variant::Nothing();
  }

  void ExpectAgree() const {
    const Variant controls = page->Get("Controls");
    for (const std::string name : {"fraQVItems", "TXTINFRAME", "cmdOnPage", "imgBusy", "webBrowser", "chkNew", ""}) {
      SCOPED_TRACE(name);
      const Variant probed = ProbeFormControl(controls, name);
      const Variant item = ProbedByItem(controls, name);
      ASSERT_EQ(probed.HoldsObject(), item.HoldsObject());
      if (probed.HoldsObject()) {
        EXPECT_EQ(probed.AsObject(), item.AsObject());
      }
    }
  }

  std::shared_ptr<FormPage> page = std::make_shared<FormPage>("General");
};

TEST_F(ProbeFixture, AnswersAsItemAsControlsComeAndGo) {
  ExpectAgree();
  const Variant controls = page->Get("Controls");
  EXPECT_TRUE(ProbeFormControl(controls, "txtInFrame").HoldsObject());
  EXPECT_FALSE(ProbeFormControl(controls, "chkNew").HoldsObject());

  CallMember(controls, "Add", {Variant("Forms.CheckBox.1"), Variant("chkNew")});
  ExpectAgree();
  EXPECT_TRUE(ProbeFormControl(controls, "chkNew").HoldsObject());

  CallMember(controls, "Remove", {Variant("txtInFrame")});
  ExpectAgree();
  EXPECT_FALSE(ProbeFormControl(controls, "txtInFrame").HoldsObject());
}

TEST_F(ProbeFixture, OtherCollectionsAreAskedThroughItem) {
  auto list = Collection::Create();
  const Variant frame(ObjectPtr(page->FindControl("fraQVItems")));
  list->Add(frame, std::string("fraQVItems"));
  const Variant other{ObjectPtr(list)};
  EXPECT_EQ(ProbeFormControl(other, "fraQVItems").AsObject(), frame.AsObject());
  EXPECT_FALSE(ProbeFormControl(other, "imgBusy").HoldsObject());
  EXPECT_FALSE(ProbeFormControl(Variant::Nothing(), "imgBusy").HoldsObject());
}

// A name is found as the first control of that name in the Controls' order
// (the order the controls were made in), wherever it is nested: controls of
// one name made in turns on the page, in a frame and on tab pages, some
// removed again.
TEST(FindControlOrder, TheFirstMadeOfANameWinsWhereverItIsNested) {
  auto page = std::make_shared<FormPage>("General");
  auto expected = [&](const std::string& name) {
    for (const ControlPtr& c : page->Descendants()) {
      if (EqualsNoCase(c->Name(), name)) return c.get();
    }
    return static_cast<Control*>(nullptr);
  };
  const std::vector<std::string> names = {"txtName", "TXTNAME", "cmdGo", "fraOuter", "fraInner", "lblNote",
                                          "mpgTabs", "pgOne",   "",      "missing"};
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_EQ(page->FindControl(name).get(), expected(name));
    }
  };
  check("an empty page");
  auto outer = page->Add<Frame>("fraOuter");
  auto tabs = page->Add<MultiPage>("mpgTabs");
  auto one = tabs->AddPage("pgOne", "One");
  auto two = tabs->AddPage("pgTwo", "Two");
  // Made in turns: a later control sits earlier in the tree than an earlier
  // one of the same name.
  two->Add<CommandButton>("cmdGo");
  auto inner = outer->Add<Frame>("fraInner");
  inner->Add<TextBox>("txtName");
  page->Add<TextBox>("txtName");
  one->Add<CommandButton>("CMDGO");
  outer->Add<Label>("lblNote");
  page->Add<Frame>("fraInner");
  check("made in turns");
  // The Controls' order is the order the controls were made in, wherever
  // each sits.
  std::vector<std::string> listed;
  for (const ControlPtr& c : page->Descendants()) listed.push_back(c->Name() + "@" + TypeNameOf(c->Parent()));
  EXPECT_EQ(listed, (std::vector<std::string>{"fraOuter@UserForm", "mpgTabs@UserForm", "cmdGo@Page", "fraInner@Frame",
                                              "txtName@Frame", "txtName@UserForm", "CMDGO@Page", "lblNote@Frame",
                                              "fraInner@UserForm"}));
  ASSERT_NE(page->FindControl("cmdGo"), nullptr);
  EXPECT_EQ(page->FindControl("cmdGo")->Parent(), ObjectPtr(two)) << "the first made, on the second page";
  EXPECT_EQ(page->FindControl("txtName")->Parent(), ObjectPtr(inner)) << "the first made, deepest";
  EXPECT_TRUE(inner->RemoveControl("txtName"));
  two->RemoveControl("cmdGo");
  check("after the first of each was removed");
  EXPECT_EQ(page->FindControl("txtName")->Parent(), ObjectPtr(page));
  EXPECT_EQ(page->FindControl("cmdGo")->Parent(), ObjectPtr(one));
  inner->Add<TextBox>("txtName");
  check("a name made again, later");
}

}  // namespace
}  // namespace qv::forms
