// The item window's command bar: which controls each kind of window gets,
// a rebuild that leaves one of each, the client's Word mail under the 2000
// client, and finding the controls again by their Tags.
#include "addin/commandbars/activity_bar.h"
#include "addin/commandbars/item_command_bar.h"
#include "addin/commandbars/keyed_catalogue.h"
#include "addin/commandbars/links_mail_bars.h"
#include "addin/commandbars/page_buttons.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "addin/commandbars/test_support/combo_fakes.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/progid.h"
#include "platform/redemption/redemption.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/inspector.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::modCommandBar {
namespace {

using runtime::test::FakeFolderClass;
using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// Wraps a fake or client object in a Variant, the form in which the bar code passes its windows,
// controls and wrappers around.
Variant Obj(const ObjectPtr& object) { return Variant(object); }

// One object stands behind several interfaces, and the fixture hands it over once for each role.
// The methods answer from the public fields at the moment of the call, so a test changes a field
// between two windows and the next build sees the new value. Set the fields before the window is
// opened, since opening it runs the build.
struct BarFakes : ItemBarSources, SecondaryBars, FaceSources, ButtonWrappers, inspectors::FolderClassesByAlias {
  bool import = true;
  bool altN = false;
  bool ownContacts = false;
  std::string version = "11.0.5608.0";
  bool word = false;
  // Nothing unless a test puts bars here; the Word mail test sets it to the bars that count as
  // Word's own.
  Variant activeBars = Variant::Nothing();
  bool ImportContactItems() override { return import; }
  bool SimulateAltN() override { return altN; }
  bool InUsersContacts(const Variant&) override { return ownContacts; }
  std::string ClientVersion() override { return version; }
  bool WordAsMailEditor() override { return word; }
  Variant ActiveInspectorBars() override { return activeBars; }
  Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
  // The three setups below build nothing and only append their name here, so a test can check
  // which were called and in what order. The list keeps growing from window to window; clear it
  // before a window whose calls are compared.
  std::vector<std::string> secondary;
  void SetupDefaultLinksCommandBar(ItemCommandBar&) override { secondary.push_back("links"); }
  void SetupEmailCommandBar(ItemCommandBar&) override { secondary.push_back("mail"); }
  void SetupRegardingCommandBar(ItemCommandBar&, const Variant&) override { secondary.push_back("activity"); }
  Variant ActiveExplorerBars() override { return Variant::Nothing(); }
  bool IsDefaultFolder(const Variant&, std::int32_t) override { return false; }
  std::string AliasByFolder(const Variant&) override { return {}; }
  bool OutlookBarPaneFound() override { return false; }
  // The wrapper carries the control under "GetClassItem", the same member an item wrapper uses for
  // its item. The tests get from an entry of Buttons() to the control itself through it. The last
  // argument is ignored.
  Variant NewButtonWrapper(const Variant& control, const Variant& parent, const std::string& itemId, bool) override {
    auto wrapper = FakeWrapper::Make("clsCommandBarButton");
    wrapper->With("GetClassItem", control).With("ParentItemClass", parent).With("ItemID", Variant(itemId));
    return Obj(wrapper);
  }
  std::map<std::string, Variant> classes;
  // An alias that is not in the map gives Nothing, which is how a test gets a window outside the
  // product's folders. The second alias is ignored here, unlike in the page buttons' fake further
  // down.
  Variant FolderClassByAlias(const std::string& alias, const std::string&) override {
    auto it = classes.find(alias);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
};

// Opens item windows on the fake client and lets the real command bar code build into them. The
// page, links, mail, activity and catalogue fixtures below derive from it and reuse its builder
// and its lists of windows. A test sets the fakes first, then opens a window, then reads the bars.
class ItemCommandBarTest : public outlook::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The ProgID registry is reached through one shared Instance(), so what is registered here
    // would stay for the tests that follow; TearDown takes the same ids out again.
    redemption::RegisterProgIds(fixture.profile);
    OpenExplorer(outlook::olFolderContacts);
    auto companies = FakeFolderClass::Make();
    companies->With("FolderAlias", Variant("Companies"));
    // All four bars are switched on, so a window with this alias asks for the links, mail and
    // activity bars besides its own controls. The expected lists of secondary calls depend on
    // these flags.
    companies->DefaultToolBar = true;
    companies->LinksToolBar = true;
    companies->EmailToolBar = true;
    companies->RegardingToolBar = true;
    // The list holds a repeat in another case and a name that stands for no control. The bar
    // expected below has a single "QV New" and nothing for "Unknown", so both entries must pass
    // without adding a control.
    companies->DefaultToolBarItems = {"New Item", "new item", "Open Item", "Delete", "Unknown"};
    fakes.classes["Companies"] = Obj(companies);
    fakes.classes["Parameters"] = Obj(FakeFolderClass::Make());
  }
  void TearDown() override {
    for (const auto& id : redemption::ProgIds()) ProgIdRegistry::Instance().Unregister(id);
  }
  // An item window of the kind, its wrapper with the alias and the form's
  // controls ("OVCtl" a view control, "clsMultiPage" the tab pages).
  std::shared_ptr<ItemCommandBar> Open(std::int32_t type, const std::string& alias,
                                       const std::vector<std::string>& formControls) {
    auto item = NewItem(type);
    // The window has to be open before SetObject below, because the build puts its controls on the
    // bars of the item's inspector.
    item->Display();
    auto wrapper = FakeWrapper::Make("clsContactItem");
    auto controls = Collection::Create();
    for (const auto& kind : formControls) controls->Add(Obj(FakeObject::Make(kind)));
    wrapper->With("Alias", Variant(alias)).With("Controls", Obj(controls)).With("ItemID", Variant("ID1"));
    wrapper->With("GetClassItem", Obj(item));
    // Wrappers and items are kept in the fixture in the order of opening, so that back() is the
    // newest window. The rebuild test takes its item from there.
    wrappers.push_back(wrapper);
    auto bar = NewItemCommandBar(neighbours);
    // The parent wrapper goes in first: SetObject starts the build, and the build reads the alias,
    // the form's controls and the item's ID from that wrapper.
    bar->SetParentItemClass(Obj(wrapper));
    bar->SetObject(Obj(item));
    items.push_back(item);
    return bar;
  }
  // What the window's bars hold: "<bar>:<Tag>" of every product control.
  static std::vector<std::string> Shown(const std::shared_ptr<ItemCommandBar>& bar) {
    std::vector<std::string> shown;
    const Variant bars = bar->InspectorBars();
    for (const Variant& b : Target(bars).Enumerate()) {
      const std::string name = GetMember(b, "Name").ToString();
      for (const Variant& c : Target(GetMember(b, "Controls")).Enumerate()) {
        // A control whose Tag is empty or cannot be read is left out. The client's own buttons on
        // bars such as Standard therefore do not appear in the result, and a product control that
        // lost its Tag would show up as missing.
        const std::string tag = ValueOr([&] { return GetMember(c, "Tag").ToString(); }, std::string());
        if (!tag.empty()) shown.push_back(name + ":" + tag);
      }
    }
    return shown;
  }

  // The members from here on are built in the order they are written, and several take earlier
  // ones: the combo builders take the tracer and the fakes, the builder takes the combo builders,
  // and the neighbours take the builder. Keep a member below those it is given.
  modQVL::ExecutionLog tracer;
  test::ComboFakes comboFakes;
  parameters::LoadedParameters loaded;
  // The same ComboFakes object fills all the roles the combo builders ask for, so a pick list put
  // into it is seen whichever way a box is filled.
  ComboBuilders combos{{tracer, loaded, comboFakes, comboFakes,
                        ComboChoiceNeighbours{tracer, comboFakes, comboFakes, comboFakes, comboFakes, comboFakes,
                                              comboFakes, comboFakes, comboFakes}}};
  BarFakes fakes;
  runtime::test::FakeTranslator translator;
  ControlBuilder builder{tracer, translator, fakes, fakes, combos};
  // The last three places all go to the one BarFakes object. The last of them is the maker of the
  // secondary bars, which the links and mail fixture replaces with the real one.
  ItemCommandBarNeighbours neighbours{tracer, comboFakes, builder, fakes, fakes, fakes};
  std::vector<std::shared_ptr<FakeWrapper>> wrappers;
  std::vector<outlook::ItemPtr> items;
};

