// Control binding of an item form with tab controls: the tab pages' tab
// control, by its name or by a Tag naming the view control, gets its
// tab-page wrapper, set up as binding sets up every wrapper; any other tab
// control stays unwrapped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/commandbars/multipage_wrapper.h"
#include "addin/controls/control_binding.h"
#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"
#include "platform/automation/object.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"

namespace qv::modCommandBar {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// One fake answers for the five service interfaces that TabPageServices is built from. Its answers
// are fixed, so a test on binding depends on no folder or right; the list of loads is the single
// thing it records.
class BindingTabNeighbours : public TabPageNeighbours,
                             public PageButtonSources,
                             public runtime::Translator,
                             public links::EntryIds,
                             public inspectors::FolderClassesByAlias {
 public:
  bool Flag(const std::string&) override { return false; }
  std::string Translate(const std::string& text) override { return text; }
  std::string Prefix() override { return "qv"; }
  // Every alias has a class without folder or associations.
  Variant FolderClassByAlias(const std::string& alias, const std::string&) override {
    auto folderClass = runtime::test::FakeFolderClass::Make();
    folderClass->With("FolderAlias", Variant(alias))
        .With("Folder", Variant::Nothing())
        .With("Associations", Variant(ObjectPtr(runtime::test::MakeList("Collection", {}))));
    return Variant(ObjectPtr(folderClass));
  }
  Variant FolderByAlias(const std::string&) override { return Variant::Nothing(); }
  void SetFolderPath(const std::string&, const std::string&) override {}
  bool MessageCanCreate(const Variant&) override { return true; }
  std::string FolderClassProperty(const std::string&, const std::string&) override { return {}; }
  bool MessageCanModify(const Variant&) override { return true; }
  bool MessageCanDelete(const Variant&) override { return true; }
  std::string FieldChangesAlias() override { return "Field Changes"; }
  // No alias for the open item means that binding checks no page's folder. The classes above have
  // no folder, and with an alias given here their pages would be hidden.
  std::optional<std::string> OpenItemAlias(const Variant&) override { return std::nullopt; }
  Variant ControlByType(const Variant&, const std::string&) override { return Variant::Nothing(); }
  Variant DefaultFolder(const std::string&) override { return Variant::Nothing(); }
  std::string FolderPath(const Variant&) override { return {}; }
  Variant ResolveFolder(const Variant& folder) override { return folder; }
  void SortFolderBy(const Variant&, const std::string&) override {}
  Variant CachedValue(const std::string&, const Variant& fallback) override { return fallback; }
  void SetCachedValue(const std::string&, const Variant&) override {}
  std::string SearchKey(const Variant&) override { return "C0FFEE"; }
  std::string SafeEntryID(const Variant&) override { return "00AB"; }
  // Keeps the alias alone, which is enough to tell that a change of page ran and for which page's
  // Tag.
  void LoadViewControl(const Variant&, const Variant&, const std::string& alias) override { loads.push_back(alias); }
  void FillViewsCombo(const Variant&, const Variant&, const std::string&, const Variant&) override {}
  void Pump() override {}
  std::vector<std::string> loads;
};

// Hands binding a real MultiPageWrapper, so the test sees the true wrapper at work and fakes only
// what lies behind it. It keeps a reference to the services, which must therefore outlive the
// factory.
class TabFactory : public controls::ControlWrapperFactory {
 public:
  explicit TabFactory(const TabPageServices& services) : services_(services) {}
  std::shared_ptr<controls::ControlWrapper> NewWrapper(controls::ControlKind kind) override {
    // A null wrapper is the answer for kinds that this test does not put on its form.
    if (kind != controls::ControlKind::MultiPage) return nullptr;
    return MultiPageWrapper::Create(services_);
  }

