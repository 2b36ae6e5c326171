/*
 * Tests the session's explorer bar builders with the control builder, button wrappers, combo
 * builders and recent-items list they are given, on a bar in the test client's explorer. Stubs
 * stand only at the outer edges: translation, faces, recent-item sources and the handler that
 * receives clicks. A request goes through the builders to the client's bar, and its wrapper goes
 * into the collection passed along; the tests then read both sides. Clicks travel the other way,
 * from the control through its wrapper to the recorded commands.
 */
#include "addin/session/explorer_session_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/commandbars/test_support/combo_fakes.h"
#include "addin/commandbars/tests/outlook_bar_fakes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/session/command_bar_services.h"
#include "platform/ado/recordset.h"
#include "platform/automation/collection.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

class ExplorerBarBuildersTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Wraps the text visibly, so a test can tell a translated text from one passed through: "About
    // Quorvel" comes back as "T(About Quorvel)".
    translator.translate = [](const std::string& text) { return "T(" + text + ")"; };
    explorer = OpenExplorer(outlook::olFolderInbox);
    Variant bars = GetMember(Variant(ObjectPtr(explorer)), "CommandBars");
    // The face source can only be given its bars here, as the explorer does not exist while the
    // members are being constructed; until then it answers Nothing.
    faces.bars = bars;
    bar = CallMember(bars, "Add", {Variant("Quorvel"), Variant::Long(1), Variant(false), Variant(true)});
    // A stored value is enough for Controls, because the tests add to this collection or clear it
    // but never put another in its place.
    owner->With("Controls", Variant(ownerControls));
  }

  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  // Declared above the members that use it: boxes refers to it and outlookBarSet reads its
  // Application, which is Nothing here.
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  mExtendedMsgBox::CaptionList captions;
  modLanguage::ProductMessageBox boxes{translator, status, objects, state, captions};
  // The recent-items list fills the lists; no item is opened here.
  struct BuildersRecentSources : modQVL::RecentItemsSources, links::EntryIds, runtime::ItemLookup {
    // Room for ten items, well above the two names the list test uses.
    std::int32_t Capacity() override { return 10; }
    std::string AccountsAlias() override { return "Companies"; }
    std::string DisplayField(const std::string&) override { return {}; }
    std::string FieldText(const Variant&, const std::string&) override { return {}; }
    std::string SafeEntryID(const Variant&) override { return {}; }
    std::string MessageSubject(const Variant&) override { return {}; }
    Variant GetItemFromID(const std::string&, const std::string&) override { return Variant::Nothing(); }
    std::string AliasOfFolder(const Variant&) override { return {}; }
    std::string UsersAlias() override { return "Users"; }
    // A fixed date keeps results independent of the day the tests run.
    Date Now() override { return Date{45000.0}; }
  } recentSources;
  struct BuildersRecentStorage : modQVL::RecentItemsStorage {
    bool PersonalFolderKnown() override { return false; }
    // Nothing is read back and StoreList drops what it is given, so no test sees a list left by
    // another.
    Stored ReadStoredList() override { return {}; }
    void StoreList(const std::string&) override {}
  } recentStorage;
  modQVL::ExecutionLog recentTracer;
  // One stub fills three of the places, since it implements the sources, the entry ids and the
  // item lookup together.
  modQVL::RecentItems recent{
      {recentSources, recentStorage, recentSources, recentSources, objects, boxes, recentTracer}};
  // The control builder over the client's explorer, the session's button
  // wrappers and combo boxes that hear no choice here.
  struct BuildersFaces : modCommandBar::FaceSources {
    Variant bars = Variant::Nothing();
    Variant ActiveExplorerBars() override { return bars; }
    bool IsDefaultFolder(const Variant&, std::int32_t) override { return false; }
    std::string AliasByFolder(const Variant&) override { return {}; }
    bool OutlookBarPaneFound() override { return false; }
  } faces;
  // The first stage the buttons' clicks reach: the controls clicked, in
  // order.
  struct RecordedButtonCommands : commands::ButtonClickHandler {
    std::vector<ObjectPtr> clicked;
    void ButtonClicked(commands::CommandBarButton&, const Variant& control, bool&) override {
      // Stores the control and not the wrapper, so a test can compare it directly with what the
      // builder returned.
      clicked.push_back(control.AsObject());
    }
  } commands;
  commands::NoWrapperServices wrapperServices;
  commands::CommandBarButtons buttons{commands, wrapperServices};
  modCommandBar::test::ComboFakes comboFakes;
  parameters::LoadedParameters loaded;
  modCommandBar::ComboBuilders combos{
      {recentTracer, loaded, comboFakes, comboFakes,
       modCommandBar::ComboChoiceNeighbours{recentTracer, comboFakes, comboFakes, comboFakes, comboFakes, comboFakes,
                                            comboFakes, comboFakes, comboFakes}}};
  modCommandBar::ControlBuilder controlBuilder{recentTracer, translator, faces, buttons, combos};
  modCommandBar::test::FakeOutlookBarNeighbours outlookBarSet{objects.Application};
  modCommandBar::OutlookBar outlookBar{outlookBarSet, boxes, recentTracer};
  // Members are initialised in the order they are declared, so this stays below everything it is
  // built from. It shares the same buttons with controlBuilder, so wrappers made by either route
  // report their clicks to the same commands.
  SessionExplorerBarBuilders builders{controlBuilder, recent, outlookBar, buttons};
  std::shared_ptr<outlook::Explorer> explorer;
  Variant bar;
  std::shared_ptr<FakeObject> owner = runtime::test::FakeWrapper::Make("clsExplorer");
  std::shared_ptr<Collection> ownerControls = Collection::Create();
};