// Which controls each kind of window gets.
TEST_F(ItemCommandBarTest, EachWindowGetsTheControlsItsItemAndFormCallFor) {
  // The full set for a company window with a view control and tab pages: the "QV New" to "QVL
  // Help" entries sit on the product's own bar, the others on the client's Standard and Actions
  // bars.
  const std::vector<std::string> companyBar = {
      "Standard:QV Print", "Standard:Views", "Quorvel:QV New",     "Quorvel:QV Open",
      "Quorvel:Del Icon",        "Quorvel:QV Delete", "Quorvel:Reply",  "Quorvel:Reply All", "Quorvel:Forward",
      "Quorvel:QVL Help",        "Actions:New Message to Contact(s)"};
  struct Case {
    std::string what;
    std::int32_t type;
    std::string alias;
    std::vector<std::string> form;
    bool import;
    bool ownContacts;
    std::vector<std::string> expected;  // "<bar>:<Tag>", in the bars' order
  } cases[] = {
      {"outside the set, export on", outlook::olContactItem, "", {}, true, false,
       {"Actions:Export to Quorvel"}},
      {"outside the set, export off", outlook::olContactItem, "", {}, false, false, {}},
      {"a view control without tab pages", outlook::olContactItem, "Companies", {"OVCtl"}, false, false,
       {"Standard:QV Print", "Standard:Views"}},
      {"view control and tab pages", outlook::olContactItem, "Companies", {"OVCtl", "clsMultiPage"}, false, false,
       companyBar},
      {"a system contact in the user's Contacts", outlook::olContactItem, "Companies", {"OVCtl", "clsMultiPage"},
       true, true, [&] {
         // The full bar plus one export button. Where it is inserted does not matter, since the
         // lists are sorted before they are compared.
         auto e = companyBar;
         e.insert(e.begin() + 2, "Actions:Export to Quorvel");
         return e;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes.import = c.import;
    fakes.ownContacts = c.ownContacts;
    // The fake appends, so without this the calls of the previous case would still be in the list
    // and the comparison with three names would fail from the second company case on.
    fakes.secondary.clear();
    auto bar = Open(c.type, c.alias, c.form);
    auto shown = Shown(bar);
    // Both lists are sorted, so a case checks which controls there are and how many of each, not
    // their order. A control added twice still fails, because the lists then differ in length.
    std::sort(shown.begin(), shown.end());
    auto expected = c.expected;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // Without an alias there is no folder class and none of the three secondary bars is asked for.
    // With one they come as activity, mail, links, even for the form without tab pages that gets
    // nothing on the product's own bar.
    if (c.alias.empty()) {
      EXPECT_TRUE(fakes.secondary.empty());
    } else {
      EXPECT_EQ(fakes.secondary, (std::vector<std::string>{"activity", "mail", "links"}));
    }
  }
}

TEST_F(ItemCommandBarTest, WordAsEditorPutsTheLinksBarFirstAndAParametersWindowWrapsReviseContents) {
  fakes.word = true;
  Open(outlook::olContactItem, "Companies", {"clsMultiPage"});
  // The same three calls as for an ordinary window, but in the opposite order: links, mail,
  // activity. The order of the calls is what differs when Word is the mail editor.
  EXPECT_EQ(fakes.secondary, (std::vector<std::string>{"links", "mail", "activity"}));
  fakes.word = false;
  auto parameters = Open(outlook::olPostItem, "Parameters", {});
  // Stops the test here if the window registered too few buttons, so that the search below does
  // not run over an almost empty list.
  ASSERT_GE(GetMember(parameters->Buttons(), "Count").ToLong(), 2);
  bool wrapped = false;
  for (const Variant& w : Target(parameters->Buttons()).Enumerate()) {
    // The wrapper's "GetClassItem" is the control itself, and the control is recognised by its Id
    // 3273, not by a Tag.
    wrapped = wrapped || GetMember(GetMember(w, "GetClassItem"), "Id").ToLong() == 3273;
  }
  EXPECT_TRUE(wrapped) << "its Revise Contents reaches the dispatcher";
  // The counterpart: a company window must not wrap that control. The wrapper is what carries a
  // click to the dispatcher, so the control is left to the client here.
  auto company = Open(outlook::olContactItem, "Companies", {});
  for (const Variant& w : Target(company->Buttons()).Enumerate()) {
    EXPECT_NE(GetMember(GetMember(w, "GetClassItem"), "Id").ToLong(), 3273);
  }
}

TEST_F(ItemCommandBarTest, ABuildTwiceLeavesOneOfEachAndTheListStaysExtended) {
  auto companies = std::dynamic_pointer_cast<FakeFolderClass>(fakes.classes["Companies"].AsObject());
  // A list whose single entry is the empty string stands for "not set up yet". The build replaces
  // it with the six default entries inside the folder class itself, so this must be set before the
  // window is opened.
  companies->DefaultToolBarItems = {""};
  auto bar = Open(outlook::olContactItem, "Companies", {"OVCtl", "clsMultiPage"});
  EXPECT_EQ(companies->DefaultToolBarItems.size(), 6u) << "the six default entries, kept for later windows";
  const auto first = Shown(bar);
  // Setting the same item again runs the whole build a second time on a window that already has
  // its controls. The comparison after it includes the order, since Shown is not sorted here.
  bar->SetObject(Obj(items.back()));
  EXPECT_EQ(Shown(bar), first);
  EXPECT_EQ(std::count(first.begin(), first.end(), "Standard:QV Print"), 1);
  // FindControl: a Tag's beginning, buttons before combo boxes.
  EXPECT_EQ(GetMember(bar->FindControl("QV Open"), "Caption").ToString(), "Open Item")
      << "the first registered whose Tag begins so";
  // Tags are matched by their beginning, so "QV Open" stops at the plain open button. The extra "
  // A" rules that one out and leads on to the association button.
  EXPECT_EQ(GetMember(bar->FindControl("QV Open A"), "Tag").ToString(), "QV Open Association");
  // Type 4 is a combo box in Office's control types. No button's Tag begins with "Views", so the
  // search goes on from the buttons to the boxes.
  EXPECT_EQ(GetMember(bar->FindControl("Views"), "Type").ToLong(), 4);
  EXPECT_FALSE(bar->FindControl("views").HoldsObject()) << "case counts";
  // A pattern with its own "*" is used as it stands and nothing is appended. "QV*Association" thus
  // has to fit the whole Tag, and the New button is found before the Open one because it was
  // registered first.
  EXPECT_EQ(GetMember(bar->FindControl("QV*Association"), "Tag").ToString(), "QV New Association");
  EXPECT_EQ(GetMember(bar->CommandBar(), "Name").ToString(), "Quorvel");
}

// Several patterns looked up in one walk answer as the rule written out: for
// each pattern the control of the first button, then combo box, whose Tag is
// like it (a "*" appended when it has none), before and after Tags change.
TEST_F(ItemCommandBarTest, ControlsFoundTogetherAreTheFirstOfEachPatternInTheListsOrder) {
  auto bar = Open(outlook::olContactItem, "Companies", {"OVCtl", "clsMultiPage"});
  // The rule written out the slow way: one complete walk for each pattern, with which the single
  // walk of FindControls is compared. It returns the bare pointer, so the comparison is by
  // identity and two controls with equal Tags are still told apart.
  auto expected = [&](const std::string& tag) {
    // "QV Open" becomes "QV Open*", while "QV*Association" stays as it is. The empty pattern
    // becomes "*" and so takes the first button that has a control, whatever its Tag.
    const std::string pattern = tag.find('*') == std::string::npos ? tag + "*" : tag;
    for (const Variant& list : {bar->Buttons(), bar->ComboBoxes()}) {
      for (const Variant& wrapper : Target(list).Enumerate()) {
        const Variant control = GetMember(wrapper, "GetClassItem");
        // A wrapper without a control is passed over and does not end the search.
        if (!control.HoldsObject()) continue;
        if (vb::Like(GetMember(control, "Tag").ToString(), pattern)) return control.AsObject().get();
      }
    }
    // The cast gives this return the same type as the one in the loop. A lambda without a declared
    // return type needs both to agree, and a plain nullptr would not compile.
    return static_cast<Object*>(nullptr);
  };
  // The list mixes patterns that overlap ("Reply" also fits "Reply All"), one given twice, one in
  // the wrong case, the empty one and one that fits nothing. One pattern's hit must therefore not
  // use up a control that another pattern needs.
  const std::vector<std::string> patterns = {
      "QV New*", "Quorvel Search*", "Quorvel Direct*", "Reply", "Reply All", "Forward", "QV Open", "QV Open A",
      "Views",   "views",           "QV*Association",  "QV Open", "",        "*",         "No Such Tag", "QV Delete"};
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<Variant> found = bar->FindControls(patterns);
    // The answer has one place for each pattern, in the order asked, with Nothing where no Tag
    // fits. The loop below relies on this when it uses one index for both lists.
    ASSERT_EQ(found.size(), patterns.size());
    int matched = 0;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
      SCOPED_TRACE(patterns[i]);
      Object* want = expected(patterns[i]);
      EXPECT_EQ(found[i].HoldsObject() ? found[i].AsObject().get() : nullptr, want);
      // The single lookup must agree with the joint one for the same pattern, so the two ways of
      // finding a control cannot drift apart.
      EXPECT_EQ(bar->FindControl(patterns[i]).HoldsObject() ? bar->FindControl(patterns[i]).AsObject().get() : nullptr,
                want);
      // Counts the patterns that do find something. Without the check after the loop, a bar with
      // no controls at all would pass, because both sides would then be null throughout.
      matched += want != nullptr;
    }
    EXPECT_GE(matched, 6) << "most patterns name a control of the bar";
    EXPECT_TRUE(bar->FindControls({}).empty());
  };
  check("as built");
  // The first "QV Open" and the Views box take other Tags: the next of each
  // is found, or none.
  LetMember(bar->FindControl("QV Open"), "Tag", Variant("Moved QV Open"));
  // The box now fits "QV New*" as well, yet that pattern must still give a button, because all the
  // buttons are tried before the first combo box. "Views" itself no longer fits this box, since
  // its Tag now begins differently.
  LetMember(bar->FindControl("Views"), "Tag", Variant("QV New Views"));
  check("after Tags changed");
}

