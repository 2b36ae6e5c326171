// Creation, reset and saved defaults of folder classes: registering, the
// saved defaults written from the set or from a table, a reset with and
// without the saved defaults, the read of one class's defaults, and the
// restore of one class or all of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_class_defaults.h"
#include "addin/folders/folder_definition_table.h"
#include "addin/folders/folder_location_message.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/test_support/status_cancel_fake.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

// The saved defaults as a table the test builds from classes, read back
// anew on every read (as the root marker's text is); the root marker is
// the store's own, found among the root's hidden messages.
class DefaultsStoreFake : public FolderDefaultsStore, public FolderDefinitionCache {
 public:
  // The marker comes in as a function and not as an object, because a rewrite can replace the
  // message. Each call looks it up again, so no stale object from before the rewrite is read.
  DefaultsStoreFake(std::function<Variant()> marker) : marker_(std::move(marker)) {}
  std::string xml;
  int reads = 0;
  std::vector<bool> writes;  // the savedDefaults of each WriteFolderProperties
  // The marker's ID at the moment of each write, in step with writes, and an empty string when
  // there was no marker. Comparing an entry with the ID found afterwards shows whether the write
  // came before or after the marker was replaced.
  std::vector<std::string> markerIdAtWrite;
  int cacheRewrites = 0;

  // Stores the rows as XML text, replacing what was saved before. The code under test therefore
  // goes through the real table format in both directions and never shares row objects with the
  // test.
  void Save(const std::vector<FolderDefinitionRow>& rows) {
    xml = FolderDefinitionTableXml(*BuildFolderDefinitionTable(rows));
  }
  // A null result means that nothing was saved, which is not the same as a table without the
  // wanted row. Each read parses the text again, so moving through one recordset leaves the next
  // one unaffected.
  std::shared_ptr<ado::Recordset> ReadFolderDefaults() override {
    ++reads;
    return xml.empty() ? nullptr : LoadFolderDefinitionTable(xml);
  }
  bool WriteFolderProperties(bool savedDefaults) override {
    writes.push_back(savedDefaults);
    Variant m = marker_();
    // The ID is asked for only when the marker is a real object. The empty string pushed otherwise
    // keeps this list as long as writes.
    markerIdAtWrite.push_back(m.IsObject() && !m.IsNothing() ? GetMember(m, "ID").ToString() : std::string());
    return true;
  }
  Variant FindRootMarker() override { return marker_(); }
  void RewriteFolderDefinitionCache() override { ++cacheRewrites; }

 private:
  std::function<Variant()> marker_;
};

using DefaultsCancelFake = stores::test::CancelFlagFake;

// Lets a retry go on at once, so that tests do not wait between attempts.
class DefaultsNoPause : public RetryPause {
 public:
  void Pause(std::int32_t) override {}
};

