/*
 * Loads a folder set from a tree built for each test and checks both ways of getting it: walking
 * the folders marked by a folder-location message, and reading the cache kept in a property of the
 * startup defaults post. A complete walk writes that cache when the setup, connection and status
 * window allow it, and the next load takes it instead of walking. After either way the script
 * runs, and the load fails if there is no Users class. The tests share one model, so they begin a
 * new set before loading a second time.
 */
#include "addin/folders/folder_set_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "addin/folders/folder_cache_read.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "addin/runtime/error_report.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/windows/message_box.h"

namespace qv::folders::test {
namespace {

// The store session's folder conversions, except that comparing a folder
// of the name the test gives raises (its folder-location message cannot be
// looked up).
class FailingConversions : public stores::FolderConversions {
 public:
  explicit FailingConversions(stores::FolderConversions& inner) : inner_(inner) {}
  // Empty by default, so all calls pass straight through until a test names a folder.
  std::string failingName;
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override {
    return inner_.MapiFolder2OutlookFolder(cdoFolder);
  }
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override {
    // Only the first of the two folders is looked at, so the order in which the walk passes them
    // decides which comparison fails.
    if (!failingName.empty() && GetMember(first, "Name").ToString() == failingName) {
      // The source given here is what the message to the user is expected to begin with, after the
      // name of the procedure.
      throw AutomationError(0x80040115, "Redemption", "The folder cannot be reached");
    }
    return inner_.IsSameFolderOrItem(first, second);
  }
  std::string GetFolderPath(const Variant& folder) override { return inner_.GetFolderPath(folder); }
  Variant ResolveFolder(const Variant& folder) override { return inner_.ResolveFolder(folder); }
  Variant ValidMAPIfolder(const Variant& folder) override { return inner_.ValidMAPIfolder(folder); }