TEST_F(ItemCommandBarTest, WordMailUnderTheOldClientTagsWordsOwnButtonOnly) {
  // With this version, Word as the editor and a window marked as Word mail, the build takes a path
  // of its own: it works on the bars from ActiveInspectorBars instead of putting a full set on the
  // item's window.
  fakes.version = "9.0.0.2711";
  fakes.word = true;
  auto word = NewItem(outlook::olMailItem);
  auto window = word->Display();
  window->SetWordMail(true);
  // Word's own bars: another window's here.
  auto document = NewItem(outlook::olPostItem);
  Variant wordBars = GetMember(Obj(document->Display()), "CommandBars");
  // The arguments are the bar's name, its position, whether it replaces the menu bar, and whether
  // it is temporary. The name has to be "Quorvel", the name of the product's own bar elsewhere in
  // these tests.
  Variant quorvel = CallMember(wordBars, "Add", {Variant("Quorvel"), Variant::Long(1), Variant(false), Variant(true)});
  // Two buttons without Tags. After the build the first has the Tag "QV Link to" and the second is
  // still untouched, which shows that the build stops at one button.
  CallMember(GetMember(quorvel, "Controls"), "Add", {Variant::Long(1)});
  CallMember(GetMember(quorvel, "Controls"), "Add", {Variant::Long(1)});
  // Must be set before SetObject, which reads the active bars during the build.
  fakes.activeBars = wordBars;
  auto wrapper = FakeWrapper::Make("clsMailItem");
  wrapper->With("Alias", Variant("E-Mail")).With("Controls", Obj(Collection::Create())).With("ItemID", Variant("M1"));
  auto bar = NewItemCommandBar(neighbours);
  bar->SetParentItemClass(Obj(wrapper));
  bar->SetObject(Obj(word));
  EXPECT_EQ(GetMember(CallMember(GetMember(quorvel, "Controls"), "Item", {Variant::Long(1)}), "Tag").ToString(),
            "QV Link to");
  EXPECT_EQ(GetMember(CallMember(GetMember(quorvel, "Controls"), "Item", {Variant::Long(2)}), "Tag").ToString(), "");
  ASSERT_EQ(GetMember(bar->Buttons(), "Count").ToLong(), 1);
  // The wrapper made for Word's button carries the ID of the mail, taken from the item wrapper
  // given to SetParentItemClass.
  EXPECT_EQ(GetMember(GetMember(bar->Buttons(), "Item", {Variant::Long(1)}), "ItemID").ToString(), "M1");
  EXPECT_TRUE(fakes.secondary.empty()) << "nothing else is built";
}

}  // namespace
}  // namespace qv::modCommandBar

namespace qv::modCommandBar {
namespace {

// The folder model and rights the per-page buttons read.
struct PageFakes : PageButtonSources, inspectors::FolderClassesByAlias {
  // One folder class may stand under several keys. A single alias finds the class of a page, and a
  // pair finds the class that links two folders; the order within the pair counts.
  std::map<std::string, Variant> classes;  // "<alias>" or "<alias>|<alias>"
  std::set<std::string> noCreate, noDelete;
  std::string FolderClassProperty(const std::string& alias, const std::string& property) override {
    // The plural is made by adding "s" to the alias. For "Contacts" this gives "Contactss", and
    // that is why the association page below expects the caption "&Link Contactss". Every other
    // property gives the alias back unchanged.
    return property == "FolderItems" ? alias + "s" : alias;
  }
  Variant FolderByAlias(const std::string& alias) override {
    auto it = classes.find(alias);
    return it == classes.end() ? Variant::Nothing() : GetMember(it->second, "Folder");
  }
  bool MessageCanModify(const Variant&) override { return true; }
  // The rights hang on the folder's Name, which Class below sets to the alias. Putting "Tasks"
  // into noCreate therefore takes the right to create from the Tasks page alone.
  bool MessageCanCreate(const Variant& folder) override { return !noCreate.count(GetMember(folder, "Name").ToString()); }
  bool MessageCanDelete(const Variant& folder) override { return !noDelete.count(GetMember(folder, "Name").ToString()); }
  std::string FieldChangesAlias() override { return "Field Changes"; }
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    // With a second alias the key is "first|second". A pair stored in one order only is not found
    // in the other.
    auto it = classes.find(second.empty() ? alias : alias + "|" + second);
    return it == classes.end() ? Variant::Nothing() : it->second;
  }
  // Registers a folder class together with the folder it belongs to. The names for one item and
  // for several are given by hand, so a page's captions come from these and not from the made-up
  // plural above. For an association class the last argument names the two folders it links.
  void Class(const std::string& alias, const std::string& item, const std::string& items, const std::string& cls,
             std::vector<std::string> associations = {}) {
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(alias)).With("DefaultMessageClass", Variant(cls));
    auto c = FakeFolderClass::Make();
    c->With("FolderAlias", Variant(alias)).With("FolderItem", Variant(item)).With("FolderItems", Variant(items));
    c->With("Folder", Obj(folder));
    c->Associations = std::move(associations);
    classes[alias] = Obj(c);
  }
};

class PageButtonsTest : public ItemCommandBarTest {
 protected:
  void SetUp() override {
    ItemCommandBarTest::SetUp();
    pages.Class("Contacts", "Contact", "Contacts", "IPM.Contact");
    pages.Class("Tasks", "Task", "Tasks", "IPM.Task");
    pages.Class("E-Mail", "E-Mail", "E-Mail", "IPM.Note");
    pages.Class("Contacts to Companies", "Contact to Company", "Contacts to Companies", "IPM.Post",
                {"Contacts", "Companies"});
    // The same class object goes under both orders of the pair, so the lookup succeeds whichever
    // folder is named first.
    pages.classes["Companies|Contacts"] = pages.classes["Contacts to Companies"];
    pages.classes["Contacts|Companies"] = pages.classes["Contacts to Companies"];
    // Asks for the six default entries in place of the short list of the base fixture. The
    // association buttons that these tests look for come from the defaults, so this has to happen
    // before the window is opened.
    std::dynamic_pointer_cast<FakeFolderClass>(fakes.classes["Companies"].AsObject())->DefaultToolBarItems = {""};
    // The bar is built once from the base fixture's fakes. The page fakes come in afterwards, when
    // Show re-aims the buttons of this finished bar.
    bar = Open(outlook::olContactItem, "Companies", {"OVCtl", "clsMultiPage"});
  }
  // Does what a change of tab page does: the Open and the New functions both run over the existing
  // bar. Nothing is rebuilt, so a second call must undo whatever the page before it left in
  // captions, Tags and visibility.
  void Show(const std::string& alias) {
    SetCommandBarOpenItems(neighboursOfPages, Obj(bar), "Companies", alias);
    SetCommandBarNewItems(neighboursOfPages, Obj(bar), "Companies", alias);
  }
  Variant Control(const std::string& tag) {
    // Asks the Office bar itself and not the add-in's lists. The first two arguments, type and id,
    // are left open, and the Tag must be equal as a whole: "Reply" cannot give "Reply All" here.
    return CallMember(bar->CommandBar(), "FindControl", {Variant(), Variant(), Variant(tag)});
  }
  std::string Text(const Variant& control, const char* member) { return GetMember(control, member).ToString(); }
  bool Flag(const Variant& control, const char* member) { return GetMember(control, member).ToBool(); }

