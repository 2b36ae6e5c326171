// The link buttons of a search window: the asking control chooses what
// becomes of the chosen items (link the contacts, return one item, make
// association items), the clicked button what becomes of the window.
#include "addin/commands/search_link_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/fake_folder_class.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/shell/cls_general.h"
#include "addin/shell/general_item_folders.h"
#include "addin/shell/general_stores.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/status_cancel_fake.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/automation/collection.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::MakeList;

// The table pins what is read and how. A link-to Tag counts only at the start of the Tag and in
// any letter case, an association button is known by its name or caption, and a control that
// matches neither test falls through to returning one item. For example, "qv clink TO account"
// links contacts, while "X;QV Link to Contact" with the name "cmdX" returns an item.
TEST(SearchLinkPathTest, TheAskingControlChoosesThePath) {
  struct PathRow {
    const char* what;
    FakePtr control;
    SearchLinkPath path;
  };
  // This control has a Name but no Caption, and the bar button below has a Caption but no Name, so
  // the rows show that either one can identify an association button.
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
  // This control defines neither Name nor Caption and must end as ReturnItem. The next one has a
  // Name whose getter raises and must end as Associate. The two cases look alike but have opposite
  // results, so error handling in the name test has to keep them apart.
  auto tagOnly = FakeObject::Make("Control");
  tagOnly->With("Tag", Variant("SEARCH=Companies"));
  auto failing = FakeObject::Make("CommandButton");
  // The Tag is left empty so that it cannot decide the path; the outcome then hangs on the raised
  // error alone.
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

// Leaving the option out means copying, but once it is present only "true" does, in any case and
// with blanks around the name and the value. So "commonfields=yes" and an empty "commonfields="
// both switch the copying off instead of falling back to the default.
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
  // An empty Tag copies, as the first row shows, but a control that has no Tag member does not.
  // The two must not be merged into one "no text" case.
  EXPECT_FALSE(SearchLinkCopiesCommonFields(tracer, boxes, Variant(ObjectPtr(FakeObject::Make("Label")))))
      << "a control without a Tag copies nothing";
}

// The form controls' and links' answers, written down in order.
class SearchLinkServicesFake : public SearchLinkServices {
 public:
  // One list serves the three methods, so a test can compare the order of the calls as well as
  // their number.
  std::vector<std::string> calls;
  // The return is reported as successful each time, so no test here covers what follows a failed
  // return.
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
  // Items appear in the log by their Subject, so an item used with this fake needs one that tells
  // it apart from the others.
  static std::string Name(const Variant& item) { return GetMember(item, "Subject").ToString(); }
};

// The folder set's pairs: a class for each "alias+second" given.
struct SearchLinkFolderClasses : inspectors::FolderClassesByAlias {
  std::vector<std::string> pairs;
  // The pair is matched as exact text and in order: "Contacts+Companies" answers for the alias
  // "Contacts" with the second "Companies", not the other way round. With no pairs set, each
  // lookup gives Nothing, which is how most tests here run.
  Variant FolderClassByAlias(const std::string& alias, const std::string& second) override {
    for (const auto& pair : pairs) {
      if (pair == alias + "+" + second) return Variant(ObjectPtr(FakeObject::Make("clsFolder")));
    }
    return Variant::Nothing();
  }
};

// The links made, in order, as "<what> <linked> to <item>".
struct SearchLinkLinking : inspectors::ItemLinking {
  std::vector<std::string> made;
  std::vector<std::string> existing;  // EntryIDs the asking item links already
  // The target is the first parameter but comes last in the text: target Project X with source Ada
  // is written as "link Ada to Project X".
  void AddLink(const Variant& target, const Variant& source) override {
    made.push_back("link " + GetMember(source, "Subject").Text() + " to " + GetMember(target, "Subject").Text());
  }
  void AddPrimaryLinks(const Variant& target, const Variant& source) override {
    made.push_back("primary " + GetMember(source, "Subject").Text() + " to " + GetMember(target, "Subject").Text());
  }
  // The asking item is ignored and links recorded in made are not added to existing. A company
  // linked a moment ago is therefore still reported as not linked, unless the test lists its
  // EntryID itself.
  bool LinkExistsByID(const Variant&, const Variant& linked) override {
    const std::string id = GetMember(linked, "EntryID").Text();
    return std::find(existing.begin(), existing.end(), id) != existing.end();
  }
};

