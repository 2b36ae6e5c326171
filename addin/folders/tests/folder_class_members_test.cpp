// Folder classes and folder sets by name, as scripts and forms reach them:
// every member of a class, its lists as live collections, its rights, and
// the set's Add, Item, Count, Remove and For Each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_collection.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"

namespace qv::folders::test {
namespace {

// cls and byName are the same object reached in two ways. What a script writes by name can be
// checked in C++, and a change made in C++ can be read back by name.
class FolderClassMembersTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    cls = NewClass("Companies");
    byName = Variant(ObjectPtr(cls));
  }
  std::shared_ptr<clsFolder> cls;
  Variant byName;
};

// One member with the value to write. The held function reads the C++ side directly, so a by-name
// layer that merely remembered the value itself would fail the test.
struct ClassMemberCase {
  const char* name;
  Variant written;
  // Where the class keeps it, read back in C++.
  Variant (*held)(clsFolder&);
};

class FolderClassValueTest : public FolderClassMembersTest, public ::testing::WithParamInterface<ClassMemberCase> {};

TEST_P(FolderClassValueTest, AValueMemberWrittenByNameIsKeptAndReadBack) {
  const auto& c = GetParam();
  // The write goes by name, then the value is read by name, from the class itself, and by the
  // lower-case name, as scripts do not distinguish case.
  LetMember(byName, c.name, c.written);
  EXPECT_EQ(Compare(GetMember(byName, c.name), c.written), CompareResult::Equal) << c.name;
  EXPECT_EQ(Compare(c.held(*cls), c.written), CompareResult::Equal) << c.name;
  EXPECT_EQ(Compare(GetMember(byName, LowerAscii(c.name)), c.written), CompareResult::Equal)
      << "names in any case";
}

// Covers plain fields and members behind accessor functions alike. The session is not started
// here, so ParentFolderAlias returns the stored text, and AssociatingKeyField is given a text
// because an empty one can be filled from the associations.
INSTANTIATE_TEST_SUITE_P(
    Members, FolderClassValueTest,
    ::testing::Values(
        ClassMemberCase{"AssociatingKeyIsPrimary", Variant(true), [](clsFolder& c) { return Variant(c.AssociatingKeyIsPrimary); }},
        ClassMemberCase{"IncludeInLinks", Variant(true), [](clsFolder& c) { return Variant(c.IncludeInLinks); }},
        ClassMemberCase{"WriteFieldChangesUsingCDO", Variant(true),
                        [](clsFolder& c) { return Variant(c.WriteFieldChangesUsingCDO); }},
        ClassMemberCase{"FormHeight", Variant::Long(420), [](clsFolder& c) { return Variant::Long(c.FormHeight); }},
        ClassMemberCase{"FormWidth", Variant::Long(615), [](clsFolder& c) { return Variant::Long(c.FormWidth); }},
        ClassMemberCase{"DefaultTabFolderAlias", Variant("Contacts"),
                        [](clsFolder& c) { return Variant(c.DefaultTabFolderAlias); }},
        ClassMemberCase{"ConnectKeyField", Variant("qvCompanyKey"), [](clsFolder& c) { return Variant(c.ConnectKeyField); }},
        ClassMemberCase{"Enabled", Variant(true), [](clsFolder& c) { return Variant(c.Enabled); }},
        ClassMemberCase{"GeneralDetails", Variant(true), [](clsFolder& c) { return Variant(c.GeneralDetails); }},
        ClassMemberCase{"AssociatingKeyField", Variant("qvParentKey"),
                        [](clsFolder& c) { return Variant(c.AssociatingKeyField()); }},
        ClassMemberCase{"DefaultField", Variant("CompanyName"), [](clsFolder& c) { return Variant(c.DefaultField()); }},
        ClassMemberCase{"FolderAlias", Variant("Accounts"), [](clsFolder& c) { return Variant(c.FolderAlias()); }},
        ClassMemberCase{"FolderPath", Variant("\\\\Public Folders\\Quorvel\\Companies"),
                        [](clsFolder& c) { return Variant(c.FolderPath()); }},
        ClassMemberCase{"ParentFolderAlias", Variant("System"), [](clsFolder& c) { return Variant(c.ParentFolderAlias()); }},
        ClassMemberCase{"FolderID", Variant("00ABCDEF"), [](clsFolder& c) { return Variant(c.FolderID()); }},
        ClassMemberCase{"StoreID", Variant("00FEDCBA"), [](clsFolder& c) { return Variant(c.StoreID()); }}));

