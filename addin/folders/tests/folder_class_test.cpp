// One folder class: what a new class holds, the display words and key
// fields built from the alias and the associations, the default display
// field, the client and CDO folders opened on first read and kept, and the
// parent resolved through the folder directory.
#include <gtest/gtest.h>

#include <string>

#include "addin/folders/folder_class.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/propvalue.h"

namespace qv::folders::test {
namespace {

// These are Outlook's own numbers for the default folders, passed to DefaultFolder to get a folder
// of a known kind.
constexpr std::int32_t kClassTestInbox = 6;
constexpr std::int32_t kClassTestContacts = 10;

class FolderClassTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
  }
  // The IDs of a store folder as a definition holds them.
  void GiveIds(clsFolder& cls, const mapi::FolderPtr& folder) {
    // A folder is opened by its own ID together with that of its store. Both are kept as hex text,
    // the form in which a definition holds entry IDs.
    cls.SetFolderID(mapi::ToHex(folder->EntryId()));
    cls.SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
  }
};

TEST_F(FolderClassTest, ANewClassHoldsNothingAndOpensNothing) {
  auto cls = NewClass();
  // The loop goes over pointers, so it looks at the lists of the class itself and not at copies.
  for (const FolderTextList* list : {&cls->Associations, &cls->AssociatedFields, &cls->AssociatingFields,
                                     &cls->DefaultToolBarItems, &cls->RegardingToolBarItems, &cls->FieldAttributes}) {
    EXPECT_TRUE(list->empty());
  }
  const clsPermissions& rights = cls->Permissions();
  for (bool right : {rights.ReadItems, rights.FolderVisible, rights.FolderOwner, rights.FolderContact, rights.EditOwn,
                     rights.EditAll, rights.DeleteOwn, rights.DeleteAll, rights.CreateSubFolders, rights.CreateItems}) {
    EXPECT_FALSE(right);
  }
  EXPECT_EQ(cls->FolderAlias(), "");
  EXPECT_EQ(cls->FolderID(), "");
  EXPECT_EQ(cls->StoreID(), "");
  // Reading either folder on a class without IDs gives Nothing; the zero conversions below show
  // that no attempt was made to turn one folder kind into the other.
  EXPECT_TRUE(cls->Folder().IsNothing());
  EXPECT_TRUE(cls->MAPIFolder().IsNothing());
  EXPECT_EQ(conversions.calls, 0);
  EXPECT_EQ(cls->FolderItem(), "");
  EXPECT_EQ(cls->FolderItems(), "");
  EXPECT_FALSE(cls->WriteFieldChangesUsingCDO);
}

struct FolderClassWords {
  const char* alias;
  const char* singular;
};

class FolderClassWordsTest : public FolderModelTest, public ::testing::WithParamInterface<FolderClassWords> {};

// No log-on takes place in this fixture, so the words have to come from the alias alone.
TEST_P(FolderClassWordsTest, TheDisplayWordsComeFromTheAliasWhateverWasWritten) {
  auto cls = NewClass(GetParam().alias);
  cls->SetFolderItem("Written singular");
  cls->SetFolderItems("Written plural");
  EXPECT_EQ(cls->FolderItem(), GetParam().singular);
  EXPECT_EQ(cls->FolderItems(), GetParam().alias) << "the plural is the alias itself";
}

// The rows cover the different ways to a singular: ies becomes y, a plain s is dropped, Addresses
// loses es, each word of Sales Opportunities is changed by itself, and Calendar has a word of its
// own.
INSTANTIATE_TEST_SUITE_P(Aliases, FolderClassWordsTest,
                         ::testing::Values(FolderClassWords{"Companies", "Company"},
                                           FolderClassWords{"Contacts", "Contact"},
                                           FolderClassWords{"Calendar", "Appointment"},
                                           FolderClassWords{"Sales Opportunities", "Sale Opportunity"},
                                           FolderClassWords{"Addresses", "Address"}));

// The associating field belongs to the first association and the associated field to the second.
// Each one has its own flag.
struct FolderClassKeyCase {
  const char* name;
  const char* prefix;
  bool associatingPrimary;
  bool associatedPrimary;
  std::vector<std::string> associations;
  const char* associating;
  const char* associated;
};

class FolderClassKeyTest : public FolderModelTest, public ::testing::WithParamInterface<FolderClassKeyCase> {};