 private:
  stores::FolderConversions& inner_;
};

// The builder's tree in walk order: the root (its marker), the dozen
// system folders, and "Users" below "System".
std::vector<std::string> BuilderWalkOrder() {
  // Parents come before their subfolders and a branch is finished before its neighbour starts, so
  // Users follows System directly and not after all system folders.
  std::vector<std::string> aliases = {kRootFolderAlias};
  for (const std::string& name : mapi::testing::StoreBuilder::SystemFolderNames()) {
    aliases.push_back(name);
    if (name == "System") aliases.push_back(kUsersAlias);
  }
  return aliases;
}

class FolderSetLoadTest : public FolderTableTest {
 protected:
  void SetUp() override {
    FolderTableTest::SetUp();
    UseRoot();
    general->With("SetupAs", Variant("Exch-Online"));
    // The cache is stored on this post, so it has to exist below the root before a load can write
    // or read it.
    post = mapi::testing::AddMessage(*store.root, kStartupDefaultsSubject, kStartupDefaultsClass);
    // The cache is only rewritten with the status window loaded, so this is the normal state and
    // one case below turns it off.
    status.loaded = true;
  }
  bool Load() { return loader.GetQuorvelFolders(); }
  static void SetField(const mapi::MessagePtr& m, const std::string& name, mapi::PropType type,
                       mapi::PropValue value) {
    // The message is loaded again by its id, changed and saved, so the field is in the store when
    // the loader reads it; the object passed in is not written to.
    mapi::MessagePtr fresh = mapi::Message::Load(m->GetStore(), m->Id());
    fresh->Set(fresh->NamedTag(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), type, true),
               std::move(value));
    fresh->SaveChanges(true);
  }
  mapi::MessagePtr LocationOf(const std::string& folder) {
    // Users is not among the system folders the builder gives by name. It is reached as the first
    // subfolder of System, which holds while the builder makes it before any other there.
    mapi::FolderPtr f = folder == "Users" ? store.System("System")->Subfolders().front() : store.System(folder);
    // Returns from inside the loop with the first message, and gives null for a folder that has
    // none.
    for (const mapi::MessagePtr& m : f->Messages(true)) return m;
    return nullptr;
  }
  // Allows the test to stand in a failing comparison.
  FailingConversions failing{storeFolders};
  // `failing` takes the place of the store's conversions in what the loader is given, so a test
  // can make one comparison raise without touching the rest of the session.
  DefinitionStoreNeighbours loadNeighbours{tracer,     objects, boxes,  translator, status, StoreSessionTest::neighbours,
                                           rootSearch, failing, fields, rights};
  FolderCacheReader reader{model, tables, loadNeighbours, loadSession};
  // Built on the members above it, the reader and the neighbours among them, so it has to be
  // declared after them.
  FolderSetLoader loader{model, tables, reader, loadNeighbours, loadSession};
  mapi::MessagePtr post;
};

TEST_F(FolderSetLoadTest, TheWalkLoadsEveryMarkedFolderInTreeOrderAndWritesTheCache) {
  ASSERT_TRUE(Load());
  // The order is compared as well as the contents, because for two folders with the same alias the
  // first one in walk order wins.
  EXPECT_EQ(Aliases(model.Folders()), BuilderWalkOrder());
  const std::string storeId = mapi::ToHex(store.root->GetStore()->EntryId());
  EXPECT_EQ(model.Folders().Item("Companies")->FolderID(), mapi::ToHex(store.System("Companies")->EntryId()));
  EXPECT_EQ(model.Folders().Item(kRootFolderAlias)->FolderID(), mapi::ToHex(store.root->EntryId()));
  for (const FolderClassPtr& cls : model.Folders().Classes()) EXPECT_EQ(cls->StoreID(), storeId) << cls->FolderAlias();
  EXPECT_TRUE(model.Folders().Item("Contacts")->HoldsFolder()) << "a main folder is opened while loading";
  EXPECT_FALSE(model.Folders().Item("Products")->HoldsFolder());
  // The script runs exactly once per load and is told the state of the connection and the setup
  // text.
  ASSERT_EQ(loadSession.scripts.size(), 1u);
  EXPECT_TRUE(loadSession.scripts[0].online);
  EXPECT_EQ(loadSession.scripts[0].storeLocation, "Exch-Online");
  EXPECT_EQ(loadSession.languageChecks.size(), 1u);
  EXPECT_FALSE(loadSession.cancel);
  auto cache = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(cache) << "the cache was rewritten from the walk";
  EXPECT_EQ(Aliases(*cache).size(), BuilderWalkOrder().size());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderSetLoadTest, TheNextLoadTakesTheCache) {
  ASSERT_TRUE(Load());
  // A folder the walk would find now is not seen: the set comes from the cache.
  mapi::testing::AddFolderLocation(*store.root->CreateSubfolder("Later", "IPF.Note"), "Later");
  // Drops the loaded set from memory, so the second load has to fetch it again; the cache on the
  // post stays.
  model.NewFolderSet();
  ASSERT_TRUE(Load());
  EXPECT_EQ(Aliases(model.Folders()), BuilderWalkOrder());
  EXPECT_EQ(loadSession.scripts.size(), 2u) << "the script runs after either path";
}

// The comparison for Specs raises, so Sheets is left out while Old below it is still loaded. The
// expected order therefore has Specs and Old, but no Sheets, right after Products.
TEST_F(FolderSetLoadTest, AWalkThatCouldNotReadAFolderLoadsTheRestButLeavesTheCache) {
  // Products\Specs\Sheets\Old: looking Sheets up below Specs fails.
  mapi::FolderPtr specs = store.System("Products")->CreateSubfolder("Specs", "IPF.Note");
  mapi::testing::AddFolderLocation(*specs, "Specs");
  mapi::FolderPtr sheets = specs->CreateSubfolder("Sheets", "IPF.Note");
  mapi::testing::AddFolderLocation(*sheets, "Sheets");
  mapi::testing::AddFolderLocation(*sheets->CreateSubfolder("Old", "IPF.Note"), "Old");
  failing.failingName = "Specs";
  ASSERT_TRUE(Load());
  std::vector<std::string> expected = BuilderWalkOrder();
  expected.insert(std::find(expected.begin(), expected.end(), "Products") + 1, {"Specs", "Old"});
  EXPECT_EQ(Aliases(model.Folders()), expected) << "below and after the failing folder the walk goes on";
  ASSERT_EQ(boxes.shown.size(), 1u);
  // rfind with start 0 can only match at the very beginning, so this tests how the text starts
  // without fixing the rest of it.
  EXPECT_EQ(boxes.shown[0].prompt.rfind("OutlookFoldersHierarchy - Redemption", 0), 0u);
  EXPECT_EQ(StoredText(post, kFolderCacheProperty), "") << "a partial walk is not handed to every user";
}

struct RewriteCase {
  const char* what;
  bool online;
  const char* setupAs;
  bool statusLoaded;
  bool rewritten;
};

TEST_F(FolderSetLoadTest, TheCacheIsRewrittenOnlineOrOutsideExchangeWithTheStatusWindowUp) {
  const std::vector<RewriteCase> cases = {
      {"Exchange online", true, "Exch-Online", true, true},
      {"Exchange offline", false, "Exch-Offline", true, false},
      {"personal folders file", false, "PST-Online", true, true},
      {"no status window", true, "Exch-Online", false, false},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the property does two things: the load has to walk, and any text found afterwards
    // must have been written by this turn.
    StoreText(post, kFolderCacheProperty, "");
    model.NewFolderSet();
    loadSession.online = c.online;
    general->With("SetupAs", Variant(c.setupAs));
    status.loaded = c.statusLoaded;
    ASSERT_TRUE(Load());
    // Outside Exchange the connection does not count: the personal file is rewritten although
    // `online` is False. Without the status window even an online load leaves the cache alone.
    EXPECT_EQ(!StoredText(post, kFolderCacheProperty).empty(), c.rewritten);
  }
}

TEST_F(FolderSetLoadTest, ARefusedCacheLeavesNothingUnderTheWalk) {
  // A complete cache of too few classes, one of them no folder of the tree.
  for (const char* alias : {"Stale", kUsersAlias}) AddClass(alias, "00AB000000" + std::string(alias));
  AddClass("Root", mapi::ToHex(store.root->EntryId()));
  // Writes the three classes as a properly finished cache, so it is refused for their small number
  // and not for being incomplete.
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  model.NewFolderSet();
  ASSERT_TRUE(Load());
  // If the refused cache had already put its classes into the model, "Stale" would remain below
  // the walked set.
  EXPECT_EQ(model.Folders().Item("Stale"), nullptr);
  EXPECT_EQ(Aliases(model.Folders()), BuilderWalkOrder());
}

TEST_F(FolderSetLoadTest, AFolderOfAnAliasLoadedBeforeIsReportedAndLeftOut) {
  mapi::FolderPtr copy = store.root->CreateSubfolder("Old Contacts", "IPF.Contact");
  // The alias differs from "Contacts" only in case and still counts as the same one. The folder is
  // made after the system folders, so the walk meets it second.
  mapi::testing::AddFolderLocation(*copy, "contacts");
  ASSERT_TRUE(Load());
  EXPECT_EQ(model.Folders().Item("Contacts")->FolderID(), mapi::ToHex(store.System("Contacts")->EntryId()))
      << "the first in walk order keeps the alias";
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].prompt.find(kDuplicateFoldersText), std::string::npos);
  // The text gives the alias and then the name of the folder in brackets, so the user can tell
  // which of the two folders was left out.
  EXPECT_NE(boxes.shown[0].prompt.find("contacts (Old Contacts)"), std::string::npos);
  const auto logged = ErrorLogTexts();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "OutlookFoldersHierarchy - duplicate alias contacts (Old Contacts)"),
            logged.end());
}

