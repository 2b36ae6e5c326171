// Binding the controls of an opened item's form: which kind each control is,
// what each kind gets at open, the Tag's default value and size, the
// translation of pages and captions, and that binding goes on past whatever
// fails or is not wrapped.
#include "addin/controls/control_binding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "addin/controls/control_wrapper.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"

namespace qv::controls {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Events are thrown away here, because these tests look at what binding sets up and not at what
// the controls raise later.
struct BindingBridge : WrapperEventBridge {
  void RaiseControlEvent(const Variant&, const std::string&, const Variant&) override {}
};

// A wrapper of one kind, as the factory under test makes them.
class BindingTestWrapper : public ControlWrapper {
 public:
  BindingTestWrapper(WrapperEventBridge& bridge, ControlKind kind) : ControlWrapper(bridge), kind_(kind) {}
  // The "cls" at the start is relied on by Registered(), which uses it to tell a wrapper from a
  // plain control. The kind's name follows, as in "clsTest combo box".
  std::string TypeName() const override { return "clsTest " + std::string(ControlKindName(kind_)); }
  const MemberTable& Members() const override {
    // The table is built on first use and shared by the wrappers of all kinds. It holds just the
    // members these tests read by name or binding sets.
    static const MemberTable table = [] {
      MemberTable t;
      AddGetClassItem(t);
      AddItemID(t);
      AddJournal(t);
      return t;
    }();
    return table;
  }

 protected:
  void OnControlEvent(std::string_view, Args&) override {}

