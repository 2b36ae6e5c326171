// The wrappers of a form's list boxes, check boxes, text boxes and command
// buttons, driven through real form controls: what each does with its
// control's events and Tag, and which events reach the form-script bridge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "addin/controls/check_box_wrapper.h"
#include "addin/controls/command_button_wrapper.h"
#include "addin/controls/list_box_wrapper.h"
#include "addin/controls/text_box_wrapper.h"
#include "addin/runtime/addin_objects.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/forms/button_controls.h"
#include "platform/forms/list_controls.h"
#include "platform/forms/picture_object.h"
#include "platform/forms/text_controls.h"
#include "testing/source_tree.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

Variant WrapperTestObject(const std::shared_ptr<Object>& object) { return Variant(ObjectPtr(object)); }

// Keeps the events in the order they arrive, so a test can compare the whole sequence and also
// prove that nothing else was passed on.
class RecordedBridge : public WrapperEventBridge {
 public:
  // The detail is added after a colon only when there is one: a click is kept as "Click", and a
  // key press of 'a' as "KeyPress:97".
  void RaiseControlEvent(const Variant&, const std::string& event, const Variant& detail) override {
    events.push_back(detail.IsEmpty() ? event : event + ":" + detail.Text());
  }
  std::vector<std::string> events;
};

// Plays the item's surroundings with plain members a test can change. The item argument is
// ignored, so the one map of fields stands for the user properties of whichever item is asked
// about.
class WrapperNeighbours : public FormWrapperNeighbours {
 public:
  std::string Prefix() override { return "qv"; }
  std::string SystemFolderAlias(const std::string& standard) override {
    auto it = aliases.find(standard);
    return it == aliases.end() ? std::string() : it->second;
  }
  bool HasUserProperty(const Variant&, const std::string& name) override { return fields.count(name) != 0; }
  // Answers whether the field exists after the call, not whether it was added. When fields cannot
  // be added it answers true only for one that was there already.
  bool EnsureTextField(const Variant&, const std::string& name) override {
    if (!fields.count(name) && fieldsCanBeAdded) fields[name] = "";
    return fields.count(name) != 0;
  }
  // A missing field and an empty one read the same here. HasUserProperty is what tells them apart.
  std::string UserPropertyText(const Variant&, const std::string& name) override {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  }
  // Writing to a field the item lacks raises an error instead of creating it, so a wrapper that
  // forgets to ensure the field first is caught.
  void WriteUserProperty(const Variant&, const std::string& name, const std::string& value) override {
    if (!fields.count(name)) Raise(err::InvalidCall, "Item", "no field " + name);
    fields[name] = value;
  }
  // Both the wrapper class and the whole Tag have to match exactly. Other requests get Nothing, as
  // on a form without such a list.
  Variant ControlByTypeAndTag(const Variant&, const std::string& type, const std::string& tag) override {
    return type == "clsListBox" && tag == "Field=qvPickValues" ? pickValues : Variant::Nothing();
  }
  Variant JournalFolder() override { return journalFolder; }
  std::string DefaultMessageClass(const Variant&) override { return "IPM.Activity.Stage"; }
  // The flag is noted on every call, so the list shows how often the linked item was asked for as
  // well as with which scope. An empty list proves it was never asked for.
  Variant LinkedItem(const Variant&, bool anyFolder) override {
    linkedAsked.push_back(anyFolder);
    return linked;
  }
  bool ExplorerShown() override { return explorerShown; }
  void Pump() override { ++pumps; }

  std::map<std::string, std::string> aliases{{"PickLists", "PickLists"}, {"Users", "Users"}};
  std::map<std::string, std::string> fields;
  bool fieldsCanBeAdded = true;
  Variant pickValues = Variant::Nothing();
  Variant journalFolder = Variant::Nothing();
  Variant linked = Variant::Nothing();
  std::vector<bool> linkedAsked;
  bool explorerShown = true;
  int pumps = 0;
};

// Takes note of search windows only. The other requests get the answer for "nothing there", which
// keeps a button's Tag command from succeeding by way of them.
class WrapperButtonNeighbours : public ButtonTagNeighbours {
 public:
  std::string FolderAliasOfItem(const Variant&) override { return "Contacts"; }
  std::string PickListFolderAlias() override { return "PickLists"; }
  void OpenSearchWindow(const Variant&, const Variant&, const std::string& window, const std::string& alias,
                        const Variant&) override {
    searches.push_back(window + "|" + alias);
  }
  bool DisplayItem(const std::string&, const std::string&, const std::string&) override { return false; }
  Variant ControlFromItem(const Variant&, const std::string&) override { return Variant::Nothing(); }
  Variant ControlByTypeAndTag(const Variant&, const std::string&, const std::string&) override {
    return Variant::Nothing();
  }
  Variant FieldValue(const Variant&, const std::string&) override { return Variant(); }
  void WriteUserProperty(const Variant&, const std::string&, const Variant&) override {}
  std::vector<std::string> searches;
};

