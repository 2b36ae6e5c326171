// The folder directory: classes by alias and by association pair or name,
// their folders and paths, the folders in alias order, the client's default
// folders by name and the folder of a message.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_directory.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"

namespace qv::folders::test {
namespace {

// Checks the directory's lookups against a small set of classes that SetUp puts into a logged-on
// model. The directory belongs to that model, so what Put adds is what the lookups search.
// Table-driven suites cover aliases and default folder names, and single tests cover opening a
// folder, keeping its path, ordering and finding a message's folder. A lookup needs both the
// classes and a ClientObject in place, so SetUp supplies them after logging on.
class FolderDirectoryTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    Put("Companies");
    Put("Contacts");
    Put("Company Contacts", {"Companies", "Contacts"});
    Put("Company Teams", {"Companies", "Teams"});
    Put("Users");
    // Added without a key, unlike the classes from Put, so a keyed lookup misses it and only a
    // comparison with its alias can find it.
    model.Folders().add(model.NewFolderClass())->SetFolderAlias("Loose");
  }
  FolderClassPtr Put(const std::string& alias, std::vector<std::string> associations = {}) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->Associations = std::move(associations);
    return model.Folders().add(cls, alias);
  }
  static std::string AliasOf(const FolderClassPtr& cls) { return cls ? cls->FolderAlias() : "<none>"; }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  // Bound by calling model.Directory(), so it has to stay declared after model.
  FolderDirectory& directory = model.Directory();
};

struct DirectoryAliasCase {
  const char* alias1;
  const char* alias2;
  const char* found;  // "<none>" when nothing is found
};

// Each case runs as its own test with a fresh model, so a folder opened by one lookup can't affect
// the next.
class DirectoryAliasTest : public FolderDirectoryTest, public ::testing::WithParamInterface<DirectoryAliasCase> {};

TEST_P(DirectoryAliasTest, FindsTheClassOfAnAliasAPairOrAnAssociationName) {
  const auto& c = GetParam();
  EXPECT_EQ(AliasOf(directory.GetFolderClassByAlias(c.alias1, c.alias2)), c.found)
      << "'" << c.alias1 << "', '" << c.alias2 << "'";
}

// The key lookup ignores case but comparing aliases does not: "COMPANIES" finds its class by key,
// while "LOOSE" misses the unkeyed "Loose". A pair matches in either order, yet only in its exact
// case, and an unknown second alias gives nothing instead of falling back to the first. "User
// Teams" stands for "Teams", which has no class of its own here, so it is found only as half of a
// pair. An association name must have exactly two parts and no second alias.
INSTANTIATE_TEST_SUITE_P(
    Lookups, DirectoryAliasTest,
    ::testing::Values(
        DirectoryAliasCase{"", "", "<none>"}, DirectoryAliasCase{"", "Companies", "<none>"},
        DirectoryAliasCase{"Companies", "", "Companies"}, DirectoryAliasCase{"COMPANIES", "", "Companies"},
        DirectoryAliasCase{"Loose", "", "Loose"}, DirectoryAliasCase{"LOOSE", "", "<none>"},
        DirectoryAliasCase{"Contacts", "Companies", "Company Contacts"},
        DirectoryAliasCase{"Companies", "Contacts", "Company Contacts"},
        DirectoryAliasCase{"contacts", "companies", "<none>"},
        DirectoryAliasCase{"Companies", "Nowhere", "<none>"},
        DirectoryAliasCase{"System Users", "", "Users"}, DirectoryAliasCase{"SYSTEM Users", "", "Users"},
        DirectoryAliasCase{"User Teams", "", "<none>"},
        DirectoryAliasCase{"User Teams", "Companies", "Company Teams"},
        DirectoryAliasCase{"Companies", "User Teams", "Company Teams"},
        DirectoryAliasCase{"Contact to Company Association", "", "Company Contacts"},
        DirectoryAliasCase{"Company to Contact ASSOCIATION", "", "Company Contacts"},
        DirectoryAliasCase{"contact to company association", "", "<none>"},
        DirectoryAliasCase{"Team to Company to Contact Association", "", "<none>"},
        DirectoryAliasCase{"Task to Company Association", "", "<none>"},
        DirectoryAliasCase{"Contact to Company Association", "Companies", "<none>"},
        DirectoryAliasCase{"Nowhere", "", "<none>"}));

