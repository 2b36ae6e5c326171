// clsComboBox and the members every control wrapper shares: the member
// table, the events passed on to the form-script bridge, the bound fields
// written from an entity list, the attribute pick list, the first
// drop-down's load, the folder list that takes no typing, and the item a
// double click opens through the deferred-action timer.
#include "addin/controls/combo_box_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/controls/control_events.h"
#include "addin/runtime/test_support/timer_support.h"
#include "platform/automation/error.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_controls.h"

namespace qv::controls::test {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Keeps each event as one string so that a test can compare the whole sequence at once. An event
// without detail is its bare name, such as "Click"; one with detail gets it after a space, such as
// "KeyPress 65".
class RecordingBridge : public WrapperEventBridge {
 public:
  void RaiseControlEvent(const Variant& wrapper, const std::string& event, const Variant& detail) override {
    EXPECT_EQ(TypeNameOf(wrapper), "clsComboBox");
    events.push_back(detail.IsEmpty() ? event : event + " " + detail.ToString());
  }
  std::vector<std::string> events;
};

// One object plays three interfaces the wrapper depends on, so that a test can set answers and
// read back calls in a single place. The fields at the end are either switches a test sets
// beforehand or records it reads afterwards.
class FakeComboNeighbours : public ComboBoxNeighbours, public stores::MessageSearch, public runtime::ItemLookup {
 public:
  void LoadListControl(const Variant& itemWrapper, const Variant& comboWrapper, const Variant& control) override {
    EXPECT_EQ(TypeNameOf(itemWrapper), "clsContactItem");
    EXPECT_EQ(TypeNameOf(comboWrapper), "clsComboBox");
    ++loads;
    // The count goes up before the callback runs, so a load is counted even when no test callback
    // adds rows. With onLoad unset the list stays as it was.
    if (onLoad) onLoad(control);
  }
  bool PreloadPickLists() override { return preload; }
  std::string Prefix() override { return "qv"; }
  bool PropertyExists(const Variant& object, const std::string& name) override { return HasMember(object, name); }
  bool EnsureTextField(const Variant& item, const std::string& name) override {
    // The name is recorded before the answer is given, so a request that fieldCreatable turns down
    // is still seen in ensured.
    ensured.push_back(name);
    EXPECT_TRUE(item.HoldsObject());
    return fieldCreatable;
  }
  Variant PageControlByName(const Variant& itemWrapper, const std::string& name) override {
    EXPECT_EQ(TypeNameOf(itemWrapper), "clsContactItem");
    return name == "cboPickList" ? pickListControl : Variant::Nothing();
  }
  Variant AttributesFolder() override { return attributesFolder; }
  // The attribute by its subject: one normal CDO message of the folder.
  Variant FindMessageByKeyField(const std::string& keyField, const std::string& subject, const Variant&,
                                bool asOutlookItem, bool hidden) override {
    EXPECT_EQ(keyField, stores::kKeySubject);
    EXPECT_FALSE(asOutlookItem);
    EXPECT_FALSE(hidden);
    const auto it = attributes.find(subject);
    // A subject without an entry gives Nothing, which is how a test expresses that the folder
    // holds no message for the chosen attribute.
    return it == attributes.end() ? Variant::Nothing() : it->second;
  }
  std::string MessageField(const Variant& message, const std::string& field) override {
    return GetMember(message, field).ToString();
  }
  void LoadPickList(const Variant& control, const std::string& name) override {
    pickListsLoaded.push_back(name);
    // The added row carries the pick list's name, so the row itself proves which list was loaded:
    // "Colours" gives "Colours entry".
    CallMember(control, "AddItem", {Variant(name + " entry")});
  }
  Variant GetItemFromID(const std::string& entryId, const std::string& storeId) override {
    EXPECT_EQ(storeId, "") << "in the root folder's store";
    // Only the presence of the key counts, not the number stored with it. An EntryID missing from
    // openable plays an item that no longer exists.
    return openable.count(entryId) ? Variant(FakeObject::Make("ContactItem")) : Variant::Nothing();
  }
  void WriteOutlookField(const Variant&, const std::string& field, const Variant& value) override {
    // Writes are kept in the order they are made, so comparing the vector also checks that the
    // EntryID field is written before the search-key field.
    writes.push_back(field + "=" + value.ToString());
  }
  Variant LinkedItem(const Variant&) override {
    // The failure is tested first, so linkedFails wins even when linked holds an item.
    if (linkedFails) throw AutomationError(5, "GetLinkedItemFromControl", "no link");
    return linked;
  }
  // Joins the EntryID and a fixed store name with a semicolon. The deferred timer later takes the
  // same text apart again: "ACME;STORE" reaches itemFromId as "ACME" and "STORE".
  std::string OpenTarget(const Variant& item) override { return GetMember(item, "EntryID").ToString() + ";STORE"; }

