/*
 * Drives the link buttons of a search window against fake Outlook objects, from the choice of path
 * to the windows left open afterwards. The first two tests call the free functions that judge the
 * asking control. The rest set a fake control as the shell's ActiveFormControl, fill the
 * explorer's selection and click, either straight through LinkButtonClick or through a hooked
 * button's event. The outcome is read from two ordered logs, one of the item services called and
 * one of the windows activated or closed, and from the shell's SearchWindow, which closing the
 * window has to empty.
 */
#include "addin/session/search_window_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/general_stores.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/office/button.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// The path is read from the Tag and from the Name, or from the Caption where the control has no
// Name, without regard to case. Either can decide alone: the control named cmdFind associates
// through its Tag, and the one with an empty Tag through cmdAssociatedEntity. ReturnItem is what
// remains when neither matches.
TEST(SearchLinkPathTest, TheAskingControlChoosesThePath) {
  struct PathRow {
    const char* what;
    FakePtr control;
    SearchLinkPath path;
  };
  auto button = [](const char* tag, const char* name) {
    auto c = FakeObject::Make("CommandButton");
    c->With("Tag", Variant(tag)).With("Name", Variant(name));
    return c;
  };
  auto barButton = [](const char* tag, const char* caption) {
    auto c = FakeObject::Make("CommandBarButton");
    c->With("Tag", Variant(tag)).With("Caption", Variant(caption));
    return c;
  };
  // This control has neither a Name nor a Caption, so reading them has to be survived and the
  // control still given a path.
  auto tagOnly = FakeObject::Make("Control");
  tagOnly->With("Tag", Variant("SEARCH=Companies"));
  // Here the Name exists but reading it raises an error, which is a different case from the
  // control above: the failed test leads to Associate, not to ReturnItem.
  auto failing = FakeObject::Make("CommandButton");
  failing->With("Tag", Variant("")).WithGetter("Name", [](Args&) -> Variant { Raise(438, "Control", "no name"); });
  const std::vector<PathRow> rows = {
      {"a link-to bar button", barButton("QV Link to Contact", "Contact"), SearchLinkPath::LinkContacts},
      {"its closing twin, any case", barButton("qv clink TO account", "Account"), SearchLinkPath::LinkContacts},
      {"an association button by name", button("", "cmdAssociatedEntity"), SearchLinkPath::Associate},
      {"an association button by name, any case", button("x", "CMDASSOCIATINGENTITY"), SearchLinkPath::Associate},
      {"a Quorvel search Tag", button("Quorvel Search;Folder=Contacts", "cmdFind"), SearchLinkPath::Associate},
      {"a bar button judged by its caption", barButton("", "cmdAssociateEntity"), SearchLinkPath::Associate},
      {"a name test that fails counts as met", failing, SearchLinkPath::Associate},
      {"a form button that returns", button("SEARCH=Companies;ReturnField=CompanyName", "cmdLinkCompany"),
       SearchLinkPath::ReturnItem},
      {"a control with neither name nor caption", tagOnly, SearchLinkPath::ReturnItem},
      {"a link-to Tag after other text is no link-to", button("X;QV Link to Contact", "cmdX"),
       SearchLinkPath::ReturnItem},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(SearchLinkPathOf(Variant(ObjectPtr(row.control))), row.path) << row.what;
  }
}

// Copying is the default and the option can only confirm it or turn it off. Without the option the
// answer is true. With it, only the value true counts, trimmed and in any case, so " CommonFields
// = TRUE " copies while "yes" and an empty value do not.
TEST(SearchLinkCommonFieldsTest, TheTagsOptionDecides) {
  modQVL::ExecutionLog tracer;
  runtime::test::RecordingBoxes boxes;
  struct CommonRow {
    const char* tag;
    bool copies;
  };
  const CommonRow rows[] = {
      {"", true},
      {"SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName", true},
      {"SEARCH=Companies;commonfields=true", true},
      {"SEARCH=Companies; CommonFields = TRUE ", true},
      {"SEARCH=Companies;commonfields=false", false},
      {"SEARCH=Companies;commonfields=yes", false},
      {"SEARCH=Companies;commonfields=", false},
  };
  for (const auto& row : rows) {
    auto control = FakeObject::Make("CommandButton");
    control->With("Tag", Variant(row.tag));
    EXPECT_EQ(SearchLinkCopiesCommonFields(tracer, boxes, Variant(ObjectPtr(control))), row.copies) << row.tag;
  }
  EXPECT_FALSE(SearchLinkCopiesCommonFields(tracer, boxes, Variant(ObjectPtr(FakeObject::Make("Label")))))
      << "a control without a Tag copies nothing";
}