// The wrappers, mail, folder set and association items the linking
// reaches, written down in order.
struct SearchLinkFakePorts : SearchLinkPorts {
  std::vector<std::string> calls;
  // Two lookups share this map and differ on a missing ID: ItemFromID gives Nothing, NamespaceItem
  // raises. Leaving an ID out is how a test plays an entry that can no longer be found.
  std::map<std::string, Variant> items;  // by EntryID
  Variant wrapper = Variant::Nothing();
  Variant folderClass = Variant::Nothing();
  // An EntryID that FirstLinkedEntryID hands back. The association test sets it to "ADA" when an
  // association form is being edited, and leaves it empty otherwise.
  std::string firstLinked;
  std::string folderAlias = "Contacts";
  Variant ItemWrapperOf(const Variant&) override { return wrapper; }
  void SetItemEventManager(const Variant&, const std::string& text, bool force) override {
    // An empty text still leaves the blank before it, so a forced reset is logged as "event
    // manager  (forced)" with two blanks. Expected strings have to carry both.
    calls.push_back("event manager " + text + (force ? " (forced)" : ""));
  }
  std::string SmtpAddress(const Variant& contact) override {
    // A contact without the address member yields an empty string instead of an error, and that is
    // how a test describes someone who cannot be invited.
    return ValueOr([&] { return GetMember(contact, "Email1Address").Text(); }, std::string());
  }
  bool ResolveRecipients(const Variant&) override { return true; }
  void AddAttendee(const Variant&, const std::string& address) override { calls.push_back("attendee " + address); }
  std::string AliasByFolder(const Variant&) override { return folderAlias; }
  std::string AccountsAlias() override { return "Companies"; }
  std::string Prefix() override { return "qv"; }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return ValueOr([&] { return GetMember(item, name).Text(); }, std::string());
  }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    calls.push_back("write " + name + "=" + value + " on " + GetMember(item, "Subject").Text());
  }
  Variant ItemFromID(const std::string& entryId) override {
    auto it = items.find(entryId);
    return it == items.end() ? Variant::Nothing() : it->second;
  }
  Variant FolderClassByItem(const Variant&) override { return folderClass; }
  std::string FirstLinkedEntryID(const Variant&) override { return firstLinked; }
  Variant NamespaceItem(const std::string& entryId, const std::string&) override {
    auto it = items.find(entryId);
    // The error number and text reach the user's message box in the association test, so a change
    // here must be made in the expected prompt there too.
    if (it == items.end()) Raise(-2147221233, "Microsoft Outlook", "The operation failed.");
    return it->second;
  }
  Variant MailboxItemFromPublic(const Variant&) override { return Variant::Nothing(); }
  void CreateAssociationItem(const Variant& associating, const Variant& associated, const Variant& associationItem,
                             bool save) override {
    // The associated item is written first although it is the second parameter. Two optional
    // endings tell the variants apart: " in the form" when an association item was passed in, and
    // " saved" when the call asks for saving. Acme put into an open form for Ada reads "associate
    // Acme with Ada in the form".
    calls.push_back("associate " + GetMember(associated, "Subject").Text() + " with " +
                    GetMember(associating, "Subject").Text() + (associationItem.HoldsObject() ? " in the form" : "") +
                    (save ? " saved" : ""));
  }
  void LinksChanged(const Variant&, const Variant& item) override {
    calls.push_back("links changed on " + GetMember(item, "Subject").Text());
  }
  void DoEvents() override {}
  void SetWindowTopMost(const std::string&) override {}
};

class SearchLinkButtonsTest : public stores::test::StoreSessionTest {
 protected:
  class NoSearchWindows : public shell::SearchWindows {
   public:
    // Opening a search form is declined each time, so no test in this fixture gets a window by way
    // of clsGeneral; the search window is set by hand in SetUp.
    bool LoadVBForm(const Variant&, const Variant&, const std::string&, std::string&, Variant&) override {
      return false;
    }
  };