  int loads = 0;
  std::function<void(const Variant&)> onLoad;
  bool preload = false;
  bool fieldCreatable = true;
  std::vector<std::string> ensured;
  Variant pickListControl = Variant::Nothing();
  Variant attributesFolder = Variant::Nothing();
  std::map<std::string, Variant> attributes;
  std::vector<std::string> pickListsLoaded;
  std::map<std::string, int> openable;
  std::vector<std::string> writes;
  Variant linked = Variant::Nothing();
  bool linkedFails = false;
};

// Collects the prompts instead of showing a dialog, which would halt the run, and answers 1 each
// time. Tests read prompts to tell a reported failure from a silent one.
class RecordingMessageBoxes : public runtime::MessageBoxes {
 public:
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    prompts.push_back(prompt);
    return 1;
  }
  std::vector<std::string> prompts;
};

class ComboBoxWrapperTest : public runtime::test::TimerTest {
 protected:
  void SetUp() override {
    // The message class is deliberately not the attribute class, so the pick-list step stays out
    // of the tests that do not ask for it.
    item->With("MessageClass", Variant("IPM.Contact.Quorvel")).With("EntryID", Variant("SHOWN"));
    // OpenEvent is true from the start, because changes are held back while an item wrapper has it
    // as False. Tests of the opening phase turn it off before they bind.
    itemWrapper->With("OpenEvent", Variant(true)).With("GetClassItem", Variant(item));
    // Three columns are what the bound-field write needs: name, search key and EntryID. With two,
    // nothing is stored.
    combo->SetColumnCount(3);
  }

  // Binds the wrapper as binding does: SetParent, ItemID, SetObject, ParentItemClass.
  void Bind(const std::string& tag, const std::string& name = "cboCompany") {
    // Name and Tag are put on the control before the wrapper receives it, so that what the wrapper
    // reads from them during or after binding belongs to the current case.
    combo->SetName(name);
    combo->SetTag(tag);
    const Variant w = Wrapper();
    Args none;
    Target(w).Set("SetParent", none, Variant(item));
    LetMember(w, "ItemID", Variant("SHOWN"));
    Target(w).Set("SetObject", none, Control());
    Target(w).Set("ParentItemClass", none, Variant(itemWrapper));
  }

  // A row of an entity list: the name, the entity's search key and EntryID.
  void AddEntity(const std::string& name, const std::string& searchKey, const std::string& entryId) {
    combo->AddItem(Variant(name));
    // AddItem fills column 0 of a new last row, so the row's index is the count less one. The
    // first entity added to an empty list is row 0, and its key and EntryID go to columns 1 and 2
    // of that row.
    const long row = combo->ListCount() - 1;
    combo->SetList(row, 1, Variant(searchKey));
    combo->SetList(row, 2, Variant(entryId));
  }

  Variant Wrapper() { return Variant(ObjectPtr(wrapper)); }
  Variant Control() { return Variant(ObjectPtr(combo)); }

  RecordingBridge bridge;
  FakeComboNeighbours fake;
  RecordingMessageBoxes shown;
  // The order of these members matters, since C++ initialises them as declared: the bridge, the
  // fake and the message boxes must exist before services refers to them, and services before the
  // wrapper is created from it. The fake appears three times, once for each interface it
  // implements.
  ComboBoxServices services{bridge, fake, fake, fake, tracer, shown, timers, neighbours};
  std::shared_ptr<ComboBoxWrapper> wrapper = ComboBoxWrapper::Create(services);
  std::shared_ptr<forms::ComboBox> combo = std::make_shared<forms::ComboBox>("cboCompany");
  FakePtr item = FakeObject::Make("ContactItem");
  FakePtr itemWrapper = FakeWrapper::Make("clsContactItem");
};