TEST_F(FolderClassMembersTest, TheDisplayWordsByNameComeFromTheAlias) {
  EXPECT_EQ(TypeNameOf(byName), "clsFolder");
  // Both writes are accepted without an error but have no effect: the words read below still come
  // from the alias Companies.
  LetMember(byName, "FolderItem", Variant("Firm"));
  LetMember(byName, "FolderItems", Variant("Firms"));
  EXPECT_EQ(GetMember(byName, "FolderItem").ToString(), "Company");
  EXPECT_EQ(GetMember(byName, "FolderItems").ToString(), "Companies");
  // 438 is the automation error for a member that the object does not have.
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(byName, "NoSuchMember"); }), 438);
}

TEST_F(FolderClassMembersTest, AListIsALiveCollectionOfTheClass) {
  // The collection is fetched once, while the list is still empty. The items added through it must
  // then appear in the class, which a copied list would not show.
  Variant associations = GetMember(byName, "Associations");
  EXPECT_EQ(TypeNameOf(associations), "Collection");
  CallMember(associations, "Add", {Variant("Companies")});
  CallMember(associations, "Add", {Variant("Contacts")});
  EXPECT_EQ(cls->Associations, (std::vector<std::string>{"Companies", "Contacts"}));
  EXPECT_EQ(GetMember(associations, "Count").ToLong(), 2);
  // Positions count from 1 for scripts, so Item 2 is element 1 of the C++ vector.
  EXPECT_EQ(GetMember(associations, "Item", {Variant::Long(2)}).ToString(), "Contacts");
  EXPECT_EQ(GetMember(GetMember(byName, "Associations"), "", {Variant::Long(1)}).ToString(), "Companies")
      << "Item is the default member";
  Args at{Variant::Long(1)};
  // Assigning to an indexed item replaces it in place; position 1 changes from Companies to
  // Accounts and the count stays two.
  Target(associations).Let("Item", at, Variant("Accounts"));
  EXPECT_EQ(cls->Associations[0], "Accounts");
  // Position 3 of two items raises error 9, subscript out of range. A folder set answers the same
  // question with Nothing.
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(associations, "Item", {Variant::Long(3)}); }), 9);

  std::vector<std::string> walked;
  for (const Variant& v : Target(associations).Enumerate()) walked.push_back(v.ToString());
  EXPECT_EQ(walked, cls->Associations);
  // Removing position 1 takes out Accounts, and Contacts moves up from position 2.
  CallMember(associations, "Remove", {Variant::Long(1)});
  EXPECT_EQ(cls->Associations, (std::vector<std::string>{"Contacts"}));

  cls->AssociatingKeyIsPrimary = true;
  // The list is now replaced from C++. The key field follows it: the first association, Companies,
  // becomes the singular Company between the prefix and the fixed ending.
  cls->Associations = {"Companies", "Contacts"};
  EXPECT_EQ(GetMember(byName, "AssociatingKeyField").ToString(), "qvPrimaryCompanyEntryID");
}

TEST_F(FolderClassMembersTest, AListIsSetFromACollectionOrAnArray) {
  Target(byName).Set("DefaultToolBarItems", Variant::MakeArray({Variant("Save"), Variant("Links")}));
  EXPECT_EQ(cls->DefaultToolBarItems, (std::vector<std::string>{"Save", "Links"}));
  auto other = NewClass("Contacts");
  // The semicolon is part of the one item. Copying from collection to collection must keep the
  // text whole, unlike the saved table, where a semicolon separates list items.
  other->FieldAttributes = {"Phone;Required"};
  Target(byName).Set("FieldAttributes", GetMember(Variant(ObjectPtr(other)), "FieldAttributes"));
  EXPECT_EQ(cls->FieldAttributes, (std::vector<std::string>{"Phone;Required"}));
  // Setting Nothing empties the list, whereas the number on the next check is refused with error
  // 13, type mismatch.
  Target(byName).Set("FieldAttributes", Variant::Nothing());
  EXPECT_TRUE(cls->FieldAttributes.empty());
  EXPECT_EQ(ErrorNumberOf([&] { Target(byName).Set("FieldAttributes", Variant::Long(5)); }), 13);
}