  void SetUp() override {
    StoreSessionTest::SetUp();
    // The General object is cleared before logging on and created after it, so that the fixture
    // holds the one built from its own neighbours. The lines below need it, because
    // SetActiveInspector is called on it at the end.
    objects.General = nullptr;
    LogOn();
    general = shell::CreateGeneral(generalNeighbours, objects);
    // The client as the click sees it: its item window and its explorers.
    application->WithGetter("ActiveInspector", [this](Args&) { return activeInspector; })
        .WithGetter("Explorers", [this](Args&) {
          // The list holds empty entries because just their number matters. It is built at each
          // read, so a test can change explorerCount between two clicks.
          return Variant(ObjectPtr(MakeList("Explorers", std::vector<Variant>(explorerCount, Variant()))));
        });
    objects.Application = Variant(ObjectPtr(application));
    // The selection is built from the member at each read, so tests may fill selected after SetUp
    // has run. The same goes for activeInspector above.
    explorer->WithGetter("Selection", [this](Args&) { return Variant(ObjectPtr(MakeList("Selection", selected))); })
        .WithGetter("Close", [this](Args&) {
          // Close, Activate and the form's own Activate share one log, which lets a test check
          // that the form comes to the front before the search window closes.
          windowCalls.push_back("Close");
          return Variant();
        })
        .WithGetter("Activate", [this](Args&) {
          windowCalls.push_back("Activate");
          return Variant();
        });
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
    // The client's active window and the one clsGeneral remembers start out as the same object. A
    // test that changes just one of them plays a user who has moved to another window in the
    // meantime.
    general->SetActiveInspector(activeInspector);
  }
  void TearDown() override {
    // The search window and the General object are let go before the base class takes down the
    // session they were built on.
    shell.SearchWindow = Variant::Nothing();
    shell::ReleaseGeneral(objects);
    StoreSessionTest::TearDown();
  }

  // The control that opened the search window.
  void AskedBy(const std::string& tag, const std::string& name = "cmdLinkCompany") {
    // With the default name, the Tag decides: a "SEARCH=..." Tag leads to returning an item, and a
    // test for another path passes its own Tag or name.
    auto control = FakeObject::Make("CommandButton");
    control->With("Tag", Variant(tag)).With("Name", Variant(name));
    general->ActiveFormControl = Variant(ObjectPtr(control));
  }
  void Select(std::vector<std::string> subjects) {
    selected.clear();
    for (const auto& s : subjects) {
      auto item = FakeObject::Make("ContactItem");
      // These items have a Subject and nothing else, which is enough for returning an item. Tests
      // that link or associate need an EntryID, a message class and a parent folder, and fill
      // selected from SearchLinkContact instead.
      item->With("Subject", Variant(s));
      selected.emplace_back(ObjectPtr(item));
    }
  }
  bool Click(const std::string& tag) {
    // The flag starts as false, so a true result shows that the click itself set it.
    bool cancel = false;
    buttons.Click(Variant(ObjectPtr(owner)), tag, cancel);
    return cancel;
  }

  runtime::test::FakeStatusWindow status;
  shell::ShellSession shell;
  stores::StoreFolders folders{context, classes};
  shell::SessionGeneralStores generalStores{objects, folders, classes, neighbours};
  NoSearchWindows searchWindows;
  shell::FolderSetItemFolders itemFolders{StoreSessionTest::folderSet};
  shell::GeneralNeighbours generalNeighbours{tracer, objects, boxes,  status, shell,
                                             generalStores, loaded, searchWindows, itemFolders};
  std::shared_ptr<clsGeneral> general;
  SearchLinkServicesFake services;
  stores::test::CancelFlagFake cancelFlag;
  runtime::test::FakeTranslator translator;
  SearchLinkFolderClasses folderClasses;
  SearchLinkLinking linking;
  SearchLinkFakePorts ports;
  // Members are initialised in the order they are declared, so this one has to stay below the
  // fakes it is built from.
  SearchLinkButtons buttons{{tracer, objects, shell, boxes, status, cancelFlag, translator, folderClasses, linking,
                             services, ports}};

  FakePtr application = FakeObject::Make("Application");
  FakePtr explorer = FakeObject::Make("Explorer");
  FakePtr owner = runtime::test::FakeWrapper::Make("clsExplorer");
  FakePtr inspector = FakeObject::Make("Inspector");
  FakePtr form = FakeObject::Make("ContactItem");
  Variant activeInspector = Variant::Nothing();
  // Two explorers is the normal case. With one, a click without an active item window finds no
  // item to return into, as a later test shows.
  std::size_t explorerCount = 2;
  std::vector<Variant> selected;
  std::vector<std::string> windowCalls;
};