class ButtonPrefixQv : public runtime::FieldPrefix {
 public:
  std::string Prefix() override { return "qv"; }
};

// Holds what the tests for the four kinds of wrapper share: an item, the wrapper of its window,
// and the services a control wrapper is created with. Tests bind real form controls to wrappers,
// act as the user on the control, and then look at the item, the neighbours and the recorded
// bridge.
class FormWrappersTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    item = FakeObject::Make("ContactItem");
    // Subject and Categories are the values a new journal entry is expected to take over from the
    // item.
    item->With("FullName", Variant("Ann Lee")).With("Subject", Variant("Acme deal")).With("Categories", Variant("Key"));
    itemWrapper = FakeWrapper::Make("clsContactItem");
    itemWrapper->With("Alias", Variant("Contacts")).With("GetClassItem", WrapperTestObject(item));
    // Hands out the one collection of this fixture, so wrappers bound after SetUp are seen through
    // the window's Controls as well.
    itemWrapper->WithGetter("Controls", [this](Args&) { return WrapperTestObject(controls); });
  }

  // Binds a wrapper as control binding does, and keeps it in the window's
  // Controls.
  template <typename W>
  std::shared_ptr<W> Bind(const std::shared_ptr<forms::Control>& control) {
    // The wrapper joins Controls only after it is fully bound, so during its own binding the
    // collection holds just the wrappers bound before it. Tests that need one box to affect others
    // must therefore bind all of them before they act.
    auto wrapper = W::Create(services);
    wrapper->SetParent(WrapperTestObject(item));
    wrapper->SetObject(WrapperTestObject(control));
    wrapper->SetParentItemClass(WrapperTestObject(itemWrapper));
    controls->Add(WrapperTestObject(wrapper));
    return wrapper;
  }

  // The Tag is set before the box is bound, because the opening step decides by the Tag whether to
  // tick and disable it.
  std::shared_ptr<forms::CheckBox> StageBox(const std::string& tag) {
    auto box = std::make_shared<forms::CheckBox>("chk" + tag);
    box->SetTag(tag);
    return box;
  }

  runtime::test::RecordingBoxes prompts;
  RecordedBridge bridge;
  WrapperNeighbours neighbours;
  WrapperButtonNeighbours buttonNeighbours;
  ButtonPrefixQv prefix;
  ButtonTagActions buttons{{tracer, prompts, prefix, buttonNeighbours}};
  // Built from the members above it, so it has to stay below them: members are built in order of
  // declaration, and buttons in turn needs prompts, prefix and buttonNeighbours.
  FormWrapperServices services{bridge, neighbours, buttons, tracer, prompts};
  FakePtr item;
  FakePtr itemWrapper;
  std::shared_ptr<Collection> controls = Collection::Create();
};

// --- check boxes ---

TEST(StageTest, StagesAreNumbersOfStageTags) {
  // The word is matched in any letter case and needs a space and a first digit from 1 to 8. "stage
  // 10" therefore counts as 10 because it begins with 1, while "stage 9" and "stage 0" give 0,
  // which means no stage. Text after the number is ignored: "stage 2;Journal" is 2.
  const std::vector<std::pair<std::string, int>> cases = {
      {"stage 1", 1}, {"Stage 3", 3}, {"STAGE 8", 8}, {"stage 10", 10}, {"stage 9", 0},
      {"stage 0", 0}, {"stage", 0},   {"stages 1", 0}, {"", 0},         {"stage 2;Journal", 2},
  };
  for (const auto& [tag, stage] : cases) EXPECT_EQ(StageOf(tag), stage) << tag;
}