TEST_F(FolderDirectoryTest, AClassWithAssociationsUnderTheFirstAliasWinsOverThePair) {
  // Takes the key of the plain "Contacts" class from SetUp. That one has no associations, so the
  // same lookup would otherwise go on to the pair and give "Company Contacts".
  Put("Contacts", {"Contacts", "Companies"});
  EXPECT_EQ(AliasOf(directory.GetFolderClassByAlias("Contacts", "Companies")), "Contacts");
  // With the order swapped the first alias is "Companies", which has no associations, so the pair
  // decides.
  EXPECT_EQ(AliasOf(directory.GetFolderClassByAlias("Companies", "Contacts")), "Company Contacts");
}

TEST_F(FolderDirectoryTest, TheClassFoundHasItsFolderOpenedAndItsFolderIsGiven) {
  FolderClassPtr contacts = model.FolderClassByKey("Contacts");
  // Only the two ids are set, not the folder itself, so the lookup has to open the folder from
  // them.
  contacts->SetFolderID(mapi::ToHex(store.online->EntryId()));
  contacts->SetStoreID(mapi::ToHex(store.online->GetStore()->EntryId()));
  EXPECT_EQ(directory.GetFolderClassByAlias("contacts"), contacts);
  EXPECT_TRUE(contacts->HoldsFolder());
  EXPECT_EQ(IdOf(directory.GetFolderByAlias("Contacts")), mapi::ToHex(store.online->EntryId()));
  EXPECT_TRUE(directory.GetFolderByAlias("Nowhere").IsNothing());
  EXPECT_EQ(IdOf(model.GetFolderByAlias("Contacts")), mapi::ToHex(store.online->EntryId()))
      << "the store session's lookup is the directory's";

  // The class still holds its opened folder at this point, so the empty answer shows that an open
  // folder is not enough without a ClientObject.
  objects.ClientObject = Variant::Nothing();
  EXPECT_TRUE(directory.GetFolderByAlias("Contacts").IsNothing()) << "no ClientObject: nothing is looked up";
}

TEST_F(FolderDirectoryTest, APathIsWorkedOutOnceAndKept) {
  FolderClassPtr contacts = model.FolderClassByKey("Contacts");
  contacts->SetFolder(OutlookFolder(store.online));
  const std::string path = GetMember(OutlookFolder(store.online), "FolderPath").ToString();
  // An empty path would make the comparisons below meaningless, because an empty text is also the
  // answer for an unknown alias or a failure.
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(directory.GetFolderPathByAlias("Contacts"), path);
  EXPECT_EQ(contacts->FolderPath(), path);
  EXPECT_EQ(directory.GetFolderPathByAlias("Contacts"), path);
  EXPECT_EQ(conversions.pathCalls, 1) << "the second call returns the stored path";
  EXPECT_EQ(directory.GetFolderPathByAlias("Nowhere"), "");
}

TEST_F(FolderDirectoryTest, APathThatCannotBeWorkedOutIsReportedAndStaysEmpty) {
  // The stub fails whatever folder it is given. The box then shows the method and the error's
  // source, the number 91, a tab and the description.
  conversions.path = [](const Variant&) -> std::string { Raise(91, "Paths", "no path"); };
  EXPECT_EQ(directory.GetFolderPathByAlias("Companies"), "");
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].prompt, "GetFolderPathByAlias - Paths\n91\tno path");
}