TEST_F(SearchLinkButtonsTest, LinkAndCloseReturnsTheChosenItemIntoTheAskingWindowsItemAndClosesTheWindow) {
  struct ReturnRow {
    const char* tag;
    std::vector<std::string> calls;
  };
  // Without the CommonFields option one click makes three calls in a fixed order: return, common,
  // custom. With "CommonFields = False" the first alone remains, so the option governs the custom
  // fields as well as the common ones.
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
    // The click of the row before has closed the window and cleared this member, so it is set
    // again for each row.
    shell.SearchWindow = Variant(ObjectPtr(owner));
    AskedBy(row.tag);
    Select({"Acme"});
    EXPECT_TRUE(Click("QV CLink")) << "closing the window cancels the button's own action";
    EXPECT_EQ(services.calls, row.calls);
    // The order matters: the asking form is brought forward first, and then the search window is
    // closed.
    EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Close"}));
    EXPECT_TRUE(shell.SearchWindow.IsNothing()) << "the closed window is no longer the search window";
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(SearchLinkButtonsTest, LinkItemsKeepsTheWindowAndBringsItBack) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  EXPECT_FALSE(Click("QV Link"));
  // The three calls are the return, common and custom ones of the previous test; here the count is
  // enough, since what differs between the buttons is the treatment of the window.
  EXPECT_EQ(services.calls.size(), 3u);
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Activate"}));
  EXPECT_EQ(shell.SearchWindow.AsObject(), ObjectPtr(owner));
}

TEST_F(SearchLinkButtonsTest, MoreThanOneChosenItemIsRefusedAndNothingChanges) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme", "Bolt"});
  EXPECT_FALSE(Click("QV CLink"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kSingleSelectionPrompt);
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_TRUE(services.calls.empty());
  // An empty log also means that the asking form was not brought forward: the refusal comes before
  // any window is touched, and it holds back the closing that "QV CLink" would otherwise do.
  EXPECT_TRUE(windowCalls.empty()) << "the window stays for another choice";
}

TEST_F(SearchLinkButtonsTest, WithoutAChosenItemOrAskingControlNothingIsReturnedButTheWindowCloses) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  // An empty selection is no error: unlike a selection of two, it shows no refusal that keeps the
  // window open, and the click goes on to close it.
  Select({});
  EXPECT_TRUE(Click("QV CLink"));
  general->ActiveFormControl = Variant::Nothing();
  Select({"Acme"});
  // The first click cleared the search window, so it is put back before the second. The window log
  // is not emptied in between, which is why the expected list below holds the same pair twice.
  shell.SearchWindow = Variant(ObjectPtr(owner));
  EXPECT_TRUE(Click("QV CLink"));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Close", "Activate the form", "Close"}));
}

TEST_F(SearchLinkButtonsTest, OtherPathsReturnNothing) {
  for (const auto& [tag, name] : {std::pair<const char*, const char*>{"QV Link to Contact", "Contact"},
                                  std::pair<const char*, const char*>{"", "cmdAssociatedEntity"}}) {
    AskedBy(tag, name);
    Select({"Acme"});
    Click("QV CLink");
    // Just the return services are checked here. What the linking and association paths do instead
    // is covered by the tests further down.
    EXPECT_TRUE(services.calls.empty()) << name;
  }
}

TEST_F(SearchLinkButtonsTest, WithoutAnActiveItemWindowTheAskingControlsWindowTakesTheItem) {
  // With no remembered window, the item has to be found from the control itself: its Parent is the
  // page, the page's Parent is the window, and that window's CurrentItem takes the value.
  general->SetActiveInspector(Variant::Nothing());
  auto window = FakeObject::Make("Inspector");
  auto other = FakeObject::Make("ContactItem");
  other->With("Subject", Variant("the control's item"));
  window->With("CurrentItem", Variant(ObjectPtr(other)));
  auto page = FakeObject::Make("UserForm");
  page->With("Parent", Variant(ObjectPtr(window)));
  auto control = FakeObject::Make("CommandButton");
  // Switching the common fields off leaves a single expected call, so the test shows nothing but
  // which item was the target.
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

TEST_F(SearchLinkButtonsTest, AnAskingWindowThatIsNoLongerInFrontIsForgotten) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  auto another = FakeObject::Make("Inspector");
  another->With("Caption", Variant("Bolt - Contact"));
  // The client now reports a window captioned "Bolt - Contact" while clsGeneral still remembers
  // "Untitled - Contact". The mismatch must not stop the return, but afterwards the remembered
  // window is dropped and not activated, so "Close" is the sole window call.
  activeInspector = Variant(ObjectPtr(another));
  Click("QV CLink");
  EXPECT_EQ(services.calls.size(), 3u) << "the item is returned first";
  EXPECT_TRUE(general->ActiveInspector().IsNothing());
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Close"}));
}