// A box is ticked and disabled at opening when its number is not above the item's stage. The
// number is what counts, so the order of the Tags as text plays no part.
TEST_F(FormWrappersTest, OpeningTicksAndDisablesTheStagesTheItemReachedComparedAsNumbers) {
  neighbours.fields["qvStage"] = "stage 3";
  std::vector<std::shared_ptr<forms::CheckBox>> boxes;
  for (const std::string tag : {"stage 1", "Stage 2", "stage 3", "stage 4", "stage 10", "Notify"}) {
    boxes.push_back(StageBox(tag));
    Bind<CheckBoxWrapper>(boxes.back());
  }
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The item is at stage 3, so the first three boxes are reached. Stages 4 and 10 lie ahead and
    // "Notify" is no stage, so these three stay unticked and enabled.
    const bool reached = i < 3;
    EXPECT_EQ(boxes[i]->Checked(), reached) << boxes[i]->Tag();
    EXPECT_EQ(boxes[i]->Enabled(), !reached) << boxes[i]->Tag();
  }
  // Nothing was ticked by the user: no change reached the form's script.
  EXPECT_TRUE(bridge.events.empty());

  // Stage 9 is before stage 10, not after it.
  neighbours.fields["qvStage"] = "stage 10";
  auto ninth = StageBox("stage 9");  // not a stage Tag: only 1 to 8 begin one
  auto tenth = StageBox("stage 10");
  Bind<CheckBoxWrapper>(tenth);
  EXPECT_TRUE(tenth->Checked());
  neighbours.fields["qvStage"] = "stage 8";
  auto later = StageBox("stage 10");
  Bind<CheckBoxWrapper>(later);
  // Here the comparison by number matters: as text "stage 10" sorts before "stage 8", and the box
  // would be ticked. As numbers 10 is above 8, so it stays clear.
  EXPECT_FALSE(later->Checked());
}

TEST_F(FormWrappersTest, AnItemWithoutAStageTouchesNoBoxAtOpening) {
  auto box = StageBox("stage 1");
  Bind<CheckBoxWrapper>(box);
  EXPECT_FALSE(box->Checked());
  EXPECT_TRUE(box->Enabled());
  // Opening only reads the stage. It must not add the field to an item that has none.
  EXPECT_FALSE(neighbours.fields.count("qvStage"));
}

// Adds a journal folder made of fakes. Adding to its Items gives an entry with a Subject,
// Categories and perhaps a stage property, and displaying that entry writes one line to `shown`,
// so the lines count the opened entries and show what they held.
class StageJournalTest : public FormWrappersTest {
 protected:
  void SetUp() override {
    FormWrappersTest::SetUp();
    auto items = FakeObject::Make("Items");
    items->WithGetter("Add", [this](Args& a) {
      auto entry = FakeObject::Make("JournalItem");
      // The members exist but are empty, so the entry can be written to, and a value seen later
      // must have been put there by the wrapper.
      entry->With("Subject", Variant()).With("Categories", Variant());
      auto stage = FakeObject::Make("UserProperty");
      stage->With("Value", Variant());
      auto properties = FakeObject::Make("UserProperties");
      // Copied when the entry is made, so a test can change the setting after SetUp, and an entry
      // keeps the answer it was created with.
      const bool hasStage = journalHasStage;
      properties->WithGetter("Find", [stage, hasStage](Args& f) {
        return hasStage && f[0].Text() == "qvStage" ? WrapperTestObject(stage) : Variant::Nothing();
      });
      entry->With("UserProperties", WrapperTestObject(properties));
      // Held weakly: the entry holds this member itself.
      std::weak_ptr<FakeObject> held = entry;
      // The message class is copied out of the Add arguments now, as they are gone when Display
      // runs. The other values are read only at Display, so the line shows what was filled in
      // between the two calls and would be incomplete if the entry were shown too early.
      entry->WithGetter("Display", [this, held, stage, cls = a[0].Text()](Args&) {
        const auto shownEntry = held.lock();
        shown.push_back(cls + "|" + shownEntry->Value("Subject").Text() + "|" +
                        shownEntry->Value("Categories").Text() + "|" + stage->Value("Value").Text());
        return Variant();
      });
      return WrapperTestObject(entry);
    });
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Items", WrapperTestObject(items));
    // The folder is set last, and this is what makes journal entries possible at all. In the plain
    // fixture the journal folder is Nothing.
    neighbours.journalFolder = WrapperTestObject(folder);
  }

  bool journalHasStage = true;
  std::vector<std::string> shown;
};

// One click by the user writes the stage, locks the box and opens one entry. The entry carries the
// class from DefaultMessageClass, then the item's subject and categories, then the new stage.
TEST_F(StageJournalTest, TickingTheFirstStageSetsItAndOpensOneJournalEntry) {
  auto first = StageBox("stage 1");
  auto second = StageBox("stage 2");
  Bind<CheckBoxWrapper>(first);
  Bind<CheckBoxWrapper>(second);
  first->UserClick();
  EXPECT_EQ(neighbours.fields["qvStage"], "stage 1");
  EXPECT_TRUE(first->Checked());
  EXPECT_FALSE(first->Enabled());
  EXPECT_FALSE(second->Checked());
  EXPECT_EQ(shown, std::vector<std::string>{"IPM.Activity.Stage|Acme deal|Key|stage 1"});
  // Only a lower bound is checked, so the number of times messages are pumped may change freely.
  EXPECT_GE(neighbours.pumps, 1);
  // The box changes before the click is raised, so Change comes first. Locking the box afterwards
  // adds no event of its own.
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"Change", "Click"}));
  EXPECT_TRUE(prompts.prompts.empty());
}