TEST_F(FolderSetLoadTest, ACancelDuringTheLoadEndsItWithoutTheScript) {
  env.User().ExpectBox(kNoUsersFolderText).WithTitle("Quorvel").Answer(1);
  // Stops the walk part of the way through, before Users is reached. That is why the box about the
  // missing Users folder is expected here as well.
  loadSession.cancelAtQuestion = 4;
  EXPECT_FALSE(Load());
  EXPECT_TRUE(loadSession.scripts.empty());
  EXPECT_TRUE(loadSession.cancel);
  EXPECT_LT(model.Folders().Count(), static_cast<std::int32_t>(BuilderWalkOrder().size()));
}

TEST_F(FolderSetLoadTest, NoFoldersAtAllIsToldTwice) {
  // This folder has neither a folder-location message nor a startup defaults post, so both the
  // walk and the cache come up empty.
  mapi::FolderPtr empty = store.mailbox->Root()->CreateSubfolder("Empty", "IPF.Note");
  general->With("QuorvelFolder", OutlookFolder(empty));
  env.User().ExpectBox(kNoUsersFolderText).WithTitle("Quorvel").Answer(1);
  EXPECT_FALSE(Load());
  // The two messages take different routes: this one comes through the boxes given to the model,
  // the one about Users through the user prompt of the environment. Each is counted where it
  // arrives.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, kUnableToLoadFoldersText);
  EXPECT_TRUE(loadSession.cancel);
  EXPECT_TRUE(loadSession.scripts.empty());
  EXPECT_EQ(env.User().Boxes().size(), 1u);
}