TEST_F(ComboBoxWrapperTest, MembersComeInTheClassOrderAndKeepWhatTheyAreGiven) {
  // Compares the names as a sequence, so moving a member within the table fails here just as
  // removing one does.
  EXPECT_EQ(wrapper->Members().Names(),
            (std::vector<std::string>{"ListLoaded", "ItemID", "InitializeControlEvent", "GetClassItem",
                                      "ParentItemClass", "SetObject", "SetParent", "Journal"}));
  const Variant w = Wrapper();
  EXPECT_FALSE(GetMember(w, "ListLoaded").ToBool()) << "False at creation";
  EXPECT_FALSE(GetMember(w, "Journal").ToBool()) << "False at creation";
  EXPECT_FALSE(GetMember(w, "GetClassItem").HoldsObject());
  Bind("");
  EXPECT_EQ(GetMember(w, "ItemID").ToString(), "SHOWN");
  // GetClassItem gives back the control itself and ParentItemClass the item wrapper; the Outlook
  // item is reached through Item() instead.
  EXPECT_EQ(GetMember(w, "GetClassItem"), Control());
  EXPECT_EQ(GetMember(w, "ParentItemClass"), Variant(itemWrapper));
  EXPECT_EQ(wrapper->Item(), Variant(item));
  LetMember(w, "Journal", Variant(true));
  // ListLoaded is given the text "True" rather than a Boolean, which shows that the member
  // converts what it is assigned.
  LetMember(w, "ListLoaded", Variant("True"));
  EXPECT_TRUE(GetMember(w, "Journal").ToBool());
  EXPECT_TRUE(GetMember(w, "ListLoaded").ToBool());
}

// Each case performs one user action on a newly bound control and lists the exact events expected.
// Choosing a row yields three in a fixed order: the drop-down, the change, then the click.
TEST_F(ComboBoxWrapperTest, ControlsEventsArePassedOnWithTheirDetail) {
  struct Case {
    const char* name;
    std::function<void(forms::ComboBox&)> act;
    std::vector<std::string> passed;
  };
  const std::vector<Case> cases = {
      {"click", [](forms::ComboBox& c) { c.UserClick(); }, {"Click"}},
      {"double click", [](forms::ComboBox& c) { c.UserDblClick(); }, {"DblClick"}},
      {"drop-down", [](forms::ComboBox& c) { c.UserDropDown(); }, {"DropButtonClick"}},
      {"typed key: passed on, its change swallowed", [](forms::ComboBox& c) { c.UserType("A"); }, {"KeyPress 65"}},
      {"row chosen", [](forms::ComboBox& c) { c.UserPick(0); }, {"DropButtonClick", "Change", "Click"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new control for each case keeps the typed text and chosen row of one from affecting the
    // next. The wrapper is reused and bound again.
    combo = std::make_shared<forms::ComboBox>("cboRegion");
    combo->AddItem(Variant("Acme"));
    // The tag marks the pick list as preloaded, so the drop-down cases do not set off a load that
    // could add events of its own.
    Bind("PickList=Regions;Preload=True");
    // Binding can pass a Change by itself, so the record is emptied before the action under test.
    bridge.events.clear();
    c.act(*combo);
    EXPECT_EQ(bridge.events, c.passed);
  }
}

TEST_F(ComboBoxWrapperTest, AnEarlierControlsEventsNoLongerArrive) {
  Bind("");
  auto other = std::make_shared<forms::ComboBox>("cboOther");
  Args none;
  // A second SetObject moves the wrapper to another control. It must drop the first subscription
  // as well as add the new one, or clicks on the old control would still be reported.
  Target(Wrapper()).Set("SetObject", none, Variant(ObjectPtr(other)));
  bridge.events.clear();
  combo->UserClick();
  EXPECT_TRUE(bridge.events.empty());
  other->UserClick();
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"Click"}));
}