// From stage 2 the user ticks stage 5. Stages 3 and 4 get ticked by code, which raises their
// change handling as well, and that must not count as the user's doing: only stage 5 is written
// and only one journal entry opens.
TEST_F(StageJournalTest, JumpingAheadMarksTheStagesBetweenWithoutOpeningTheirJournals) {
  neighbours.fields["qvStage"] = "stage 2";
  std::vector<std::shared_ptr<forms::CheckBox>> boxes;
  for (const std::string tag : {"stage 1", "stage 2", "stage 3", "stage 4", "stage 5", "stage 6"}) {
    boxes.push_back(StageBox(tag));
    Bind<CheckBoxWrapper>(boxes.back());
  }
  // Index 4 is the box "stage 5".
  boxes[4]->UserClick();
  EXPECT_EQ(neighbours.fields["qvStage"], "stage 5");
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->Checked(), i < 5) << boxes[i]->Tag();
    EXPECT_EQ(boxes[i]->Enabled(), i >= 5) << boxes[i]->Tag();
  }
  EXPECT_EQ(shown, std::vector<std::string>{"IPM.Activity.Stage|Acme deal|Key|stage 5"});
  EXPECT_TRUE(prompts.prompts.empty());
}

// The item is at stage 2, so the box for stage 4 is left enabled at opening and keeps the tick it
// was given. Clearing it empties the stage altogether; it does not go back to "stage 2".
TEST_F(StageJournalTest, UntickingAnEnabledStageBoxEmptiesTheStage) {
  neighbours.fields["qvStage"] = "stage 2";
  auto box = StageBox("stage 4");
  box->SetState(forms::CheckBox::State::Checked);  // as the form shows it
  Bind<CheckBoxWrapper>(box);
  ASSERT_TRUE(box->Enabled());
  box->UserClick();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(neighbours.fields["qvStage"], "");
  EXPECT_TRUE(shown.empty());
}

// The journal entry is the last step, so when its stage field is missing, the item's stage and the
// boxes below it are already set and stay so. The entry is not displayed, and one prompt names the
// handler.
TEST_F(StageJournalTest, AJournalFormWithoutTheStageFieldIsReportedAfterTheStageIsSet) {
  journalHasStage = false;
  auto first = StageBox("stage 1");
  auto third = StageBox("stage 3");
  Bind<CheckBoxWrapper>(first);
  Bind<CheckBoxWrapper>(third);
  third->UserClick();
  EXPECT_EQ(neighbours.fields["qvStage"], "stage 3");
  EXPECT_TRUE(first->Checked());
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("oCheckBox_Change - ", 0), 0u) << prompts.prompts[0];
}

// The face the add-in's own C++ reaches a control wrapper through answers
// what its member table answers by name, and reaches the same values.
TEST_F(FormWrappersTest, EachWrappersFaceAnswersTheSharedMembersOfItsTable) {
  using M = runtime::WrapperMember;
  // One wrapper of each kind, bound in the usual way, so the loop below holds all four to the same
  // contract.
  const std::vector<Variant> wrappers = {
      WrapperTestObject(Bind<CheckBoxWrapper>(StageBox("1"))),
      WrapperTestObject(Bind<TextBoxWrapper>(std::make_shared<forms::TextBox>("txtName"))),
      WrapperTestObject(Bind<ListBoxWrapper>(std::make_shared<forms::ListBox>("lstNames"))),
      WrapperTestObject(Bind<CommandButtonWrapper>(std::make_shared<forms::CommandButton>("cmdGo")))};
  for (const Variant& w : wrappers) {
    SCOPED_TRACE(Target(w).TypeName());
    auto* face = runtime::AsAddinObject<runtime::WrapperFace>(w);
    ASSERT_NE(face, nullptr);
    // The face and the member table are two ways to the same wrapper, and they must agree on what
    // is absent as well as on what is present. A member added to one and not the other fails here
    // under its name.
    for (M m : {M::ClassItem, M::ItemID, M::ParentItemClass, M::Alias, M::EventManager, M::ShutDown}) {
      const std::string name(runtime::WrapperMemberName(m));
      EXPECT_EQ(face->Answers(m), HasMember(w, name)) << name;
    }
    EXPECT_EQ(face->ClassItem().AsObject(), GetMember(w, "GetClassItem").AsObject());
    EXPECT_EQ(face->ParentItemClass().AsObject(), itemWrapper);
    // Written through the face and read back by name, which shows that both share one stored value
    // and do not keep copies.
    face->SetItemID("E7");
    EXPECT_EQ(GetMember(w, "ItemID").ToString(), "E7");
    // Control wrappers have no Alias, and asking the face for it raises the same error number a
    // lookup by name would give for a missing member.
    EXPECT_EQ(ErrorNumberOf([&] { face->Alias(); }), err::NoSuchMember);
  }
}

