// The button wrapper's services: the primary keys cleared when an item is
// unlinked from its parent, the explorer's selection linked to an item, and
// the item selected on a tab page opened and handed back - never the
// window's own item.
#include "addin/commands/wrapper_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/automation/try.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;
using runtime::test::FakeWrapper;
using runtime::test::MakeList;

// Stands in for everything the services ask of the rest of the add-in. It answers from the members
// of the fake items and records writes, links, control lookups and fetches in one ordered list, so
// a test can check both what was done and in which order.
struct WrapperFakePorts : WrapperServicePorts {
  Variant tabPages = Variant::Nothing();
  Variant viewControl = Variant::Nothing();
  std::map<std::string, Variant> itemsById;
  std::vector<std::string> calls;
  std::string SearchKey(const Variant& item) override { return GetMember(item, "SearchKey").Text(); }
  std::string FieldText(const Variant& item, const std::string& name) override {
    return ValueOr([&] { return GetMember(item, name).Text(); }, std::string());
  }
  // Which fields exist is settled by the members a test has put on the fake item, so leaving one
  // out is how a row says that the item lacks that field.
  bool FieldExists(const Variant& item, const std::string& name) override { return HasMember(item, name); }
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    // A cleared field is logged as its name and an equals sign with nothing after it, such as
    // "qvPrimaryCompanySearchKey=".
    calls.push_back(name + "=" + value);
    LetMember(item, name, Variant(value));
  }
  std::string AccountsAlias() override { return "Companies"; }
  void AddLink(const Variant& item, const Variant& linked) override {
    calls.push_back("link " + GetMember(linked, "Subject").Text() + " to " + GetMember(item, "Subject").Text());
  }
  Variant TabPages(const Variant&) override { return tabPages; }
  Variant ControlByName(const Variant&, const std::string& name) override {
    calls.push_back("control " + name);
    return viewControl;
  }
  // The folder's Name doubles as its alias, so a test picks the alias of a tab page by naming its
  // folder.
  std::string AliasByFolder(const Variant& folder) override { return GetMember(folder, "Name").Text(); }
  std::string FolderAliasByItem(const Variant& item) override { return GetMember(item, "Alias").Text(); }
  std::string SafeEntryID(const Variant& item) override { return GetMember(item, "EntryID").Text(); }
  Variant ItemFromID(const std::string& entryId) override {
    calls.push_back("fetch " + entryId);
    auto it = itemsById.find(entryId);
    // An unknown ID gives Nothing and does not raise. Only items placed in itemsById can be
    // fetched.
    return it == itemsById.end() ? Variant::Nothing() : it->second;
  }
  void DoEvents(const Variant&) override {}
};

class WrapperServicesTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    general->With("ActiveInspector", Variant::Nothing());
    objects.General = general;
    // Both are getters, so the window and explorer are looked up at each read. A test can
    // therefore change activeWindow in the middle of a service call and the service sees the new
    // window.
    application->WithGetter("ActiveInspector", [this](Args&) { return activeWindow; })
        .WithGetter("ActiveExplorer", [this](Args&) { return Variant(ObjectPtr(explorer)); });
    objects.Application = Variant(ObjectPtr(application));
  }
  static FakePtr Item(const std::string& subject, const std::string& messageClass = "IPM.Contact") {
    auto item = FakeObject::Make("Item");
    item->With("Subject", Variant(subject)).With("MessageClass", Variant(messageClass));
    return item;
  }
  static FakePtr Window(const FakePtr& item) {
    auto window = FakeObject::Make("Inspector");
    window->With("CurrentItem", Variant(ObjectPtr(item)));
    return window;
  }

  std::shared_ptr<runtime::test::FakeGeneral> general = runtime::test::FakeGeneral::Make();
  FakePtr application = FakeObject::Make("Application");
  FakePtr explorer = FakeObject::Make("Explorer");
  Variant activeWindow = Variant::Nothing();
  runtime::test::RecordingBoxes shown;
  // Members are built in the order they are declared: shown and capture have to stand above
  // services, which is built from them, and so does ports.
  inspectors::ViewControlCapture capture{{tracer, objects, session, shown}};
  WrapperFakePorts ports;
  ButtonWrapperServices services{{tracer, shown, objects, capture, ports}};
};