// Follows one user from typing to choosing. "Ac" gives the key codes 65 and 99 and no write;
// choosing row 1 then stores ACORNID and ACORNKEY from that row. Writing while typing would store
// keys for text that is not finished.
TEST_F(ComboBoxWrapperTest, TypingPassesKeysOnlyAndChoosingARowWritesBothKeys) {
  AddEntity("Acme", "ACMEKEY", "ACMEID");
  AddEntity("Acorn", "ACORNKEY", "ACORNID");
  // Acorn's EntryID must open an item, otherwise the EntryID field would be written empty.
  fake.openable["ACORNID"] = 1;
  Bind("BoundField=qvParentSearchKey;Folder=Companies");
  bridge.events.clear();
  combo->UserType("Ac");
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"KeyPress 65", "KeyPress 99"}));
  EXPECT_TRUE(fake.writes.empty());
  combo->UserPick(1);
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"KeyPress 65", "KeyPress 99", "DropButtonClick", "Change",
                                                     "Click"}));
  EXPECT_EQ(fake.writes, (std::vector<std::string>{"qvParentEntryID=ACORNID", "qvParentSearchKey=ACORNKEY"}));
}

// Either field of a pair may be the bound one, and both are written from the chosen row. For
// qvPrimaryCompanySearchKey with an EntryID that opens nothing, qvPrimaryCompanyEntryID is written
// empty while the search key ACMEKEY is kept.
TEST_F(ComboBoxWrapperTest, BoundFieldWritesFromTheChosenRow) {
  struct Case {
    const char* name;
    std::string tag;
    int columns;
    bool opens;
    std::vector<std::string> writes;
  };
  const std::vector<Case> cases = {
      {"search-key field", "BoundField=qvParentSearchKey", 3, true,
       {"qvParentEntryID=ACMEID", "qvParentSearchKey=ACMEKEY"}},
      {"EntryID field writes the same two", "Folder=Companies;boundfield=qvParentEntryID", 3, true,
       {"qvParentEntryID=ACMEID", "qvParentSearchKey=ACMEKEY"}},
      {"EntryID that no longer opens an item", "BoundField=qvPrimaryCompanySearchKey", 3, false,
       {"qvPrimaryCompanyEntryID=", "qvPrimaryCompanySearchKey=ACMEKEY"}},
      {"plain list of fewer columns: nothing stored", "BoundField=qvParentSearchKey", 2, true, {}},
      {"empty bound field", "BoundField=;Folder=Companies", 3, true, {}},
      {"no bound field", "Folder=Companies", 3, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Control, wrapper and fake are shared by all rounds, so the writes, the openable items and
    // the rows are reset before each one is set up.
    fake.writes.clear();
    fake.openable.clear();
    if (c.opens) fake.openable["ACMEID"] = 1;
    combo->Clear();
    combo->SetColumnCount(c.columns);
    AddEntity("Acme", "ACMEKEY", "ACMEID");
    Bind(c.tag);
    combo->UserPick(0);
    EXPECT_EQ(fake.writes, c.writes);
  }
  // The cases that store nothing are ordinary outcomes, so none of them may raise a message box.
  EXPECT_TRUE(shown.prompts.empty());
}

TEST_F(ComboBoxWrapperTest, BindingRunsTheChangeOnceAndWritesNothing) {
  AddEntity("Acme", "ACMEKEY", "ACMEID");
  fake.openable["ACMEID"] = 1;
  // The row is chosen before the wrapper is attached. Everything a write needs is therefore in
  // place, and the empty record shows that binding itself holds it back; otherwise showing an item
  // would already alter its fields.
  combo->SetListIndex(0);
  Bind("BoundField=qvParentSearchKey");
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"Change"}));
  EXPECT_TRUE(fake.writes.empty());
}

TEST_F(ComboBoxWrapperTest, ChangesWhileTheItemIsStillOpeningDoNothing) {
  AddEntity("Acme", "ACMEKEY", "ACMEID");
  fake.openable["ACMEID"] = 1;
  // With OpenEvent False the change is dropped, both the event and the field write, while the
  // drop-down and the click are still passed on.
  itemWrapper->With("OpenEvent", Variant(false));
  Bind("BoundField=qvParentSearchKey");
  combo->UserPick(0);
  EXPECT_EQ(bridge.events, (std::vector<std::string>{"DropButtonClick", "Click"}));
  EXPECT_TRUE(fake.writes.empty());
  // An item wrapper without an open flag does not hold changes back.
  auto plain = FakeWrapper::Make("clsContactItem");
  plain->With("GetClassItem", Variant(item));
  Args none;
  Target(Wrapper()).Set("ParentItemClass", none, Variant(plain));
  // Row 0 is still chosen from the first pick. Going back to -1 makes the next pick a real change,
  // and clearing the writes removes anything that rebinding or this reset stored.
  combo->SetListIndex(-1);
  fake.writes.clear();
  combo->UserPick(0);
  EXPECT_EQ(fake.writes, (std::vector<std::string>{"qvParentEntryID=ACMEID", "qvParentSearchKey=ACMEKEY"}));
}