// Items of the search window's folder, as the client hands them.
FakePtr SearchLinkContact(const std::string& subject, const std::string& entryId,
                          const std::string& messageClass = "IPM.Contact.QVContact") {
  auto item = FakeObject::Make("ContactItem");
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("StoreID", Variant("STORE"));
  // The default message class makes the item a contact. Callers pass another class to get a task,
  // a mail, an appointment, a company or an association from the same helper.
  item->With("Subject", Variant(subject))
      .With("EntryID", Variant(entryId))
      .With("MessageClass", Variant(messageClass))
      .With("Parent", Variant(ObjectPtr(folder)));
  return item;
}

TEST_F(SearchLinkButtonsTest, ALinkToButtonLinksEverySelectedContactAndItsPrimaryCompanyOnce) {
  auto project = SearchLinkContact("Project X", "P1", "IPM.Task");
  // The item that receives the links comes from the window's Associated member, not from the form
  // in front.
  owner->With("Associated", Variant(ObjectPtr(project)));
  explorer->With("CurrentFolder", Variant(ObjectPtr(FakeObject::Make("MAPIFolder"))));
  // The pair joins the folder alias and the accounts alias that the ports give, "Contacts" and
  // "Companies". It is set here because this test expects company links.
  folderClasses.pairs = {"Contacts+Companies"};
  auto acme = SearchLinkContact("Acme", "ACME", "IPM.Contact.QVCompany");
  ports.items["ACME"] = Variant(ObjectPtr(acme));
  auto ada = SearchLinkContact("Ada", "ADA");
  // The field holds the company's EntryID, not its name; the ID is looked up in ports.items to get
  // the Acme item. Both contacts name the same company so that the repeated case is covered.
  ada->With("qvPrimaryCompanyEntryID", Variant("ACME"));
  auto bea = SearchLinkContact("Bea", "BEA");
  bea->With("qvPrimaryCompanyEntryID", Variant("ACME"));
  linking.existing = {};
  AskedBy("QV Link to Contact", "Contact");
  selected = {Variant(ObjectPtr(ada)), Variant(ObjectPtr(bea))};
  EXPECT_TRUE(Click("QV CLink"));
  // Each contact is finished before the next one starts: link, primary link, then its company. Two
  // contacts give six entries, with Acme in the list twice because the fake does not learn from
  // the links it records.
  EXPECT_EQ(linking.made, (std::vector<std::string>{"link Ada to Project X", "primary Ada to Project X",
                                                    "link Acme to Project X", "link Bea to Project X",
                                                    "primary Bea to Project X", "link Acme to Project X"}))
      << "the links skip a company linked already; the command asks it each time";
  // Two calls for two contacts show that the handlers are held back and restored around the whole
  // batch, not around each link. The restoring call is the forced one.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"event manager no propertychange", "event manager  (forced)"}))
      << "the item's own handlers stand back until the last link";
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form", "Close"}));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_FALSE(status.loaded) << "the progress goes with the links";

  // The asking window's item links the company already.
  linking.made.clear();
  // With the company's ID listed as linked, the third step for Ada drops out and two entries are
  // left.
  linking.existing = {"ACME"};
  selected = {Variant(ObjectPtr(ada))};
  Click("QV Link");
  EXPECT_EQ(linking.made, (std::vector<std::string>{"link Ada to Project X", "primary Ada to Project X"}));

  // A first selected item that is no contact links nothing.
  linking.made.clear();
  // Ada is a valid contact but stands second. The first selected item decides for the whole
  // selection, so she is not linked either.
  selected = {Variant(ObjectPtr(SearchLinkContact("Minutes", "M1", "IPM.Note"))), Variant(ObjectPtr(ada))};
  Click("QV Link");
  EXPECT_TRUE(linking.made.empty());
}