TEST_P(FolderClassKeyTest, AnEmptyKeyFieldTakesItsDefaultOnlyWithItsFlagAndItsAssociation) {
  const auto& c = GetParam();
  // The prefix is set before the first read, because a default that has once been built is stored
  // in the class.
  prefix.prefix = c.prefix;
  auto cls = NewClass("Company Contacts");
  cls->AssociatingKeyIsPrimary = c.associatingPrimary;
  cls->AssociatedKeyIsPrimary = c.associatedPrimary;
  cls->Associations = c.associations;
  EXPECT_EQ(cls->AssociatingKeyField(), c.associating);
  EXPECT_EQ(cls->AssociatedKeyField(), c.associated);
}

// OneAssociation shows that the two fields are decided separately: Companies at the first place
// gives qvPrimaryCompanyEntryID, while the missing second place leaves the other field empty even
// though its flag is on.
INSTANTIATE_TEST_SUITE_P(
    Defaults, FolderClassKeyTest,
    ::testing::Values(
        FolderClassKeyCase{"BothPrimary", "qv", true, true, {"Companies", "Contacts"},
                           "qvPrimaryCompanyEntryID", "qvPrimaryContactEntryID"},
        FolderClassKeyCase{"OtherPrefix", "crm", true, true, {"Companies", "Contacts"},
                           "crmPrimaryCompanyEntryID", "crmPrimaryContactEntryID"},
        FolderClassKeyCase{"FlagsOff", "qv", false, false, {"Companies", "Contacts"}, "", ""},
        FolderClassKeyCase{"NoAssociations", "qv", true, true, {}, "", ""},
        FolderClassKeyCase{"OneAssociation", "qv", true, true, {"Companies"}, "qvPrimaryCompanyEntryID", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FolderClassTest, AKeyFieldWithoutItsAssociationStoresNothingAndTakesItsDefaultOnceItIsThere) {
  auto cls = NewClass("Company Contacts");
  cls->AssociatingKeyIsPrimary = true;
  // This read finds no association and returns an empty text. It must not store that as the
  // answer, or the list assigned next would come too late.
  EXPECT_EQ(cls->AssociatingKeyField(), "");
  cls->Associations = {"Companies", "Contacts"};
  EXPECT_EQ(cls->AssociatingKeyField(), "qvPrimaryCompanyEntryID");
  // Clearing the list shows that the key field is not worked out again: once built, it no longer
  // follows the associations.
  cls->Associations.clear();
  EXPECT_EQ(cls->AssociatingKeyField(), "qvPrimaryCompanyEntryID") << "the default was stored";
  cls->SetAssociatedKeyField("qvOwnKey");
  cls->AssociatedKeyIsPrimary = true;
  EXPECT_EQ(cls->AssociatedKeyField(), "qvOwnKey") << "a written key field is kept";
}

TEST_F(FolderClassTest, TheDefaultDisplayFieldWaitsForTheFolderAndFollowsItsClass) {
  auto companies = NewClass("Companies");
  EXPECT_EQ(companies->DefaultField(), "") << "no folder held: nothing opened for it";
  // The folder is an inbox, so CompanyName can come only from the alias. The empty answer given
  // before was not kept.
  companies->SetFolder(DefaultFolder(kClassTestInbox));
  EXPECT_EQ(companies->DefaultField(), "CompanyName");

  auto contacts = NewClass("People");
  // Here it is the other way round: the alias People says nothing, and FullName comes from the
  // contacts folder.
  contacts->SetFolder(DefaultFolder(kClassTestContacts));
  EXPECT_EQ(contacts->DefaultField(), "FullName");

  auto notes = NewClass("Notes");
  // Neither the alias nor the folder calls for a special field, which leaves Subject.
  notes->SetFolder(DefaultFolder(kClassTestInbox));
  EXPECT_EQ(notes->DefaultField(), "Subject");

  auto written = NewClass("Companies");
  // A written field wins, even for an alias that has a default of its own.
  written->SetDefaultField("Account");
  written->SetFolder(DefaultFolder(kClassTestInbox));
  EXPECT_EQ(written->DefaultField(), "Account");
}

TEST_F(FolderClassTest, TheClientFolderOpensByItsIdsAndIsKept) {
  auto cls = NewClass("Contacts");
  GiveIds(*cls, store.online);
  Variant folder = cls->Folder();
  ASSERT_FALSE(folder.IsNothing());
  EXPECT_EQ(IdOf(folder), mapi::ToHex(store.online->EntryId()));
  // Comparing the objects and not their IDs proves that the folder was not opened a second time.
  EXPECT_EQ(cls->Folder().AsObject(), folder.AsObject()) << "the second read returns the folder held";
  EXPECT_TRUE(cls->HoldsFolder());
}

TEST_F(FolderClassTest, WithoutIdsTheClientFolderOpensThroughTheCdoFolder) {
  auto cls = NewClass("Contacts");
  // Only the CDO folder is given and no IDs, so the client folder has to be reached through it.
  // The type name checked below tells the two kinds apart, as their IDs are equal.
  cls->SetMAPIFolder(CdoFolder(store.online));
  Variant folder = cls->Folder();
  ASSERT_FALSE(folder.IsNothing());
  EXPECT_EQ(TypeNameOf(folder), "MAPIFolder");
  EXPECT_EQ(IdOf(folder), mapi::ToHex(store.online->EntryId()));
}

TEST_F(FolderClassTest, AFolderThatCannotBeOpenedReadsNothingAndIsTriedAgain) {
  auto cls = NewClass("Gone");
  // These IDs belong to no folder in the store. The failed read must give Nothing without an error
  // and must not be remembered, so that the valid IDs given next can succeed.
  cls->SetFolderID("00AB");
  cls->SetStoreID("00CD");
  EXPECT_TRUE(cls->Folder().IsNothing());
  GiveIds(*cls, store.online);
  EXPECT_FALSE(cls->Folder().IsNothing());
}

TEST_F(FolderClassTest, TheCdoFolderOpensByItsIdsOrFromTheClientFolderHeld) {
  auto byIds = NewClass("Contacts");
  GiveIds(*byIds, store.online);
  Variant cdoFolder = byIds->MAPIFolder();
  ASSERT_FALSE(cdoFolder.IsNothing());
  EXPECT_EQ(TypeNameOf(cdoFolder), "Folder");
  EXPECT_EQ(IdOf(cdoFolder), mapi::ToHex(store.online->EntryId()));

  auto fromClient = NewClass("Contacts");
  // No IDs are set on this class, so the client folder it holds is the only way to the CDO folder.
  fromClient->SetFolder(OutlookFolder(store.online));
  Variant fromHeld = fromClient->MAPIFolder();
  ASSERT_FALSE(fromHeld.IsNothing());
  EXPECT_EQ(IdOf(fromHeld), mapi::ToHex(store.online->EntryId()));
}

TEST_F(FolderClassTest, OnlyACdoFolderIsKeptAsTheCdoFolder) {
  auto cls = NewClass("Contacts");
  cls->SetMAPIFolder(OutlookFolder(store.online));
  EXPECT_TRUE(cls->MAPIFolder().IsNothing()) << "a client folder is ignored";
  Variant cdoFolder = CdoFolder(store.online);
  cls->SetMAPIFolder(cdoFolder);
  EXPECT_EQ(cls->MAPIFolder().AsObject(), cdoFolder.AsObject());
}

TEST_F(FolderClassTest, WritingACdoFolderKeepsItsClientFolderOrItselfWhenItCannotBeConverted) {
  auto cls = NewClass("Contacts");
  cls->SetFolder(CdoFolder(store.online));
  // The conversion happens when the folder is written, before anything has read it back.
  EXPECT_EQ(conversions.calls, 1);
  EXPECT_EQ(TypeNameOf(cls->Folder()), "MAPIFolder");

  // The conversion now fails with an error. The write must absorb it and keep the CDO folder as
  // given, so that the class is not left without a folder.
  conversions.convert = [](const Variant&) -> Variant { Raise(5, "Test", "cannot convert"); };
  auto kept = NewClass("Contacts");
  Variant cdoFolder = CdoFolder(store.online);
  kept->SetFolder(cdoFolder);
  EXPECT_EQ(kept->Folder().AsObject(), cdoFolder.AsObject());

  // A conversion that returns Nothing without an error is treated in the same way as one that
  // raises.
  conversions.convert = [](const Variant&) { return Variant::Nothing(); };
  auto nothing = NewClass("Contacts");
  nothing->SetFolder(cdoFolder);
  EXPECT_EQ(nothing->Folder().AsObject(), cdoFolder.AsObject());
}

TEST_F(FolderClassTest, TheParentResolvesFromItsAliasAndAgainAfterItWasDropped) {
  Variant companies = OutlookFolder(store.System("Companies"));
  lookups.folderByAlias["Companies"] = companies;
  auto cls = NewClass("Contacts");
  cls->SetParentFolderAlias("Companies");
  EXPECT_EQ(cls->ParentFolder().AsObject(), companies.AsObject());
  EXPECT_EQ(lookups.calls["GetFolderByAlias"], 1);
  // The result is not needed; the read is made only to show that the lookup count stays at 1.
  cls->ParentFolder();
  EXPECT_EQ(lookups.calls["GetFolderByAlias"], 1) << "a parent held is not looked up again";

  // Dropping the parent forgets the folder object but not the alias, so the next read can look it
  // up again, and the count rises to 2.
  cls->SetParentFolder(Variant::Nothing());
  EXPECT_EQ(IdOf(cls->ParentFolder()), IdOf(companies));
  EXPECT_EQ(lookups.calls["GetFolderByAlias"], 2);
}

TEST_F(FolderClassTest, TheParentAliasComesFromTheFolderHeldOnceTheSessionRuns) {
  Variant contacts = OutlookFolder(store.online);
  Variant root = OutlookFolder(store.root);
  // The three entries form a chain: the folder's ID leads to its parent, the parent's ID to the
  // alias System, and that alias back to the parent folder.
  lookups.parentByFolderId[IdOf(contacts)] = root;
  lookups.aliasByFolderId[IdOf(root)] = "System";
  lookups.folderByAlias["System"] = root;
  auto cls = NewClass("Contacts");
  cls->SetFolder(contacts);

  EXPECT_EQ(cls->ParentFolderAlias(), "") << "before the start-up the stored alias is returned as it is";
  EXPECT_EQ(lookups.calls["GetParentFolderByFolder"], 0);
  // From here on the alias is worked out from the folder held. Before this, the same read returned
  // the stored empty text and made no parent lookup.
  objects.SessionStarted = true;
  EXPECT_EQ(cls->ParentFolderAlias(), "System");
  EXPECT_EQ(IdOf(cls->ParentFolder()), IdOf(root));
}

TEST_F(FolderClassTest, WritingTheParentAliasStoresItAfterResolvingWithWhatWasHeld) {
  Variant contacts = OutlookFolder(store.online);
  Variant root = OutlookFolder(store.root);
  lookups.parentByFolderId[IdOf(contacts)] = root;
  lookups.aliasByFolderId[IdOf(root)] = "System";
  lookups.folderByAlias["System"] = root;
  auto cls = NewClass("Contacts");
  cls->SetFolder(contacts);
  // The write first resolves the parent from the contacts folder, which gives the root, and only
  // then stores the new text. No folder is entered for Elsewhere, so a parent looked up by the new
  // alias could not be the root.
  cls->SetParentFolderAlias("Elsewhere");
  objects.SessionStarted = true;
  EXPECT_EQ(cls->ParentFolderAlias(), "Elsewhere");
  EXPECT_EQ(IdOf(cls->ParentFolder()), IdOf(root)) << "the parent resolved before the alias was written stays";
}

TEST_F(FolderClassTest, SettingTheLabelsOpensTheFolderAndLooksItsParentUp) {
  Variant root = OutlookFolder(store.root);
  // The parent is entered under the ID alone, because the class has not opened its folder yet.
  lookups.parentByFolderId[mapi::ToHex(store.online->EntryId())] = root;
  auto cls = NewClass("Contacts");
  GiveIds(*cls, store.online);
  // The call has to open the folder from its IDs before it can look for the parent; the alias
  // lookup counted below follows from the parent found.
  cls->SetFolderLabels();
  EXPECT_TRUE(cls->HoldsFolder());
  EXPECT_EQ(lookups.calls["GetAliasByFolder"], 1);
  EXPECT_EQ(cls->FolderItem(), "Contact");
  EXPECT_EQ(cls->FolderItems(), "Contacts");
}

}  // namespace
}  // namespace qv::folders::test