TEST_F(FolderSetLoadTest, WithoutUsersTheStartStops) {
  // Removes the Users folder and leaves the rest, so the set loads and only the final test for
  // Users stops the start. The script has run by then, unlike with an empty tree.
  store.System("System")->Subfolders().front()->Delete();
  env.User().ExpectBox(kNoUsersFolderText).WithTitle("Quorvel").Answer(1);
  EXPECT_FALSE(Load());
  EXPECT_TRUE(loadSession.cancel);
  EXPECT_EQ(loadSession.scripts.size(), 1u) << "the script ran before the test";
  ASSERT_EQ(env.User().Boxes().size(), 1u);
  // Masks out all but the icon bits of the message box style, so the choice of buttons does not
  // matter here.
  EXPECT_EQ(env.User().Boxes()[0].request.style & 0xF0, win::mb::Exclamation);
}

TEST_F(FolderSetLoadTest, TheFieldsOfAFolderLocationMessageFillTheClass) {
  mapi::MessagePtr contacts = LocationOf("Contacts");
  // The empty string in the middle must be dropped and the order of the others kept. That the list
  // is not empty also decides RegardingToolBar, which is not set on this message: True here, False
  // for Products.
  SetField(contacts, "DefaultToolBarItems", mapi::PT_MV_STRING8, mapi::PropValue::MultiString({"Save", "", "Links"}));
  // Repeated entries are found without regard to case and the first spelling stays: "name=locked"
  // goes and "Name=Locked" remains. The empty one is dropped too.
  SetField(contacts, "FieldAttributes", mapi::PT_MV_STRING8,
           mapi::PropValue::MultiString({"Name=Locked", "name=locked", "", "Phone=Hidden"}));
  SetField(contacts, "SaveAndCloseButton", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(true));
  SetField(contacts, "IncludeInLinks", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(true));
  // Contacts has no Associations field, so this value must be ignored.
  SetField(contacts, "AssociatedFields", mapi::PT_MV_STRING8, mapi::PropValue::MultiString({"CompanyName"}));
  mapi::MessagePtr tasks = LocationOf("Tasks");
  SetField(tasks, "Enabled", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(false));
  SetField(tasks, "GeneralDetails", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(true));
  SetField(tasks, "DefaultToolBar", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(false));
  SetField(tasks, "RegardingToolBar", mapi::PT_BOOLEAN, mapi::PropValue::Boolean(false));
  // A single element gives no pair and the class ends up with an empty list. The field is there,
  // however, and that is enough for AssociatedFields of the same message to be read.
  SetField(tasks, "Associations", mapi::PT_MV_STRING8, mapi::PropValue::MultiString({"Tasks"}));
  SetField(tasks, "AssociatedFields", mapi::PT_MV_STRING8, mapi::PropValue::MultiString({"Subject"}));
  SetField(tasks, "ConnectKeyField", mapi::PT_STRING8, mapi::PropValue::String("qvTaskKey"));
  mapi::FolderPtr pair = store.root->CreateSubfolder("Companies to Contacts", "IPF.Note");
  // No Associations field is set, so the pair has to be taken from the alias: "Associations
  // Companies to Contacts" gives Companies and Contacts.
  mapi::testing::AddFolderLocation(*pair, "Associations Companies to Contacts");
  mapi::FolderPtr swapped = store.root->CreateSubfolder("Tasks to Users", "IPF.Note");
  // The field names the pair in the opposite order to the alias. The result has Users first, which
  // shows that a given field wins over the alias.
  SetField(mapi::testing::AddFolderLocation(*swapped, "Associations Tasks to Users"), "Associations",
           mapi::PT_MV_STRING8, mapi::PropValue::MultiString({"Users", "Tasks"}));

  ASSERT_TRUE(Load());
  FolderClassPtr c = model.Folders().Item("Contacts");
  EXPECT_EQ(c->DefaultToolBarItems, (FolderTextList{"Save", "Links"}));
  EXPECT_TRUE(c->RegardingToolBar) << "missing, with toolbar items";
  EXPECT_EQ(c->FieldAttributes, (FolderTextList{"Name=Locked", "Phone=Hidden"})) << "a repeated entry is dropped";
  EXPECT_TRUE(c->AddSaveAndCloseButton);
  EXPECT_TRUE(c->Enabled) << "missing gives True";
  EXPECT_FALSE(c->GeneralDetails);
  EXPECT_TRUE(c->DefaultToolBar);
  EXPECT_FALSE(c->Required);
  EXPECT_TRUE(c->AssociatedFields.empty()) << "read only with Associations";
  ASSERT_EQ(model.LinkFolders().size(), 1u);
  // The list of link folders holds the same object as the set, not a second class for the folder,
  // so a change to one is seen in both.
  EXPECT_EQ(model.LinkFolders()[0], c);

  FolderClassPtr t = model.Folders().Item("Tasks");
  EXPECT_FALSE(t->Enabled);
  EXPECT_TRUE(t->GeneralDetails);
  EXPECT_FALSE(t->DefaultToolBar);
  EXPECT_FALSE(t->RegardingToolBar);
  EXPECT_TRUE(t->Associations.empty()) << "one element is no pair";
  EXPECT_EQ(t->AssociatedFields, (FolderTextList{"Subject"}));
  EXPECT_EQ(t->ConnectKeyField, "qvTaskKey");
  EXPECT_FALSE(model.Folders().Item("Products")->RegardingToolBar) << "missing, without toolbar items";

  EXPECT_EQ(model.Folders().Item("Associations Companies to Contacts")->Associations,
            (FolderTextList{"Companies", "Contacts"}));
  EXPECT_EQ(model.Folders().Item("Associations Tasks to Users")->Associations, (FolderTextList{"Users", "Tasks"}));
}