TEST_F(SearchLinkButtonsTest, LinkingContactsToAnAppointmentAsksOncePerAddressWhetherToInviteThem) {
  auto meeting = SearchLinkContact("Review", "R1", "IPM.Appointment");
  auto bars = FakeObject::Make("CommandBars");
  // Any search for a control on the meeting's window succeeds, whatever the arguments.
  bars->WithGetter("FindControl", [](Args&) { return Variant(ObjectPtr(FakeObject::Make("CommandBarButton"))); });
  auto window = FakeObject::Make("Inspector");
  window->With("CommandBars", Variant(ObjectPtr(bars)));
  meeting->With("GetInspector", Variant(ObjectPtr(window)));
  owner->With("Associated", Variant(ObjectPtr(meeting)));
  // The state starts at 0 so that the 1 checked at the end can come only from the click.
  explorer->With("WindowState", Variant::Long(0));
  auto ada = SearchLinkContact("Ada", "ADA");
  ada->With("Email1Address", Variant("ada@example.com"));
  auto bea = SearchLinkContact("Bea", "BEA");
  bea->With("Email1Address", Variant("bea@example.com"));
  auto cal = SearchLinkContact("Cal", "CAL");
  AskedBy("QV Link to Contact", "Contact");
  selected = {Variant(ObjectPtr(ada)), Variant(ObjectPtr(bea)), Variant(ObjectPtr(cal))};
  // The answers are used up in the order of the questions: Yes for Ada, No for Bea. Cal must not
  // cause a third question, which the count of two boxes checks.
  boxes.answers = {win::answer::Yes, win::answer::No};
  Click("QV CLink");
  ASSERT_EQ(boxes.shown.size(), 2u) << "Cal has no address";
  EXPECT_EQ(boxes.shown[0].prompt, kRecipientQuestion);
  EXPECT_EQ(boxes.shown[0].buttons, 292);
  EXPECT_NE(std::find(ports.calls.begin(), ports.calls.end(), "attendee ada@example.com"), ports.calls.end());
  EXPECT_EQ(std::find(ports.calls.begin(), ports.calls.end(), "attendee bea@example.com"), ports.calls.end());
  // Three contacts with a link and a primary link each make six. None of them names a primary
  // company, so no company links are added.
  EXPECT_EQ(linking.made.size(), 6u) << "every contact is linked, invited or not";
  EXPECT_EQ(explorer->Value("WindowState").ToLong(), 1) << "the search window is minimised";
}

TEST_F(SearchLinkButtonsTest, AnAssociationButtonMakesOneAssociationItemPerSelectedItem) {
  struct AssociateRow {
    const char* what;
    // Zero means that Ada herself is being edited. Two means that an association form is open, and
    // the associating item must then be found through the form's first link.
    int associations;  // of the edited item's folder class
    std::vector<std::string> selection;
    const char* clicked;
    std::vector<std::string> calls;
    std::vector<std::string> shown;
  };
  // Two rules run through the rows. One bad item does not stop the rest: with Acme, Ada and Bolt
  // selected while Ada is edited, she gets a message and the other two are still associated. And
  // "links changed on Ada" comes once, after the last association, not once per item.
  const std::vector<AssociateRow> rows = {
      {"a contact associates each selected item, saved", 0, {"Acme", "Bolt"}, "QV Link",
       {"associate Acme with Ada saved", "associate Bolt with Ada saved", "links changed on Ada"}, {}},
      {"the item being edited is skipped", 0, {"Acme", "Ada", "Bolt"}, "QV Link",
       {"associate Acme with Ada saved", "associate Bolt with Ada saved", "links changed on Ada"},
       {kLinkedToItselfPrompt}},
      {"an entry no longer found is reported and passed over", 0, {"Acme", "Gone", "Bolt"}, "QV Link",
       {"associate Acme with Ada saved", "associate Bolt with Ada saved", "links changed on Ada"},
       {"oCommandBarButton_Click - Microsoft Outlook\n-2147221233\tThe operation failed."}},
      {"an association form with one selected item is filled", 2, {"Acme"}, "QV Link",
       {"associate Acme with Ada in the form", "links changed on Ada"}, {}},
      {"an association form with several is closed, one saved item each", 2, {"Acme", "Bolt"}, "QV CLink",
       {"associate Acme with Ada saved", "associate Bolt with Ada saved", "links changed on Ada"}, {}},
  };
  auto ada = SearchLinkContact("Ada", "ADA");
  // This local form hides the fixture's member of the same name, so inside this test the word
  // means the association form.
  auto form = SearchLinkContact("Ada - Acme", "F1", "IPM.Contact.QVAssociation");
  std::vector<std::string> formCalls;
  form->WithGetter("Close", [&](Args& a) {
    // The argument given to Close is kept in the text, so the test pins how the form is closed as
    // well as that it is closed.
    formCalls.push_back("closed " + a[0].Text());
    return Variant();
  });
  std::map<std::string, FakePtr> known;
  for (const char* name : {"Acme", "Bolt"}) known[name] = SearchLinkContact(name, name);
  known["Ada"] = ada;
  // "Gone" is left out on purpose, so looking it up raises. Ada's ID is "ADA" while her name is
  // "Ada", and the map needs the ID.
  ports.items = {{"Acme", Variant(ObjectPtr(known["Acme"]))}, {"Bolt", Variant(ObjectPtr(known["Bolt"]))},
                 {"ADA", Variant(ObjectPtr(ada))}};
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("EventManager", Variant("QV Link")).With("GetClassItem", Variant(ObjectPtr(ada)));
  ports.wrapper = Variant(ObjectPtr(wrapper));
  std::vector<std::string> saves;
  ada->WithGetter("Save", [&](Args&) {
    saves.push_back("Ada");
    return Variant();
  });
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ports.calls.clear();
    boxes.shown.clear();
    formCalls.clear();
    saves.clear();
    windowCalls.clear();
    auto folderClass = runtime::test::FakeFolderClass::Make();
    std::vector<Variant> aliases;
    // Two associations give the aliases "Contacts" and "Companies"; zero leaves the list empty,
    // which marks a folder whose items are no association forms.
    for (int i = 0; i < row.associations; ++i) aliases.emplace_back(i == 0 ? "Contacts" : "Companies");
    folderClass->With("Associations", Variant(ObjectPtr(MakeList("Collection", aliases))));
    ports.folderClass = Variant(ObjectPtr(folderClass));
    // For a form the first link leads to Ada through ports.items. That is why the expected calls
    // name "Ada" and not the form's subject "Ada - Acme".
    ports.firstLinked = row.associations ? "ADA" : "";
    owner->With("Associated", Variant(ObjectPtr(row.associations ? form : ada)));
    AskedBy("", "cmdAssociatedEntity");
    selected.clear();
    for (const auto& name : row.selection) {
      // A name that is not in known, such as "Gone", gets a new item here: it can be selected, but
      // its ID is not in ports.items.
      selected.emplace_back(ObjectPtr(known.count(name) ? known[name] : SearchLinkContact(name, name)));
    }
    shell.SearchWindow = Variant(ObjectPtr(owner));
    Click(row.clicked);
    EXPECT_EQ(ports.calls, row.calls);
    std::vector<std::string> prompts;
    for (const auto& box : boxes.shown) prompts.push_back(box.prompt);
    EXPECT_EQ(prompts, row.shown);
    // The form can hold one association, so it is filled when one item is selected. With several
    // it is closed and each association becomes a saved item of its own.
    EXPECT_EQ(formCalls, row.associations && row.selection.size() > 1 ? std::vector<std::string>{"closed 1"}
                                                                      : std::vector<std::string>{});
    EXPECT_EQ(wrapper->Value("EventManager").Text(), "");
    // One save is expected in each row, whether one item or several were associated.
    EXPECT_EQ(saves, std::vector<std::string>{"Ada"}) << "the wrapper's item is saved once";
    EXPECT_FALSE(status.loaded);
  }
}

