/*
 * Runs a FolderPropertyPageHook against scripted neighbours to check when it adds a page to an
 * options dialog, what it passes to the page component and which captions it rewrites. A test
 * changes fields of the fake and then calls Show(), which hands the fixture's page collection and
 * folder to OptionsPagesAdd. The table of rows covers the decision to add a page, and the single
 * tests after it cover arguments, errors and retitling. Pages and recorded InitPage calls pile up
 * over repeated Show() calls in one test, so later expectations count from what is already there.
 */
#include "addin/session/folder_property_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/error.h"
#include "platform/outlook/misc_objects.h"

namespace qv::session {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakePtr;

// Session and Other both yield the same root folder and differ only in what IsSessionRoot answers.
// With Raises the root is found but comparing it fails.
enum class PageRoot { None, Session, Other, Raises };
// Unknown makes InfoStoreOf return Nothing; Public and Mailbox return the same store object and
// differ only in IsMailboxStore.
enum class PageStore { Unknown, Public, Mailbox };

// The session as the hook sees it for one folder.
class PageNeighboursFake : public PropertyPageNeighbours {
 public:
  // The defaults describe a folder that gets a page, so a test changes only the condition it is
  // about.
  bool pst = false;
  bool pstRaises = false;
  std::string location = "Exch-Online";
  bool online = true;
  bool useParameter = true;
  bool found = true;
  bool creatable = true;
  PageRoot root = PageRoot::Session;
  PageStore store = PageStore::Public;
  FakePtr component = FakeObject::Make("Quorvel");
  FakePtr rootFolder = FakeObject::Make("Folder");
  FakePtr infoStore = FakeObject::Make("InfoStore");
  Variant client = Variant(ObjectPtr(FakeObject::Make("ClientObject")));
  bool clientRaises = false;
  int created = 0;

  bool OnLine() override { return online; }
  bool IsPSTstore(const Variant&) override {
    if (pstRaises) Raise(91, "Quorvel", "No store");
    return pst;
  }
  std::string StoreLocation() override { return location; }
  bool UseFolderPropertyPage() override { return useParameter; }
  bool PropertyPageFound() override { return found; }
  Variant CreatePageComponent() override {
    // Raising before the count goes up means created holds successful creations only.
    if (!creatable) Raise(429, "Quorvel", "ActiveX component can't create object");
    ++created;
    return Variant(ObjectPtr(component));
  }
  Variant QvRootFromSubFolder(const Variant&) override {
    return root == PageRoot::None ? Variant::Nothing() : Variant(ObjectPtr(rootFolder));
  }
  bool IsSessionRoot(const Variant& r) override {
    if (root == PageRoot::Raises) Raise(91, "Quorvel", "No root");
    // The hook must ask about the very object that QvRootFromSubFolder returned, not another
    // wrapper or the folder itself.
    EXPECT_EQ(r.AsObject(), ObjectPtr(rootFolder));
    return root == PageRoot::Session;
  }
  Variant InfoStoreOf(const Variant&) override {
    return store == PageStore::Unknown ? Variant::Nothing() : Variant(ObjectPtr(infoStore));
  }
  bool IsMailboxStore(const Variant&) override { return store == PageStore::Mailbox; }
  Variant GlobalClientObject() override {
    if (clientRaises) Raise(91, "Quorvel", "No ClientObject");
    return client;
  }
};

// Rows fill this by position, and four bools stand side by side, so swapping two of them still
// compiles and silently tests another case.
struct PageRow {
  const char* what;
  bool pst;
  std::string location;
  bool online;
  bool useParameter;
  bool found;
  bool creatable;
  PageRoot root;
  PageStore store;
  bool added;
};

const std::vector<PageRow>& PageRows() {
  // A personal folders file skips the online, parameter and start-up checks: "PST-Offline" with
  // all three false still gets a page, while "Exch-Online" with only online false gets none.
  // Creation can still fail for it, as the "PST-Online" row shows. An unknown store counts as
  // acceptable; only a known mailbox store rules the page out.
  static const std::vector<PageRow> rows = {
      {"public folder of the set, online", false, "Exch-Online", true, true, true, true, PageRoot::Session,
       PageStore::Public, true},
      {"the same while Exchange is offline", false, "Exch-Offline", true, true, true, true, PageRoot::Session,
       PageStore::Public, false},
      {"the offline location in another letter case", false, "EXCH-OFFLINE", true, true, true, true,
       PageRoot::Session, PageStore::Public, false},
      {"the CDO session offline", false, "Exch-Online", false, true, true, true, PageRoot::Session,
       PageStore::Public, false},
      {"the parameter off", false, "Exch-Online", true, false, true, true, PageRoot::Session, PageStore::Public,
       false},
      {"the component not found at start-up", false, "Exch-Online", true, true, false, true, PageRoot::Session,
       PageStore::Public, false},
      {"a personal folders file, parameter off and component not found then", true, "PST-Offline", false, false,
       false, true, PageRoot::Session, PageStore::Public, true},
      {"a personal folders file whose component cannot be made now", true, "PST-Online", true, true, true, false,
       PageRoot::Session, PageStore::Public, false},
      {"a folder of the set in a mailbox", false, "Mailbox-Online", true, true, true, true, PageRoot::Session,
       PageStore::Mailbox, false},
      {"a folder of another folder set", false, "Exch-Online", true, true, true, true, PageRoot::Other,
       PageStore::Public, false},
      {"a folder of no folder set", false, "Exch-Online", true, true, true, true, PageRoot::None, PageStore::Public,
       false},
      {"a root that cannot be compared", false, "Exch-Online", true, true, true, true, PageRoot::Raises,
       PageStore::Public, false},
      {"a folder whose store cannot be found", false, "Exch-Online", true, true, true, true, PageRoot::Session,
       PageStore::Unknown, true},
  };
  return rows;
}

class FolderPropertyPageTest : public ::testing::Test {
 protected:
  modQVL::ExecutionLog tracer;
  runtime::test::FakeTranslator translator;
  PageNeighboursFake neighbours;
  // Has to stay below neighbours, translator and tracer, because members are initialised in
  // declaration order and the hook is built from these three.
  FolderPropertyPageHook hook{neighbours, translator, tracer};
  std::shared_ptr<outlook::PropertyPages> pages = std::make_shared<outlook::PropertyPages>();
  Variant folder = Variant(ObjectPtr(FakeObject::Make("MAPIFolder")));
  std::vector<Args> inits;