// A Tag that names no stage gets no stage handling: the click changes the box and is passed on,
// but the stage field is not even created. 97 is the character code of 'a'.
TEST_F(FormWrappersTest, PlainCheckBoxesOnlyPassTheirEventsOn) {
  auto box = StageBox("Notify");
  Bind<CheckBoxWrapper>(box);
  box->UserClick();
  box->UserDblClick();
  box->UserKey(65, 0, 'a');
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"Change", "Click", "DblClick", "KeyPress:97"}));
  EXPECT_FALSE(neighbours.fields.count("qvStage"));
}

// --- list boxes ---

class PickListFormTest : public FormWrappersTest {
 protected:
  // Sets up a pick-list form with two lists. Only lstValues has the Tag and the rows. The second
  // list is empty, so a row that moves after a double click on it can only have come from the
  // first.
  void SetUp() override {
    FormWrappersTest::SetUp();
    itemWrapper->With("Alias", Variant("PickLists"));
    values = std::make_shared<forms::ListBox>("lstValues");
    values->SetTag("Field=qvPickValues");
    for (const std::string row : {"France=FR", "Germany=DE", "Spain=ES"}) values->AddItem(Variant(row));
    neighbours.pickValues = WrapperTestObject(values);
    other = std::make_shared<forms::ListBox>("lstOther");
    Bind<ListBoxWrapper>(values);
    Bind<ListBoxWrapper>(other);
  }
  // Reads the first column of the rows as they stand now, so each call reflects moves made since
  // the last one.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (long i = 0; i < values->ListCount(); ++i) out.push_back(values->List(i, 0).Text());
    return out;
  }

  std::shared_ptr<forms::ListBox> values;
  std::shared_ptr<forms::ListBox> other;
};

// Whichever list is double-clicked, the row is taken from the list tagged Field=qvPickValues.
// Index 1 is "Germany=DE", which goes into qvElement and leaves the list.
TEST_F(PickListFormTest, ADoubleClickOnAnyListMovesTheCurrentRowIntoTheElement) {
  neighbours.fields["qvElement"] = "";
  values->SetListIndex(1);
  other->UserDblClick();
  EXPECT_EQ(neighbours.fields["qvElement"], "Germany=DE");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"France=FR", "Spain=ES"}));
  EXPECT_EQ(bridge.events, std::vector<std::string>{"DblClick"});
  // No row current: the element is emptied.
  values->SetListIndex(-1);
  values->UserDblClick();
  // With index -1 there is no row to take. The element is emptied all the same, and the two
  // remaining rows stay.
  EXPECT_EQ(neighbours.fields["qvElement"], "");
  EXPECT_EQ(Rows().size(), 2u);
}

// The row may leave the list only after the element has really taken it, or the value would be
// lost. The item starts without qvElement, so the first double click also shows that the field is
// added on demand.
TEST_F(PickListFormTest, TheRowStaysWhenTheElementCannotTakeIt) {
  // The field is added when the item lacks it.
  values->SetListIndex(0);
  values->UserDblClick();
  EXPECT_EQ(neighbours.fields["qvElement"], "France=FR");
  EXPECT_EQ(Rows().size(), 2u);
  // An item that cannot have the field keeps the row in the list.
  neighbours.fields.clear();
  neighbours.fieldsCanBeAdded = false;
  values->SetListIndex(0);
  values->UserDblClick();
  // "France=FR" went in the first half. "Germany=DE" is current now and stays, because the field
  // could be neither found nor added.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Germany=DE", "Spain=ES"}));
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("oListBox_DblClick - ", 0), 0u) << prompts.prompts[0];
}