 private:
  ControlKind kind_;
};

struct BindingFactory : ControlWrapperFactory {
  // The kinds for which a wrapper is made. ViewControl and None are absent, and a test can shrink
  // the set to act out a kind that has no wrapper.
  std::set<ControlKind> built{ControlKind::CommandButton, ControlKind::ComboBox, ControlKind::ListBox,
                              ControlKind::TextBox,       ControlKind::CheckBox, ControlKind::MultiPage};
  std::vector<ControlKind> asked;
  BindingBridge bridge;
  std::shared_ptr<ControlWrapper> NewWrapper(ControlKind kind) override {
    // Recorded before the check, so asked also contains kinds that end in a null wrapper. Tests
    // use this to prove that labels and view controls are not even asked for.
    asked.push_back(kind);
    if (!built.count(kind)) return nullptr;
    return std::make_shared<BindingTestWrapper>(bridge, kind);
  }
};

// One object serves both as the loaders and as the translator. The flags choose the answers, and
// the two vectors keep the names of the controls loaded, in order.
struct BindingNeighbours : ControlBindingNeighbours, runtime::Translator {
  bool translateForms = true;
  bool preload = false;
  bool listsFail = false;
  std::vector<std::string> listsLoaded;
  std::vector<std::string> viewsLoaded;
  bool TranslateForms() override { return translateForms; }
  bool PreloadPickLists() override { return preload; }
  std::string Translate(const std::string& text) override {
    if (text == "General") return "Allgemein";
    if (text == "Full Name") return "Voller Name";
    // Text without a translation comes back unchanged, so a caption such as "OK" survives a
    // translated form.
    return text;
  }
  void LoadListControl(const Variant&, const Variant&, const Variant& control) override {
    // The name is noted before a failure is raised, so a load that fails still counts as
    // attempted.
    listsLoaded.push_back(GetMember(control, "Name").ToString());
    if (listsFail) Raise(err::ObjectNotSet, "LoadListControl");
    CallMember(control, "AddItem", {Variant("Business")});
    // "Personal" has to be among the rows, because one test expects the list to show that value
    // from the item's Categories field.
    CallMember(control, "AddItem", {Variant("Personal")});
  }
  void LoadViewControl(const Variant&, const Variant& control) override {
    viewsLoaded.push_back(GetMember(control, "Name").ToString());
  }
  std::string MessageAuthor(const Variant&) override { return "Ann Author"; }
  Variant FormFieldValue(const Variant& item, const std::string& name) override { return GetMember(item, name); }
};

struct BindingBoxes : runtime::MessageBoxes {
  std::vector<std::string> shown;
  std::int32_t Show(const std::string& prompt, std::int32_t, std::string&) override {
    shown.push_back(prompt);
    return 1;
  }
};

std::int32_t BindingCountOf(const Variant& collection) { return GetMember(collection, "Count").ToLong(); }
Variant BindingMemberOf(const Variant& collection, std::int32_t i) {
  // Item counts from 1 as automation collections do, so loops over the controls run from 1 up to
  // and including Count.
  return CallMember(collection, "Item", {Variant::Long(i)});
}

class ControlBindingTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The view control's kind must be known to the session before a test adds an "OVCtl" control
    // to a page. It comes after the base SetUp, which has to prepare the session first.
    outlook::RegisterViewControlKind(session);
    // A saved contact, so binding treats it as an existing item whose stored data wins over
    // defaults. The test for new items replaces it.
    item = Variant(ObjectPtr(SavedContact("Ann Lee")));
    itemWrapper->With("ItemID", Variant("wrapper-7"));
  }

  Variant Page(const std::string& name) {
    // Adding a page to ModifiedFormPages is what makes the form count as customised; without such
    // a page binding has nothing to go through.
    return CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add", {Variant(name)});
  }
  Variant Add(const Variant& page, const std::string& progId, const std::string& name, const std::string& tag = "") {
    const Variant control = CallMember(GetMember(page, "Controls"), "Add", {Variant(progId), Variant(name)});
    // An empty tag is not assigned, so the control keeps whatever Tag it was created with.
    if (!tag.empty()) LetMember(control, "Tag", Variant(tag));
    return control;
  }
  void Bind() { binding.MapItemControls(item, controls, Variant(ObjectPtr(itemWrapper))); }
  // The names of the controls the wrappers in Controls hold, and of the
  // plain controls kept there.
  std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (std::int32_t i = 1; i <= BindingCountOf(controls); ++i) {
      const Variant member = BindingMemberOf(controls, i);
      const bool wrapped = TypeNameOf(member).rfind("cls", 0) == 0;
      names.push_back((wrapped ? TypeNameOf(member) + ":" : std::string("plain:")) +
                      GetMember(wrapped ? GetMember(member, "GetClassItem") : member, "Name").ToString());
    }
    return names;
  }
  ControlWrapper& WrapperAt(std::int32_t i) {
    // The cast is to a reference, so asking for a position that holds a plain control throws and
    // fails the test instead of giving a null wrapper.
    return dynamic_cast<ControlWrapper&>(*BindingMemberOf(controls, i).AsObject());
  }

  Variant item;
  std::shared_ptr<FakeObject> itemWrapper = FakeWrapper::Make("clsContactItem");
  Variant controls = Variant(ObjectPtr(Collection::Create()));
  BindingFactory factory;
  BindingNeighbours neighbours;
  modQVL::ExecutionLog tracer;
  BindingBoxes boxes;
  // Declared last because it is built from the members above it. The neighbours object is passed
  // twice, once as the loaders and once as the translator.
  ControlBinding binding{{factory, neighbours, neighbours, tracer, boxes}};
};

struct BindingKindCase {
  const char* progId;
  const char* name;
  const char* tag;
  ControlKind kind;
};