// Runs the real model, writer and defaults over an in-memory store; the saved table, the status
// window, the cancel flag and the translator are fakes. A test usually fills the table with Save,
// registers live classes with Put, calls defaults and then checks the set, the hidden messages and
// the recorded writes.
class FolderDefaultsTest : public FolderModelTest {
 protected:
  // The base set-up has to come first, since the log-on and the root folder handed to general use
  // what it builds.
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.root));
  }

  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder) { return PutClass(model, alias, folder); }
  // A class as the saved defaults hold it, in no set.
  FolderDefinitionRow Row(const std::string& alias, const mapi::FolderPtr& folder,
                          const std::function<void(clsFolder&)>& fill = {}) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    // Without a folder the row keeps an empty folder ID, which is how the personal folder's row is
    // made.
    if (folder) cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    // fill runs last, so it can override the alias or the ID set above. The row with the folder ID
    // 12345 depends on this.
    if (fill) fill(*cls);
    return DefinitionRowOf(*cls);
  }
  // Returns each location message in the folder and not just the first, so a test can tell a
  // message that was replaced (size 1) from one that was added beside the old one (size 2).
  std::vector<Variant> LocationMessages(const mapi::FolderPtr& folder) {
    std::vector<Variant> found;
    Variant hidden = GetMember(CdoFolder(folder), "HiddenMessages");
    const std::int32_t count = GetMember(hidden, "Count").ToLong();
    // The message collection counts from 1, so the loop includes count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
      Variant m = CallMember(hidden, "Item", {Variant::Long(i)});
      if (GetMember(m, "Type").ToString() == "IPM.Quorvel.FolderLocation") found.push_back(m);
    }
    return found;
  }
  // The root can hold several location messages, and the subject picks out the marker. The search
  // is made anew on each call, so the ID read from the result is the current one; Nothing comes
  // back when no marker exists.
  Variant RootMarker() {
    for (const Variant& m : LocationMessages(store.root)) {
      if (GetMember(m, "Subject").ToString() == "IPM.Note.Quorvel") return m;
    }
    return Variant::Nothing();
  }
  // Lists the aliases in the order of the set, which matters because registering a class again
  // moves it to the end.
  std::vector<std::string> Aliases() {
    std::vector<std::string> aliases;
    for (const FolderClassPtr& c : model.Folders().Classes()) aliases.push_back(c->FolderAlias());
    return aliases;
  }

  // Members are built in the order written here and destroyed in reverse. The writer takes the
  // model, the table and the pause, and defaults takes nearly all of them, so each must stay below
  // what it refers to.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  // The lambda is only stored at this point. It searches the store when the table is first asked
  // for the marker, by which time the fixture is complete.
  DefaultsStoreFake table{[this] { return RootMarker(); }};
  DefaultsNoPause pause;
  // The qualified name asks for the neighbours of StoreSessionTest itself, whatever a nearer class
  // declares under the same name.
  FolderLocationWriter writer{model, StoreSessionTest::neighbours, table, pause};
  runtime::test::FakeStatusWindow status;
  DefaultsCancelFake cancel;
  runtime::test::FakeTranslator translator;
  FolderClassDefaults defaults{{model, writer, table, status, cancel, translator}};
};

TEST_F(FolderDefaultsTest, AddFolderClassRegistersUnderTheAliasAtTheEnd) {
  FolderClassPtr first = Put("Companies", store.System("Companies"));
  Put("Contacts", store.System("Contacts"));
  FolderClassPtr again = defaults.NewFolderClass();
  EXPECT_EQ(model.Folders().Count(), 2) << "a new class is in no set";
  // The alias differs from the registered one only in case. Adding it must take the place of the
  // old entry, so the set goes from Companies, Contacts to Contacts, companies and still counts
  // two.
  again->SetFolderAlias("companies");
  EXPECT_EQ(defaults.AddFolderClass(again), again);
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Contacts", "companies"}));
  // A null class is handed back as null and is not registered.
  EXPECT_EQ(defaults.AddFolderClass(nullptr), nullptr);
  EXPECT_NE(model.FolderClassByKey("Companies"), first);
}

TEST_F(FolderDefaultsTest, TheSavedDefaultsAreWrittenOntoTheRootMarkerAsTheRewriteLeftIt) {
  Put("IPM.Note.Quorvel", store.root);
  Put("Companies", store.System("Companies"));
  // A class without a folder has nowhere to keep a location message; it must not stop the write
  // for the others.
  Put("Nowhere", nullptr);
  const std::string before = GetMember(RootMarker(), "ID").ToString();
  // Without a table argument the set itself is written, and the result is Empty. When a table with
  // rows is given, that table is returned instead.
  EXPECT_TRUE(defaults.WriteFolderDefaults().IsEmpty());
  const std::string after = GetMember(RootMarker(), "ID").ToString();
  EXPECT_NE(after, before) << "the root marker was made anew";
  ASSERT_EQ(table.writes, std::vector<bool>{true});
  // The ID seen during the write equals the one found afterwards, so the marker was replaced first
  // and the defaults were written second. In the opposite order the new marker would come without
  // them.
  EXPECT_EQ(table.markerIdAtWrite, std::vector<std::string>{after});
  EXPECT_EQ(LocationMessages(store.System("Companies")).size(), 1u);
  EXPECT_EQ(table.cacheRewrites, 0) << "not per class";
  EXPECT_FALSE(status.loaded);
}