// The form is recognised by the alias of its item wrapper, spelled exactly: "PICKLISTS" and "field
// mappings" do not count, though both differ from a valid alias only in letter case.
TEST_F(PickListFormTest, OtherFormsAndOtherEventsLeaveTheListAlone) {
  neighbours.fields["qvElement"] = "Italy=IT";
  values->SetListIndex(0);
  for (const std::string alias : {"Contacts", "field mappings", "PICKLISTS"}) {
    itemWrapper->With("Alias", Variant(alias));
    values->UserDblClick();
  }
  EXPECT_EQ(neighbours.fields["qvElement"], "Italy=IT");
  EXPECT_EQ(Rows().size(), 3u);
  // Cleared after the double clicks, so that only a click, a key press and a change of the current
  // row are judged. None of these is passed on by a list box.
  bridge.events.clear();
  values->UserClick();
  values->UserKey(65, 0, 'a');
  // Also makes "Spain=ES" the current row, which the double click on the field-mapping form below
  // then moves.
  values->SetListIndex(2);
  EXPECT_TRUE(bridge.events.empty());
  // The field-mapping form edits its list too.
  itemWrapper->With("Alias", Variant("Field Mappings"));
  values->UserDblClick();
  EXPECT_EQ(neighbours.fields["qvElement"], "Spain=ES");
}

// --- text boxes ---

TEST(HyperlinkTagTest, AHyperlinkNeedsTheWordAndATrueOrEmptyValue) {
  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  // The word alone is not enough: "Hyperlink" has no equals sign and is refused, while
  // "HyperLink=" with nothing after it is accepted. "HyperlinkField=CompanyName" counts too,
  // although its value is a field name. The entry may stand after others in the Tag, and letter
  // case does not matter.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Hyperlink", false},        {"HyperLink=True", true},       {"hyperlink=TRUE", true},
      {"HyperlinkField=CompanyName", true}, {"HyperLink=False", false}, {"Alias=Contacts", false},
      {"HyperLink=", true},        {"To=x;HYPERLINK=true", true},
  };
  for (const auto& [tag, hyperlink] : cases) EXPECT_EQ(IsHyperlinkTag(tracer, boxes, tag), hyperlink) << tag;
}

class TextBoxTest : public FormWrappersTest {
 protected:
  // Tag and text are set while no wrapper is attached yet, so preparing the box leaves no change
  // event in the bridge.
  std::shared_ptr<forms::TextBox> Box(const std::string& name, const std::string& tag, const std::string& text = {}) {
    auto box = std::make_shared<forms::TextBox>(name);
    box->SetTag(tag);
    box->SetText(text);
    return box;
  }
};

// The click asks for the linked item in any folder, hence the single true in linkedAsked, and
// displays it. An empty box, or a Tag with the bare word, opens nothing.
TEST_F(TextBoxTest, AHyperlinkBoxOpensTheItemItStandsForOnAClick) {
  int displays = 0;
  auto linked = FakeObject::Make("ContactItem");
  linked->WithGetter("Display", [&displays](Args&) {
    ++displays;
    return Variant();
  });
  neighbours.linked = WrapperTestObject(linked);
  auto box = Box("txtCompany", "HyperlinkField=CompanyName", "Acme");
  auto wrapper = Bind<TextBoxWrapper>(box);
  EXPECT_TRUE(wrapper->HyperLink());
  box->UserClick();
  EXPECT_EQ(displays, 1);
  EXPECT_EQ(neighbours.linkedAsked, std::vector<bool>{true});
  // Empty: nothing to open.
  box->SetText("");
  box->UserClick();
  EXPECT_EQ(displays, 1);
  // Not a hyperlink.
  auto plain = Box("txtNote", "Hyperlink", "Acme");
  EXPECT_FALSE(Bind<TextBoxWrapper>(plain)->HyperLink());
  plain->UserClick();
  EXPECT_EQ(displays, 1);
  EXPECT_TRUE(prompts.prompts.empty());
}