// The list starts empty and the text arrives from outside, as a stored value does. The change
// handler loads the list, finds exactly one row, chooses it and so stores its keys.
TEST_F(ComboBoxWrapperTest, AStoredTextLoadsTheListAndASingleRowIsChosen) {
  fake.openable["ACMEID"] = 1;
  fake.onLoad = [this](const Variant&) { AddEntity("Acme", "ACMEKEY", "ACMEID"); };
  Bind("BoundField=qvParentSearchKey;Folder=Companies");
  combo->SetText("Acme");
  EXPECT_EQ(fake.loads, 1);
  EXPECT_EQ(combo->ListIndex(), 0);
  // Choosing the row from within the change handler can cause a further change, so the test does
  // not fix how often the pair is written. It asks only that the search key comes last and the
  // EntryID occurs somewhere.
  EXPECT_EQ(fake.writes.back(), "qvParentSearchKey=ACMEKEY");
  EXPECT_NE(std::find(fake.writes.begin(), fake.writes.end(), "qvParentEntryID=ACMEID"), fake.writes.end());
  EXPECT_FALSE(wrapper->ListLoaded()) << "the change handler's load leaves ListLoaded alone";
}

// Both loaded names begin with "Ac", so the text does not single out an entity. ListIndex stays at
// -1 rather than settling on the first row.
TEST_F(ComboBoxWrapperTest, AStoredTextWithSeveralRowsChoosesNone) {
  fake.onLoad = [this](const Variant&) {
    AddEntity("Acme", "ACMEKEY", "ACMEID");
    AddEntity("Acorn", "ACORNKEY", "ACORNID");
  };
  Bind("BoundField=qvParentSearchKey;Folder=Companies");
  combo->SetText("Ac");
  EXPECT_EQ(fake.loads, 1);
  EXPECT_EQ(combo->ListIndex(), -1);
}

TEST_F(ComboBoxWrapperTest, AChangeWithoutAChosenRowLeavesTheStoredPairAlone) {
  AddEntity("Acme", "ACMEKEY", "ACMEID");
  AddEntity("Acorn", "ACORNKEY", "ACORNID");
  fake.openable["ACMEID"] = 1;
  Bind("BoundField=qvParentSearchKey;Folder=Companies");
  // Puts the wrapper in the state it has after a first drop-down load, so the texts set below meet
  // a list that counts as filled.
  wrapper->SetListLoaded(true);
  combo->SetText("Unknown");  // a script's text that names no row
  EXPECT_EQ(combo->ListIndex(), -1);
  // With no row chosen there are no keys to take, and the wrapper keeps the stored pair instead of
  // blanking it. "Acme" then matches row 0, and the pair is written exactly once.
  EXPECT_TRUE(fake.writes.empty()) << ::testing::PrintToString(fake.writes);
  combo->SetText("Acme");
  EXPECT_EQ(fake.writes, (std::vector<std::string>{"qvParentEntryID=ACMEID", "qvParentSearchKey=ACMEKEY"}));
}

