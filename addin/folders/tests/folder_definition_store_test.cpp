/*
 * Checks how the folder classes of a model are written as one table text to a message property and
 * read back. WriteFolderProperties(false) fills the cache property on the startup post, and
 * WriteFolderProperties(true) fills the saved defaults on the root marker, which
 * ReadFolderDefaults reads. The tests add classes to the shared model, write, and then inspect the
 * stored text, the message boxes, the status window and the logging switch. Both messages must
 * exist before a write, so the fixture sets them up first.
 */
#include "addin/folders/folder_definition_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/folders/client_folder_definitions.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/automation/try.h"
#include "platform/automation/object.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

class FolderDefinitionStoreTest : public FolderTableTest {
 protected:
  // The base set-up and UseRoot run first, because the post is added to the root folder and the
  // marker is looked up there. A failed assertion here makes gtest skip the test body, so the
  // tests can use marker without checking it.
  void SetUp() override {
    FolderTableTest::SetUp();
    UseRoot();
    post = mapi::testing::AddMessage(*store.root, kStartupDefaultsSubject, kStartupDefaultsClass);
    marker = MessageBySubject(store.root, kRootFolderAlias, true);
    ASSERT_TRUE(marker);
  }
  // Twenty classes: eighteen with an ID, "Quorvel Personal" and one more
  // without.
  void TwentyClasses() {
    // The IDs run from 00AB1 to 00AB18, so no two classes share a folder.
    for (int i = 1; i <= 18; ++i) AddClass("Folder " + std::to_string(i), "00AB" + std::to_string(i));
    AddClass(kPersonalFolderAlias, "");
    AddClass("Unplaced", "");
  }
  // Gives the box texts in the order shown. Comparing the whole list also proves that no further
  // box appeared.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : boxes.shown) prompts.push_back(box.prompt);
    return prompts;
  }

  mapi::MessagePtr post;
  mapi::MessagePtr marker;
};

TEST_F(FolderDefinitionStoreTest, TheCacheHoldsARowPerClassWithAFolderIdAndThePersonalFolder) {
  TwentyClasses();
  EXPECT_TRUE(tables.WriteFolderProperties(false));
  auto table = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(table);
  const std::vector<std::string> aliases = Aliases(*table);
  // Of twenty classes only Unplaced is left out: it has no folder ID, and the exception for a
  // missing ID covers the personal folder alone.
  EXPECT_EQ(aliases.size(), 19u);
  EXPECT_NE(std::find(aliases.begin(), aliases.end(), kPersonalFolderAlias), aliases.end());
  EXPECT_EQ(std::find(aliases.begin(), aliases.end(), "Unplaced"), aliases.end());
  EXPECT_EQ(aliases.front(), "Folder 1") << "rows in the set's order";
  EXPECT_EQ(StoredText(marker, kSavedDefaultsProperty), "") << "the saved defaults are another store";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderDefinitionStoreTest, LabelAndPathColumnsAreEmptyWhateverTheClassesHold) {
  FolderClassPtr cls = AddClass("Companies", "00AB01");
  cls->SetFolderPath("\\\\Public Folders\\Quorvel\\Companies");
  cls->SetFolderItem("Firm");
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  auto table = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(table);
  // The columns are still part of the table and can be found by name; just their values stay
  // empty, although the class holds a path and a label here.
  for (const char* name : {"FolderItem", "FolderItems", "FolderPath"}) {
    EXPECT_EQ(DefinitionTableValue(*table, *FindDefinitionColumn(name)).ToString(), "") << name;
  }
}

TEST_F(FolderDefinitionStoreTest, ListsAndLongTextsReachTheStoreWhole) {
  FolderClassPtr cls = AddClass("Contacts", "00AB02");
  cls->AssociatingFields = {"CompanyName;Account", "", "BusinessAddress"};
  cls->DefaultToolBarItems = {"Save", "", "Links", "", ""};
  // Each entry has 25 characters, or 27 once its semicolon is escaped as %3B. With 149 separators
  // the joined text has 150 * 27 + 149 = 4199 characters, enough to show a cut at a column width.
  std::vector<std::string> attributes(150, "Attribute=ReadOnly;Hidden");
  cls->FieldAttributes = attributes;
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  auto table = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(table);
  // Reading into a new class makes sure that the values compared below come from the table and not
  // from the class that was written.
  FolderClassPtr read = model.NewFolderClass();
  for (const char* name : {"AssociatingFields", "DefaultToolBarItems", "FieldAttributes"}) {
    ASSERT_TRUE(SetDefinitionMember(*FindDefinitionColumn(name), *read,
                                    DefinitionTableValue(*table, *FindDefinitionColumn(name))));
  }
  // Empty members at the end are dropped when joining, while the one in the middle stays as two
  // adjoining semicolons. Splitting then drops that one too, which leaves Save and Links.
  EXPECT_EQ(DefinitionTableValue(*table, *FindDefinitionColumn("DefaultToolBarItems")).ToString(), "Save;;Links");
  EXPECT_EQ(read->DefaultToolBarItems, (std::vector<std::string>{"Save", "Links"}));
  EXPECT_EQ(read->AssociatingFields, (std::vector<std::string>{"CompanyName;Account", "BusinessAddress"}));
  EXPECT_EQ(read->FieldAttributes, attributes);
}