// The hand cursor comes from the program folder: with the shipped file a
// hyperlink box shows it (MousePointer 99); without it, or with a file that
// is no cursor, the box keeps the normal pointer and still opens its item.
TEST_F(TextBoxTest, AHyperlinkBoxShowsTheProgramFoldersHandCursorWhenItCanBeRead) {
  // Read as binary, since the bytes are compared with the loaded picture further down and any
  // conversion of line ends would alter them.
  const std::string shipped = [] {
    std::ifstream in(qv::testing::SourcePath("data/ie.cur"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  // A file that cannot be opened reads as an empty text. Stopping here keeps that from showing up
  // later as a misleading cursor failure.
  ASSERT_FALSE(shipped.empty());
  // An absent `file` means that no cursor file is written at all, which is a different case from a
  // file with unusable content.
  struct Case {
    const char* what;
    std::optional<std::string> file;
    const char* tag;
    bool hand;
  };
  const std::vector<Case> cases = {
      {"shipped cursor", shipped, "HyperLink=True", true},
      {"no file", std::nullopt, "HyperLink=True", false},
      {"a file that is no cursor", std::string("not a cursor"), "HyperLink=True", false},
      {"shipped cursor, no hyperlink", shipped, "Hyperlink", false},
  };
  int displays = 0;
  auto linked = FakeObject::Make("ContactItem");
  linked->WithGetter("Display", [&displays](Args&) {
    ++displays;
    return Variant();
  });
  neighbours.linked = WrapperTestObject(linked);
  std::filesystem::create_directories(env.ProgramFolder());
  const auto cursorPath = env.ProgramFolder() / kHandCursorFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the file of the case before, so "no file" really runs without one. When there is
    // none to remove, this is not an error.
    std::filesystem::remove(cursorPath);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the binding reads it.
    if (c.file) std::ofstream(cursorPath, std::ios::binary) << *c.file;
    auto box = Box("txtCompany", c.tag, "Acme");
    // A stale icon must not survive a cursor that cannot be read.
    box->SetMouseIcon(Variant("stale"));
    Bind<TextBoxWrapper>(box);
    if (c.hand) {
      EXPECT_EQ(box->MousePointer(), kCustomMousePointer);
      ASSERT_TRUE(box->MouseIcon().HoldsObject());
      EXPECT_EQ(TypeNameOf(box->MouseIcon()), "Picture");
      const auto* picture = dynamic_cast<forms::PictureObject*>(box->MouseIcon().AsObject().get());
      ASSERT_NE(picture, nullptr);
      // Comparing the bytes proves that the picture comes from this file and not from some
      // default.
      EXPECT_EQ(picture->Picture().bytes, shipped);
    } else {
      EXPECT_EQ(box->MousePointer(), 0) << "the normal pointer";
      // For the box that is no hyperlink only the pointer is checked, so nothing is laid down here
      // about the icon it was given beforehand.
      if (std::string(c.tag) != "Hyperlink") {
        EXPECT_TRUE(box->MouseIcon().IsNothing()) << "no picture";
      }
    }
    // Counted from the value before the click because `displays` runs on across the cases.
    const int before = displays;
    box->UserClick();
    EXPECT_EQ(displays, before + (std::string(c.tag) == "Hyperlink" ? 0 : 1)) << "a hyperlink still opens its item";
  }
  EXPECT_TRUE(prompts.prompts.empty());
}

// A Tag may ask for two things at once. The hyperlink action comes first: it looks through the
// item's Links for the contact whose full name is the text of the box and displays that contact's
// window. The box's own lookup of a linked item must then not run, or a second window would open.
TEST_F(TextBoxTest, TheTagsHyperlinkActionOpensTheLinkedContactInsteadOfTheBoxesOwn) {
  std::vector<std::string> opened;
  auto window = FakeObject::Make("Inspector");
  window->WithGetter("Display", [&opened](Args&) {
    opened.push_back("Bob Ray");
    return Variant();
  });
  auto bob = FakeObject::Make("ContactItem");
  bob->With("FullName", Variant("Bob Ray")).With("GetInspector", WrapperTestObject(window));
  auto link = FakeObject::Make("Link");
  link->With("Item", WrapperTestObject(bob));
  // The chain Links, Link, Item, GetInspector, Display is built by hand. Only the last step
  // records, so "Bob Ray" appears once for each window opened.
  item->With("Links", WrapperTestObject(runtime::test::MakeList("Links", {WrapperTestObject(link)})));
  auto box = Box("txtContact", "Action=HYPERLINK;Hyperlink=True", "Bob Ray");
  Bind<TextBoxWrapper>(box);
  box->UserClick();
  EXPECT_EQ(opened, std::vector<std::string>{"Bob Ray"});
  EXPECT_TRUE(neighbours.linkedAsked.empty());
  // A key press opens it too (and still types).
  box->UserKey(65, 0, 'x');
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(box->Text(), "Bob Rayx");
}

// Typing is refused by dropping the character, not by disabling the box, so the form's script
// still hears of each key: 49 and 50 are the codes of '1' and '2'. No Change event follows, as the
// text never changes.
TEST_F(TextBoxTest, AConfirmPhoneBoxRefusesTypingButPassesEachKeyOn) {
  auto box = Box("txtPhone", "ConfirmPhone", "555");
  Bind<TextBoxWrapper>(box);
  box->UserType("12");
  EXPECT_EQ(box->Text(), "555");
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"KeyPress:49", "KeyPress:50"}));
}