TEST_F(ExplorerBarBuildersTest, AddedControlsAreMadeAsAskedAndWrappedForTheirOwner) {
  auto controls = Collection::Create();
  CommandBarControlRequest button;
  button.bar = bar;
  button.caption = "&About";
  button.tag = "QVL About";
  button.beginGroup = true;
  button.style = 3;
  button.toolTip = "About Quorvel";
  button.faceMessageClass = "IPM.Contact";
  Variant made = builders.AddCommandBarControl(Variant(ObjectPtr(owner)), Variant(controls), button);
  // The caption comes back as requested, while the tooltip below carries the translator's mark:
  // only the tooltip is translated.
  EXPECT_EQ(GetMember(made, "Caption").ToString(), "&About");
  EXPECT_EQ(GetMember(made, "Tag").ToString(), "QVL About");
  EXPECT_TRUE(GetMember(made, "BeginGroup").ToBool());
  EXPECT_EQ(GetMember(made, "TooltipText").ToString(), "T(About Quorvel)");
  // The request names no face number, only the message class IPM.Contact, so 1099 has to be found
  // from the class.
  EXPECT_EQ(GetMember(made, "FaceId").ToLong(), 1099) << "the client's own New Contact face";
  EXPECT_TRUE(GetMember(made, "Enabled").ToBool());
  CommandBarControlRequest combo;
  combo.bar = bar;
  combo.type = 4;
  combo.tag = "Recent";
  combo.width = 120;
  Variant box = builders.AddCommandBarControl(Variant(ObjectPtr(owner)), Variant(controls), combo);
  EXPECT_EQ(GetMember(box, "Width").ToLong(), 120);
  // Asserted, not just expected, because the lines below read items 1 and 2.
  ASSERT_EQ(controls->Count(), 2);
  const Variant first = controls->Item(Variant::Long(1));
  EXPECT_EQ(Target(first).TypeName(), "clsCommandBarButton");
  // The wrapper must refer to the very control that was returned, not to an equal one.
  EXPECT_EQ(GetMember(first, "GetClassItem").AsObject(), made.AsObject());
  EXPECT_EQ(GetMember(first, "ParentItemClass").AsObject(), ObjectPtr(owner));
  EXPECT_EQ(Target(controls->Item(Variant::Long(2))).TypeName(), "clsCommandBarComboBox");
  EXPECT_EQ(ownerControls->Count(), 0) << "the wrappers go to the collection given, once";
  // Counts the controls on the bar itself, one for each request, apart from the wrappers counted
  // above.
  EXPECT_EQ(GetMember(GetMember(bar, "Controls"), "Count").ToLong(), 2);
}

TEST_F(ExplorerBarBuildersTest, AControlMadeForAComboBoxBelongsToTheComboBoxsOwner) {
  auto controls = Collection::Create();
  auto comboWrapper = FakeWrapper::Make("clsCommandBarComboBox");
  // Only this member links the combo box's wrapper to the window's owner; the test passes the
  // wrapper as parent and expects the owner one step up.
  comboWrapper->With("ParentItemClass", Variant(ObjectPtr(owner)));
  CommandBarControlRequest button;
  button.bar = bar;
  button.tag = "Open Recent";
  builders.AddCommandBarControl(Variant(ObjectPtr(comboWrapper)), Variant(controls), button);
  EXPECT_EQ(GetMember(controls->Item(Variant::Long(1)), "ParentItemClass").AsObject(), ObjectPtr(owner));
}