 private:
  const TabPageServices& services_;
};

// Answers what binding asks on its own account, apart from the tab pages. Translation of forms and
// preloading of pick lists are off, and the rest returns empty values.
class QuietBindingNeighbours : public controls::ControlBindingNeighbours, public runtime::Translator {
 public:
  bool TranslateForms() override { return false; }
  bool PreloadPickLists() override { return false; }
  std::string Translate(const std::string& text) override { return text; }
  void LoadListControl(const Variant&, const Variant&, const Variant&) override {}
  void LoadViewControl(const Variant&, const Variant&) override {}
  std::string MessageAuthor(const Variant&) override { return {}; }
  Variant FormFieldValue(const Variant&, const std::string&) override { return {}; }
};

// The order of the fields matters: services is built from the fields above it, factory keeps a
// reference to services, and binding is built from factory. Members are built in this order and
// destroyed in reverse.
class MultiPageBindingTest : public outlook::testing::ClientTest {
 protected:
  BindingTabNeighbours neighbours;
  runtime::SessionObjects objects{Variant::Nothing()};
  runtime::SessionState state;
  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  TabPageServices services{neighbours, neighbours, neighbours, neighbours, objects, state, tracer, boxes, neighbours};
  TabFactory factory{services};
  QuietBindingNeighbours bindingNeighbours;
  controls::ControlBinding binding{{factory, bindingNeighbours, bindingNeighbours, tracer, boxes}};
};

TEST_F(MultiPageBindingTest, TheTabPagesTabControlGetsItsWrapperSetUpAsBindingSetsUpEveryWrapper) {
  outlook::RegisterViewControlKind(session);
  // The item is a task, although the wrapper below is named clsContactItem. A contact sets its
  // view control itself when pages change, so with a contact the list of loads would stay empty
  // and prove nothing.
  const Variant item{ObjectPtr(NewItem(outlook::olTaskItem))};
  auto controls = Collection::Create();
  auto itemWrapper = FakeWrapper::Make("clsContactItem");
  itemWrapper->With("ItemID", Variant("42")).With("GetClassItem", item);
  const Variant page =
      CallMember(GetMember(GetMember(item, "GetInspector"), "ModifiedFormPages"), "Add", {Variant("Linked")});
  const Variant pageControls = GetMember(page, "Controls");
  struct Tab {
    std::string name, tag;
    bool wrapped;
  };
  // The first tab control qualifies by its name with an empty Tag, the second by the ViewControl
  // key under another name. The third has a Tag too, but its key is Alias, which does not qualify
  // it.
  const std::vector<Tab> tabs = {
      {"mpgQVItems", "", true},
      {"mpgPages", "ViewControl=ovcLinks", true},
      {"mpgOther", "Alias=Tasks", false},
  };
  std::vector<Variant> made;
  for (const Tab& t : tabs) {
    const Variant tab = CallMember(pageControls, "Add", {Variant("Forms.MultiPage.1"), Variant(t.name)});
    LetMember(tab, "Tag", Variant(t.tag));
    // The pages that a new tab control brings are removed from the front until none is left, so
    // that indexes 0 and 1 are the two pages added here.
    const Variant pages = GetMember(tab, "Pages");
    while (GetMember(pages, "Count").ToLong() > 0) CallMember(pages, "Remove", {Variant::Long(0)});
    CallMember(pages, "Add", {Variant(), Variant("Contacts")});
    // Only this page has a Tag, so the alias recorded after a change of page can come from nowhere
    // else.
    LetMember(CallMember(pages, "Add", {Variant(), Variant("Tasks")}), "Tag", Variant("Alias=Tasks"));
    LetMember(tab, "Value", Variant::Long(1));  // the designer left the second page in front
    made.push_back(tab);
  }
  binding.MapItemControls(item, Variant(ObjectPtr(controls)), Variant(ObjectPtr(itemWrapper)));

  std::vector<Variant> wrappers;
  // The collection counts from 1, while the pages and the tab control's Value count from 0.
  for (std::int32_t i = 1; i <= controls->Count(); ++i) wrappers.push_back(controls->Item(Variant::Long(i)));
  // The loop below takes a wrapper for each of the two marked tabs, so a shorter list has to stop
  // the test here.
  ASSERT_EQ(wrappers.size(), 2u);
  // Moves on only at a wrapped tab, which pairs wrappers with tabs as long as binding adds them in
  // the order the controls stand on the page.
  std::size_t w = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    SCOPED_TRACE(tabs[i].name);
    if (!tabs[i].wrapped) {
      EXPECT_EQ(GetMember(made[i], "Value").ToLong(), 1) << "left alone";
      continue;
    }
    const Variant wrapper = wrappers[w++];
    EXPECT_EQ(TypeNameOf(wrapper), "clsMultiPage");
    EXPECT_EQ(GetMember(wrapper, "GetClassItem").AsObject(), made[i].AsObject());
    EXPECT_EQ(GetMember(wrapper, "ItemID").Text(), "42");
    EXPECT_EQ(GetMember(wrapper, "ParentItemClass").AsObject(), ObjectPtr(itemWrapper));
    EXPECT_EQ(GetMember(wrapper, "FormPage").Text(), "Linked");
    EXPECT_EQ(GetMember(made[i], "Value").ToLong(), 0) << "the first page, selected before the events are followed";
  }
  EXPECT_TRUE(neighbours.loads.empty()) << "binding runs no change of page";
  // From now on the wrappers follow their tab controls; the other one has none.
  LetMember(made[1], "Value", Variant::Long(1));
  // Binding left this tab control on page 0, so setting 1 is a real change, and the page's Tag
  // gives the alias.
  EXPECT_EQ(neighbours.loads, std::vector<std::string>{"Tasks"});
  LetMember(made[2], "Value", Variant::Long(0));
  // The third tab control really moves from 1 to 0 as well, yet the count stays at one because
  // nothing follows it.
  EXPECT_EQ(neighbours.loads.size(), 1u);
  EXPECT_TRUE(boxes.prompts.empty());
}

}  // namespace
}  // namespace qv::modCommandBar