TEST_F(FolderClassMembersTest, TheRightsAreAnObjectOverTheClass) {
  Variant rights = GetMember(byName, "Permissions");
  EXPECT_EQ(TypeNameOf(rights), "clsPermissions");
  // Each right is read on a new class, so the two that are switched on below are known to have
  // been off.
  for (const char* right : {"ReadItems", "FolderVisible", "FolderOwner", "FolderContact", "EditOwn", "EditAll",
                            "DeleteOwn", "DeleteAll", "CreateSubFolders", "CreateItems"}) {
    EXPECT_FALSE(GetMember(rights, right).ToBool()) << right;
  }
  // The rights object writes through to the class it came from. DeleteAll is checked as well, to
  // show that only the named rights change.
  LetMember(rights, "EditAll", Variant(true));
  LetMember(rights, "CreateItems", Variant(true));
  EXPECT_TRUE(cls->Permissions().EditAll);
  EXPECT_TRUE(cls->Permissions().CreateItems);
  EXPECT_FALSE(cls->Permissions().DeleteAll);

  auto other = NewClass("Contacts");
  // Setting Permissions copies the values into the other class. That is why switching EditAll off
  // through the first rights object afterwards leaves the other class as it was.
  Target(Variant(ObjectPtr(other))).Set("Permissions", rights);
  EXPECT_TRUE(other->Permissions().EditAll) << "copied";
  LetMember(rights, "EditAll", Variant(false));
  EXPECT_TRUE(other->Permissions().EditAll) << "a copy, not shared";
}

TEST_F(FolderClassMembersTest, TheFoldersAreObjectMembersAndTheLabelsAMethod) {
  Variant folder = OutlookFolder(store.System("Companies"));
  Target(byName).Set("Folder", folder);
  EXPECT_EQ(IdOf(GetMember(byName, "Folder")), mapi::ToHex(store.System("Companies")->EntryId()));
  EXPECT_EQ(IdOf(cls->Folder()), IdOf(folder));
  // MAPIFolder is given a CDO folder, whose type name is Folder; the client's own folder object is
  // the one called MAPIFolder.
  Target(byName).Set("MAPIFolder", CdoFolder(store.System("Companies")));
  EXPECT_EQ(TypeNameOf(GetMember(byName, "MAPIFolder")), "Folder");
  // The parent is entered before the call, under the ID of the folder that the class already
  // holds, so the label step finds it with a single lookup.
  lookups.parentByFolderId[IdOf(folder)] = OutlookFolder(store.root);
  CallMember(byName, "SetFolderLabels");
  EXPECT_EQ(lookups.calls["GetParentFolderByFolder"], 1);
  // The method takes no arguments, and one too many raises error 450.
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(byName, "SetFolderLabels", {Variant(1)}); }), 450);
}

// Uses a set of its own, apart from any model, so that the counts below depend on the test's calls
// alone.
class FolderSetMembersTest : public FolderClassMembersTest {
 protected:
  colFolders& Set() { return *set; }
  // This must stay above setByName, whose initial value is made from it.
  std::shared_ptr<colFolders> set = std::make_shared<colFolders>(tracer);
  Variant setByName = Variant(ObjectPtr(set));
};