TEST_F(FolderDefaultsTest, ATableIsStoredAsItIsOnlyWhenItHasRows) {
  Variant marker = RootMarker();
  // The marker starts with a known text in the defaults field, so that an unwanted overwrite by
  // the empty table shows up.
  CallMember(GetMember(marker, "Fields"), "Add", {Variant(kFolderDefaultsXmlField), Variant::Long(8), Variant("old")});
  // Update saves the field to the store; the checks below fetch the marker again and would not see
  // an unsaved change.
  CallMember(marker, "Update");
  std::shared_ptr<ado::Recordset> empty = BuildFolderDefinitionTable({});
  EXPECT_TRUE(defaults.WriteFolderDefaults(empty).IsEmpty());
  EXPECT_EQ(GetMember(CallMember(RootMarker(), "Fields", {Variant(kFolderDefaultsXmlField)}), "Value").ToString(), "old");

  std::shared_ptr<ado::Recordset> rows = BuildFolderDefinitionTable({Row("Companies", store.System("Companies"))});
  Variant result = defaults.WriteFolderDefaults(rows);
  ASSERT_TRUE(result.IsObject());
  EXPECT_EQ(result.AsObject(), ObjectPtr(rows));
  const std::string stored =
      GetMember(CallMember(RootMarker(), "Fields", {Variant(kFolderDefaultsXmlField)}), "Value").ToString();
  // Parsing the stored text back proves that it is a readable table with the one row, and not
  // merely different from the old text.
  std::shared_ptr<ado::Recordset> back = LoadFolderDefinitionTable(stored);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RecordCount(), 1);
}

TEST_F(FolderDefaultsTest, AResetWithoutDefaultsRemovesTheClassAndItsMessage) {
  FolderClassPtr products = Put("Products", store.System("Products"));
  ASSERT_EQ(LocationMessages(store.System("Products")).size(), 1u);
  // The false argument asks for no saved defaults. The class is then dropped, nothing replaces it,
  // and null is returned.
  EXPECT_EQ(defaults.ResetFolderClass("Products", false), nullptr);
  EXPECT_EQ(model.FolderClassByKey("Products"), nullptr);
  EXPECT_TRUE(LocationMessages(store.System("Products")).empty());
}

// Here a saved table exists but has no row for Products. The reset must then return the live
// object itself, since removing it would lose the folder with nothing to put in its place.
TEST_F(FolderDefaultsTest, AResetWithoutASavedRowKeepsTheFolderRegistered) {
  table.Save({Row("Companies", store.System("Companies"))});
  FolderClassPtr products = Put("Products", store.System("Products"));
  EXPECT_EQ(defaults.ResetFolderClass("Products"), products);
  EXPECT_EQ(model.FolderClassByKey("Products"), products);
  EXPECT_EQ(LocationMessages(store.System("Products")).size(), 1u) << "its definition stays";
}

TEST_F(FolderDefaultsTest, AResetOfAnAssociationFolderComesBackUnderItsPairName) {
  mapi::FolderPtr pairFolder = store.System("Teams");
  // The saved row carries the name built from its two associations, while the live class is called
  // Teams. The reset can match them only through the associations, so both sides list Contacts and
  // Companies in the same order.
  table.Save({Row("Associations Contacts to Companies", pairFolder, [](clsFolder& c) {
    c.Associations = {"Contacts", "Companies"};
    c.AllowLinks = true;
  })});
  FolderClassPtr live = Put("Teams", pairFolder);
  live->Associations = {"Contacts", "Companies"};
  FolderClassPtr reset = defaults.ResetFolderClass("Teams");
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->FolderAlias(), "Associations Contacts to Companies");
  EXPECT_TRUE(reset->AllowLinks);
  EXPECT_EQ(model.FolderClassByKey("Associations Contacts to Companies"), reset);
  EXPECT_EQ(model.FolderClassByKey("Teams"), nullptr);
  // Row writes no store ID into the saved row, so the ID checked here has to be carried over from
  // the live class.
  EXPECT_EQ(reset->StoreID(), mapi::ToHex(pairFolder->GetStore()->EntryId())) << "the store of the class it replaced";
}