  void SetUp() override {
    // Keeps a copy of each call's arguments, so inits shows both whether the component was
    // initialised and with what.
    neighbours.component->WithGetter("InitPage", [this](Args& a) {
      inits.push_back(a);
      return Variant();
    });
  }
  void Show() { hook.OptionsPagesAdd(Variant(ObjectPtr(pages)), folder); }
};

class FolderPropertyPageRowTest : public FolderPropertyPageTest, public ::testing::WithParamInterface<PageRow> {};

TEST_P(FolderPropertyPageRowTest, AddsThePageOnlyForTheSessionsOwnFolders) {
  const PageRow& row = GetParam();
  neighbours.pst = row.pst;
  neighbours.location = row.location;
  neighbours.online = row.online;
  neighbours.useParameter = row.useParameter;
  neighbours.found = row.found;
  neighbours.creatable = row.creatable;
  neighbours.root = row.root;
  neighbours.store = row.store;
  Show();
  if (row.added) {
    // ASSERT stops the test here when no page was added, so the index 0 reads below never touch an
    // empty list.
    ASSERT_EQ(pages->Pages().size(), 1u) << row.what;
    EXPECT_EQ(pages->Pages()[0].page.ToString(), kPropertyPageProgId) << row.what;
    EXPECT_EQ(pages->Pages()[0].title, "Quorvel") << row.what;
    EXPECT_EQ(inits.size(), 1u) << row.what;
  } else {
    EXPECT_TRUE(pages->Pages().empty()) << row.what;
    EXPECT_TRUE(inits.empty()) << row.what;
  }
}

// GoogleTest names the instances by index, which is why each expectation prints row.what to
// identify the failing row.
INSTANTIATE_TEST_SUITE_P(Folders, FolderPropertyPageRowTest, ::testing::ValuesIn(PageRows()));

TEST_F(FolderPropertyPageTest, TheComponentGetsTheSessionsClientObjectAndTheFolder) {
  Show();
  ASSERT_EQ(inits.size(), 1u);
  ASSERT_EQ(inits[0].size(), 2u);
  EXPECT_EQ(inits[0][0].AsObject(), neighbours.client.AsObject());
  EXPECT_EQ(inits[0][1].AsObject(), folder.AsObject());
}

TEST_F(FolderPropertyPageTest, EachDialogMakesItsOwnComponent) {
  Show();
  Show();
  // The fake hands out the same component object every time, so the counter, not object identity,
  // proves that two were requested.
  EXPECT_EQ(neighbours.created, 2);
  EXPECT_EQ(inits.size(), 2u);
}

TEST_F(FolderPropertyPageTest, AComponentThatRefusesTheSessionAddsNoPage) {
  // The error must stay inside the hook, and a component whose InitPage failed must not leave a
  // page behind.
  neighbours.component->WithGetter("InitPage", [](Args&) -> Variant { Raise(5, "QuorvelPP", "Invalid call"); });
  Show();
  EXPECT_TRUE(pages->Pages().empty());
}

TEST_F(FolderPropertyPageTest, APersonalFileThatCannotBeToldFallsBackOnTheOtherTests) {
  neighbours.pstRaises = true;
  Show();
  EXPECT_EQ(pages->Pages().size(), 1u);
  // With found false, a folder known to be in a personal file would still get a page. The count
  // staying at 1 therefore shows that the failed check is taken as "not a personal file".
  neighbours.found = false;
  Show();
  EXPECT_EQ(pages->Pages().size(), 1u);
}

TEST_F(FolderPropertyPageTest, TheComponentsOwnPageIsRetitled) {
  // The brackets show that both the caption searched for and the new one go through the
  // translator: "[Quorvel Folder Setup]" becomes "[Quorvel]".
  translator.translate = [](const std::string& text) { return "[" + text + "]"; };
  auto other = FakeObject::Make("PropertyPage");
  other->With("Caption", Variant("Other Page"));
  auto setup = FakeObject::Make("PropertyPage");
  setup->With("Caption", Variant("[Quorvel Folder Setup]"));
  auto second = FakeObject::Make("PropertyPage");
  second->With("Caption", Variant("[Quorvel Folder Setup]"));
  pages->Add(Variant(ObjectPtr(other)), "Other");
  pages->Add(Variant(ObjectPtr(setup)), "");
  pages->Add(Variant(ObjectPtr(second)), "");
  Show();
  EXPECT_EQ(other->Value("Caption").ToString(), "Other Page");
  EXPECT_EQ(setup->Value("Caption").ToString(), "[Quorvel]");
  // Only the first matching page is retitled; a later one with the same caption keeps it.
  EXPECT_EQ(second->Value("Caption").ToString(), "[Quorvel Folder Setup]");
  // Three pages added by the test plus the hook's own.
  EXPECT_EQ(pages->Pages().size(), 4u);
}

TEST_F(FolderPropertyPageTest, PagesAreRetitledAlsoForAMailboxFolderButNotForAForbiddenOne) {
  auto setup = FakeObject::Make("PropertyPage");
  setup->With("Caption", Variant("Quorvel Folder Setup"));
  pages->Add(Variant(ObjectPtr(setup)), "");
  // An offline location ends the hook's work before retitling, whereas the mailbox store tried
  // next only prevents adding a page. The final count of 1 is the page this test put in itself.
  neighbours.location = "Exch-Offline";
  Show();
  EXPECT_EQ(setup->Value("Caption").ToString(), "Quorvel Folder Setup");
  neighbours.location = "Mailbox-Online";
  neighbours.store = PageStore::Mailbox;
  Show();
  EXPECT_EQ(setup->Value("Caption").ToString(), "Quorvel");
  EXPECT_EQ(pages->Pages().size(), 1u);
}

TEST_F(FolderPropertyPageTest, TheHubsClientObjectIsNothingWhenItCannotBeRead) {
  EXPECT_EQ(hook.ClientObject().AsObject(), neighbours.client.AsObject());
  // The second call sees the change, so the hook asks its neighbours each time instead of keeping
  // the first answer, and turns the error into Nothing.
  neighbours.clientRaises = true;
  EXPECT_TRUE(hook.ClientObject().IsNothing());
}

TEST_F(FolderPropertyPageTest, RunScriptsDoesNothing) {
  // The result is an Empty Variant, which is distinct from the Nothing that ClientObject gives on
  // failure.
  EXPECT_TRUE(FolderPropertyPageHook::RunScripts(Variant("x.vbs"), Variant::Nothing(), Variant::Nothing()).IsEmpty());
}

}  // namespace
}  // namespace qv::session