// A tab control needs more than its type: either the name mpgQVItems in any case, or a ViewControl
// part in the tag. "mpgQVItems2" with the tag "view" meets neither rule and gives None, as labels,
// frames, images and option buttons do.
TEST_F(ControlBindingTest, EachControlsKindIsTheFirstOfTheTableThatFits) {
  const std::vector<BindingKindCase> cases{
      {"Forms.CommandButton.1", "cmdOpen", "", ControlKind::CommandButton},
      {"Forms.ComboBox.1", "cboStatus", "", ControlKind::ComboBox},
      {"Forms.ListBox.1", "lstCategories", "", ControlKind::ListBox},
      {"Forms.TextBox.1", "txtNotes", "", ControlKind::TextBox},
      {"Forms.CheckBox.1", "chkStage1", "", ControlKind::CheckBox},
      {"OVCtl", "ovcContacts", "", ControlKind::ViewControl},
      {"Forms.MultiPage.1", "mpgQVItems", "", ControlKind::MultiPage},
      {"Forms.MultiPage.1", "MPGQVITEMS", "", ControlKind::MultiPage},
      {"Forms.MultiPage.1", "mpgPages", "Alias=Tasks;ViewControl", ControlKind::MultiPage},
      {"Forms.MultiPage.1", "mpgOther", "", ControlKind::None},
      {"Forms.MultiPage.1", "mpgQVItems2", "view", ControlKind::None},
      {"Forms.Label.1", "lblName", "", ControlKind::None},
      {"Forms.Frame.1", "fraStatus", "", ControlKind::None},
      {"Forms.Image.1", "imgLogo", "", ControlKind::None},
      {"Forms.OptionButton.1", "optA", "", ControlKind::None},
  };
  for (const BindingKindCase& c : cases) {
    // A page of its own for each: names are unique on a page in any case.
    EXPECT_EQ(ControlKindOf(Add(Page("Page " + std::to_string(&c - cases.data())), c.progId, c.name, c.tag)), c.kind) << c.name;
  }
}

TEST_F(ControlBindingTest, AControlIsKnownByTheObjectItHostsWhenItsOwnNameSaysNothing) {
  // The outer object calls itself just "Control", so only the type name of what its Object member
  // returns can decide the kind.
  const auto hosting = [](const char* hosted) {
    auto control = FakeObject::Make("Control");
    control->With("Object", Variant(ObjectPtr(FakeObject::Make(hosted))));
    return Variant(ObjectPtr(control));
  };
  const std::vector<std::pair<const char*, ControlKind>> cases{
      {"ICommandButton", ControlKind::CommandButton}, {"IMdcCombo", ControlKind::ComboBox},
      {"IMdcText", ControlKind::TextBox},             {"IMdcCheckBox", ControlKind::CheckBox},
      {"IOVCtl", ControlKind::ViewControl},           {"IMdcList", ControlKind::None},
      {"ILabelControl", ControlKind::None},
  };
  for (const auto& [hosted, kind] : cases) EXPECT_EQ(ControlKindOf(hosting(hosted)), kind) << hosted;
  // Nothing, or a value that is no object at all, gives None instead of an error, so a caller need
  // not check before asking.
  EXPECT_EQ(ControlKindOf(Variant::Nothing()), ControlKind::None);
  EXPECT_EQ(ControlKindOf(Variant("text")), ControlKind::None);
}

// The entry put in beforehand shows that binding does not clear the list when it finds no pages to
// go through.
TEST_F(ControlBindingTest, AFormWithoutCustomisedPagesLeavesControlsAsTheyWere) {
  CallMember(controls, "Add", {Variant("earlier")});
  Bind();
  EXPECT_EQ(BindingCountOf(controls), 1);
  EXPECT_TRUE(factory.asked.empty());
}

// Goes over two pages and checks order, targets and bindings together. The label leaves no entry,
// the view control is stored as itself, and the other three controls each get a wrapper.
TEST_F(ControlBindingTest, WrappersAndViewControlsAreRegisteredInTheOrderMetEachBoundToTheWindow) {
  const Variant general = Page("General");
  const Variant label = Add(general, "Forms.Label.1", "lblName");
  const Variant button = Add(general, "Forms.CommandButton.1", "cmdOpen");
  const Variant combo = Add(general, "Forms.ComboBox.1", "cboStatus");
  const Variant links = Page("Links");
  const Variant view = Add(links, "OVCtl", "ovcQVItems");
  const Variant text = Add(links, "Forms.TextBox.1", "txtNotes");
  Bind();
  EXPECT_EQ(Registered(), (std::vector<std::string>{"clsTest command button:cmdOpen", "clsTest combo box:cboStatus",
                                                    "plain:ovcQVItems", "clsTest text box:txtNotes"}));
  EXPECT_EQ(BindingMemberOf(controls, 3).AsObject(), view.AsObject()) << "the view control itself, no wrapper";
  EXPECT_EQ(neighbours.viewsLoaded, std::vector<std::string>{"ovcQVItems"});
  // Position 3 is skipped because it holds the view control, which WrapperAt could not cast.
  for (const std::int32_t i : {1, 2, 4}) {
    ControlWrapper& w = WrapperAt(i);
    EXPECT_EQ(w.Item().AsObject(), item.AsObject());
    EXPECT_EQ(w.ItemID(), "wrapper-7");
    EXPECT_EQ(w.ParentItemClass().AsObject(), itemWrapper);
    EXPECT_FALSE(w.Journal());
  }
  EXPECT_EQ(WrapperAt(1).GetClassItem().AsObject(), button.AsObject());
  EXPECT_EQ(WrapperAt(4).GetClassItem().AsObject(), text.AsObject());
  EXPECT_EQ(factory.asked, (std::vector<ControlKind>{ControlKind::CommandButton, ControlKind::ComboBox,
                                                     ControlKind::TextBox}))
      << "no wrapper is asked for a label or a view control";
  (void)label;
  (void)combo;
}