TEST_F(FolderDefaultsTest, ReadingOneClassesDefaultsChangesNothing) {
  table.Save({Row("Companies", store.System("Companies"), [](clsFolder& c) {
    c.IncludeInLinks = true;
    c.ConnectKeyField = "Key77";
  })});
  FolderClassPtr live = Put("Companies", store.System("Companies"));
  FolderClassPtr read = defaults.GetFolderClassDefaults("Companies");
  ASSERT_TRUE(read);
  EXPECT_NE(read, live);
  EXPECT_EQ(read->ConnectKeyField, "Key77");
  EXPECT_EQ(read->StoreID(), live->StoreID());
  EXPECT_EQ(model.FolderClassByKey("Companies"), live) << "the live class stays";
  // The saved row has IncludeInLinks set, so registering the class that was read would have put it
  // among the link folders. An empty list shows that it stayed outside the model.
  EXPECT_TRUE(model.LinkFolders().empty());
  EXPECT_TRUE(table.writes.empty());

  FolderClassPtr contacts = Put("Contacts", store.System("Contacts"));
  EXPECT_EQ(defaults.GetFolderClassDefaults("Contacts"), contacts) << "no saved row: the live class";
}

TEST_F(FolderDefaultsTest, NoSavedDefaultsRestoreNothingAndShowNothing) {
  FolderClassPtr live = Put("Companies", store.System("Companies"));
  defaults.RestoreFolderDefaults();
  EXPECT_EQ(model.FolderClassByKey("Companies"), live);
  // With no table to read, the restore ends before it touches the status window.
  EXPECT_TRUE(status.calls.empty());
  EXPECT_TRUE(table.writes.empty());
}

TEST_F(FolderDefaultsTest, RestoringAllSkipsThePersonalFolderAndNeverRewritesTheRootMarker) {
  // Row order decides the final order of the set. The set starts as Contacts, Quorvel Personal;
  // the personal row is skipped and stays where it is, and the other three are registered at the
  // end, with Contacts leaving its old place.
  table.Save({Row("IPM.Note.Quorvel", store.root), Row("Quorvel Personal", nullptr),
              Row("Companies", store.System("Companies"), [](clsFolder& c) { c.IncludeInLinks = true; }),
              Row("Contacts", store.System("Contacts"))});
  Put("Contacts", store.System("Contacts"));
  FolderClassPtr personal = Put("Quorvel Personal", nullptr);
  const std::string marker = GetMember(RootMarker(), "ID").ToString();
  defaults.RestoreFolderDefaults();
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Quorvel Personal", "IPM.Note.Quorvel", "Companies", "Contacts"}));
  EXPECT_EQ(model.FolderClassByKey("Quorvel Personal"), personal);
  // An unchanged ID means that the marker message was not replaced, although its class was
  // restored from a row.
  EXPECT_EQ(GetMember(RootMarker(), "ID").ToString(), marker);
  EXPECT_EQ(LocationMessages(store.System("Companies")).size(), 1u);
  ASSERT_EQ(model.LinkFolders().size(), 1u);
  EXPECT_EQ(model.LinkFolders()[0], model.FolderClassByKey("Companies"));
  EXPECT_EQ(table.writes, std::vector<bool>{false}) << "the cache, once, at the end";
  EXPECT_FALSE(status.loaded);
  for (const FolderClassPtr& c : model.Folders().Classes()) {
    // The personal class was made without a folder and is skipped by the restore, so it alone may
    // lack a store ID. The others must get one although their saved rows hold none.
    if (c != personal) {
      EXPECT_FALSE(c->StoreID().empty()) << c->FolderAlias();
    }
  }
}