// Two boxes write the item's FullName while the user types: the one tagged To, on a users form
// only, and the one that is itself named FullName, which needs no Tag.
TEST_F(TextBoxTest, AUsersToBoxAndTheFullNameBoxWriteTheFullName) {
  itemWrapper->With("Alias", Variant("Users"));
  auto to = Box("txtTo", "To");
  Bind<TextBoxWrapper>(to);
  to->UserType("Cy");
  EXPECT_EQ(item->Value("FullName").Text(), "Cy");
  // Given "Cy" before it is bound, so that clearing it below is a real change and the empty text
  // has to be carried over to the item.
  auto fullName = Box("FullName", "", "Cy");
  Bind<TextBoxWrapper>(fullName);
  fullName->SetText("");
  EXPECT_EQ(item->Value("FullName").Text(), "");
  // Not a users form: the To box writes nothing.
  item->With("FullName", Variant("Ann Lee"));
  // The To box was bound while the alias was still Users. That it now writes nothing shows that
  // the alias is read at each change and not remembered from the binding.
  itemWrapper->With("Alias", Variant("Contacts"));
  to->SetText("Dee");
  EXPECT_EQ(item->Value("FullName").Text(), "Ann Lee");
  // Without an explorer window a change is not even passed on.
  neighbours.explorerShown = false;
  bridge.events.clear();
  to->SetText("Eve");
  EXPECT_TRUE(bridge.events.empty());
}

// --- command buttons ---

class CommandButtonTest : public FormWrappersTest {
 protected:
  void SetUp() override {
    FormWrappersTest::SetUp();
    linked = FakeObject::Make("ContactItem");
    for (const std::string member : {"Display", "Delete"}) {
      // The name is captured by value, because the loop variable is gone by the time a test clicks
      // the button.
      linked->WithGetter(member, [this, member](Args&) {
        done.push_back(member);
        return Variant();
      });
    }
    neighbours.linked = WrapperTestObject(linked);
    button = std::make_shared<forms::CommandButton>("cmdCompany");
    Bind<CommandButtonWrapper>(button);
  }
  // The Tag is set after the button was bound, so these tests rely on the wrapper reading the Tag
  // at each click.
  void Click(const std::string& tag) {
    button->SetTag(tag);
    button->UserClick();
  }

  FakePtr linked;
  std::shared_ptr<forms::CommandButton> button;
  std::vector<std::string> done;
};

// The Tag holds both a search and Action=Delete. Once the search command has run the click is used
// up: the linked item is not even asked for, and so cannot be deleted by accident. The event is
// still passed on.
TEST_F(CommandButtonTest, ATagCommandThatRanNeitherOpensNorDeletes) {
  Click("SEARCH=Contacts;Action=Delete");
  EXPECT_EQ(buttonNeighbours.searches, std::vector<std::string>{"frmSearch|Contacts"});
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(neighbours.linkedAsked.empty());
  EXPECT_EQ(bridge.events, std::vector<std::string>{"Click"});
}

// With no command in the Tag the action decides, in any letter case. A Tag without an action opens
// the item, and an action other than open or delete, such as Print, does nothing to it.
TEST_F(CommandButtonTest, OtherwiseTheLinkedItemIsOpenedOrDeletedAsTheActionSays) {
  struct Case {
    std::string tag;
    std::vector<std::string> done;
  };
  const std::vector<Case> cases = {
      {"", {"Display"}},
      {"LinkField=qvCompany", {"Display"}},
      {"Action=OPEN", {"Display"}},
      {"action=Delete", {"Delete"}},
      {"Action=Print", {}},
  };
  for (const auto& c : cases) {
    done.clear();
    const int pumps = neighbours.pumps;
    Click(c.tag);
    EXPECT_EQ(done, c.done) << c.tag;
    // Messages are pumped once for each click, even for the action that does nothing.
    EXPECT_EQ(neighbours.pumps, pumps + 1) << c.tag;
  }
  // One request for each case, and none of them for any folder, unlike the hyperlink text box,
  // which asks with true.
  EXPECT_EQ(neighbours.linkedAsked, std::vector<bool>(cases.size(), false));
  // No linked item: nothing.
  neighbours.linked = Variant::Nothing();
  done.clear();
  Click("");
  EXPECT_TRUE(done.empty());
  EXPECT_TRUE(prompts.prompts.empty());
}

// The linked item exists but has no Display, so the error arises inside the click handler. It has
// to end there as one prompt that names the handler and must not reach the form.
TEST_F(CommandButtonTest, AFailingOpenIsReported) {
  neighbours.linked = WrapperTestObject(FakeObject::Make("ContactItem"));  // no Display
  Click("Action=Open");
  ASSERT_EQ(prompts.prompts.size(), 1u);
  EXPECT_EQ(prompts.prompts[0].rfind("oCommandButton_Click - ", 0), 0u) << prompts.prompts[0];
}

}  // namespace
}  // namespace qv::controls