// A window's list of controls that is no Collection is given each wrapper
// and view control by name, in the same order a Collection takes them.
TEST_F(ControlBindingTest, AListOfAnotherKindIsGivenTheSameByName) {
  const Variant general = Page("General");
  Add(general, "Forms.CommandButton.1", "cmdOpen");
  Add(general, "Forms.Label.1", "lblName");
  Add(Page("Links"), "OVCtl", "ovcQVItems");
  Add(Page("Notes"), "Forms.TextBox.1", "txtNotes");
  Bind();
  std::vector<ObjectPtr> held;
  // Keeps the objects from the first run, three in all since the label is left out, as the
  // reference for the second run.
  for (std::int32_t i = 1; i <= BindingCountOf(controls); ++i) held.push_back(BindingMemberOf(controls, i).AsObject());
  ASSERT_EQ(held.size(), 3u);

  std::vector<Variant> given;
  auto other = FakeObject::Make("Controls");
  // This list offers nothing but Add and notes its first argument. Binding therefore cannot depend
  // on anything else a Collection has.
  other->WithGetter("Add", [&given](Args& a) {
    given.push_back(a.at(0));
    return Variant();
  });
  binding.MapItemControls(item, Variant(ObjectPtr(other)), Variant(ObjectPtr(itemWrapper)));
  ASSERT_EQ(given.size(), held.size());
  for (std::size_t i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    // Wrappers are made anew on each run, so they can be compared only by type name. The view
    // control is the same object both times and is compared directly below.
    EXPECT_EQ(TypeNameOf(given[i]), TypeNameOf(Variant(held[i])));
  }
  EXPECT_EQ(given[1].AsObject(), held[1]) << "the view control itself both times";
}

TEST_F(ControlBindingTest, AKindWithoutAWrapperIsLeftUnregisteredAndBindingGoesOn) {
  // Only combo boxes get a wrapper here. The other kinds stay out of the list, yet the work done
  // on the control itself, such as filling the list box or showing the author, still happens.
  factory.built = {ControlKind::ComboBox};
  const Variant page = Page("General");
  Add(page, "Forms.TextBox.1", "txtNotes");
  Add(page, "Forms.ListBox.1", "lstCategories", "Field=Categories");
  Add(page, "Forms.MultiPage.1", "mpgQVItems");
  const Variant author = Add(page, "Forms.TextBox.1", "MessageAuthor");
  Add(page, "Forms.ComboBox.1", "cboStatus");
  Bind();
  EXPECT_EQ(Registered(), std::vector<std::string>{"clsTest combo box:cboStatus"});
  EXPECT_EQ(neighbours.listsLoaded, std::vector<std::string>{"lstCategories"})
      << "an unwrapped list box is still filled";
  EXPECT_EQ(GetMember(author, "Value").ToString(), "Ann Author") << "wrapped or not";
}