  PageFakes pages;
  PageButtonNeighbours neighboursOfPages{pages, pages, translator, tracer};
  std::shared_ptr<ItemCommandBar> bar;
};

// The results table: each kind of page against the buttons it re-aims.
TEST_F(PageButtonsTest, EachPageReAimsTheButtonsAtItsFolder) {
  // The four flags say whether the association button, the view box, the reply buttons and Remove
  // Link are available. Of the three plain pages, Contacts alone has a class paired with
  // Companies, and it is the one that shows the association button.
  struct Case {
    std::string page;
    std::string open, openTag, openTip;
    std::string create, createTag;
    std::string link, linkTag;
    bool openAssociation, view, reply, removeLink;
  } cases[] = {
      {"Contacts", "O&pen Contact", "QV Open;Alias=Contacts", "", "&New Contact", "QV New;Alias=Contacts",
       "&Link Contacts", "Quorvel Search;Alias=Contacts", true, true, false, true},
      {"Tasks", "O&pen Task", "QV Open;Alias=Tasks", "", "&New Task", "QV New;Alias=Tasks", "&Link Tasks",
       "Quorvel Search;Alias=Tasks", false, false, false, true},
      {"E-Mail", "O&pen E-Mail", "QV Open;Alias=E-Mail", "", "&New E-Mail", "QV New;Alias=E-Mail", "&Link E-Mail",
       "Quorvel Search;Alias=E-Mail", false, false, true, true},
      {"Contacts to Companies", "O&pen Contact", "QV Open;Alias=Contacts", "Open Associated Contact", "&New Contact",
       "QV New;Alias=Contacts", "&Link Contactss", "Quorvel Search;Alias=Contacts", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    Show(c.page);
    // The ";" is needed. Re-aimed Tags read "QV Open;Alias=Contacts", and a search for "QV Open"
    // without it would also fit "QV Open Association".
    const Variant open = bar->FindControl("QV Open;");
    EXPECT_EQ(Text(open, "Caption"), c.open);
    EXPECT_EQ(Text(open, "Tag"), c.openTag);
    // The tool tip is empty on a plain page and filled on an association page. An association page
    // shown first must not leave its tip behind for the next one.
    EXPECT_EQ(Text(open, "TooltipText"), c.openTip);
    const Variant create = bar->FindControl("QV New;");
    EXPECT_EQ(Text(create, "Caption"), c.create);
    EXPECT_EQ(Text(create, "Tag"), c.createTag);
    std::string tip = c.create;
    // The tool tip of the New button is its caption without the access key mark: "&New Contact"
    // gives "New Contact".
    std::erase(tip, '&');
    EXPECT_EQ(Text(create, "TooltipText"), tip);
    const Variant link = bar->FindControl("Quorvel Search");
    EXPECT_EQ(Text(link, "Caption"), c.link);
    EXPECT_EQ(Text(link, "Tag"), c.linkTag);
    EXPECT_EQ(Flag(Control("QV Open Association"), "Visible"), c.openAssociation);
    EXPECT_EQ(Flag(bar->FindControl("Quorvel Direct"), "Visible"), c.view);
    for (const char* reply : {"Reply", "Reply All", "Forward"}) EXPECT_EQ(Flag(Control(reply), "Visible"), c.reply);
    // The popup is shown on all four pages; what changes is whether the second entry of its menu
    // can be used.
    const Variant popup = Control("QV Delete");
    EXPECT_TRUE(Flag(popup, "Visible"));
    EXPECT_EQ(Flag(CallMember(GetMember(popup, "Controls"), "Item", {Variant::Long(2)}), "Enabled"), c.removeLink)
        << "Remove Link is off on association pages only";
  }
}

TEST_F(PageButtonsTest, TheHistoryPageOffersOnlyWhatOpensItsItems) {
  // The alias has to equal what FieldChangesAlias returns, for that is how this page is told from
  // an ordinary one.
  pages.Class("Field Changes", "Field Change", "Field Changes", "IPM.Post");
  Show("Field Changes");
  for (const Variant& control : Target(GetMember(bar->CommandBar(), "Controls")).Enumerate()) {
    const std::string tag = Text(control, "Tag");
    // Both the plain open button and the association button pass this filter, so the loop says
    // nothing about them. The check after it asks for the aimed open button alone to be visible.
    if (tag.find("QV Open") == std::string::npos) {
      EXPECT_FALSE(Flag(control, "Visible")) << tag;
    }
  }
  EXPECT_TRUE(Flag(bar->FindControl("QV Open;"), "Visible"));
}

// The Delete popup follows the right to delete on every page, not the right
// to create.
TEST_F(PageButtonsTest, TheDeletePopupFollowsTheRightToDelete) {
  for (const std::string page : {"Tasks", "Contacts to Companies"}) {
    SCOPED_TRACE(page);
    // The first half takes away the right to create, the second the right to delete, so a popup
    // that followed the wrong right would fail in both halves.
    pages.noCreate = {page};
    pages.noDelete.clear();
    Show(page);
    EXPECT_TRUE(Flag(Control("QV Delete"), "Enabled")) << "may delete, may not create";
    pages.noCreate.clear();
    pages.noDelete = {page};
    // The page is shown again because the rights are asked while the buttons are re-aimed.
    // Changing the sets alone does not touch a bar that is already set up.
    Show(page);
    EXPECT_FALSE(Flag(Control("QV Delete"), "Enabled")) << "may create, may not delete";
  }
}

}  // namespace
}  // namespace qv::modCommandBar

namespace qv::modCommandBar {
namespace {

// The access key depends on the folder's alias and on which alias is the accounts folder.
// "Companies" becomes "Comp&anies" while it is that folder and stays plain when "Accounts" is. A
// folder without a key of its own, such as Documents, keeps its name.
TEST(LinkFolderCaptionTest, TheLinkFoldersGetAnAccessKey) {
  struct Case {
    std::string name, alias, accounts, caption;
  } cases[] = {
      {"Companies", "Companies", "Companies", "Comp&anies"}, {"Contacts", "Contacts", "Companies", "&Contacts"},
      {"Accounts", "Accounts", "Accounts", "&accounts"},     {"Opportunities", "Opportunities", "Companies", "&Opportunities"},
      {"Documents", "Documents", "Companies", "Documents"},  {"Users", "Users", "Companies", "&Users"},
      {"Companies", "Companies", "Accounts", "Companies"},
  };
  for (const auto& c : cases) EXPECT_EQ(LinkFolderCaption(c.name, c.alias, c.accounts), c.caption) << c.name;
}

// Supplies the links and mail bars. It is also used for the keyed catalogue further down, where it
// fills the Recent box.
struct LinksFakes : LinksBarSources {
  std::vector<Variant> classes;
  bool mayChange = true;
  bool emailFolder = true;
  bool loaded = true;
  std::vector<std::string> filled;
  std::vector<Variant> LinkFolderClasses() override { return classes; }
  std::string AccountsAlias() override { return "Companies"; }
  // Drops the last letter and nothing more: "Companies" gives "Companie". The Tag expected on the
  // links popup, "QV Link to Companie;ID9", follows from this.
  std::string Singular(const std::string& text) override { return text.substr(0, text.size() - 1); }
  Variant RecentRecordset() override { return Variant::Nothing(); }
  // Adds one entry behind whatever the box already holds and does not clear it. An empty first
  // entry set by the caller therefore stays, and the Recent box ends with two.
  void FillList(const Variant& list, const Variant&, const std::string&) override {
    CallMember(list, "AddItem", {Variant("Ann Able")});
  }
  // Notes the kind of object for which the Links list was to be filled and adds nothing to the
  // list itself. Like the other records it grows until a test clears it.
  void FillLinks(const Variant&, const Variant& owner) override { filled.push_back(TypeNameOf(owner)); }
  bool MessageCanModify(const Variant&) override { return mayChange; }
  bool EmailFolderExists() override { return emailFolder; }
  bool ParametersLoaded() override { return loaded; }
};

class LinksMailBarsTest : public ItemCommandBarTest {
 protected:
  void SetUp() override {
    ItemCommandBarTest::SetUp();
    // The order of this list is the order in which the link folders appear on the popup menus:
    // Companies, then Tasks. The folders are those of the fake client.
    for (auto [alias, type] : {std::pair{"Companies", outlook::olFolderContacts}, std::pair{"Tasks", outlook::olFolderTasks}}) {
      auto c = FakeFolderClass::Make();
      c->With("FolderAlias", Variant(alias)).With("Folder", Obj(session->WrapFolder(Folder(type))));
      links.classes.push_back(Obj(c));
    }
  }
  // The item window's bar of a kind of item, with the links and mail bars.
  std::shared_ptr<ItemCommandBar> Window(std::int32_t type, const std::string& alias) {
    ItemCommandBarNeighbours withBars = neighbours;
    return OpenWith(withBars, type, alias);
  }
  std::shared_ptr<ItemCommandBar> OpenWith(ItemCommandBarNeighbours& with, std::int32_t type, const std::string& alias) {
    auto item = NewItem(type);
    item->Display();
    auto wrapper = FakeWrapper::Make("clsContactItem");
    wrapper->With("Alias", Variant(alias)).With("Controls", Obj(Collection::Create())).With("ItemID", Variant("ID9"));
    wrapper->With("GetClassItem", Obj(item));
    wrappers.push_back(wrapper);
    items.push_back(item);
    // The base fixture's neighbours are taken over except for the last place, where the real links
    // and mail bars replace the fake that only writes down the calls.
    ItemCommandBarNeighbours n{with.tracer, with.boxes, with.builder, with.folderClasses, with.sources, bars};
    auto bar = NewItemCommandBar(n);
    bar->SetParentItemClass(Obj(wrapper));
    bar->SetObject(Obj(item));
    return bar;
  }
  Variant Bar(const std::shared_ptr<ItemCommandBar>& bar, const std::string& name) {
    // A window without a bar of that name gives Nothing instead of an error.
    return ValueOr([&] { return CallMember(bar->InspectorBars(), "Item", {Variant(name)}); }, Variant::Nothing());
  }
  static std::vector<std::string> TagsOn(const Variant& bar) {
    std::vector<std::string> tags;
    // Keeps empty Tags too, unlike Shown above: the mail bar has a control without a Tag, and its
    // place in the order is part of what is checked.
    for (const Variant& c : Target(GetMember(bar, "Controls")).Enumerate()) tags.push_back(GetMember(c, "Tag").ToString());
    return tags;
  }