// The form controls' and links' answers, written down in order.
class SearchLinkServicesFake : public SearchLinkServices {
 public:
  // One list serves all three services, so a test that compares it checks the order of the calls
  // as well as their arguments.
  std::vector<std::string> calls;
  bool ReturnValueFromTag(const Variant& chosen, const Variant& target) override {
    calls.push_back("return " + Name(chosen) + " into " + Name(target));
    return true;
  }
  void WriteCommonContactFields(const Variant& from, const Variant& to) override {
    calls.push_back("common " + Name(from) + " into " + Name(to));
  }
  void ReturnCustomFields(const Variant& source, const Variant& target) override {
    calls.push_back("custom " + Name(source) + " into " + Name(target));
  }

 private:
  // Items are told apart in the log by their Subject alone, so each fake item that may reach a
  // service needs one.
  static std::string Name(const Variant& item) { return GetMember(item, "Subject").ToString(); }
};

class SearchWindowLinksTest : public stores::test::StoreSessionTest {
 protected:
  // Stands in for the form loader that the general object's neighbours require; it reports that no
  // form was loaded and leaves its output arguments untouched.
  class NoSearchWindows : public shell::SearchWindows {
   public:
    bool LoadVBForm(const Variant&, const Variant&, const std::string&, std::string&, Variant&) override {
      return false;
    }
  };

  // Builds the state at the moment of a click: a contact form in front, a search window behind it
  // and two explorers open. The getters capture the fixture and read its fields at each call, so a
  // test can change selected, explorerCount or activeInspector after this has run.
  void SetUp() override {
    StoreSessionTest::SetUp();
    objects.General = nullptr;
    LogOn();
    general = shell::CreateGeneral(generalNeighbours, objects);
    // The client as the click sees it: its item window and its explorers.
    application->WithGetter("ActiveInspector", [this](Args&) { return activeInspector; })
        .WithGetter("Explorers", [this](Args&) {
          return Variant(ObjectPtr(MakeList("Explorers", std::vector<Variant>(explorerCount, Variant()))));
        });
    objects.Application = Variant(ObjectPtr(application));
    explorer->WithGetter("Selection", [this](Args&) { return Variant(ObjectPtr(MakeList("Selection", selected))); })
        .WithGetter("Close", [this](Args&) {
          windowCalls.push_back("Close");
          return Variant();
        })
        .WithGetter("Activate", [this](Args&) {
          windowCalls.push_back("Activate");
          return Variant();
        });
    // The Controls collection is where HookLinkButton keeps its sink, so the wrapper needs one
    // before a button is hooked.
    owner->WithGetter("GetExplorerObject", [this](Args&) { return Variant(ObjectPtr(explorer)); })
        .With("Controls", Variant(ObjectPtr(Collection::Create())));
    shell.SearchWindow = Variant(ObjectPtr(owner));
    form->With("Subject", Variant("the form's item")).With("EntryID", Variant("F1"));
    inspector->With("CurrentItem", Variant(ObjectPtr(form)))
        .With("Caption", Variant("Untitled - Contact"))
        .WithGetter("Activate", [this](Args&) {
          windowCalls.push_back("Activate the form");
          return Variant();
        });
    activeInspector = Variant(ObjectPtr(inspector));
    // The general object remembers the asking window separately from what the client reports as
    // active. Both start as the same inspector here, and tests set them apart by changing just
    // one.
    general->SetActiveInspector(activeInspector);
  }
  // Undone in reverse: the shell lets go of the window wrapper, then the general object is
  // released, and the base fixture, whose objects both were built on, goes last.
  void TearDown() override {
    shell.SearchWindow = Variant::Nothing();
    shell::ReleaseGeneral(objects);
    StoreSessionTest::TearDown();
  }

  // The control that opened the search window.
  void AskedBy(const std::string& tag, const std::string& name = "cmdLinkCompany") {
    auto control = FakeObject::Make("CommandButton");
    control->With("Tag", Variant(tag)).With("Name", Variant(name));
    general->ActiveFormControl = Variant(ObjectPtr(control));
  }
  void Select(std::vector<std::string> subjects) {
    selected.clear();
    for (const auto& s : subjects) {
      auto item = FakeObject::Make("ContactItem");
      item->With("Subject", Variant(s));
      selected.emplace_back(ObjectPtr(item));
    }
  }
  // Returns the cancel flag that LinkButtonClick sets through its reference argument: true when
  // the button's own action is to be suppressed.
  bool Click(const std::string& tag) {
    bool cancel = false;
    links.LinkButtonClick(Variant(ObjectPtr(owner)), tag, cancel);
    return cancel;
  }