// Opening the drop-down twice tells loading once from loading each time, so an expected 1 also
// proves that the second opening reuses the list. For a pick list the tag's Preload value comes
// before the parameter: Preload=False with the parameter on still loads here.
TEST_F(ComboBoxWrapperTest, FirstDropDownLoadsTheListAsTheTagAndParameterSay) {
  struct Case {
    const char* name;
    std::string tag;
    std::string control;
    bool parameter;
    int loads;  // after two drop-downs
  };
  const std::vector<Case> cases = {
      {"a folder loads whatever Preload says", "Folder=Contacts;Preload=True", "cboContact", true, 1},
      {"a preloaded pick list never", "PickList=Regions;Preload=True", "cboRegion", false, 0},
      {"the parameter preloads", "PickList=Regions", "cboRegion", true, 0},
      {"nothing preloads", "PickList=Regions", "cboRegion", false, 1},
      {"Preload=False wins over the parameter", "PickList=Regions;Preload=False", "cboRegion", true, 1},
      {"a bare Preload is no Boolean", "PickList=Regions;Preload", "cboRegion", true, 1},
      {"FileAs is filled by binding only", "Folder=Contacts", "FileAs", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ListLoaded stays True once a load has happened, so a wrapper kept from the previous case
    // would skip the load being counted.
    wrapper = ComboBoxWrapper::Create(services);
    fake.loads = 0;
    fake.preload = c.parameter;
    Bind(c.tag, c.control);
    combo->UserDropDown();
    combo->UserDropDown();
    EXPECT_EQ(fake.loads, c.loads);
    // The flag is set only by an actual load. A list that counts as preloaded, or FileAs, leaves
    // it False.
    EXPECT_EQ(wrapper->ListLoaded(), c.loads == 1);
  }
}

// The spelling of the tag decides: "Folder:" and "AliasFolder:" with a colon refuse typed keys,
// while "Folder=" and the lower-case "folder:" accept them.
TEST_F(ComboBoxWrapperTest, AFolderListTakesNoTyping) {
  struct Case {
    std::string tag;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"Folder:Companies", ""}, {"AliasFolder:Companies", ""}, {"Folder=Companies", "A"}, {"folder:Companies", "A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    combo->Clear();
    combo->SetText("");
    Bind(c.tag);
    bridge.events.clear();
    combo->UserType("A");
    EXPECT_EQ(combo->Text(), c.text);
    // The length of the expected text doubles as the expected number of events: "" means no
    // KeyPress and "A" means one.
    EXPECT_EQ(bridge.events.size(), c.text.size()) << "a dropped key reaches no KeyPress";
  }
}

TEST_F(ComboBoxWrapperTest, AnItemChangeMakesAFolderListLoadAgain) {
  for (const std::string tag : {"Folder:Companies", "Folder=Companies"}) {
    SCOPED_TRACE(tag);
    wrapper = ComboBoxWrapper::Create(services);
    Bind(tag);
    LetMember(Wrapper(), "ListLoaded", Variant(true));
    // Only the colon form clears ListLoaded, so the next drop-down loads rows for the changed
    // item. With "Folder=Companies" the flag stays True.
    wrapper->ControlEvent_ItemChangeEvent(Variant(itemWrapper), Variant::Nothing());
    EXPECT_EQ(wrapper->ListLoaded(), tag == "Folder=Companies");
  }
}

TEST_F(ComboBoxWrapperTest, TheControlEventObjectsItemChangeReachesTheWrapper) {
  Bind("Folder:Companies");
  auto first = std::make_shared<ControlEventObject>();
  auto second = std::make_shared<ControlEventObject>();
  Args none;
  Target(Wrapper()).Set("InitializeControlEvent", none, Variant(ObjectPtr(first)));
  // Giving a second event object replaces the first. If the wrapper stayed attached to both, an
  // item change from the old one would still clear the flag.
  Target(Wrapper()).Set("InitializeControlEvent", none, Variant(ObjectPtr(second)));
  // The flag starts True so that only an item change that really arrives can turn it False.
  wrapper->SetListLoaded(true);
  first->ItemChange(Variant(itemWrapper), Variant::Nothing());
  EXPECT_TRUE(wrapper->ListLoaded()) << "the object given earlier no longer reaches it";
  second->ItemChange(Variant(itemWrapper), Variant::Nothing());
  EXPECT_FALSE(wrapper->ListLoaded());
}

// Uses the real FormScriptEvents in place of the recording bridge. An event goes from the wrapper
// to the item wrapper's ScriptControl, and from there to the target's RaiseTrigger with control
// name, event name and detail.
TEST_F(ComboBoxWrapperTest, EventsReachTheFormScriptOfTheItemWrapper) {
  FormScriptEvents scripts;
  ComboBoxServices live{scripts, fake, fake, fake, tracer, shown, timers, neighbours};
  wrapper = ComboBoxWrapper::Create(live);
  std::vector<std::string> triggers;
  auto target = FakeObject::Make("ScriptTarget");
  target->WithGetter("RaiseTrigger", [&](Args& a) {
    triggers.push_back(a.at(0).ToString() + " " + a.at(1).ToString() + " " + a.at(2).ToString());
    return Variant();
  });
  auto bridgeObject = std::make_shared<ScriptEventBridge>();
  bridgeObject->target = Variant(target);
  itemWrapper->With("ScriptControl", Variant(ObjectPtr(bridgeObject)));
  Bind("");
  combo->UserType("x");
  combo->UserClick();
  // The first Change comes from Bind, since the change caused by typing is swallowed. "x" is key
  // code 120, and the trailing space after Change and Click is their empty detail.
  EXPECT_EQ(triggers, (std::vector<std::string>{"cboCompany Change ", "cboCompany KeyPress 120", "cboCompany Click "}));
}

// Choosing an attribute looks up the message with that subject, reads the pick-list name from its
// qvPickList field and refills cboPickList. "Colour" leads to "Colours", whose single entry
// replaces the row "old".
TEST_F(ComboBoxWrapperTest, AnAttributeFillsThePickListItNames) {
  auto pickList = std::make_shared<forms::ComboBox>("cboPickList");
  pickList->AddItem(Variant("old"));
  auto colour = FakeObject::Make("Message");
  colour->With("qvPickList", Variant("Colours"));
  fake.pickListControl = Variant(ObjectPtr(pickList));
  fake.attributesFolder = Variant(FakeObject::Make("MAPIFolder"));
  fake.attributes["Colour"] = Variant(colour);
  item->With("MessageClass", Variant("IPM.Post.Attribute"));
  combo->SetColumnCount(1);
  combo->AddItem(Variant("Colour"));
  combo->AddItem(Variant("Size"));
  Bind("");
  combo->UserPick(1);
  EXPECT_EQ(pickList->ListCount(), 1) << "no attribute message named Size: the rows stay";
  combo->UserPick(0);
  EXPECT_EQ(fake.pickListsLoaded, (std::vector<std::string>{"Colours"}));
  ASSERT_EQ(pickList->ListCount(), 1);
  EXPECT_EQ(pickList->List(0, 0).ToString(), "Colours entry");
  EXPECT_EQ(fake.ensured.back(), "qvPickList");

  fake.fieldCreatable = false;
  // Row 0 is already chosen, so the test moves to row 1 first; picking row 0 again is then a
  // change and the handler runs.
  combo->UserPick(1);
  combo->UserPick(0);
  EXPECT_EQ(fake.pickListsLoaded.size(), 1u) << "without the field nothing is filled";
}

// Control, folder and attribute are all present, so the lower-case "attribute" in the message
// class is what stops the fill. The empty ensured record shows that it stops before the field is
// even asked for.
TEST_F(ComboBoxWrapperTest, AnItemOfAnotherClassFillsNoPickList) {
  auto pickList = std::make_shared<forms::ComboBox>("cboPickList");
  fake.pickListControl = Variant(ObjectPtr(pickList));
  fake.attributesFolder = Variant(FakeObject::Make("MAPIFolder"));
  fake.attributes["Colour"] = Variant(FakeObject::Make("Message"));
  item->With("MessageClass", Variant("IPM.Post.attribute"));  // the match keeps case
  combo->AddItem(Variant("Colour"));
  Bind("");
  combo->UserPick(0);
  EXPECT_TRUE(fake.pickListsLoaded.empty());
  EXPECT_TRUE(fake.ensured.empty());
}

// ----- double click and the deferred-action timer -----

class ComboBoxOpenTest : public ComboBoxWrapperTest {
 protected:
  void SetUp() override {
    ComboBoxWrapperTest::SetUp();
    // The timer opens its item through this function. The returned object offers Display and an
    // inspector with Activate, so that opening can run to its end, and the recorded pair shows
    // which item was asked for.
    above.itemFromId = [this](const std::string& entryId, const std::string& storeId) {
      opened.push_back(entryId + ";" + storeId);
      auto found = FakeObject::Make("ContactItem");
      auto inspector = FakeObject::Make("Inspector");
      inspector->With("Activate", Variant());
      found->With("Display", Variant()).With("GetInspector", Variant(inspector));
      return Variant(found);
    };
    objects.ClientObject = Variant(client);
  }
  Variant Linked(const std::string& entryId) {
    auto linked = FakeObject::Make("ContactItem");
    linked->With("EntryID", Variant(entryId));
    return Variant(linked);
  }

  FakePtr client = FakeObject::Make("ClientObject");
  std::vector<std::string> opened;
};

TEST_F(ComboBoxOpenTest, ADoubleClickOpensTheLinkedItemAfterTheDelay) {
  fake.linked = Linked("ACME");
  Bind("BoundField=qvParentSearchKey");
  combo->UserDblClick();
  auto timer = timers.DeferredActionTimer();
  // Asserted rather than expected, because the lines below dereference the timer.
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->OpenItem().ToString(), "ACME;STORE");
  EXPECT_EQ(timer->Interval(), kComboOpenInterval);
  EXPECT_TRUE(timer->Enabled());
  env.Loop().Advance(kComboOpenInterval);
  EXPECT_EQ(opened, (std::vector<std::string>{"ACME;STORE"}));
  // The timer switches itself off after opening. Left enabled, it would open the item again after
  // each interval.
  EXPECT_FALSE(timer->Enabled());
}