TEST_F(FolderDefinitionStoreTest, WithoutThePostNothingIsWrittenOrShownOrCreated) {
  post->Delete(mapi::DeleteMode::Hard);
  AddClass("Companies", "00AB01");
  // Counted after the post is deleted, so an equal count later means that the write did not create
  // a replacement.
  const std::size_t before = store.root->Messages(false).size();
  EXPECT_FALSE(tables.WriteFolderProperties(false));
  EXPECT_EQ(store.root->Messages(false).size(), before);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderDefinitionStoreTest, TheRootFoldersRowCarriesTheRootAliasAndTheLiveClassKeepsItsOwn) {
  // The class has an alias of its own, so the folder ID is what identifies it as the root's class.
  const std::string rootId = mapi::ToHex(store.root->EntryId());
  FolderClassPtr root = AddClass("Quorvel Root", rootId);
  AddClass("Users", "00AB03");
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  auto table = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(table);
  EXPECT_EQ(Aliases(*table), (std::vector<std::string>{kRootFolderAlias, "Users"}));
  // The alias is exchanged in the row alone. Renaming the live class would break lookups by its
  // own alias for the rest of the session.
  EXPECT_EQ(root->FolderAlias(), "Quorvel Root");
  EXPECT_EQ(model.Folders().Item("Quorvel Root"), root);
}

TEST_F(FolderDefinitionStoreTest, WhileTheSessionRunsProgressIsShownAndTheWindowUnloaded) {
  TwentyClasses();
  std::vector<std::string> asked;
  // Records the text before translation, so the test can tell the text asked for from the one
  // shown in the window.
  translator.translate = [&](const std::string& text) {
    asked.push_back(text);
    return "Schreibe " + text;
  };
  // This flag decides whether the status window is used; the start-up test below leaves it unset.
  objects.SessionStarted = true;
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  EXPECT_NE(std::find(asked.begin(), asked.end(), "Writing {20} Quorvel Folder Defaults..."), asked.end());
  EXPECT_EQ(status.line, "Schreibe Writing {20} Quorvel Folder Defaults...");
  EXPECT_FALSE(status.loaded) << "unloaded at the end";
  EXPECT_NE(std::find(status.calls.begin(), status.calls.end(), "show"), status.calls.end());
  // Progress counts the classes walked, not the rows stored: it reaches 20 of 20 although Unplaced
  // gets no row.
  EXPECT_NE(std::find(status.calls.begin(), status.calls.end(), "progress 20/20"), status.calls.end());
  EXPECT_EQ(status.calls.back(), "unload");
}

TEST_F(FolderDefinitionStoreTest, DuringStartUpTheStatusWindowIsLeftAlone) {
  TwentyClasses();
  // The window is marked as loaded beforehand, so an unwanted unload would show as a changed flag
  // as well as a recorded call.
  status.loaded = true;
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  EXPECT_TRUE(status.calls.empty());
  EXPECT_TRUE(status.loaded);
}

TEST_F(FolderDefinitionStoreTest, EverythingIsLoggedWhileWritingAndTheSwitchIsPutBack) {
  AddClass("Companies", "00AB01");
  // Starting with logging off makes the restoring visible: a write that left the switch on would
  // fail the last check.
  tracer.LoggingOn = false;
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  // all_of is true for an empty range, so without this check the next one would pass even if no
  // field had been read.
  ASSERT_FALSE(fields.loggingAtRead.empty());
  EXPECT_TRUE(std::all_of(fields.loggingAtRead.begin(), fields.loggingAtRead.end(), [](bool on) { return on; }));
  EXPECT_FALSE(tracer.LoggingOn);
}

TEST_F(FolderDefinitionStoreTest, AUserWithoutTheRightsDoesNotRewriteTheCache) {
  AddClass("Companies", "00AB01");
  rights.allow = false;
  // The rights are checked for the cache only. With the same refusal in force, the write of the
  // saved defaults below succeeds.
  EXPECT_FALSE(tables.WriteFolderProperties(false));
  EXPECT_EQ(StoredText(post, kFolderCacheProperty), "");
  EXPECT_TRUE(tables.WriteFolderProperties(true)) << "the saved defaults are written on request";
}