// A click reaches the commands once, with its own control: the fan-out of a
// click to the buttons of one command does not run another's; once its
// wrapper is gone a button's click runs nothing.
TEST_F(ExplorerBarBuildersTest, AButtonsClickRunsTheCommandOfItsControlWhileItsWrapperLives) {
  auto controls = Collection::Create();
  CommandBarControlRequest request;
  request.bar = bar;
  request.tag = "Attach to Personal Contact";
  const Variant first = builders.AddCommandBarControl(Variant(ObjectPtr(owner)), Variant(controls), request);
  // The same request is used again with only the tag changed, so the two buttons differ in nothing
  // but their command.
  request.tag = "Create Quorvel Contact";
  const Variant second = builders.AddCommandBarControl(Variant(ObjectPtr(owner)), Variant(controls), request);
  ASSERT_TRUE(first.HoldsObject() && second.HoldsObject());
  // Clicked in the reverse of the order they were made, so the entries expected below, second and
  // then first, cannot come from the order of creation.
  CallMember(second, "Execute");
  CallMember(first, "Execute");
  ASSERT_EQ(commands.clicked.size(), 2u);
  EXPECT_EQ(commands.clicked[0], second.AsObject());
  EXPECT_EQ(commands.clicked[1], first.AsObject());
  // The wrappers live in the owner's Controls and the builder's list.
  ownerControls->Clear();
  controls->Clear();
  // The button is still on the bar and can be executed; with both lists emptied its wrapper is
  // gone, so the count must stay at two.
  CallMember(first, "Execute");
  EXPECT_EQ(commands.clicked.size(), 2u);
}

TEST_F(ExplorerBarBuildersTest, AWrappedButtonJoinsAProgramOwnersControlsOnly) {
  // Added to the bar directly, so it has no wrapper until WrapButton makes one.
  Variant control = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(1)});
  builders.WrapButton(control, Variant(ObjectPtr(owner)));
  ASSERT_EQ(ownerControls->Count(), 1);
  EXPECT_EQ(GetMember(ownerControls->Item(Variant::Long(1)), "GetClassItem").AsObject(), control.AsObject());
  // This owner has a Controls collection too, but its type name is "CommandBar" instead of a
  // program class such as "clsExplorer". The collection staying empty shows that having Controls
  // is not enough.
  auto stranger = FakeObject::Make("CommandBar");
  auto strangerControls = Collection::Create();
  stranger->With("Controls", Variant(strangerControls));
  builders.WrapButton(control, Variant(ObjectPtr(stranger)));
  EXPECT_EQ(strangerControls->Count(), 0);
}

TEST_F(ExplorerBarBuildersTest, FillListTakesEachRecordsDisplayNameInOrder) {
  auto rs = ado::Recordset::Create();
  Variant recent{ObjectPtr(rs)};
  // A recordset built by hand needs its fields appended before it is opened.
  CallMember(GetMember(recent, "Fields"), "Append", {Variant("EntryID"), Variant::Long(200), Variant::Long(255)});
  CallMember(GetMember(recent, "Fields"), "Append", {Variant("DisplayName"), Variant::Long(200), Variant::Long(255)});
  CallMember(recent, "Open");
  for (const char* name : {"Ann Able", "Bob Baker"}) {
    CallMember(recent, "AddNew");
    // Only DisplayName is filled in; EntryID stays unset, so the list cannot depend on it.
    LetMember(CallMember(GetMember(recent, "Fields"), "Item", {Variant("DisplayName")}), "Value", Variant(name));
    CallMember(recent, "Update");
  }
  Variant combo = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(4)});
  // After the loop the current record is the last one added, so getting both names in order shows
  // that the filling starts from the first record and not from where the recordset stands.
  builders.FillList(combo, recent, "Contacts");
  ASSERT_EQ(GetMember(combo, "ListCount").ToLong(), 2);
  // The combo's List counts from 1, so "Ann Able" is entry 1 and ListCount is the last valid
  // index.
  EXPECT_EQ(GetMember(combo, "List", {Variant::Long(1)}).ToString(), "Ann Able");
  EXPECT_EQ(GetMember(combo, "List", {Variant::Long(2)}).ToString(), "Bob Baker");
  // With Nothing as the source the entries already there are kept as well: the call neither adds
  // nor clears.
  builders.FillList(combo, Variant::Nothing(), "Contacts");
  EXPECT_EQ(GetMember(combo, "ListCount").ToLong(), 2) << "no list: nothing added";
}

}  // namespace
}  // namespace qv::session