TEST_F(WrapperServicesTest, OnlyTheKeysThatHoldTheParentsSearchKeyAreCleared) {
  struct KeyRow {
    const char* what;
    const char* parentKey;
    const char* alias;
    std::function<void(FakeObject&)> item;
    // The exact user property writes expected, in order. CompanyName and Companies never appear
    // here even when they change, so their values are checked on the item itself.
    std::vector<std::string> written;
    const char* companyName;  // after the call
    const char* companies;
  };
  const auto contact = [](const char* key, const char* company) {
    // Copies key and company, because the returned function runs long after this call's parameters
    // are gone.
    return [=](FakeObject& item) {
      item.With("MessageClass", Variant("IPM.Contact.QVContact"))
          .With("qvPrimaryCompanySearchKey", Variant(key))
          .With("qvPrimaryCompanyEntryID", Variant("E"))
          .With("CompanyName", Variant(company))
          .With("Companies", Variant("Acme"));
    };
  };
  // In the first row the item's key K1 equals the parent's K1, so both key fields are emptied, and
  // CompanyName "Acme" equals the parent's and goes too. With "K2" nothing changes. With company
  // "Bolt" the keys go but the name stays, since it is not the parent's.
  const std::vector<KeyRow> rows = {
      {"the parent's key: both fields and the company name", "K1", "Companies", contact("K1", "Acme"),
       {"qvPrimaryCompanySearchKey=", "qvPrimaryCompanyEntryID="}, "", "Acme"},
      {"another parent's key stays", "K1", "Companies", contact("K2", "Acme"), {}, "Acme", "Acme"},
      {"another company name stays", "K1", "Companies", contact("K1", "Bolt"),
       {"qvPrimaryCompanySearchKey=", "qvPrimaryCompanyEntryID="}, "Bolt", "Acme"},
      {"not the accounts alias: the company name stays", "K1", "Contacts",
       [](FakeObject& item) {
         // The item has no entry ID field, so one write is expected where the contact rows have
         // two. CompanyName does equal the parent's here; it survives because the alias is
         // "Contacts" and not the accounts alias.
         item.With("MessageClass", Variant("IPM.Contact")).With("qvPrimaryContactSearchKey", Variant("K1"))
             .With("CompanyName", Variant("Acme"));
       },
       {"qvPrimaryContactSearchKey="}, "Acme", ""},
      {"the parent fields", "K1", "Contacts",
       [](FakeObject& item) {
         item.With("MessageClass", Variant("IPM.Task")).With("qvParentSearchKey", Variant("K1"))
             .With("qvParentFullName", Variant("Ada")).With("CompanyName", Variant("Acme"));
       },
       {"qvParentSearchKey=", "qvParentFullName="}, "Acme", ""},
      {"an empty parent key: only an activity's Companies", "", "Companies",
       [](FakeObject& item) {
         // Both search keys are empty, just like the parent's, yet no write is expected: two empty
         // keys do not count as a match. Companies still goes from "Acme" to empty, while
         // CompanyName stays.
         item.With("MessageClass", Variant("IPM.Activity")).With("qvPrimaryCompanySearchKey", Variant(""))
             .With("qvParentSearchKey", Variant("")).With("CompanyName", Variant("Acme"))
             .With("Companies", Variant("Acme"));
       },
       {}, "Acme", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The ports are shared by all rows, so the log has to be emptied or the writes of earlier rows
    // would count against this one.
    ports.calls.clear();
    auto item = FakeObject::Make("Item");
    // Gives each item a Companies member before the row's own setup runs, so the check at the end
    // has something to read. Rows that set the field themselves override this.
    item->With("Companies", Variant(""));
    row.item(*item);
    auto parent = Item("Acme", "IPM.Contact.QVCompany");
    parent->With("SearchKey", Variant(row.parentKey)).With("CompanyName", Variant("Acme"));
    services.ClearPrimaryKey(Variant(ObjectPtr(item)), row.alias, Variant(ObjectPtr(parent)));
    EXPECT_EQ(ports.calls, row.written);
    EXPECT_EQ(item->Value("CompanyName").Text(), row.companyName);
    EXPECT_EQ(item->Value("Companies").Text(), row.companies);
  }
}

TEST_F(WrapperServicesTest, TheSelectionIsLinkedOnlyFromAContactFolder) {
  auto item = Item("Project X", "IPM.Task");
  explorer->With("Selection", Variant(ObjectPtr(MakeList("Selection", {Variant(ObjectPtr(Item("Ada"))),
                                                                     Variant(ObjectPtr(Item("Bea")))}))));
  // The explorer holds this same folder object, so changing its DefaultMessageClass later is
  // enough to turn the current folder into a contact folder.
  auto folder = FakeObject::Make("MAPIFolder");
  folder->With("DefaultMessageClass", Variant("IPM.Note"));
  explorer->With("CurrentFolder", Variant(ObjectPtr(folder)));
  const Variant wrapper(ObjectPtr(FakeObject::Make("clsCommandBarButton")));
  services.AddSelectionAsLinks(wrapper, Variant(ObjectPtr(item)));
  EXPECT_TRUE(ports.calls.empty());

  folder->With("DefaultMessageClass", Variant("IPM.Contact"));
  services.AddSelectionAsLinks(wrapper, Variant(ObjectPtr(item)));
  EXPECT_EQ(ports.calls, (std::vector<std::string>{"link Ada to Project X", "link Bea to Project X"}));
  // The prompts are not cleared in between, so this also shows that the refusal for the mail
  // folder was silent.
  EXPECT_TRUE(shown.prompts.empty());

  // The failing read must not escape to the caller: the service is expected to turn it into a
  // single prompt.
  explorer->WithGetter("Selection", [](Args&) -> Variant { Raise(err::ObjectNotSet, "Explorer", "no selection"); });
  services.AddSelectionAsLinks(wrapper, Variant(ObjectPtr(item)));
  ASSERT_EQ(shown.prompts.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix:
  // the method's name, then the source of the error.
  EXPECT_EQ(shown.prompts[0].rfind("AddSelectionAsLinks - Explorer", 0), 0u) << shown.prompts[0];
}

TEST_F(WrapperServicesTest, TheTabPagesSelectedItemIsOpenedAndHandedBackButNeverTheWindowsOwn) {
  auto ada = Item("Ada");
  ada->With("EntryID", Variant("ADA")).With("Alias", Variant("Contacts"));
  auto acme = Item("Acme", "IPM.Contact.QVCompany");
  acme->With("EntryID", Variant("ACME")).With("Alias", Variant("Companies"));
  auto bolt = Item("Bolt", "IPM.Contact.QVCompany");
  bolt->With("EntryID", Variant("BOLT")).With("Alias", Variant("Companies"));
  // Only Acme can be fetched by ID. Bolt can reach the result only through the active window,
  // which tells the two routes apart.
  ports.itemsById["ACME"] = Variant(ObjectPtr(acme));

  auto pages = FakeWrapper::Make("clsMultiPage");
  pages->With("ViewControl", Variant("vcCompanies")).With("Folder", Variant::Nothing());
  auto viewControl = FakeObject::Make("ViewCtl");
  ports.viewControl = Variant(ObjectPtr(viewControl));
  auto owner = FakeWrapper::Make("clsContactItem");
  auto button = FakeObject::Make("CommandBarButton");
  auto buttonWrapper = FakeWrapper::Make("clsCommandBarButton");
  buttonWrapper->With("GetClassItem", Variant(ObjectPtr(button))).With("ParentItemClass", Variant(ObjectPtr(owner)));

  // What the routing does with the window the Open makes.
  enum class Routing { HandsBack, ShowsOther, ShowsOwn, KillNext2, Nothing };
  struct OpenRow {
    const char* what;
    const char* tag;
    const char* caption;
    const char* pageFolder;  // "" for none
    Routing routing;
    const char* result;      // subject, "" for Nothing
    const char* alias;       // asked of the routing
  };
  // The alias comes from the page's folder first, then the tag, then the caption: "Open Companies
  // " from its sixth character, without the trailing space, gives "Companies". Ada's alias is
  // "Contacts", so in the row that shows the window's own item the alias fits and only the
  // own-item rule can turn it down. Bolt is turned down under "Contacts" because its alias is
  // "Companies".
  const std::vector<OpenRow> rows = {
      {"the routing hands the item back", "QV Open;Alias=Companies", "Open Item", "", Routing::HandsBack, "Acme",
       "Companies"},
      {"the page's folder names the alias", "QV Open;Alias=Contacts", "Open Contact", "Companies", Routing::HandsBack,
       "Acme", "Companies"},
      {"the caption from its sixth character", "QV Open", "Open Companies ", "", Routing::HandsBack, "Acme",
       "Companies"},
      {"another item of the page's folder in front", "QV Open;Alias=Companies", "", "", Routing::ShowsOther, "Bolt",
       "Companies"},
      {"the window still shows its own item", "QV Open;Alias=Contacts", "", "", Routing::ShowsOwn, "", "Contacts"},
      {"another item, but of another folder", "QV Open;Alias=Contacts", "", "", Routing::ShowsOther, "",
       "Contacts"},
      {"Kill Next2: the capture is refused", "QV Open;Alias=Companies", "", "", Routing::KillNext2, "", "Companies"},
      {"nothing opened", "QV Open;Alias=Companies", "", "", Routing::Nothing, "", "Companies"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    shown.prompts.clear();
    button->With("Tag", Variant(row.tag)).With("Caption", Variant(row.caption));
    auto folder = FakeObject::Make("MAPIFolder");
    folder->With("Name", Variant(row.pageFolder));
    // An empty name starts with the terminating zero, which counts as false, so the page gets no
    // folder at all rather than one without a name.
    pages->With("Folder", *row.pageFolder ? Variant(ObjectPtr(folder)) : Variant::Nothing());
    ports.tabPages = Variant(ObjectPtr(pages));
    // Each row starts with Ada in front, since earlier rows may have left Bolt's window or none.
    activeWindow = Variant(ObjectPtr(Window(ada)));
    std::string asked;
    // Captures this row's locals by reference, so it is valid only within this pass of the loop.
    // The next row, and the code after the loop, replace it before Open is called again.
    viewControl->WithGetter("Open", [&](Args&) {
      // The alias has to be read while Open is running, because the service has blanked it again
      // by the time it returns.
      asked = general->CommandBarOpenAssociated;
      switch (row.routing) {
        case Routing::HandsBack: general->CommandBarOpenItem = "ACME"; break;
        case Routing::ShowsOther: activeWindow = Variant(ObjectPtr(Window(bolt))); break;
        case Routing::ShowsOwn: break;
        case Routing::KillNext2:
          // The item is handed back just as in the successful rows, so the empty result can only
          // come from the "Kill Next2" state.
          general->CommandBarOpenItem = "ACME";
          session.ActivityState = Variant("Kill Next2");
          break;
        case Routing::Nothing: activeWindow = Variant::Nothing(); break;
      }
      return Variant();
    });
    const Variant result =
        services.GetAssociatedItemFromViewControl(Variant(ObjectPtr(buttonWrapper)), Variant::Nothing(), false);
    EXPECT_EQ(result.HoldsObject() ? GetMember(result, "Subject").Text() : std::string(), row.result);
    EXPECT_EQ(asked, row.alias);
    EXPECT_EQ(shown.prompts.size(), row.routing == Routing::KillNext2 ? 1u : 0u);
    // The general object and the session outlive the call, so the alias, the handed-back ID and
    // the activity state must all be empty again on every outcome, the refused one included.
    // Otherwise the next open would pick up leftovers.
    EXPECT_TRUE(general->CommandBarOpenAssociated.empty());
    EXPECT_TRUE(general->CommandBarOpenItem.empty());
    EXPECT_EQ(session.ActivityState.Text(), "");
  }

  // "VC Open" asks the routing to let the window show.
  std::string mode;
  // Reads the state during Open for the same reason as the alias above: it is only set for the
  // length of the call. The true passed as the last argument is what asks for it.
  viewControl->WithGetter("Open", [&](Args&) {
    mode = session.ActivityState.Text();
    return Variant();
  });
  services.GetAssociatedItemFromViewControl(Variant(ObjectPtr(buttonWrapper)), Variant(ObjectPtr(owner)), true);
  EXPECT_EQ(mode, "VC Open");

  // Without tab pages nothing is opened.
  ports.tabPages = Variant::Nothing();
  bool opened = false;
  // The view control is still in place, so the missing tab pages alone must keep Open from being
  // called.
  viewControl->WithGetter("Open", [&](Args&) {
    opened = true;
    return Variant();
  });
  EXPECT_TRUE(services.GetAssociatedItemFromViewControl(Variant(ObjectPtr(buttonWrapper)), Variant(ObjectPtr(owner)), false)
                  .IsNothing());
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace qv::commands