// The first control qualifies by name and the second by its tag, both written in unusual case. The
// third has an ordinary tag and is skipped.
TEST_F(ControlBindingTest, TheTabControlIsWrappedByItsNameInAnyCaseOrAViewControlTag) {
  const Variant page = Page("Activities");
  Add(page, "Forms.MultiPage.1", "MpgQvItems");
  Add(page, "Forms.MultiPage.1", "mpgTabs", "VIEWCONTROL");
  Add(page, "Forms.MultiPage.1", "mpgOther", "Alias=Tasks");
  Bind();
  EXPECT_EQ(Registered(), (std::vector<std::string>{"clsTest tab control:MpgQvItems", "clsTest tab control:mpgTabs"}));
}

TEST_F(ControlBindingTest, ADropDownListIsFilledAtOpenAndShowsTheItemsFieldTheTagNames) {
  LetMember(item, "Categories", Variant("Personal"));
  const Variant page = Page("General");
  const Variant list = Add(page, "Forms.ComboBox.1", "cboCategories", "FieldName=Categories");
  // Style 2 is the drop-down list of the Forms library, which takes no free text. That is why it
  // must be filled at open: the item's value can be shown only if a row for it exists.
  LetMember(list, "Style", Variant(2));
  const Variant plain = Add(page, "Forms.ComboBox.1", "cboPlain", "FieldName=Categories");
  // The order inside binding matters: the rows are loaded first, then Text is set from the
  // Categories field, so "Personal" finds its row. The second combo box has the same tag but not
  // the style, and it is neither loaded nor given the text.
  Bind();
  EXPECT_EQ(neighbours.listsLoaded, std::vector<std::string>{"cboCategories"});
  EXPECT_EQ(GetMember(list, "Text").ToString(), "Personal");
  EXPECT_EQ(GetMember(plain, "Text").ToString(), "") << "a combo box filled later shows no field at open";
  EXPECT_EQ(BindingCountOf(controls), 2);
}

struct BindingPreloadCase {
  const char* name;
  const char* tag;
  bool parameter;
  bool loaded;
};

// The parameter decides only when the tag says nothing: cboB loads because of it, while cboC stays
// empty since its tag says False. "Yes" and a bare Preload also count as on, and FileAs in any
// case is filled even against Preload=False.
TEST_F(ControlBindingTest, PreloadOfTheTagWinsOverTheParameterAndFileAsIsAlwaysFilled) {
  const std::vector<BindingPreloadCase> cases{
      {"cboA", "", false, false},
      {"cboB", "", true, true},
      {"cboC", "Preload=False", true, false},
      {"cboD", "Preload=True", false, true},
      {"cboE", "Preload=Yes", false, true},
      {"cboF", "Preload", false, true},
      {"FileAs", "Preload=False", false, true},
      {"FILEAS", "", false, true},
  };
  for (const BindingPreloadCase& c : cases) {
    neighbours.listsLoaded.clear();
    neighbours.preload = c.parameter;
    const Variant page = Page(std::string("Page ") + c.name);
    Add(page, "Forms.ComboBox.1", c.name, c.tag);
    // Each case gets its own list of controls, so wrappers do not pile up over the rounds.
    binding.MapItemControls(item, Variant(ObjectPtr(Collection::Create())), Variant(ObjectPtr(itemWrapper)));
    EXPECT_EQ(std::count(neighbours.listsLoaded.begin(), neighbours.listsLoaded.end(), c.name), c.loaded ? 1 : 0)
        << c.name << " " << c.tag;
    // Without removing the page, the next round would go through this control again and load it a
    // second time.
    CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Remove", {Variant::Long(1)});
  }
}

TEST_F(ControlBindingTest, AFailingLoaderStillLeavesTheWrapperRegistered) {
  // Each load now raises an error after noting the name. The list box and FileAs are still
  // registered, and so is the text box after them, so one failing list does not cost the user the
  // rest of the form.
  neighbours.listsFail = true;
  const Variant page = Page("General");
  Add(page, "Forms.ListBox.1", "lstCategories", "Field=Categories");
  Add(page, "Forms.ComboBox.1", "FileAs");
  Add(page, "Forms.TextBox.1", "txtNotes");
  Bind();
  EXPECT_EQ(Registered(), (std::vector<std::string>{"clsTest list box:lstCategories", "clsTest combo box:FileAs",
                                                    "clsTest text box:txtNotes"}));
}