  runtime::test::FakeStatusWindow status;
  shell::ShellSession shell;
  stores::StoreFolders folders{context, classes};
  // The member named shell above does not hide the namespace here, because a name before :: is
  // looked up among namespaces and types only.
  shell::SessionGeneralStores generalStores{objects, folders, classes, neighbours};
  NoSearchWindows searchWindows;
  shell::FolderSetItemFolders itemFolders{StoreSessionTest::folderSet};
  shell::GeneralNeighbours generalNeighbours{tracer, objects, boxes,  status, shell,
                                             generalStores, loaded, searchWindows, itemFolders};
  std::shared_ptr<clsGeneral> general;
  SearchLinkServicesFake services;
  // Built from the members above it. Members are constructed in the order they are declared, so
  // services and shell exist before this one.
  SearchWindowLinks links{{tracer, objects, shell, boxes, services}};

  FakePtr application = FakeObject::Make("Application");
  FakePtr explorer = FakeObject::Make("Explorer");
  FakePtr owner = runtime::test::FakeWrapper::Make("clsExplorer");
  FakePtr inspector = FakeObject::Make("Inspector");
  FakePtr form = FakeObject::Make("ContactItem");
  Variant activeInspector = Variant::Nothing();
  // Two is the smallest number that lets the link look for another window when no item window is
  // active; with one it does not look.
  std::size_t explorerCount = 2;
  std::vector<Variant> selected;
  std::vector<std::string> windowCalls;
};

// Switching the common fields off drops two calls, not one: the custom fields are skipped along
// with the common ones, and only the returned value is left.
TEST_F(SearchWindowLinksTest, LinkAndCloseReturnsTheChosenItemIntoTheAskingWindowsItemAndClosesTheWindow) {
  struct ReturnRow {
    const char* tag;
    std::vector<std::string> calls;
  };
  const std::vector<ReturnRow> rows = {
      {"SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName;Link=True",
       {"return Acme into the form's item", "common Acme into the form's item", "custom Acme into the form's item"}},
      {"SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName;CommonFields = False",
       {"return Acme into the form's item"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tag);
    services.calls.clear();
    windowCalls.clear();
    // The previous row's click closed the window and emptied this, so it is set again for each
    // row.
    shell.SearchWindow = Variant(ObjectPtr(owner));
    AskedBy(row.tag);
    Select({"Acme"});
    EXPECT_TRUE(Click("QV CLink")) << "closing the window cancels the button's own action";
    EXPECT_EQ(services.calls, row.calls);
    EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Close"}));
    EXPECT_TRUE(shell.SearchWindow.IsNothing()) << "the closed window is no longer the search window";
    EXPECT_TRUE(boxes.shown.empty());
  }
}

// The tag without the C links and keeps the window. The form is activated first and the explorer
// after it, which leaves the search window in front for the next choice.
TEST_F(SearchWindowLinksTest, LinkItemsKeepsTheWindowAndBringsItBack) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  EXPECT_FALSE(Click("QV Link"));
  EXPECT_EQ(services.calls.size(), 3u);
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Activate"}));
  EXPECT_EQ(shell.SearchWindow.AsObject(), ObjectPtr(owner));
}

// The refusal comes before any service or window call, so even the closing button leaves the
// window open and does not cancel its own action.
TEST_F(SearchWindowLinksTest, MoreThanOneChosenItemIsRefusedAndNothingChanges) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme", "Bolt"});
  EXPECT_FALSE(Click("QV CLink"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kSingleSelectionPrompt);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(windowCalls.empty()) << "the window stays for another choice";
}

// Two separate reasons to return nothing, tried in turn: an empty selection with a control, then a
// selection without a control. In both the form is still activated and the window closed, which is
// why the window log holds the same pair twice.
TEST_F(SearchWindowLinksTest, WithoutAChosenItemOrAskingControlNothingIsReturnedButTheWindowCloses) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({});
  EXPECT_TRUE(Click("QV CLink"));
  general->ActiveFormControl = Variant::Nothing();
  Select({"Acme"});
  // The first click closed the window and cleared this, so the second needs it back.
  shell.SearchWindow = Variant(ObjectPtr(owner));
  EXPECT_TRUE(Click("QV CLink"));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Close", "Activate the form", "Close"}));
}

