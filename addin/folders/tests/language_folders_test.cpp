// Renaming the folders of the set into the session's language: the word for
// "to", association folders, the question, other stores, failures, Cancel.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_language_folders.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/language_folders.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/propvalue.h"

namespace qv::folders::test {
namespace {

// An empty word means that the fixed table has no entry for the name.
struct ConnectingWordCase {
  const char* language;
  const char* word;
};

class FixedConnectingWordTest : public ::testing::TestWithParam<ConnectingWordCase> {};

TEST_P(FixedConnectingWordTest, KnowsTheLanguagesByTheirOwnNames) {
  EXPECT_EQ(FixedConnectingWord(GetParam().language), GetParam().word) << GetParam().language;
}

// Some literals are split in two because a hex escape takes in all the hex digits that follow it:
// in "\xA7" "ais" the a would otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedConnectingWordTest,
    ::testing::Values(ConnectingWordCase{"italiano", "\xC3\xA8"}, ConnectingWordCase{"fran\xC3\xA7" "ais", "\xC3\xA0"},
                      ConnectingWordCase{"deutsch", "zu"}, ConnectingWordCase{"\xC4\x8D" "e\xC5\xA1tina", "a\xC5\xBE k"},
                      ConnectingWordCase{"nederlands", "aan"},
                      // The garbled names of the old table name no language.
                      ConnectingWordCase{"\xC3\xA8" "e\xC5\xA1tina", ""}, ConnectingWordCase{"netherlands", ""},
                      ConnectingWordCase{"english", ""}, ConnectingWordCase{"", ""}));

class LanguageNameFake : public SessionLanguageName {
 public:
  std::string name = "deutsch";
  std::string LanguageName() override { return name; }
};

// A test sets the flag by hand before the walk. ClearCancel really drops it, so a renamer that
// cleared it at the start would walk to the end and fail the cancel test. The counter shows how
// often the walk looked.
class LanguageCancelFake : public stores::StatusCancel {
 public:
  bool cancelled = false;
  int asked = 0;
  bool CancelRequested() override {
    ++asked;
    return cancelled;
  }
  void ClearCancel() override { cancelled = false; }
  void ShowCancel() override {}
  std::string Caption() override { return {}; }
  std::string StatusLine() override { return {}; }
};

class LanguageFoldersTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.root));
    // The lookup reads the map at the time of the call, so a test can change the words after
    // SetUp. A text without an entry comes back unchanged, which the renamer has to take as no
    // translation.
    translator.translate = [this](const std::string& text) {
      auto it = words.find(text);
      return it == words.end() ? text : it->second;
    };
    // The order of these calls matters: the cancel test expects Companies to be handled first and
    // Contacts after it.
    Put("Companies", store.System("Companies"));
    Put("Contacts", store.System("Contacts"));
    Put("Users", store.System("System")->FindSubfolder("Users"));
    association = store.root->CreateSubfolder("Companies to Contacts");
    Put("Associations Companies to Contacts", association, {"Companies", "Contacts"});
  }
  // Adds a class whose folder and store ids are the hex forms of the real entry ids, and keeps the
  // folder itself under the alias, so that NameOf still finds it once its name has changed.
  FolderClassPtr Put(const std::string& alias, const mapi::FolderPtr& folder,
                     std::vector<std::string> associations = {}) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    cls->Associations = std::move(associations);
    kept[alias] = folder;
    return model.Folders().add(cls, alias);
  }
  // The current name of the folder of a class (store.System looks up by name).
  std::string NameOf(const std::string& alias) { return kept.at(alias)->Name(); }
  std::map<std::string, mapi::FolderPtr> kept;

  std::map<std::string, std::string> words{{"Companies", "Firmen"}, {"Contacts", "Kontakte"}, {"Users", "Benutzer"}};
  runtime::test::FakeTranslator translator;
  runtime::test::FakeStatusWindow status;
  LanguageCancelFake cancel;
  LanguageNameFake language;
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  LanguageFoldersNeighbours languageNeighbours{model, objects, boxes, translator, status, cancel, language};
  LanguageFolders renamer{languageNeighbours};
  mapi::FolderPtr association;
};

TEST_F(LanguageFoldersTest, RenamesIntoTheLanguageWithItsWordForToFromTheFixedTable) {
  EXPECT_TRUE(renamer.RenameLanguageFolders(false));
  EXPECT_EQ(NameOf("Companies"), "Firmen");
  EXPECT_EQ(NameOf("Contacts"), "Kontakte");
  EXPECT_EQ(NameOf("Users"), "Benutzer");
  // The map has no entry for " to ", so the word comes from the fixed table: deutsch gives zu, and
  // Companies to Contacts becomes Firmen, zu, Kontakte.
  EXPECT_EQ(association->Name(), "Firmen zu Kontakte");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(status.loaded) << "unloaded: it was not loaded before";
  // Aliases and classes stay.
  EXPECT_EQ(model.Folders().Item("Companies")->FolderAlias(), "Companies");
}

TEST_F(LanguageFoldersTest, TheLanguagesOwnNameInAnyCaseFindsItsWord) {
  // The capital letter differs from the one in the table's entry in its second byte, 8C against
  // 8D, so lower-casing that knows just ASCII would miss it.
  language.name = "\xC4\x8C" "e\xC5\xA1tina";  // Čeština
  EXPECT_EQ(renamer.ConnectingWord(), "a\xC5\xBE k");
  language.name = "Nederlands";
  EXPECT_EQ(renamer.ConnectingWord(), "aan");
  // The key has a space on each side and so has the translation; the result comes back trimmed.
  // Without this entry Nederlands would still give aan.
  words[" to "] = " nach ";
  EXPECT_EQ(renamer.ConnectingWord(), "nach") << "the tables' own word comes first";
}