TEST_F(FolderDirectoryTest, TheFoldersComeInAliasOrderWithoutThoseThatCannotBeOpened) {
  // Folders are given in the order Users, Companies, Contacts, so the expected order can't come
  // from the order of these calls. "Loose" and the two association classes get no folder and must
  // be left out.
  model.FolderClassByKey("Users")->SetFolder(OutlookFolder(store.System("Members")));
  model.FolderClassByKey("Companies")->SetFolder(OutlookFolder(store.System("Companies")));
  model.FolderClassByKey("Contacts")->SetFolder(OutlookFolder(store.online));
  auto folders = directory.FoldersInAliasOrder();
  std::vector<std::string> aliases;
  for (const auto& [alias, folder] : folders) {
    aliases.push_back(alias);
    EXPECT_FALSE(folder.IsNothing());
  }
  EXPECT_EQ(aliases, (std::vector<std::string>{"Companies", "Contacts", "Users"}));
}

TEST_F(FolderDirectoryTest, SortingOrdersClassesByAliasIgnoringCaseAndKeepsEqualOnesInOrder) {
  auto first = model.NewFolderClass();
  first->SetFolderAlias("notes");
  auto second = model.NewFolderClass();
  second->SetFolderAlias("Notes");
  // By character code "notes" would sort after "Users" and "Notes" before "notes". Ignoring case
  // puts both between "Companies" and "Users", and they stay in input order, which the pointer
  // comparisons below check.
  auto sorted = SortFoldersClass(tracer, {model.FolderClassByKey("Users"), first, model.FolderClassByKey("Companies"),
                                          second});
  ASSERT_EQ(sorted.size(), 4U);
  EXPECT_EQ(sorted[0]->FolderAlias(), "Companies");
  EXPECT_EQ(sorted[1], first);
  EXPECT_EQ(sorted[2], second);
  EXPECT_EQ(sorted[3]->FolderAlias(), "Users");
}

struct DirectoryDefaultCase {
  const char* name;
  std::int32_t number;  // 0: no such folder
};

class DirectoryDefaultTest : public FolderDirectoryTest, public ::testing::WithParamInterface<DirectoryDefaultCase> {};

TEST_P(DirectoryDefaultTest, DefaultFoldersAreFoundByTheirEnglishNameInAnyCase) {
  const auto& c = GetParam();
  Variant folder = directory.GetDefaultFolder(c.name);
  // Returns early because there is no default folder to compare with: "Notes" and the empty name
  // must give Nothing, not an error.
  if (c.number == 0) {
    EXPECT_TRUE(folder.IsNothing());
    return;
  }
  EXPECT_EQ(IdOf(folder), IdOf(DefaultFolder(c.number)));
  // The second argument asks for the same folder as a CDO object. The type name tells the two
  // kinds apart, while the entry id must agree.
  Variant cdoFolder = directory.GetDefaultFolder(c.name, true);
  EXPECT_EQ(TypeNameOf(cdoFolder), "Folder");
  EXPECT_EQ(IdOf(cdoFolder), IdOf(folder));
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryDefaultTest,
                         ::testing::Values(DirectoryDefaultCase{"Inbox", 6}, DirectoryDefaultCase{"Sent Items", 5},
                                           DirectoryDefaultCase{"DELETED ITEMS", 3},
                                           DirectoryDefaultCase{"contacts", 10}, DirectoryDefaultCase{"Calendar", 9},
                                           DirectoryDefaultCase{"Notes", 0}, DirectoryDefaultCase{"", 0}));

TEST_F(FolderDirectoryTest, TheFolderOfAMessageOrAnItemIsItsCdoFolder) {
  Variant item = SavedItem(store.online, "Alice");
  Variant fromItem = directory.GetFolderByMessage(item);
  EXPECT_EQ(TypeNameOf(fromItem), "Folder");
  EXPECT_EQ(IdOf(fromItem), mapi::ToHex(store.online->EntryId()));

  // CDO collections count from 1, and the item saved above ensures there is a message to fetch.
  // This covers a CDO message where the first half used an Outlook item.
  Variant message = CallMember(GetMember(CdoFolder(store.online), "Messages"), "Item", {Variant::Long(1)});
  Variant fromMessage = directory.GetFolderByMessage(message);
  EXPECT_EQ(IdOf(fromMessage), mapi::ToHex(store.online->EntryId()));

  EXPECT_TRUE(directory.GetFolderByMessage(Variant::Nothing()).IsNothing());
}

}  // namespace
}  // namespace qv::folders::test