TEST_F(FolderDefinitionStoreTest, NoRowsIsShownAndNothingStored) {
  // The only class has no folder ID, so the table would have no rows. The write fails and leaves
  // the property as it was.
  AddClass("Unplaced", "");
  EXPECT_FALSE(tables.WriteFolderProperties(false));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{kNoRowsText}));
  EXPECT_EQ(StoredText(post, kFolderCacheProperty), "");
}

TEST_F(FolderDefinitionStoreTest, AFieldOfAnotherTypeIsReplacedByAText) {
  // The wrong-typed field is saved through a separately loaded message object, so the store
  // already holds it when the write begins.
  mapi::MessagePtr fresh = mapi::Message::Load(post->GetStore(), post->Id());
  const mapi::PropTag tag = fresh->NamedTag(
      mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, kFolderCacheProperty), mapi::PT_LONG, true);
  fresh->Set(tag, mapi::PropValue::Long(7));
  fresh->SaveChanges(true);
  AddClass("Companies", "00AB01");
  ASSERT_TRUE(tables.WriteFolderProperties(false));
  auto table = StoredTable(post, kFolderCacheProperty);
  ASSERT_TRUE(table);
  EXPECT_EQ(Aliases(*table), (std::vector<std::string>{"Companies"}));
}

TEST_F(FolderDefinitionStoreTest, ATextThatDoesNotComeBackWholeIsReported) {
  AddClass("Companies", "00AB01");
  // The write compares what it stored with what it reads back. Cutting the read text short makes
  // that comparison fail without disturbing the storing itself.
  fields.readBack = [](const std::string&) { return Variant(std::string("<xml")); };
  EXPECT_FALSE(tables.WriteFolderProperties(false));
  EXPECT_EQ(Prompts(), (std::vector<std::string>{kNotWrittenText}));
}

TEST_F(FolderDefinitionStoreTest, TheSavedDefaultsGoToTheRootMarkerAndReadBack) {
  AddClass("Companies", "00AB01");
  AddClass("Contacts", "00AB02");
  ASSERT_TRUE(tables.WriteFolderProperties(true));
  // The two stores are independent: writing the saved defaults leaves the cache property on the
  // post empty.
  EXPECT_EQ(StoredText(post, kFolderCacheProperty), "");
  auto table = tables.ReadFolderDefaults();
  ASSERT_TRUE(table);
  EXPECT_EQ(Aliases(*table), (std::vector<std::string>{"Companies", "Contacts"}));
}

TEST_F(FolderDefinitionStoreTest, ReadFolderDefaultsGivesNothingForMissingOrBrokenTables) {
  EXPECT_EQ(tables.ReadFolderDefaults(), nullptr) << "no property";
  // The cases build on one message, each text replacing the one before. Deleting the marker has to
  // come last, since the earlier cases store into it.
  StoreText(marker, kSavedDefaultsProperty, "<rows>no table</rows>");
  EXPECT_EQ(tables.ReadFolderDefaults(), nullptr) << "not a persisted table";
  // This text is a well-formed table with columns but no rows, so it loads and is turned down for
  // being empty.
  StoreText(marker, kSavedDefaultsProperty,
            FolderDefinitionTableXml(*BuildFolderDefinitionTable({})));
  EXPECT_EQ(tables.ReadFolderDefaults(), nullptr) << "no rows";
  marker->Delete(mapi::DeleteMode::Hard);
  EXPECT_EQ(tables.ReadFolderDefaults(), nullptr) << "no root marker";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderDefinitionStoreTest, ScriptsReadTheSavedDefaultsThroughClientObject) {
  parameters::test::SessionParts parts;
  // Held by pointer so that the test can destroy the members while the client object is still
  // alive.
  auto members = std::make_unique<ClientFolderDefinitions>(tables);
  parameters::test::HandMembers(parts.client, *members);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  // A script gets Nothing rather than an error when no defaults are saved, so it can test the
  // result before using it.
  EXPECT_TRUE(CallMember(client, "ReadFolderDefaults").IsNothing()) << "none saved yet";

  AddClass("Companies", "00AB01");
  ASSERT_TRUE(tables.WriteFolderProperties(true));
  Variant table = CallMember(client, "ReadFolderDefaults");
  ASSERT_FALSE(table.IsNothing());
  EXPECT_EQ(GetMember(table, "RecordCount").ToLong(), 1);
  EXPECT_EQ(GetMember(CallMember(table, "Fields", {Variant("FolderAlias")}), "Value").ToString(), "Companies");

  // The session ends before the members are destroyed, because the client was handed a reference
  // to them. A later call then raises ObjectNotSet instead of reaching a destroyed object.
  parts.client.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "ReadFolderDefaults"); }), err::ObjectNotSet)
      << "the member leaves with the session";
}

}  // namespace
}  // namespace qv::folders::test