TEST_F(SearchLinkButtonsTest, CancelStopsTheAssociationsAfterTheCurrentItem) {
  auto ada = SearchLinkContact("Ada", "ADA");
  owner->With("Associated", Variant(ObjectPtr(ada)));
  auto folderClass = runtime::test::FakeFolderClass::Make();
  folderClass->With("Associations", Variant(ObjectPtr(MakeList("Collection", {}))));
  ports.folderClass = Variant(ObjectPtr(folderClass));
  // Besides choosing the association path, this Tag names a field to copy: the chosen item's
  // JobTitle goes into qvRole of the edited item. For Acme that writes "Acme role" on Ada before
  // the association is made.
  AskedBy("Quorvel Search;TargetField=qvRole;SourceField=JobTitle", "cmdFind");
  selected.clear();
  for (const char* name : {"Acme", "Bolt", "Cray"}) {
    auto item = SearchLinkContact(name, name);
    item->With("JobTitle", Variant(std::string(name) + " role"));
    ports.items[name] = Variant(ObjectPtr(item));
    selected.push_back(ports.items[name]);
  }
  // The flag is set even before the click, yet Acme is still processed. It is looked at after an
  // item is done, so a cancel never leaves an item with its field written and no association made.
  cancelFlag.cancel = true;
  Click("QV Link");
  // Bolt and Cray leave no trace, and the closing "links changed" call is missing as well.
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"write qvRole=Acme role on Ada", "associate Acme with Ada saved"}));
  EXPECT_FALSE(cancelFlag.cancel) << "the flag is reset for the next operation";
}

TEST_F(SearchLinkButtonsTest, ATagOtherThanTheTwoLinkButtonsLeavesTheWindowWhereItIs) {
  AskedBy("SEARCH=Companies;ReturnField=CompanyName;UpdateField=CompanyName");
  Select({"Acme"});
  // With an unknown Tag the button's own action is not cancelled, although the chosen item has
  // been returned.
  EXPECT_FALSE(Click("QV Print"));
  EXPECT_EQ(services.calls.size(), 3u) << "the asking control still decides what becomes of the item";
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"Activate the form"})) << "neither closed nor brought back";
  EXPECT_EQ(shell.SearchWindow.AsObject(), ObjectPtr(owner));
}