struct BindingSizeCase {
  const char* tag;
  double width;
  double height;
};

// Reading stops at the first character that is not part of the number, so "12pt" gives 12, and
// "abc" gives 0. Case and blanks around the equals sign make no difference.
TEST_F(ControlBindingTest, WidthAndHeightComeFromTheNumberAtTheStartOfTheirValue) {
  const std::vector<BindingSizeCase> cases{
      {"Width = 120;Height=18", 120, 18},
      {"WIDTH=12pt", 12, 50},
      {"width=abc;HEIGHT=7.5", 0, 7.5},
      {"Widths=40", 0, 50},
      {"Caption=x;height = 33", 80, 33},
  };
  const Variant page = Page("General");
  for (const BindingSizeCase& c : cases) {
    const Variant box = Add(page, "Forms.TextBox.1", std::string("txt") + std::to_string(&c - cases.data()), c.tag);
    // Known starting sizes make an untouched dimension visible: "WIDTH=12pt" leaves the height at
    // 50, and the last case leaves the width at 80.
    LetMember(box, "Width", Variant(80.0));
    LetMember(box, "Height", Variant(50.0));
    binding.DefaultControlValue(box, false);
    EXPECT_DOUBLE_EQ(GetMember(box, "Width").ToDouble(), c.width) << c.tag;
    EXPECT_DOUBLE_EQ(GetMember(box, "Height").ToDouble(), c.height) << c.tag;
  }
}

// The second argument says whether the item is new. With false, "Active" goes only into the empty
// control and "Inactive" is kept; with true, the same stored value is replaced.
TEST_F(ControlBindingTest, TheDefaultFillsANewItemOrAnEmptyControlButNeverOverwritesStoredData) {
  const Variant page = Page("General");
  const Variant empty = Add(page, "Forms.TextBox.1", "txtEmpty", "DEFAULT=Active");
  const Variant stored = Add(page, "Forms.TextBox.1", "txtStored", "DEFAULT = Active;Width=90");
  LetMember(stored, "Value", Variant("Inactive"));
  binding.DefaultControlValue(empty, false);
  binding.DefaultControlValue(stored, false);
  EXPECT_EQ(GetMember(empty, "Value").ToString(), "Active");
  EXPECT_EQ(GetMember(stored, "Value").ToString(), "Inactive") << "the item's data is kept";
  EXPECT_DOUBLE_EQ(GetMember(stored, "Width").ToDouble(), 90) << "the size still applies";
  binding.DefaultControlValue(stored, true);
  EXPECT_EQ(GetMember(stored, "Value").ToString(), "Active") << "a new item takes the form's default";
}

TEST_F(ControlBindingTest, BindingAppliesDefaultsToAnExistingItemsEmptyControlsOnly) {
  LetMember(item, "CompanyName", Variant("Acme"));
  // Saving matters: an unsaved item counts as new, and its controls would take the defaults over
  // the company name.
  CallMember(item, "Save");
  const Variant page = Page("General");
  const Variant company = Add(page, "Forms.TextBox.1", "txtCompany", "DEFAULT=Unknown");
  LetMember(company, "Value", GetMember(item, "CompanyName"));
  const Variant status = Add(page, "Forms.TextBox.1", "txtStatus", "DEFAULT=Active");
  Bind();
  EXPECT_EQ(GetMember(company, "Value").ToString(), "Acme");
  EXPECT_EQ(GetMember(status, "Value").ToString(), "Active");

  item = Variant(ObjectPtr(NewItem(outlook::olContactItem)));
  EXPECT_TRUE(IsNewItem(item));
  const Variant fresh = Add(Page("General"), "Forms.TextBox.1", "txtFresh", "DEFAULT=Active");
  // The control already has a value, so ending up with "Active" can only come from the rule for
  // new items and not from the one for empty controls.
  LetMember(fresh, "Value", Variant("typed"));
  Bind();
  EXPECT_EQ(GetMember(fresh, "Value").ToString(), "Active");
}

