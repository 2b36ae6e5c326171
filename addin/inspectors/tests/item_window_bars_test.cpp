// The product's bars and controls leave an item window.
#include "addin/inspectors/item_window_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/inspectors/tests/item_window_fakes.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/outlook/constants.h"

namespace qv::inspectors::test {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// Checks which command bars and controls the clean-up takes out of an item window and which it
// leaves, starting with the names that count as carrying a product prefix. The window tests open a
// contact window of the fixture's client, add bars and buttons by named calls, run the clean-up
// and read names, Tags and captions back. They fetch the bars anew from the window afterwards, so
// the expectations see the window's state and not an object held from before. One test builds its
// window from fakes instead, because it needs a delete that fails.
TEST(ItemWindowBarNames, TheProductsTwoPrefixesInAnyCase) {
  struct PrefixCase {
    const char* name;
    bool product;
  };
  // The prefix has to stand at the very start and be complete: "QV" alone is enough, "Quorve" is
  // one letter short, "Q V" is broken by the blank and "myqv" has the letters too late.
  const std::vector<PrefixCase> cases = {
      {"Quorvel Links", true}, {"qvActivity", true}, {"QV", true},       {"QUORVELSYNC", true},
      {"Links", false},        {"Q V", false},       {"Standard", false}, {"", false},
      {"q", false},            {"Quorve", false},    {"myqv", false},
  };
  for (const auto& c : cases) EXPECT_EQ(mod2007::HasProductPrefix(c.name), c.product) << c.name;
}

class ItemWindowBarsTest : public ItemWindowTest {
 protected:
  // Each call saves another contact, so a second call gives a window of the same kind over a
  // different item. That is how a test sees what a permanent change left behind.
  std::shared_ptr<outlook::Inspector> ContactWindow(const std::string& name) {
    auto contact = SavedContact(name);
    return contact->Display();
  }
  Variant Bars(const std::shared_ptr<outlook::Inspector>& window) { return GetMember(V(window), "CommandBars"); }
  Variant Bar(const std::shared_ptr<outlook::Inspector>& window, const std::string& name) {
    return CallMember(Bars(window), "Item", {Variant(name)});
  }
  // An id of 0 makes a custom button; any other id asks for a copy of that built-in control, and
  // the caption argument is then ignored.
  Variant AddButton(const Variant& bar, const std::string& caption, const std::string& tag, std::int32_t id = 0) {
    Variant button = CallMember(GetMember(bar, "Controls"), "Add", {Variant(1), Variant(id)});
    if (id == 0) LetMember(button, "Caption", Variant(caption));
    LetMember(button, "Tag", Variant(tag));
    return button;
  }
  static std::vector<std::string> Tags(const Variant& bar) {
    std::vector<std::string> tags;
    Variant controls = GetMember(bar, "Controls");
    // Office collections count from 1, so the loop runs up to and including Count.
    for (std::int32_t i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
      tags.push_back(GetMember(CallMember(controls, "Item", {Variant(i)}), "Tag").ToString());
    }
    return tags;
  }
  static bool Listed(const std::vector<std::string>& list, const std::string& what) {
    return std::find(list.begin(), list.end(), what) != list.end();
  }
  // Actions is a popup control on the menu bar, and its entries hang on the popup's own
  // CommandBar. Returning that bar lets AddButton and Captions treat the menu like a toolbar.
  Variant ActionsMenu(const std::shared_ptr<outlook::Inspector>& window) {
    Variant menu = CallMember(GetMember(Bar(window, "Menu Bar"), "Controls"), "Item", {Variant("Actions")});
    return GetMember(menu, "CommandBar");
  }
  static std::vector<std::string> Captions(const Variant& bar) {
    std::vector<std::string> captions;
    Variant controls = GetMember(bar, "Controls");
    for (std::int32_t i = 1; i <= GetMember(controls, "Count").ToLong(); ++i) {
      captions.push_back(GetMember(CallMember(controls, "Item", {Variant(i)}), "Caption").ToString());
    }
    return captions;
  }
};

TEST_F(ItemWindowBarsTest, TheProductsBarsAndControlsLeaveTheWindowAndTheNextWindowOfTheKind) {
  auto window = ContactWindow("Ann Smith");
  // Permanent and temporary product bars, and a bar of someone else's.
  CallMember(Bars(window), "Add", {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(false)});
  // The last argument is Temporary. The bar added above passes false and so would outlive its
  // window; this one and the next pass true.
  CallMember(Bars(window), "Add", {Variant("qvActivity"), Variant(1), Variant(false), Variant(true)});
  CallMember(Bars(window), "Add", {Variant("Links"), Variant(1), Variant(false), Variant(true)});
  Variant standard = Bar(window, "Standard");
  // This Tag has neither prefix, yet the button is expected to go, so the prefix rule alone cannot
  // be what finds it.
  AddButton(standard, "Views", "VIEWS");
  AddButton(standard, "New", "QVL New");
  AddButton(standard, "Sync", "quorvelSync");
  AddButton(standard, "Other", "Other");
  AddButton(standard, "", "qvSave", 3);  // a copy of the built-in Save with a product Tag
  Variant actions = ActionsMenu(window);
  // The three entries get empty Tags, which leaves the caption as the only thing to know them by.
  AddButton(actions, "Export to Quorvel", "");
  AddButton(actions, "Create Quorvel Contact", "");
  AddButton(actions, "Exportar a Quorvel", "");

  mod2007::CleanUpCommandBars(tracer, V(window));

  const auto names = BarNames(window);
  EXPECT_FALSE(Listed(names, "Quorvel Links"));
  EXPECT_FALSE(Listed(names, "qvActivity"));
  EXPECT_TRUE(Listed(names, "Links"));
  EXPECT_TRUE(Listed(names, "Standard"));
  const auto tags = Tags(Bar(window, "Standard"));
  EXPECT_FALSE(Listed(tags, "VIEWS"));
  EXPECT_FALSE(Listed(tags, "QVL New"));
  EXPECT_FALSE(Listed(tags, "quorvelSync"));
  EXPECT_TRUE(Listed(tags, "Other"));
  EXPECT_TRUE(Listed(tags, "qvSave")) << "a built-in control stays whatever its Tag";
  const auto captions = Captions(ActionsMenu(window));
  EXPECT_FALSE(Listed(captions, "Export to Quorvel"));
  EXPECT_FALSE(Listed(captions, "Create Quorvel Contact"));
  EXPECT_TRUE(Listed(captions, "Exportar a Quorvel")) << "a translated entry is not the product's by its caption";

  // The permanent bar was deleted, not only hidden: the next window lacks it.
  window->Close(outlook::olDiscard);
  auto next = ContactWindow("Bob Jones");
  EXPECT_FALSE(Listed(BarNames(next), "Quorvel Links"));
}

// Each of the product's Actions entries goes once a clean-up: the first
// entry of its caption (any case, access keys aside), whatever the order of
// the menu; a second of the same caption waits for the next clean-up.
TEST_F(ItemWindowBarsTest, EachCleanUpRemovesTheFirstEntryOfEachCaption) {
  auto window = ContactWindow("Ann Smith");
  Variant actions = ActionsMenu(window);
  // The menu's entries before the test adds its own; their number is what separates the two groups
  // later.
  const std::vector<std::string> before = Captions(actions);
  for (const char* caption : {"New Message to Contact(s)", "&export to quorvel", "Create Quorvel Contact",
                              "Export to Quorvel", "Other"}) {
    AddButton(actions, caption, "");
  }
  // The first clean-up takes "New Message to Contact(s)", "&export to quorvel" and "Create Quorvel
  // Contact". The second takes the "Export to Quorvel" that was left over, and the third finds
  // nothing more to remove.
  struct Step {
    std::vector<std::string> added;  // what is left of the entries added, in order
  } steps[] = {{{"Export to Quorvel", "Other"}}, {{"Other"}}, {{"Other"}}};
  for (const auto& step : steps) {
    mod2007::CleanUpCommandBars(tracer, V(window));
    std::vector<std::string> left = Captions(ActionsMenu(window));
    // Must be an ASSERT: with fewer captions than before, the erase below would run past the end
    // of the vector.
    ASSERT_GE(left.size(), before.size());
    // Cuts off the menu's own entries, which come first. If the clean-up removed one of them by
    // mistake, the cut would swallow an added entry and the comparison would fail.
    left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(left, step.added);
  }
}

// The item window's bar adds a permanent Save and Close and the entry "New
// Message to Contact(s)" at every build: both go, so that neither the next
// window of the kind nor a rebuild of this one shows two.
TEST_F(ItemWindowBarsTest, TheProductsSaveAndCloseAndMessageEntryGoToo) {
  auto window = ContactWindow("Ann Smith");
  Variant standard = Bar(window, "Standard");
  // Id and Parameter are left empty and Before is 1, which puts the button first on the bar.
  // Temporary is not passed, so the button is permanent.
  Variant own = CallMember(GetMember(standard, "Controls"), "Add", {Variant(1), Variant(), Variant(), Variant(1)});
  LetMember(own, "Tag", Variant("Save and Close"));
  AddButton(ActionsMenu(window), "New Message to Contact(s)", "New Message to Contact(s)");
  mod2007::CleanUpCommandBars(tracer, V(window));
  EXPECT_FALSE(Listed(Tags(Bar(window, "Standard")), "Save and Close"));
  EXPECT_FALSE(Listed(Captions(ActionsMenu(window)), "New Message to Contact(s)"));
  window->Close(outlook::olDiscard);
  EXPECT_FALSE(Listed(Tags(Bar(ContactWindow("Bob Jones"), "Standard")), "Save and Close"))
      << "the permanent button is not kept for the next window";
}

TEST_F(ItemWindowBarsTest, ABuiltInBarWithAProductNameStaysAndAFailingDeleteIsPassedOver) {
  // A window whose bars the test makes: the safe inspector passes CommandBars on.
  std::vector<std::string> deleted;
  // Makes a bar whose Delete notes its name in the list, or raises. The list is captured by
  // reference and has to outlive the bars.
  auto bar = [&deleted](const std::string& name, bool builtIn, bool deleteFails = false) {
    auto b = FakeObject::Make("CommandBar");
    b->With("Name", Variant(name)).With("BuiltIn", Variant(builtIn));
    b->WithGetter("Delete", [&deleted, name, deleteFails](Args&) {
      // Raised before the name is noted, so a failed delete never shows up in the list.
      if (deleteFails) Raise(-2147467259, "CommandBar", "Method 'Delete' of object 'CommandBar' failed");
      deleted.push_back(name);
      return Variant();
    });
    return Variant(ObjectPtr(b));
  };
  auto standardBar = FakeObject::Make("CommandBar");
  standardBar->With("Name", Variant("Standard")).With("BuiltIn", Variant(true));
  standardBar->With("Controls", Variant(ObjectPtr(MakeList("CommandBarControls", {}))));
  // "Quorvel Stuck" stands before "QV Links", so a forward pass that ended at the error would
  // leave "QV Links" undeleted. There is no menu bar here, so the clean-up must also manage
  // without an Actions menu.
  auto bars = MakeList("CommandBars", {bar("qvBuiltIn", true), bar("Quorvel Stuck", false, true),
                                       bar("QV Links", false), Variant(ObjectPtr(standardBar)), bar("Other", false)});
  auto window = FakeObject::Make("Inspector");
  window->With("CommandBars", Variant(ObjectPtr(bars)));

  mod2007::CleanUpCommandBars(tracer, Variant(ObjectPtr(window)));
  // "qvBuiltIn" has the prefix but is built in, the stuck bar raised, and the other two have no
  // prefix.
  EXPECT_EQ(deleted, std::vector<std::string>{"QV Links"});
}

TEST_F(ItemWindowBarsTest, WithoutTheSafeInspectorNothingIsTouched) {
  auto window = ContactWindow("Ann Smith");
  CallMember(Bars(window), "Add", {Variant("Quorvel Links"), Variant(1), Variant(false), Variant(true)});
  // Placed after the bar is added and in force until the scope ends. BarNames still works below
  // because it asks the window itself for its bars.
  ScopedProgId gone("Redemption.SafeInspector", nullptr);
  mod2007::CleanUpCommandBars(tracer, V(window));
  EXPECT_TRUE(Listed(BarNames(window), "Quorvel Links"));
  EXPECT_TRUE(mod2007::ItemWindowCommandBars(V(window)).IsNothing());
  mod2007::CleanUpCommandBars(tracer, Variant::Nothing());  // no window: nothing to do
}

}  // namespace
}  // namespace qv::inspectors::test