  LinksFakes links;
  // An activity bar source with nothing in it: parameters give their fallback, no pick list exists
  // and no property is created. The links and mail bars need an activity bar to be built with, but
  // these tests do not look at one.
  struct : ActivityBarSources {
    std::string Parameter(const std::string&, const std::string& fallback, bool) override { return fallback; }
    std::string LoadedValue(const std::string&, const std::string& fallback) override { return fallback; }
    bool PickListExists(const std::string&) override { return false; }
    void LoadUnsortedPickList(const Variant&, const std::string&) override {}
    std::string Prefix() override { return "qv"; }
    std::string FieldText(const Variant&, const std::string&) override { return {}; }
    bool FieldFlag(const Variant&, const std::string&) override { return false; }
    void EnsureUserProperty(const Variant&, const std::string&, std::int32_t) override {}
    std::string SafeEntryID(const Variant&) override { return {}; }
  } noActivity;
  ActivityBar activityOfBars{builder, noActivity};
  LinksMailBars bars{builder, links, activityOfBars};
};

TEST_F(LinksMailBarsTest, TheLinksBarOffersTheLinkFoldersAndTheRecentItems) {
  auto bar = Window(outlook::olContactItem, "Companies");
  const Variant linksBar = Bar(bar, "Quorvel Links");
  ASSERT_TRUE(linksBar.HoldsObject());
  // Compared unsorted, so this fixes the order of the controls on the bar as well as their Tags.
  EXPECT_EQ(TagsOn(linksBar), (std::vector<std::string>{"Links", "QV Open Link", "QV Remove Link", "Links Popup",
                                                        "Recent", "Related Items", "Related"}));
  const Variant popup = CallMember(linksBar, "FindControl", {Variant(), Variant(), Variant("Links Popup")});
  // The buttons of a popup are not on the links bar itself; they are read through the popup's own
  // CommandBar. Each Tag ends in ";" and the item's ID, here "ID9" from the item wrapper.
  EXPECT_EQ(TagsOn(GetMember(popup, "CommandBar")),
            (std::vector<std::string>{"QV Link to Companie;ID9", "QV Link to Task;ID9"}))
      << "every link button carries the item's ID";
  const Variant related = CallMember(linksBar, "FindControl", {Variant(), Variant(), Variant("Related Items")});
  EXPECT_EQ(TagsOn(GetMember(related, "CommandBar")), (std::vector<std::string>{"Related Companies", "Related Tasks"}));
  const Variant recent = CallMember(linksBar, "FindControl", {Variant(), Variant(), Variant("Recent")});
  EXPECT_EQ(GetMember(recent, "ListCount").ToLong(), 2) << "an empty entry, then the list";
  EXPECT_EQ(GetMember(recent, "List", {Variant::Long(2)}).ToString(), "Ann Able");
  EXPECT_TRUE(GetMember(recent, "Enabled").ToBool());
  EXPECT_EQ(links.filled, (std::vector<std::string>{"clsCommandBar"})) << "a contact fills its Links list";
  // The Links list's wrapper is the item wrapper's too: the filling finds it there.
  bool found = false;
  for (const Variant& w : Target(GetMember(Obj(wrappers.back()), "Controls")).Enumerate()) {
    // The type is tested first, so the Tag is read from combo box wrappers alone, and one whose
    // control cannot be read counts as not being the Links list.
    found = found || (TypeNameOf(w) == "clsCommandBarComboBox" &&
                      ValueOr([&] { return GetMember(GetMember(w, "GetClassItem"), "Tag").ToString(); },
                              std::string()) == "Links");
  }
  EXPECT_TRUE(found);
  // A task without links does not fill it.
  links.filled.clear();
  Window(outlook::olTaskItem, "Companies");
  EXPECT_TRUE(links.filled.empty());
}

TEST_F(LinksMailBarsTest, WithoutTheRightToChangeTheLinksBarIsDisabledOutsideTheMail) {
  links.mayChange = false;
  for (const std::string alias : {"Companies", "E-Mail"}) {
    SCOPED_TRACE(alias);
    auto companies = std::dynamic_pointer_cast<FakeFolderClass>(fakes.classes["Companies"].AsObject());
    // The mail alias gets the same folder class, with all its bars switched on. Both windows then
    // have a links bar, and the alias is the one thing that differs.
    fakes.classes["E-Mail"] = fakes.classes["Companies"];
    auto bar = Window(outlook::olContactItem, alias);
    for (const Variant& c : Target(GetMember(Bar(bar, "Quorvel Links"), "Controls")).Enumerate()) {
      // Without the right to change, the controls are off for "Companies" and on for "E-Mail".
      // They are present in both cases: the right decides on Enabled and not on whether a control
      // is made.
      EXPECT_EQ(GetMember(c, "Enabled").ToBool(), alias == "E-Mail") << GetMember(c, "Tag").ToString();
    }
  }
}

// The mail bar by the state of the mail.
TEST_F(LinksMailBarsTest, TheMailBarFollowsTheStateOfTheMail) {
  struct Case {
    std::string what;
    std::int32_t type;
    bool received;
    bool emailFolder;
    std::vector<std::string> tags;
  } cases[] = {
      {"a mail being written", outlook::olMailItem, false, true,
       {"Load Recipients", "Recipients", "Link to Quorvel", "", "Save Attachments"}},
      {"a received mail", outlook::olMailItem, true, true, {"Link to Quorvel", "Create Quorvel Contact", "", "Save Attachments"}},
      {"a mail being written without an E-mail folder", outlook::olMailItem, false, false,
       {"Load Recipients", "Recipients"}},
      {"a received mail without an E-mail folder", outlook::olMailItem, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    links.emailFolder = c.emailFolder;
    Variant item;
    if (c.received) {
      // A received mail: sent, stored, with attachments, in a window.
      auto received = FakeObject::Make("MailItem");
      // Sent together with an entry ID is what separates a received mail from one being written.
      // The other branch uses a new, unsent item of the fake client instead.
      received->With("Sent", Variant(true)).With("EntryID", Variant("E1"));
      received->With("Attachments", Obj(Collection::Create()));
      // The bar needs a window to go on, and this bare object has none, so it borrows the
      // inspector of a new post item.
      received->With("GetInspector", Obj(NewItem(outlook::olPostItem)->Display()));
      item = Obj(received);
    } else {
      auto written = NewItem(c.type);
      written->Display();
      item = Obj(written);
    }
    auto wrapper = FakeWrapper::Make("clsMailItem");
    wrapper->With("Alias", Variant("E-Mail")).With("Controls", Obj(Collection::Create())).With("ItemID", Variant("M1"));
    wrapper->With("GetClassItem", item);
    auto owner = FakeWrapper::Make("clsCommandBar");
    owner->With("ParentItemClass", Obj(wrapper));
    auto combos = Collection::Create();
    auto buttons = Collection::Create();
    // The mail bar is set up directly, without a whole item command bar around it. The owner
    // therefore needs no more than its ParentItemClass, and the two collections receive the
    // wrappers.
    const Variant made = bars.SetupEmailCommandBar(Obj(owner), Obj(combos), Obj(buttons));
    // A bar comes back even when it gets no controls, as for the received mail without an E-mail
    // folder, where the list of Tags is empty.
    ASSERT_TRUE(made.HoldsObject());
    EXPECT_EQ(TagsOn(made), c.tags);
    if (!c.received) {
      const Variant box = CallMember(made, "FindControl", {Variant(), Variant(), Variant("Recipients")});
      EXPECT_FALSE(GetMember(box, "Enabled").ToBool()) << "filled and enabled by its command";
      ASSERT_EQ(combos->Count(), 1);
      // The wrapper of the Recipients box keeps a collection in its Tag. It is still empty after
      // the build, which fits the box being disabled until its command runs.
      EXPECT_EQ(GetMember(GetMember(combos->Item(Variant::Long(1)), "Tag"), "Count").ToLong(), 0);
    }
  }
}

}  // namespace
}  // namespace qv::modCommandBar

namespace qv::modCommandBar {
namespace {

// The parameters, pick lists and fields the Activity bar reads.
struct ActivityFakes : ActivityBarSources {
  std::map<std::string, std::string> parameters;  // created when asked so
  // Holds only the names that were missing and asked for with create set, so a test can tell a
  // parameter made by the bar from one it put in beforehand.
  std::set<std::string> created;
  std::map<std::string, std::vector<std::string>> pickLists;
  std::map<std::string, std::string> fields;
  std::set<std::string> ensured;
  std::string entryId = "E1";
  // A stored value wins over the fallback. When a missing parameter is created, the fallback
  // becomes its value, so a later call with another fallback still gets the first one.
  std::string Parameter(const std::string& name, const std::string& fallback, bool create) override {
    auto it = parameters.find(name);
    if (it != parameters.end()) return it->second;
    if (create) {
      created.insert(name);
      parameters[name] = fallback;
    }
    return fallback;
  }
  std::string LoadedValue(const std::string&, const std::string& fallback) override { return fallback; }
  bool PickListExists(const std::string& name) override { return pickLists.count(name) > 0; }
  void LoadUnsortedPickList(const Variant& combo, const std::string& name) override {
    // The box is emptied before the entries go in. An empty first entry that the bar had set is
    // gone afterwards, so the count equals the length of the pick list.
    CallMember(combo, "Clear");
    for (const auto& e : pickLists[name]) CallMember(combo, "AddItem", {Variant(e)});
  }
  std::string Prefix() override { return "qv"; }
  std::string FieldText(const Variant&, const std::string& name) override { return fields[name]; }
  // A flag is set when the field's text is exactly "True"; a field that no test has filled reads
  // as empty text and counts as not set.
  bool FieldFlag(const Variant&, const std::string& name) override { return fields[name] == "True"; }
  void EnsureUserProperty(const Variant&, const std::string& name, std::int32_t type) override {
    // Name and type are recorded together, for example "qvStatus:1", so a property asked for with
    // another type would fail the comparison.
    ensured.insert(name + ":" + std::to_string(type));
  }
  std::string SafeEntryID(const Variant&) override { return entryId; }
};

class ActivityBarTest : public ItemCommandBarTest {
 protected:
  void SetUp() override {
    ItemCommandBarTest::SetUp();
    // From here on the builder passes requests of type 0 to the activity bar, which knows the
    // boxes by their caption. Without this the status, regarding and category requests would make
    // no control.
    builder.SetKeyedControls(&activity);
    // The pick lists go through the combo builders' cache, read from their
    // items as the fakes hold them.
    for (auto [name, entries] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"Status", {"Open", "Closed"}}, {"Regarding", {"Sales Call", "Proposal"}},
             {"Category", {"Customer", "Partner"}}, {"Meeting Regarding", {"Agenda", "Minutes"}}}) {
      comboFakes.pickLists[name] = entries;
      acts.pickLists[name] = entries;
    }
    // This list is stored with the "&" in its name and in the activity fakes alone; the Result box
    // finds it under exactly this name.
    acts.pickLists["&Result"] = {"Won", "Lost"};
  }
  // The activity bar of a window of the kind in the folder of that alias.
  Variant Build(std::int32_t type, const std::string& alias, runtime::FolderTextList entries) {
    auto folderClass = FakeFolderClass::Make();
    folderClass->With("FolderAlias", Variant(alias));
    folderClass->RegardingToolBarItems = std::move(entries);
    // The test keeps hold of the class because the build may rewrite its list of entries, and that
    // change is checked afterwards.
    lastClass = folderClass;
    auto item = NewItem(type);
    item->Display();
    items.push_back(item);
    auto wrapper = FakeWrapper::Make("clsTaskItem");
    wrapper->With("Alias", Variant(alias)).With("Controls", Obj(Collection::Create())).With("ItemID", Variant("I1"));
    wrapper->With("GetClassItem", Obj(item));
    wrappers.push_back(wrapper);
    auto owner = FakeWrapper::Make("clsCommandBar");
    owner->With("ParentItemClass", Obj(wrapper));
    // New collections for every build, so their counts belong to the last bar and do not add up
    // over a test.
    combos = Collection::Create();
    buttons = Collection::Create();
    return activity.SetupRegardingCommandBar(Obj(owner), GetMember(Obj(item->Display()), "CommandBars"),
                                             Obj(folderClass), Obj(combos), Obj(buttons));
  }
  static std::vector<std::string> TagsOf(const Variant& bar) {
    std::vector<std::string> tags;
    for (const Variant& c : Target(GetMember(bar, "Controls")).Enumerate()) tags.push_back(GetMember(c, "Tag").ToString());
    return tags;
  }
  Variant Box(const Variant& bar, const std::string& tag) {
    return CallMember(bar, "FindControl", {Variant(), Variant(), Variant(tag)});
  }