// Neither name has a word in the fixed table, and the translator returns " to " unchanged. The
// missing word ends the call before the question and before the status window is used, hence no
// box and no window call even when asking is on.
TEST_F(LanguageFoldersTest, EnglishOrALanguageWithoutAWordForToRenamesNothing) {
  for (const char* name : {"English", "klingon"}) {
    language.name = name;
    EXPECT_FALSE(renamer.RenameLanguageFolders(false)) << name;
    EXPECT_FALSE(renamer.RenameLanguageFolders(true)) << name;
    EXPECT_EQ(NameOf("Companies"), "Companies") << name;
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(status.calls.empty());
}

// Companies still has a translation and a folder, yet it keeps its name: one missing class stops
// the whole renaming.
TEST_F(LanguageFoldersTest, WithoutAUsersClassNothingHappens) {
  model.Folders().Remove(std::string("Users"));
  EXPECT_FALSE(renamer.RenameLanguageFolders(false));
  EXPECT_EQ(NameOf("Companies"), "Companies");
}

TEST_F(LanguageFoldersTest, AskedOnlyWhileUsersBearsItsEnglishName) {
  boxes.answers = {7};  // No
  EXPECT_FALSE(renamer.RenameLanguageFolders(true));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt,
            "Quorvel can translate your folder names based on your regional setting of deutsch. Rename your folders "
            "now?");
  EXPECT_EQ(boxes.shown[0].buttons, 292);
  EXPECT_EQ(NameOf("Companies"), "Companies");

  boxes.answers = {6};  // Yes
  EXPECT_TRUE(renamer.RenameLanguageFolders(true));
  EXPECT_EQ(NameOf("Companies"), "Firmen");

  // "Users" renamed already: no question, nothing more; without the
  // question the folders are renamed all the same.
  words["Firmen"] = "Gesellschaften";
  // The folder of Users is now called Benutzer, so the call ends with false before the new word
  // for Firmen is applied.
  EXPECT_FALSE(renamer.RenameLanguageFolders(true));
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(NameOf("Companies"), "Firmen");
  // The map still turns Companies into Firmen, so Gesellschaften shows that the folder's current
  // name is translated, not its alias.
  EXPECT_TRUE(renamer.RenameLanguageFolders(false));
  EXPECT_EQ(NameOf("Companies"), "Gesellschaften");
}

TEST_F(LanguageFoldersTest, AFolderOfAnotherStoreOrWithoutATranslationKeepsItsName) {
  // Its name has a translation, so the store it lies in is what keeps it from being renamed.
  mapi::FolderPtr elsewhere = store.fileRoot->CreateSubfolder("Companies");
  Put("Other Companies", elsewhere);
  Put("Products", store.System("Products"));
  // A skipped folder is no failure: the result stays true and no box appears.
  EXPECT_TRUE(renamer.RenameLanguageFolders(false));
  EXPECT_EQ(elsewhere->Name(), "Companies");
  EXPECT_EQ(NameOf("Products"), "Products");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguageFoldersTest, AFolderThatCannotBeRenamedIsReportedAndTheOthersGoOn) {
  Put("Teams", store.System("Teams"));
  words["Teams"] = "Members";  // a sibling of that name exists
  // The association folder last, after the one that fails.
  model.Folders().add(model.Folders().Item("Associations Companies to Contacts"), "Associations Companies to Contacts");
  // One failed folder makes the result false, although the walk goes on to the folders behind it.
  EXPECT_FALSE(renamer.RenameLanguageFolders(false));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt, "Unable to rename folder {Teams} to {Members}!");
  EXPECT_EQ(boxes.shown[0].buttons, 48);
  EXPECT_EQ(NameOf("Teams"), "Teams");
  EXPECT_EQ(association->Name(), "Firmen zu Kontakte") << "the folders after it are renamed";
}

// The flag is read after a folder is done, not before: Companies is renamed, the first look at the
// flag ends the walk, and the counter stays at 1.
TEST_F(LanguageFoldersTest, CancelEndsTheWalkAfterTheFolderInHand) {
  cancel.cancelled = true;
  renamer.RenameLanguageFolders(false);
  EXPECT_EQ(NameOf("Companies"), "Firmen");
  EXPECT_EQ(NameOf("Contacts"), "Contacts");
  EXPECT_EQ(cancel.asked, 1);
}

// The counterpart of the first renaming test, where the window ends unloaded: a window that was
// there before the call is left alone.
TEST_F(LanguageFoldersTest, AWindowLoadedBeforeStaysLoaded) {
  status.loaded = true;
  renamer.RenameLanguageFolders(false);
  EXPECT_TRUE(status.loaded);
}

TEST_F(LanguageFoldersTest, ScriptsRenameThroughClientObjectWhileTheSessionLives) {
  parameters::test::SessionParts parts;
  auto family = std::make_unique<ClientLanguageFolders>(renamer);
  parameters::test::HandMembers(parts.client, *family);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));

  boxes.answers = {7};
  EXPECT_FALSE(CallMember(client, "RenameLanguageFolders").ToBool()) << "asked by default; No";
  EXPECT_EQ(boxes.shown.size(), 1u);
  // An explicit false skips the question, so the count of boxes stays at 1; the earlier No has no
  // lasting effect.
  EXPECT_TRUE(CallMember(client, "RenameLanguageFolders", {Variant(false)}).ToBool());
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(NameOf("Companies"), "Firmen");

  // The session ends before the family is destroyed. The script still holds its client object, and
  // a call through it must raise ObjectNotSet instead of reaching the destroyed family.
  parts.client.End();
  family.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "RenameLanguageFolders"); }), err::ObjectNotSet);
}

}  // namespace
}  // namespace qv::folders::test
