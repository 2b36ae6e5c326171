// The probing lookups answer what the raising Item answers (Nothing where
// Item raises), before and after bars and controls come and go, in the
// window's context, after the window closed, and for a collection that is
// not the platform's own.
#include "platform/office/probes.h"

#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/office/commandbars.h"
#include "platform/office/controls.h"
#include "platform/office/test_support/office_fixture.h"

namespace qv::office::testing {
namespace {

class Probes : public OfficeTest {
 protected:
  void SetUp() override { w = Open(WindowKind::Inspector, "Contact - Ann", "IPM.Contact"); }

  // What a caller of the raising Item ends with: the object, or Nothing.
  static Variant ProbesByItem(const Variant& list, const std::string& key) {
    Variant found = Variant::Nothing();
    Try([&] { found = CallMember(list, "Item", {Variant(key)}); });
    return found.HoldsObject() ? found : Variant::Nothing();
  }

  static bool ProbesSame(const Variant& a, const Variant& b) {
    if (!a.HoldsObject() || !b.HoldsObject()) return a.HoldsObject() == b.HoldsObject();
    return a.AsObject() == b.AsObject();
  }

  Variant Bars() const { return Variant(ObjectPtr(w.bars->Bars())); }
  Variant ActionsControls() const {
    return Variant(ObjectPtr(w.bars->Bars()->Item(Variant(std::string("Actions")))->Controls()));
  }

  void ExpectBarsAgree(const std::vector<std::string>& names) const {
    for (const auto& name : names) {
      SCOPED_TRACE("bar " + name);
      EXPECT_TRUE(ProbesSame(ProbeBar(Bars(), name), ProbesByItem(Bars(), name)));
    }
  }

  void ExpectActionsAgree(const std::vector<std::string>& captions) const {
    for (const auto& caption : captions) {
      SCOPED_TRACE("entry " + caption);
      EXPECT_TRUE(ProbesSame(ProbeControl(ActionsControls(), caption), ProbesByItem(ActionsControls(), caption)));
    }
  }

  Window w;
};

const std::vector<std::string> kProbedBars = {"Standard", "standard", "Menu Bar", "Actions", "Quorvel",
                                              "Quorvel Links", "Form Design", ""};
const std::vector<std::string> kProbedEntries = {"New &Message to Contact", "new message to contact",
                                                 "Export to Quorvel", "New Message to Contact(s)", "&Send", ""};

TEST_F(Probes, BarsAnswerAsItemAsTheyComeAndGo) {
  ExpectBarsAgree(kProbedBars);
  EXPECT_TRUE(ProbeBar(Bars(), "Standard").HoldsObject());
  EXPECT_FALSE(ProbeBar(Bars(), "Quorvel").HoldsObject());

  auto quorvel = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  ExpectBarsAgree(kProbedBars);
  EXPECT_EQ(ProbeBar(Bars(), "quorvel").AsObject(), ObjectPtr(quorvel));

  quorvel->Delete();
  ExpectBarsAgree(kProbedBars);
  EXPECT_FALSE(ProbeBar(Bars(), "Quorvel").HoldsObject());
}

TEST_F(Probes, MenuEntriesAnswerAsItemAsTheyComeAndGo) {
  ExpectActionsAgree(kProbedEntries);
  EXPECT_TRUE(ProbeControl(ActionsControls(), "New &Message to Contact").HoldsObject());
  EXPECT_FALSE(ProbeControl(ActionsControls(), "Export to Quorvel").HoldsObject());

  auto actions = w.bars->Bars()->Item(Variant(std::string("Actions")));
  auto added = actions->Add(mso::ControlButton, 0, {}, 1, true);
  added->SetCaption("Export to &Quorvel");
  ExpectActionsAgree(kProbedEntries);
  EXPECT_EQ(ProbeControl(ActionsControls(), "Export to Quorvel").AsObject(), ObjectPtr(added));

  added->Delete();
  ExpectActionsAgree(kProbedEntries);
  EXPECT_FALSE(ProbeControl(ActionsControls(), "Export to Quorvel").HoldsObject());
}

TEST_F(Probes, TheWindowsContextHidesEntriesFromBoth) {
  // Outside contacts the contact entries of the Actions menu do not show.
  w.bars->SetContext("IPM.Note");
  ExpectActionsAgree(kProbedEntries);
  EXPECT_FALSE(ProbeControl(ActionsControls(), "New &Message to Contact").HoldsObject());
  w.bars->SetContext("IPM.Contact");
  ExpectActionsAgree(kProbedEntries);
}

TEST_F(Probes, AClosedWindowGivesNothing) {
  const Variant bars = Bars();
  const Variant entries = ActionsControls();
  w.bars->WindowClosed();
  for (const auto& name : kProbedBars) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ProbesSame(ProbeBar(bars, name), ProbesByItem(bars, name)));
    EXPECT_FALSE(ProbeBar(bars, name).HoldsObject());
  }
  for (const auto& caption : kProbedEntries) {
    SCOPED_TRACE(caption);
    EXPECT_TRUE(ProbesSame(ProbeControl(entries, caption), ProbesByItem(entries, caption)));
  }
}

TEST_F(Probes, OtherCollectionsAreAskedThroughItem) {
  auto list = Collection::Create();
  auto bar = w.bars->Bars()->Item(Variant(std::string("Standard")));
  list->Add(Variant(ObjectPtr(bar)), std::string("Standard"));
  const Variant other{ObjectPtr(list)};
  EXPECT_EQ(ProbeBar(other, "Standard").AsObject(), ObjectPtr(bar));
  EXPECT_FALSE(ProbeBar(other, "Quorvel").HoldsObject());
  EXPECT_EQ(ProbeControl(other, "Standard").AsObject(), ObjectPtr(bar));
  EXPECT_FALSE(ProbeControl(Variant::Nothing(), "Standard").HoldsObject());
}

}  // namespace
}  // namespace qv::office::testing