// A timer left by another action exists, with its own interval and custom data. A double click
// that finds no link, or whose lookup throws, still sets the combo interval and enables it. Only
// the throwing round reports a message, hence one prompt after two rounds.
TEST_F(ComboBoxOpenTest, WithoutALinkedItemATimerOfAnotherActionStillRestarts) {
  NewDeferredTimer(5000).SetCustomData(Variant("^k"));
  Bind("");
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    fake.linkedFails = fails;
    // Disabled before each double click, so that Enabled below can only come from that click and
    // not from the round before.
    timers.DeferredActionTimer()->SetEnabled(false);
    combo->UserDblClick();
    EXPECT_EQ(timers.DeferredActionTimer()->Interval(), kComboOpenInterval);
    EXPECT_TRUE(timers.DeferredActionTimer()->Enabled());
  }
  ASSERT_EQ(shown.prompts.size(), 1u);
  EXPECT_EQ(shown.prompts[0].rfind("oComboBox_DblClick - ", 0), 0u) << shown.prompts[0];
}

TEST_F(ComboBoxOpenTest, AControlThatNoLongerLinksDoesNotReopenThePreviousItem) {
  fake.linked = Linked("ACME");
  Bind("BoundField=qvParentSearchKey");
  combo->UserDblClick();
  env.Loop().Advance(kComboOpenInterval);
  ASSERT_EQ(opened.size(), 1u);
  // The text no longer names an item: a second double click finds none.
  fake.linked = Variant::Nothing();
  combo->UserDblClick();
  // Three intervals leave room for a timer that was started again to fire. The count staying at 1
  // shows that the earlier target was not kept for a second use.
  env.Loop().Advance(kComboOpenInterval * 3);
  EXPECT_EQ(opened.size(), 1u) << "the previous item opened again";
  EXPECT_FALSE(timers.DeferredActionTimer()->Enabled());
}