// Value is made read-only so that assigning it fails. The default then goes to Text, and a control
// that accepts only text still shows it.
TEST_F(ControlBindingTest, ADefaultTheValueRefusesGoesToTheText) {
  auto control = FakeObject::Make("TextBox");
  control->With("Tag", Variant("DEFAULT=Yes")).With("Text", Variant("")).ReadOnly("Value");
  control->With("Value", Variant());
  binding.DefaultControlValue(Variant(ObjectPtr(control)), true);
  EXPECT_EQ(control->Value("Text").ToString(), "Yes");
}

// The order of the parts in the tag decides what a failure costs. With the read-only Width before
// DEFAULT, reading ends and neither the default nor the height is applied; with Width after it,
// only the width is skipped and the height becomes 7.
TEST_F(ControlBindingTest, AFailureBeforeTheDefaultEndsTheReadingAfterItOnlySkipsThePart) {
  const auto control = [](const char* tag) {
    auto c = FakeObject::Make("TextBox");
    c->With("Tag", Variant(tag)).With("Value", Variant()).With("Height", Variant(1.0)).ReadOnly("Width");
    c->With("Width", Variant(1.0));
    return c;
  };
  auto before = control("Width=5;DEFAULT=x;Height=7");
  binding.DefaultControlValue(Variant(ObjectPtr(before)), true);
  EXPECT_TRUE(before->Value("Value").IsEmpty());
  EXPECT_DOUBLE_EQ(before->Value("Height").ToDouble(), 1);

  auto after = control("DEFAULT=x;Width=5;Height=7");
  binding.DefaultControlValue(Variant(ObjectPtr(after)), true);
  EXPECT_EQ(after->Value("Value").ToString(), "x");
  EXPECT_DOUBLE_EQ(after->Value("Height").ToDouble(), 7);
}

struct BindingJournalCase {
  const char* progId;
  const char* tag;
  bool journal;
};