TEST_F(SearchLinkButtonsTest, AMailsLinksBarEntryIsFoundAgainFromTheTagItsWrapperNoted) {
  // The mail's window and its links bar: the fourth control's popup lists
  // the link-to entries.
  auto mail = FakeObject::Make("MailItem");
  mail->With("Subject", Variant("Order 17")).With("MessageClass", Variant("IPM.Note"));
  auto entry = FakeObject::Make("CommandBarButton");
  entry->With("Tag", Variant("QV Link to Contact;M1"));
  auto other = FakeObject::Make("CommandBarButton");
  other->With("Tag", Variant("QV Link to Company;M1"));
  auto popup = FakeObject::Make("CommandBarPopup");
  // The Company entry stands first, so the right entry has to be found by its Tag; taking the
  // first one in the popup would fail the test.
  popup->With("Controls", Variant(ObjectPtr(MakeList("CommandBarControls", {Variant(ObjectPtr(other)),
                                                                              Variant(ObjectPtr(entry))}))));
  // The same button fills the first three places, which puts the popup in the fourth, where the
  // lookup expects it.
  auto filler = Variant(ObjectPtr(FakeObject::Make("CommandBarButton")));
  auto bar = FakeObject::Make("CommandBar");
  bar->With("Controls",
            Variant(ObjectPtr(MakeList("CommandBarControls", {filler, filler, filler, Variant(ObjectPtr(popup))}))));
  auto bars = FakeObject::Make("CommandBars");
  bars->WithGetter("Item", [bar](Args& a) {
    // Any other bar name raises, so the test fails if the lookup asks for a different bar.
    if (a[0].Text() != "Quorvel Links") Raise(5, "CommandBars", "no such bar");
    return Variant(ObjectPtr(bar));
  });
  auto mailWindow = FakeObject::Make("Inspector");
  mailWindow->With("CommandBars", Variant(ObjectPtr(bars))).With("Caption", Variant("Order 17 - Message"))
      .WithGetter("Activate", [this](Args&) {
        windowCalls.push_back("Activate the mail");
        return Variant();
      });
  mail->With("GetInspector", Variant(ObjectPtr(mailWindow)));
  auto mailWrapper = runtime::test::FakeWrapper::Make("clsMailItem");
  // The wrapper's text equals the Tag of the second popup entry. It is the sole clue to the asking
  // control, because the remembered control is cleared just below.
  mailWrapper->With("EventManager", Variant("QV Link to Contact;M1"));
  ports.wrapper = Variant(ObjectPtr(mailWrapper));
  owner->With("Associated", Variant(ObjectPtr(mail)));
  general->ActiveFormControl = Variant::Nothing();
  auto ada = SearchLinkContact("Ada", "ADA");
  selected = {Variant(ObjectPtr(ada))};
  activeInspector = Variant(ObjectPtr(mailWindow));

  EXPECT_TRUE(Click("QV CLink"));
  ASSERT_TRUE(general->ActiveFormControl.HoldsObject());
  EXPECT_EQ(general->ActiveFormControl.AsObject(), ObjectPtr(entry));
  // SetUp made clsGeneral remember the contact form's window; the click must replace it with the
  // mail's window, or the wrong window would be brought forward.
  EXPECT_EQ(general->ActiveInspector().AsObject(), ObjectPtr(mailWindow));
  // The noted Tag is used up once the entry is found, so a later click cannot pick up the same
  // control from it.
  EXPECT_EQ(mailWrapper->Value("EventManager").Text(), "");
  // The entry is a link-to button: the contact is linked to the mail.
  EXPECT_EQ(linking.made, (std::vector<std::string>{"link Ada to Order 17", "primary Ada to Order 17"}));
  EXPECT_EQ(windowCalls.front(), "Activate the mail");

  // A wrapper that noted no link-to Tag leaves the window without a control.
  general->ActiveFormControl = Variant::Nothing();
  mailWrapper->With("EventManager", Variant("Send"));
  linking.made.clear();
  Click("QV CLink");
  EXPECT_TRUE(general->ActiveFormControl.IsNothing());
  EXPECT_TRUE(linking.made.empty());
  // A text that is no link-to Tag stays as it was, since it was not used to find a control;
  // emptying it would lose what the wrapper had noted.
  EXPECT_EQ(mailWrapper->Value("EventManager").Text(), "Send");
}

}  // namespace
}  // namespace qv::commands