TEST_F(FolderDefaultsTest, ListColumnsAndAssociationNamesComeBack) {
  std::shared_ptr<ado::Recordset> rows = BuildFolderDefinitionTable(
      {Row("Associations Contacts to Companies", store.System("Teams")), Row("Products", store.System("Products"))});
  // Lists as another writer may have left them.
  rows->MoveFirst();
  // With the list emptied, the two names can come only from the alias: Associations Contacts to
  // Companies gives Contacts and Companies.
  rows->Field(Variant("Associations")).SetValue(Variant(""));
  // Each row is updated before the cursor moves on, so the edit belongs to the row it was made in.
  rows->Update();
  rows->MoveNext();
  // The doubled separator leaves an empty piece between the names. It must be dropped, which gives
  // two items and not three.
  rows->Field(Variant("DefaultToolBarItems")).SetValue(Variant("Save;;Print"));
  // An empty text has to come back as an empty list and not as a list of one empty item.
  rows->Field(Variant("FieldAttributes")).SetValue(Variant(""));
  rows->Update();
  table.xml = FolderDefinitionTableXml(*rows);
  defaults.RestoreFolderDefaults(false);
  FolderClassPtr pair = model.FolderClassByKey("Associations Contacts to Companies");
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->Associations, (FolderTextList{"Contacts", "Companies"}));
  FolderClassPtr products = model.FolderClassByKey("Products");
  ASSERT_TRUE(products);
  EXPECT_EQ(products->DefaultToolBarItems, (FolderTextList{"Save", "Print"}));
  EXPECT_TRUE(products->FieldAttributes.empty());
  EXPECT_TRUE(table.writes.empty()) << "nothing saved without SaveDefaults";
}

TEST_F(FolderDefaultsTest, RestoringOneClassTouchesOnlyItsRowWhateverTheAliasHolds) {
  // The apostrophes in this alias would end a quoted text early if the alias were put into a
  // filter expression as it is.
  table.Save({Row("O'Brien's", store.System("Teams"), [](clsFolder& c) { c.ConnectKeyField = "five"; }),
              Row("Companies", store.System("Companies"), [](clsFolder& c) { c.ConnectKeyField = "nine"; })});
  FolderClassPtr companies = Put("Companies", store.System("Companies"));
  FolderClassPtr wanted = model.NewFolderClass();
  wanted->SetFolderAlias("O'Brien's");
  // The pointer is both input and output. Passing a copy keeps wanted for the comparison that the
  // restored class is a different object.
  FolderClassPtr asked = wanted;
  defaults.RestoreFolderDefaults(true, &asked);
  ASSERT_TRUE(asked);
  EXPECT_NE(asked, wanted) << "the class given is never changed";
  EXPECT_EQ(asked->FolderAlias(), "O'Brien's");
  EXPECT_EQ(asked->ConnectKeyField, "five");
  EXPECT_EQ(model.FolderClassByKey("Companies"), companies) << "no other row restored";
  EXPECT_EQ(model.FolderClassByKey("O'Brien's"), asked);

  FolderClassPtr missing = model.NewFolderClass();
  // Placed between quotes in a filter, this alias would turn into a condition that matches other
  // rows too. It must be compared as plain text, so that it selects no row and Companies stays the
  // same object.
  missing->SetFolderAlias("' Or FolderAlias <> '");
  FolderClassPtr none = missing;
  defaults.RestoreFolderDefaults(true, &none);
  EXPECT_EQ(none, missing) << "no row selected";
  EXPECT_EQ(model.FolderClassByKey("Companies"), companies);
}

TEST_F(FolderDefaultsTest, ARowWithAShortFolderIdIsRefusedAndTheSetStays) {
  // The bad row stands between two good ones, so the test also shows that refusing it does not end
  // the loop. Products has no row and keeps its place at the front.
  table.Save({Row("Companies", store.System("Companies")), Row("Broken", nullptr, [](clsFolder& c) {
                c.SetFolderID("12345");
              }),
              Row("Contacts", store.System("Contacts"))});
  FolderClassPtr products = Put("Products", store.System("Products"));
  defaults.RestoreFolderDefaults(false);
  EXPECT_EQ(Aliases(), (std::vector<std::string>{"Products", "Companies", "Contacts"}));
}

TEST_F(FolderDefaultsTest, ACancelEndsTheRestoreAndLeavesTheCacheAlone) {
  table.Save({Row("Companies", store.System("Companies")), Row("Contacts", store.System("Contacts"))});
  // The flag is already up when the restore begins, and it must take effect before the first row
  // is registered.
  cancel.cancel = true;
  defaults.RestoreFolderDefaults();
  EXPECT_EQ(model.Folders().Count(), 0);
  EXPECT_TRUE(table.writes.empty());
  EXPECT_TRUE(status.loaded) << "the window stays as it is";
}

}  // namespace
}  // namespace qv::folders::test