// A part counts when it begins with "journal" in any case, so "JournalEntry=1" sets the flag.
// "Journ" is too short and " Journal" begins with a blank. A command button with the same tag
// keeps the flag off, since only text and check boxes are scanned.
TEST_F(ControlBindingTest, AJournalPartOfATextOrCheckBoxTagSetsTheWrappersJournal) {
  const std::vector<BindingJournalCase> cases{
      {"Forms.TextBox.1", "journal", true},
      {"Forms.TextBox.1", "JournalEntry=1;WIDTH=400", true},
      {"Forms.TextBox.1", "Hyperlink;JOURNAL", true},
      {"Forms.TextBox.1", "Journ", false},
      {"Forms.TextBox.1", " Journal", false},
      {"Forms.TextBox.1", "", false},
      {"Forms.CheckBox.1", "stage 1;Journal", true},
      {"Forms.CommandButton.1", "Journal", false},
  };
  const Variant page = Page("General");
  std::int32_t n = 0;
  for (const BindingJournalCase& c : cases) Add(page, c.progId, "ctl" + std::to_string(n++), c.tag);
  Bind();
  // The loop below finds the wrapper of case i at position i + 1, which holds only if each control
  // was registered, so a wrong count ends the test here.
  ASSERT_EQ(BindingCountOf(controls), static_cast<std::int32_t>(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(WrapperAt(static_cast<std::int32_t>(i) + 1).Journal(), cases[i].journal) << cases[i].tag;
  }
}

TEST_F(ControlBindingTest, AJournalScanWhoseTagCannotBeReadIsReported) {
  auto control = FakeObject::Make("TextBox");
  control->WithGetter("Tag", [](Args&) -> Variant { Raise(err::ObjectNotSet, "TextBox"); });
  auto wrapper = std::make_shared<BindingTestWrapper>(factory.bridge, ControlKind::TextBox);
  // Calls the text-box step directly, with the control, the item, the item wrapper and the
  // control's wrapper in that order, so that the unreadable tag is met by the journal scan and not
  // earlier in binding.
  binding.SetTextBoxControl(Variant(ObjectPtr(control)), item, Variant(ObjectPtr(itemWrapper)),
                            Variant(ObjectPtr(wrapper)));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The prompt must begin with the procedure's name; what follows is left open. The flag stays
  // False because the scan did not get as far as a tag part.
  EXPECT_EQ(boxes.shown[0].rfind("SetTextBoxControl - ", 0), 0u) << boxes.shown[0];
  EXPECT_FALSE(wrapper->Journal());
}

// The same form is bound with translation off and then on. "OK" has no translation and stays the
// same in both rounds, while the page name and the label's caption change only in the second.
TEST_F(ControlBindingTest, PagesAndCaptionsAreTranslatedOnlyWhenTheParameterSaysSo) {
  for (const bool on : {false, true}) {
    neighbours.translateForms = on;
    const Variant page = Page("General");
    const Variant label = Add(page, "Forms.Label.1", "lblFullName");
    LetMember(label, "Caption", Variant("Full Name"));
    const Variant other = Add(page, "Forms.CommandButton.1", "cmdOk");
    LetMember(other, "Caption", Variant("OK"));
    Bind();
    EXPECT_EQ(GetMember(page, "Name").ToString(), on ? "Allgemein" : "General");
    EXPECT_EQ(GetMember(label, "Caption").ToString(), on ? "Voller Name" : "Full Name");
    EXPECT_EQ(GetMember(other, "Caption").ToString(), "OK");
    // Removing the page lets the next round add a "General" page of its own and bind only that
    // one.
    CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Remove", {Variant::Long(1)});
  }
}

// The tag asks for a size of 10 by 10 and a default, but the view control keeps 300 by 200. It
// skips the step that applies these parts to other controls and is registered as itself.
TEST_F(ControlBindingTest, AViewControlTakesNoDefaultOrSizeFromItsTag) {
  const Variant view = Add(Page("Links"), "OVCtl", "ovcQVItems", "Alias=Tasks;DEFAULT=x;WIDTH=10;HEIGHT=10");
  LetMember(view, "Width", Variant(300.0));
  LetMember(view, "Height", Variant(200.0));
  Bind();
  EXPECT_DOUBLE_EQ(GetMember(view, "Width").ToDouble(), 300);
  EXPECT_DOUBLE_EQ(GetMember(view, "Height").ToDouble(), 200);
  EXPECT_EQ(Registered(), std::vector<std::string>{"plain:ovcQVItems"});
}

TEST_F(ControlBindingTest, OnlyTheControlNamedExactlyMessageAuthorShowsTheAuthor) {
  const Variant page = Page("Details");
  const Variant author = Add(page, "Forms.TextBox.1", "MessageAuthor");
  // Differs from the special name in case and by its ending, so it stays empty if the match is on
  // the exact name.
  const Variant other = Add(page, "Forms.TextBox.1", "messageauthor2");
  Bind();
  EXPECT_EQ(GetMember(author, "Value").ToString(), "Ann Author");
  EXPECT_EQ(GetMember(other, "Value").ToString(), "");
}

}  // namespace
}  // namespace qv::controls

namespace qv::controls {
namespace {

// The item wrapper holds the list, the list holds the control wrappers, and these point back to
// the item wrapper. Were that last link a strong one, the reference counts would never reach zero
// and the item wrapper would stay in memory.
TEST_F(ControlBindingTest, AnItemWrapperThatKeepsItsBoundControlsIsStillFreedWhenLetGo) {
  Add(Page("General"), "Forms.ComboBox.1", "cboStatus");
  auto holder = FakeWrapper::Make("clsContactItem");
  holder->With("ItemID", Variant("wrapper-8")).With("Controls", controls);
  binding.MapItemControls(item, controls, Variant(ObjectPtr(holder)));
  ASSERT_EQ(BindingCountOf(controls), 1);
  EXPECT_EQ(WrapperAt(1).ParentItemClass().AsObject(), holder);
  std::weak_ptr<FakeObject> watched = holder;
  // Releases the only strong reference the test has. The fixture still holds the list, so the
  // control wrapper lives on and must answer Nothing for its parent instead of a dangling object.
  holder.reset();
  EXPECT_TRUE(watched.expired()) << "its wrappers hold it back weakly";
  EXPECT_TRUE(WrapperAt(1).ParentItemClass().IsNothing());
}

}  // namespace
}  // namespace qv::controls
