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

}  // namespace
}  // namespace qv::forms