TEST_F(FolderSetMembersTest, AScriptAddsFindsCountsWalksAndRemoves) {
  EXPECT_EQ(TypeNameOf(setByName), "colFolders");
  auto contacts = NewClass("Contacts");
  Variant contactsByName{ObjectPtr(contacts)};
  // Add returns the class it was given, so a script can go on with the result.
  EXPECT_EQ(GetMember(CallMember(setByName, "Add", {byName, Variant("Companies")}), "FolderAlias").ToString(),
            "Companies");
  // No key is given here, so this class can be reached by position but not by its alias, as the
  // Item checks show.
  CallMember(setByName, "Add", {contactsByName});
  EXPECT_EQ(GetMember(setByName, "Count").ToLong(), 2);
  EXPECT_EQ(GetMember(setByName, "Item", {Variant("companies")}).AsObject(), ObjectPtr(cls)) << "a key in any case";
  EXPECT_EQ(GetMember(setByName, "", {Variant::Long(2)}).AsObject(), ObjectPtr(contacts)) << "by position";
  EXPECT_TRUE(GetMember(setByName, "Item", {Variant("Contacts")}).IsNothing()) << "added without a key";
  // Positions outside 1 to 2 give Nothing and raise no error, so a script has to test the result.
  EXPECT_TRUE(GetMember(setByName, "Item", {Variant::Long(0)}).IsNothing());
  EXPECT_TRUE(GetMember(setByName, "Item", {Variant::Long(3)}).IsNothing());

  Variant notAClass = Variant("Companies");
  EXPECT_EQ(CallMember(setByName, "Add", {notAClass}).ToString(), "Companies") << "given back";
  EXPECT_EQ(Set().Count(), 2) << "and not added";

  std::vector<std::string> walked;
  for (const Variant& v : Target(setByName).Enumerate()) walked.push_back(GetMember(v, "FolderAlias").ToString());
  EXPECT_EQ(walked, (std::vector<std::string>{"Companies", "Contacts"}));

  // Lookup by text ignores case but removal does not, so this call leaves both classes in the set.
  CallMember(setByName, "Remove", {Variant("companies")});
  EXPECT_EQ(Set().Count(), 2) << "removal by text wants the exact alias";
  CallMember(setByName, "Remove", {Variant("Companies")});
  // With Companies gone, Contacts has moved from position 2 to position 1. It is removed by
  // number.
  CallMember(setByName, "Remove", {Variant::Long(1)});
  EXPECT_EQ(Set().Count(), 0);
}

}  // namespace
}  // namespace qv::folders::test

namespace qv::folders::test {
namespace {

TEST_F(FolderClassMembersTest, ClassesAndSetsKeptPastTheirSessionKeepTheirValuesOnly) {
  // The model is held by pointer so that the test can end it while the class and the set are still
  // referenced, as a script variable may do.
  auto model = std::make_unique<FolderModel>(tracer, objects, boxes, prefix, conversions, neighbours);
  FolderClassPtr kept = model->NewFolderClass();
  kept->SetFolderAlias("Companies");
  kept->SetFolderID(mapi::ToHex(store.System("Companies")->EntryId()));
  model->Folders().add(kept, std::string("Companies"));
  Variant keptByName{ObjectPtr(kept)};
  // The set object is taken before the model goes; this reference keeps it alive afterwards.
  Variant setByName{ObjectPtr(model->FolderSetObject())};
  EXPECT_EQ(GetMember(keptByName, "FolderItem").ToString(), "Company") << "while the session lives";

  model.reset();
  // Stored texts such as the alias and the ID need no session and stay readable.
  EXPECT_EQ(GetMember(keptByName, "FolderAlias").ToString(), "Companies");
  EXPECT_EQ(GetMember(keptByName, "FolderID").ToString(), mapi::ToHex(store.System("Companies")->EntryId()));
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(keptByName, "Folder"); }), 91) << "no session to open it in";
  // The alias is still there, but working out the display word needs the session. It raises error
  // 91, object variable not set, and does not return an empty text.
  EXPECT_EQ(ErrorNumberOf([&] { GetMember(keptByName, "FolderItem"); }), 91);
  EXPECT_EQ(GetMember(setByName, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(setByName, "Item", {Variant("companies")}).AsObject(), ObjectPtr(kept));
  CallMember(setByName, "Add", {keptByName, Variant("Firms")});
  // Remove compares the alias of the class and not the key it was added under. The entry added as
  // Firms therefore goes too, and the count ends at zero.
  CallMember(setByName, "Remove", {Variant("Companies")});
  EXPECT_EQ(GetMember(setByName, "Count").ToLong(), 0) << "served without its log";
}

}  // namespace
}  // namespace qv::folders::test