TEST_F(ComboBoxOpenTest, APendingOpenIsCancelledWhenTheControlsItemChanges) {
  fake.linked = Linked("ACME");
  Bind("BoundField=qvParentSearchKey");
  combo->UserDblClick();
  Args none;
  // A different parent item means the pending target no longer belongs to what the control shows,
  // so the open must be cancelled before the delay runs out.
  Target(Wrapper()).Set("SetParent", none, Variant(FakeObject::Make("ContactItem")));
  env.Loop().Advance(kComboOpenInterval * 3);
  EXPECT_TRUE(opened.empty());
  // The same item again leaves a pending open alone.
  combo->UserDblClick();
  // Setting the same item again is not a change of item. Cancelling here would lose the user's
  // double click whenever the form is merely bound again.
  Target(Wrapper()).Set("SetParent", none, wrapper->Item());
  env.Loop().Advance(kComboOpenInterval);
  EXPECT_EQ(opened, (std::vector<std::string>{"ACME;STORE"}));
}

TEST_F(ComboBoxOpenTest, ATimerAnotherActionReplacedIsLeftAlone) {
  fake.linked = Linked("ACME");
  Bind("BoundField=qvParentSearchKey");
  combo->UserDblClick();
  // The new timer takes the place of the one the double click started. The wrapper must therefore
  // check that the current timer is its own before it cancels, or it would stop OTHER;STORE as
  // well.
  clsTimer& other = NewDeferredTimer(5000);
  other.SetOpenItem(Variant("OTHER;STORE"));
  other.SetEnabled(true);
  Args none;
  Target(Wrapper()).Set("SetParent", none, Variant(FakeObject::Make("ContactItem")));
  EXPECT_TRUE(other.Enabled());
  EXPECT_EQ(other.OpenItem().ToString(), "OTHER;STORE");
}

}  // namespace
}  // namespace qv::controls::test