// One control for each of the two paths other than ReturnItem, with an item chosen each time, so
// that the path alone accounts for the silence of the services.
TEST_F(SearchWindowLinksTest, OtherPathsReturnNothing) {
  for (const auto& [tag, name] : {std::pair<const char*, const char*>{"QV Link to Contact", "Contact"},
                                  std::pair<const char*, const char*>{"", "cmdAssociatedEntity"}}) {
    AskedBy(tag, name);
    Select({"Acme"});
    Click("QV CLink");
    EXPECT_TRUE(services.calls.empty()) << name;
  }
}

// With no remembered item window, the target is found by climbing from the control through its
// Parent links: button to page, page to inspector, then the inspector's CurrentItem. The option in
// the Tag keeps the expected log to a single call.
TEST_F(SearchWindowLinksTest, WithoutAnActiveItemWindowTheAskingControlsWindowTakesTheItem) {
  general->SetActiveInspector(Variant::Nothing());
  auto window = FakeObject::Make("Inspector");
  auto other = FakeObject::Make("ContactItem");
  other->With("Subject", Variant("the control's item"));
  window->With("CurrentItem", Variant(ObjectPtr(other)));
  auto page = FakeObject::Make("UserForm");
  page->With("Parent", Variant(ObjectPtr(window)));
  auto control = FakeObject::Make("CommandButton");
  control->With("Tag", Variant("SourceField=CompanyName;TargetField=CompanyName;commonfields=false"))
      .With("Name", Variant("cmdLink"))
      .With("Parent", Variant(ObjectPtr(page)));
  general->ActiveFormControl = Variant(ObjectPtr(control));
  Select({"Acme"});
  explorerCount = 1;
  Click("QV Link");
  EXPECT_TRUE(services.calls.empty()) << "with one explorer open there is no other window to ask";
  explorerCount = 2;
  Click("QV Link");
  EXPECT_EQ(services.calls, (std::vector<std::string>{"return Acme into the control's item"}));
}

// The general object still remembers the form's inspector while the client reports another one
// with a different caption. The chosen item goes to the remembered window, which is then dropped
// and not activated, so Close is the only window call.
TEST_F(SearchWindowLinksTest, AnAskingWindowThatIsNoLongerInFrontIsForgotten) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  auto another = FakeObject::Make("Inspector");
  another->With("Caption", Variant("Bolt - Contact"));
  activeInspector = Variant(ObjectPtr(another));
  Click("QV CLink");
  EXPECT_EQ(services.calls.size(), 3u) << "the item is returned first";
  EXPECT_TRUE(general->ActiveInspector().IsNothing());
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Close"}));
}

// Both buttons carry the same tag, so the tag cannot tell them apart; the sink has to compare the
// button passed in the event with the one it was hooked to.
TEST_F(SearchWindowLinksTest, AHookedButtonsClickRunsTheLinkForItsOwnButtonOnly) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  auto closeButton = std::make_shared<office::CommandBarButton>();
  closeButton->SetTag("QV CLink");
  auto other = std::make_shared<office::CommandBarButton>();
  other->SetTag("QV CLink");
  links.HookLinkButton(Variant(ObjectPtr(owner)), Variant(ObjectPtr(closeButton)));
  EXPECT_EQ(GetMember(owner->Value("Controls"), "Count").ToLong(), 1) << "the sink lives with the window's wrapper";

  // A click of another button of the same command reaches the sink too.
  Args foreign{Variant(ObjectPtr(other)), Variant(false)};
  // Raised on the hooked button's own event source but naming the other button as the one clicked,
  // so the sink does run and has to turn the click down itself.
  closeButton->Events().Raise("Click", foreign);
  EXPECT_TRUE(services.calls.empty());
  EXPECT_FALSE(foreign[1].ToBool());

  Args own{Variant(ObjectPtr(closeButton)), Variant(false)};
  // The second argument is the cancel flag, and the handler writes its answer back into the
  // argument list.
  closeButton->Events().Raise("Click", own);
  EXPECT_EQ(services.calls.size(), 3u);
  EXPECT_TRUE(own[1].ToBool()) << "the window closed: the button's own action is cancelled";

  // Once the wrapper lets the sink go, a click does nothing more.
  owner->With("Controls", Variant(ObjectPtr(Collection::Create())));
  services.calls.clear();
  // The flag in these arguments is still true from the click before, so only the empty service log
  // shows that nothing ran.
  closeButton->Events().Raise("Click", own);
  EXPECT_TRUE(services.calls.empty());
}

}  // namespace
}  // namespace qv::session