  ActivityFakes acts;
  ActivityBar activity{builder, acts};
  std::shared_ptr<FakeFolderClass> lastClass;
  std::shared_ptr<Collection> combos, buttons;
};

// The entries of the folder's list against the boxes the bar gets.
TEST_F(ActivityBarTest, TheFolderListNamesTheBoxesAndTheButtonsAreAlwaysThere) {
  const std::vector<std::string> buttonsTags = {"Linked Journal", "Linked Task", "Linked Appointment"};
  struct Case {
    // The entries given, the boxes they lead to, and the list left in the class. An empty list
    // becomes the three defaults, and a list without a status entry gets "status" put in front.
    // "unknown" makes no box but stays in the list, and the case of an entry does not matter.
    runtime::FolderTextList entries;
    std::vector<std::string> boxes;
    runtime::FolderTextList kept;
  } cases[] = {
      {{""}, {"QV Status", "QV Regarding", "QV Category"}, {"status", "Regarding", "Category"}},
      {{"Regarding", "Category"}, {"QV Status", "QV Regarding", "QV Category"}, {"status", "Regarding", "Category"}},
      {{"status", "result"}, {"QV Status", "QV Result"}, {"status", "result"}},
      {{"STATUS", "unknown", "category"}, {"QV Status", "QV Category"}, {"STATUS", "unknown", "category"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries.size());
    const Variant bar = Build(outlook::olTaskItem, "Tasks", c.entries);
    auto expected = c.boxes;
    // The three linked-item buttons follow the boxes in each case, whatever the folder's list
    // says.
    expected.insert(expected.end(), buttonsTags.begin(), buttonsTags.end());
    EXPECT_EQ(TagsOf(bar), expected);
    EXPECT_EQ(lastClass->RegardingToolBarItems, c.kept) << "the class keeps the list for later windows";
  }
  const Variant bar = Build(outlook::olTaskItem, "Tasks", {"status", "result", "regarding"});
  EXPECT_EQ(GetMember(Box(bar, "QV Status"), "Caption").ToString(), "Status:&-");
  EXPECT_EQ(GetMember(Box(bar, "QV Result"), "ListCount").ToLong(), 2);
  EXPECT_EQ(GetMember(Box(bar, "QV Regarding"), "List", {Variant::Long(1)}).ToString(), "Sales Call")
      << "the filling empties the box first: its empty first entry is gone";
  EXPECT_TRUE(acts.created.count("Status PickList for {Tasks}")) << "the folder's parameter is made with its default";
  EXPECT_TRUE(acts.created.count("Regarding PickList for {Tasks}"));
}

// The boxes' shape as the bar sets it: a caption shown as a label, their
// widths, and a group line before the status box (the keyed boxes ask for
// none here).
TEST_F(ActivityBarTest, EachBoxGetsItsLabelWidthsAndGroupLine) {
  const Variant bar = Build(outlook::olTaskItem, "Tasks", {"status", "regarding", "category"});
  struct Case {
    std::string tag, caption;
    long width, dropDownWidth;
    bool group;
    long entries;  // the status list comes only through the pick-list cache, not in use here
  } cases[] = {{"QV Status", "Status:&-", 170, 170, true, 1},
               {"QV Regarding", "Regarding:", 200, 200, false, 2},
               {"QV Category", "Category:", 200, 200, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const Variant box = Box(bar, c.tag);
    ASSERT_TRUE(box.HoldsObject());
    EXPECT_EQ(GetMember(box, "Caption").ToString(), c.caption);
    EXPECT_EQ(GetMember(box, "Style").ToLong(), 1) << "the caption shown as a label";
    EXPECT_EQ(GetMember(box, "Width").ToLong(), c.width);
    EXPECT_EQ(GetMember(box, "DropDownWidth").ToLong(), c.dropDownWidth);
    EXPECT_EQ(GetMember(box, "BeginGroup").ToBool(), c.group);
    EXPECT_TRUE(GetMember(box, "Visible").ToBool());
    EXPECT_TRUE(GetMember(box, "Enabled").ToBool());
    EXPECT_EQ(GetMember(box, "ListCount").ToLong(), c.entries);
  }
  EXPECT_EQ(combos->Count(), 3) << "each box's wrapper kept with the window's combo boxes";
}

// A Regarding or Category list of one entry or none removes its box; the
// Category box tries the plain list first.
TEST_F(ActivityBarTest, ABoxWithoutAChoiceRemovesItself) {
  // Each folder list has a single entry, too few for a choice, while the plain "Category" and
  // "Regarding" lists of the fixture have two. The parameters below point the Tasks folder at the
  // short lists, so Regarding loses its box and Category keeps one from the plain list.
  comboFakes.pickLists["Tasks Category"] = {"Only"};
  comboFakes.pickLists["Tasks Regarding"] = {"Only"};
  acts.parameters["Category PickList for {Tasks}"] = "Tasks Category";
  acts.parameters["Regarding PickList for {Tasks}"] = "Tasks Regarding";
  const Variant bar = Build(outlook::olTaskItem, "Tasks", {"status", "regarding", "category"});
  EXPECT_EQ(TagsOf(bar), (std::vector<std::string>{"QV Status", "QV Category", "Linked Journal", "Linked Task",
                                                   "Linked Appointment"}));
  EXPECT_EQ(GetMember(Box(bar, "QV Category"), "ListCount").ToLong(), 2) << "filled from the plain list";
  // The keys in any case and with "&" select the kind; "Regarding:" does not.
  for (const std::string key : {"&Regarding", "REGARDING", "Regarding:"}) {
    SCOPED_TRACE(key);
    ControlRequest r;
    r.bar = bar;
    r.caption = key;
    r.type = 0;
    auto owner = FakeWrapper::Make("clsCommandBar");
    owner->With("ParentItemClass", Obj(wrappers.back()));
    // The wrapper collection is a throwaway, because only the returned control matters here. The
    // first two keys reach the Regarding box, which removes itself for want of a choice;
    // "Regarding:" is no key and ends in a request for a control of type 0.
    Variant made = builder.AddCommandBarControl(Obj(owner), Obj(Collection::Create()), r);
    EXPECT_FALSE(made.HoldsObject()) << "no box of one entry, and no control of type 0";
  }
}

TEST_F(ActivityBarTest, AppointmentsHaveTheirStatesAndEachItemGetsItsProperties) {
  // An empty entry ID stands for an appointment that was never saved. Its status text is then "Not
  // Started", whatever the fields hold.
  acts.entryId.clear();
  const Variant bar = Build(outlook::olAppointmentItem, "Appointments", {"status"});
  const Variant status = Box(bar, "QV Appointment Status");
  ASSERT_TRUE(status.HoldsObject());
  EXPECT_EQ(GetMember(status, "ListCount").ToLong(), 5);
  EXPECT_EQ(GetMember(status, "Text").ToString(), "Not Started") << "a new appointment";
  EXPECT_EQ(acts.ensured, (std::set<std::string>{"qvComplete:6", "qvStatus:1", "qvJournal:6"}));
  // The second build has a saved item with the complete flag set, and the box shows "Completed".
  // Both changes come before Build, because the text is chosen while the box is made.
  acts.fields["qvComplete"] = "True";
  acts.entryId = "E1";
  EXPECT_EQ(GetMember(Box(Build(outlook::olAppointmentItem, "Appointments", {"status"}), "QV Appointment Status"),
                      "Text")
                .ToString(),
            "Completed");
  struct Case {
    std::int32_t type;
    std::set<std::string> ensured;
  } cases[] = {{outlook::olTaskItem, {"qvJournal:6"}}, {outlook::olContactItem, {}}};
  for (const auto& c : cases) {
    // The record is emptied for each kind of item, so what the appointment needed does not count
    // here: a task gets one property and a contact none.
    acts.ensured.clear();
    Build(c.type, "Tasks", {"status"});
    EXPECT_EQ(acts.ensured, c.ensured);
  }
}

// The keyed catalogue: a type-0 request names a kind of control by its
// caption, on a bar of an item window.
class KeyedCatalogueTest : public ActivityBarTest {
 protected:
  void SetUp() override {
    ActivityBarTest::SetUp();
    // Takes the place of the activity bar set by the base fixture. The catalogue is itself given
    // that activity bar, so the activity keys can still be served through it.
    builder.SetKeyedControls(&catalogue);
    acts.pickLists["Opportunity Stage"] = {"Lead", "Won"};
    // Called for the window it opens; the bar it returns is not used. The lines below take the
    // item and its wrapper from the ends of the fixture's lists.
    Build(outlook::olTaskItem, "Tasks", {"status"});
    // A new bar with nothing on it, so the counts by Tag start from zero and are not disturbed by
    // the controls of the activity bar.
    bar = CallMember(GetMember(Obj(items.back()->Display()), "CommandBars"), "Add",
                     {Variant("Catalogue"), Variant::Long(1), Variant(false), Variant(true)});
    owner = FakeWrapper::Make("clsCommandBar");
    owner->With("ParentItemClass", Obj(wrappers.back()));
    registered = Collection::Create();
  }
  // Sends one request by caption to the test's own bar. The wrappers gather in one collection over
  // the whole test, so a test compares the count before and after a call.
  Variant Keyed(const std::string& caption, bool beginGroup = false) {
    ControlRequest r;
    r.bar = bar;
    r.caption = caption;
    r.type = 0;
    r.beginGroup = beginGroup;
    return builder.AddCommandBarControl(Obj(owner), Obj(registered), r);
  }
  std::size_t Count(const std::string& tag) {
    std::size_t n = 0;
    for (const std::string& t : TagsOf(bar)) n += t == tag ? 1 : 0;
    return n;
  }

  LinksFakes recent;
  KeyedCatalogue catalogue{builder, activity, acts, recent};
  Variant bar;
  std::shared_ptr<FakeWrapper> owner;
  std::shared_ptr<Collection> registered;
};

// Each key against the control it makes: Tag, type, caption, style, group
// line, face, tool tip and entries.
TEST_F(KeyedCatalogueTest, EachKeyMakesItsKindOfControl) {
  // The caption asked for and the one shown may differ: "Link &Team" loses its "&", and "LINK
  // USER" keeps its capitals while its Tag is still "QV Link to User".
  struct Case {
    std::string caption, tag;
    std::int32_t type;
    std::string shown;
    std::int32_t style;
    bool group;
    std::int32_t face;
    std::string tip;
    std::vector<std::string> entries;  // of a combo box
  } cases[] = {
      {"&Contacts", "Contacts", kControlComboBox, "Contacts", 1, false, 0, "", {}},
      {"Re&cent", "Recent", kControlComboBox, "Recent", 1, false, 0, "", {"", "Ann Able"}},
      {"Link Account", "QV Link to Account", kControlButton, "Link Account", 2, true, 0, "", {}},
      {"link contact", "QV Link to Contact", kControlButton, "link contact", 2, true, 0, "", {}},
      {"LINK USER", "QV Link to User", kControlButton, "LINK USER", 2, true, 0, "", {}},
      {"Link &Team", "QV Link to Team", kControlButton, "Link Team", 2, true, 0, "", {}},
      {"Link Opportunity", "QV Link to Opportunity", kControlButton, "Link Opportunity", 2, true, 0, "", {}},
      {"&Result", "QV Result", kControlComboBox, "Result", 1, false, 0, "", {"Won", "Lost"}},
      {"Stage", "QV Stage", kControlComboBox, "Sta&ge", 1, false, 0, "", {"Lead", "Won"}},
      {"FollowUp", "QV FollowUp", kControlComboBox, "Follow&Up", 1, false, 0, "",
       {"", "Create New Appointment", "Create New Task"}},
      {"New Contact", "QV New Contact", kControlButton, "New Contact", 3, false, 24, "", {}},
      {"Open Item", "QV Open", kControlButton, "Open Item", 2, true, 0, "", {}},
      {"New Opportunity", "QV New Opportunity", kControlButton, "New Opportunity", 3, false, 24, "", {}},
      {"Remove Link", "QV Remove Link", kControlButton, "Remove", 3, true, 536, "Remove Link", {}},
      {"Open Link", "QV Open Link", kControlButton, "Open", 3, true, 23, "Open Link", {}},
      {"Create Quorvel Contact", "Create Quorvel Contact", kControlButton, "&Create Contact", 3, true, 0, "", {}},
      {"Linked Appointment", "Linked Appointment", kControlButton, "", 3, true, 0, "Create linked Appointment", {}},
      {"Add Recipient", "Add Recipient", kControlButton, "&Add", 2, true, 0, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    // All cases share one bar and one collection, so the check is on the growth by one and not on
    // a fixed number.
    const auto before = registered->Count();
    const Variant made = Keyed(c.caption);
    ASSERT_TRUE(made.HoldsObject());
    EXPECT_EQ(GetMember(made, "Tag").ToString(), c.tag);
    EXPECT_EQ(GetMember(made, "Type").ToLong(), c.type);
    EXPECT_EQ(GetMember(made, "Caption").ToString(), c.shown);
    EXPECT_EQ(GetMember(made, "Style").ToLong(), c.style);
    EXPECT_EQ(GetMember(made, "BeginGroup").ToBool(), c.group);
    EXPECT_TRUE(GetMember(made, "Visible").ToBool());
    EXPECT_TRUE(GetMember(made, "Enabled").ToBool());
    // A face of 0 or an empty tool tip in the table means that the value is not checked for that
    // key, not that the control must have none.
    if (c.face != 0) {
      EXPECT_EQ(GetMember(made, "FaceId").ToLong(), c.face);
    }
    if (!c.tip.empty()) {
      EXPECT_EQ(GetMember(made, "TooltipText").ToString(), c.tip);
    }
    if (c.type == kControlComboBox) {
      std::vector<std::string> entries;
      const long n = GetMember(made, "ListCount").ToLong();
      // The entries of a box are numbered from 1, so the loop runs up to and including ListCount.
      for (long i = 1; i <= n; ++i) entries.push_back(GetMember(made, "List", {Variant::Long(i)}).ToString());
      EXPECT_EQ(entries, c.entries);
    }
    EXPECT_EQ(registered->Count(), before + 1) << "one wrapper registered";
  }
  // The kinds without a group line of their own draw one when asked.
  EXPECT_TRUE(GetMember(Keyed("New Opportunity", true), "BeginGroup").ToBool());
}

// "&Regarding", "Regarding" and "REGARDING" are the Regarding box;
// "Regarding:" and keys outside the catalogue run the generic steps, which
// make no control of type 0.
TEST_F(KeyedCatalogueTest, TheKeysCaseAndAmpersandsDoNotMatterAndUnknownKeysAddNothing) {
  for (const std::string key : {"&Regarding", "Regarding", "REGARDING"}) {
    SCOPED_TRACE(key);
    const Variant made = Keyed(key);
    ASSERT_TRUE(made.HoldsObject());
    EXPECT_EQ(GetMember(made, "Tag").ToString(), "QV Regarding");
    EXPECT_EQ(Count("QV Regarding"), 1u) << "found by its Tag the next time";
  }
  // The list is taken after the Regarding box was made, so the loop below proves that nothing
  // changes from that state on.
  const auto tags = TagsOf(bar);
  // A key has to fit as a whole: "Link Contacts" and "Stages" have a letter too many and
  // "OPENITEM" lacks the space. The empty caption is no key either.
  for (const std::string key : {"Regarding:", "Link Contacts", "OPENITEM", "Stages", ""}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(Keyed(key).HoldsObject());
    EXPECT_EQ(TagsOf(bar), tags) << "nothing added";
  }
}

// Found by Tag, added always, or only ever found.
TEST_F(KeyedCatalogueTest, KindsFoundByTagAreReusedAndOthersAddedOrOnlyFound) {
  Keyed("Link Contact");
  Keyed("Link Contact");
  EXPECT_EQ(Count("QV Link to Contact"), 1u);
  EXPECT_EQ(registered->Count(), 2) << "a wrapper for each call";

  Keyed("Open Item");
  // "New" and "Open Item" share the Tag "QV Open", so the second request finds the first one's
  // button and changes its caption to "New Item" instead of adding another.
  const Variant renamed = Keyed("New");
  EXPECT_EQ(Count("QV Open"), 1u);
  EXPECT_EQ(GetMember(renamed, "Caption").ToString(), "New Item");

  Keyed("New Contact");
  Keyed("New Contact");
  // This kind is not looked up by Tag, so two requests leave two buttons. A caller that wants a
  // single one must ask once.
  EXPECT_EQ(Count("QV New Contact"), 2u);

  const auto wrappersBefore = registered->Count();
  EXPECT_FALSE(Keyed("Linked Journal").HoldsObject()) << "none on the bar";
  EXPECT_EQ(Count("Linked Journal"), 0u);
  // The button is put on the bar by hand and hidden, because this key never makes one. The request
  // in capitals must find it by its Tag and make it visible.
  Variant journal = CallMember(GetMember(bar, "Controls"), "Add", {Variant::Long(kControlButton)});
  LetMember(journal, "Tag", Variant("Linked Journal"));
  LetMember(journal, "Visible", Variant(false));
  const Variant found = Keyed("LINKED JOURNAL");
  ASSERT_TRUE(found.HoldsObject());
  EXPECT_TRUE(GetMember(found, "Visible").ToBool());
  EXPECT_EQ(registered->Count(), wrappersBefore) << "no wrapper for the linked-item buttons";

  // Recent again: caption, widths and filling re-applied, not added twice.
  const Variant box = Keyed("Recent");
  // The width is spoiled on purpose. The second request finds the same box and sets its widths
  // again, and its list has two entries and not four, so it was emptied before the filling.
  LetMember(box, "Width", Variant::Long(50));
  const Variant again = Keyed("&Recent");
  EXPECT_EQ(Count("Recent"), 1u);
  EXPECT_EQ(GetMember(again, "Width").ToLong(), 130);
  EXPECT_EQ(GetMember(again, "DropDownWidth").ToLong(), 170);
  EXPECT_EQ(GetMember(again, "ListCount").ToLong(), 2);

  // Save and Close goes first on the window's Standard bar, once a call.
  const Variant standard =
      CallMember(GetMember(Obj(items.back()->Display()), "CommandBars"), "Item", {Variant("Standard")});
  const Variant saveAndClose = Keyed("Save and Close");
  ASSERT_TRUE(saveAndClose.HoldsObject());
  EXPECT_EQ(GetMember(GetMember(saveAndClose, "Parent"), "Name").ToString(), "Standard");
  EXPECT_EQ(GetMember(CallMember(GetMember(standard, "Controls"), "Item", {Variant::Long(1)}), "Tag").ToString(),
            "Save and Close");
  EXPECT_EQ(GetMember(saveAndClose, "FaceId").ToLong(), 3);
  EXPECT_EQ(Count("Save and Close"), 0u) << "not on the bar asked";
}

}  // namespace
}  // namespace qv::modCommandBar