TEST_F(FolderSetLoadTest, TheDiscoveryPutsThePreviousSetBack) {
  SessionFolderSetLoading loading{model, loader};
  FolderClassPtr before = AddClass("Before", "00AB0000001");
  // Empties the model but keeps the set that was there, so that a failed discovery can put it
  // back.
  loading.BeginNewSet();
  EXPECT_EQ(model.Folders().Count(), 0);
  ASSERT_TRUE(loading.GetQuorvelFolders());
  EXPECT_EQ(model.Folders().Item("Before"), nullptr);
  loading.BeginNewSet();
  // The set put back is the one loaded just before the last BeginNewSet, not the first one with
  // "Before" in it.
  loading.RestorePreviousSet();
  EXPECT_EQ(Aliases(model.Folders()), BuilderWalkOrder());
  loading.DropSet();
  EXPECT_EQ(model.Folders().Count(), 0);
}

TEST_F(FolderSetLoadTest, TheShippedFolderSetLoadsTheSameFromTheTreeAndFromTheCache) {
  // The default folder set in a personal folders file, whose owner writes
  // the cache.
  MadeFolderSet shipped = MakeDefaultFolderSet(*client, store.file->Root(), "Shipped");
  // The made folder set gets its own post, because the cache is looked for below the folder that
  // is now the root.
  mapi::testing::AddMessage(*shipped.root, kStartupDefaultsSubject, kStartupDefaultsClass);
  general->With("QuorvelFolder", OutlookFolder(shipped.root));
  general->With("SetupAs", Variant("PST-Online"));
  ASSERT_TRUE(Load());
  EXPECT_TRUE(boxes.shown.empty());
  const std::vector<std::string> walked = Aliases(model.Folders());
  // With fewer classes than this the cache would be refused and the second load would walk again,
  // so the comparison at the end would say nothing about the cache.
  ASSERT_GE(walked.size(), static_cast<std::size_t>(kCacheMinimumClasses));
  EXPECT_EQ(walked.front(), kRootFolderAlias);
  for (const char* alias : {"Users", "Parameters", "Associations Contacts to Companies"}) {
    EXPECT_NE(model.Folders().Item(alias), nullptr) << alias;
  }
  EXPECT_EQ(model.Folders().Item("Associations Contacts to Companies")->Associations,
            (FolderTextList{"Contacts", "Companies"}));
  std::vector<FolderDefinitionRow> walkedRows;
  // The rows are taken now, because the new set below replaces these classes and the comparison
  // needs their values afterwards.
  for (const FolderClassPtr& cls : model.Folders().Classes()) walkedRows.push_back(DefinitionRowOf(*cls));
  ASSERT_FALSE(StoredText(MessageBySubject(shipped.root, kStartupDefaultsSubject, false), kFolderCacheProperty).empty());

  model.NewFolderSet();
  ASSERT_TRUE(Load());
  // Must stop the test on a difference: the loop below uses one index for the cached classes, the
  // walked aliases and the walked rows, and would run past the end if the sizes differed.
  ASSERT_EQ(Aliases(model.Folders()), walked) << "the cache gives the walk's set";
  const std::vector<FolderClassPtr> cached = model.Folders().Classes();
  for (std::size_t i = 0; i < cached.size(); ++i) {
    const FolderDefinitionRow row = DefinitionRowOf(*cached[i]);
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Values are compared as text, so a column may come back from the cache with another Variant
      // type as long as it reads the same.
      EXPECT_EQ(row[c].ToString(), walkedRows[i][c].ToString())
          << walked[i] << "." << FolderDefinitionColumns()[c].name;
    }
  }
}

}  // namespace
}  // namespace qv::folders::test
