// The probing lookups answer what the raising Item answers (Nothing where
// Item raises), before and after bars and controls come and go, in the
// window's context, after the window closed, and for a collection that is
// not the platform's own.
#include "platform/office/probes.h"

#include "platform/automation/collection.h"
#include "platform/automation/try.h"
#include "platform/office/commandbars.h"
#include "platform/office/controls.h"
#include "platform/office/popup.h"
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

// What a caller of FindControl given only a Tag ends with.
Variant FoundByName(const Variant& bar, const std::string& tag) {
  Variant found = Variant::Nothing();
  Try([&] { found = CallMember(bar, "FindControl", {Variant(), Variant(), Variant(tag)}); });
  return found.HoldsObject() ? found : Variant::Nothing();
}

const std::vector<std::string> kProbedTags = {"QV Print", "qv print", "QV Delete", "Remove Link", ""};

TEST_F(Probes, TagsAnswerAsFindControlAsControlsComeAndGo) {
  auto quorvel = w.bars->Bars()->Add("Quorvel", mso::BarTop, false, true);
  const Variant bar{ObjectPtr(quorvel)};
  auto expectAgree = [&] {
    for (const auto& tag : kProbedTags) {
      SCOPED_TRACE("tag " + tag);
      EXPECT_TRUE(ProbesSame(ProbeTag(bar, tag), FoundByName(bar, tag)));
    }
  };
  expectAgree();
  EXPECT_FALSE(ProbeTag(bar, "").HoldsObject());

  auto print = quorvel->Add(mso::ControlButton, 0, {}, 0, true);
  print->SetTag("QV Print");
  auto popup = quorvel->Add(mso::ControlPopup, 0, {}, 0, true);
  popup->SetTag("QV Delete");
  // Inside the popup: FindControl without Recursive does not look there.
  auto inside = std::dynamic_pointer_cast<CommandBarPopup>(popup)->Bar()->Add(mso::ControlButton, 0, {}, 0, true);
  inside->SetTag("Remove Link");
  expectAgree();
  EXPECT_EQ(ProbeTag(bar, "QV Print").AsObject(), ObjectPtr(print));
  EXPECT_EQ(ProbeTag(bar, "").AsObject(), ObjectPtr(print));
  EXPECT_FALSE(ProbeTag(bar, "qv print").HoldsObject());
  EXPECT_FALSE(ProbeTag(bar, "Remove Link").HoldsObject());

  print->Delete();
  expectAgree();
  EXPECT_EQ(ProbeTag(bar, "").AsObject(), ObjectPtr(popup));

  w.bars->WindowClosed();
  expectAgree();
  EXPECT_FALSE(ProbeTag(bar, "QV Delete").HoldsObject());
}

TEST_F(Probes, OwnBarIsTheBarOfABarOrItsControls) {
  auto standard = w.bars->Bars()->Item(Variant(std::string("Standard")));
  auto list = Collection::Create();
  list->Add(Variant(ObjectPtr(standard)));
  const struct {
    const char* what;
    Variant value;
    CommandBar* expected;
  } cases[] = {
      {"a bar", Variant(ObjectPtr(standard)), standard.get()},
      {"a bar's controls", Variant(ObjectPtr(standard->Controls())), standard.get()},
      {"a fixed list", Variant(ObjectPtr(CommandBarControls::Fixed({}))), nullptr},
      {"another collection", Variant(ObjectPtr(list)), nullptr},
      {"Nothing", Variant::Nothing(), nullptr},
      {"a text", Variant(std::string("Standard")), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OwnBar(c.value), c.expected);
  }
}

}  // namespace
}  // namespace qv::office::testing
