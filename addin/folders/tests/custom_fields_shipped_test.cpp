// The folder user fields over the folder set the program ships, loaded by
// the folder-set loader: its forms' fields reconciled into the folders'
// lists, the exceptions logged in its "System Log", the lists exported into
// its "Custom Fields" and imported back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_cache_read.h"
#include "addin/folders/folder_set_load.h"
#include "addin/folders/folder_user_fields.h"
#include "addin/folders/test_support/default_folder_set.h"
#include "addin/folders/tests/folder_table_fixture.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"

namespace qv::folders::test {
namespace {

// The fixture lays out a copied store, loads a class for each folder into the model and puts the
// verification, the export and the import over that one model. The single test runs them as a
// chain: VerifyCustomFields fills the lists, ReadCustomFields writes them out as posts, the
// Contacts list is deleted by hand, and WriteCustomFields has to bring it back. FieldsOf and
// Subjects are the probes between the steps; they look the folder up again on each call, so
// results from before and after a step can be compared.
class ShippedFieldsTest : public FolderTableTest {
 protected:
  void SetUp() override {
    // The stores with the set made are a copy of the ones made for the
    // program's first test of this kind.
    auto made = folders::test::CopyOfStoresWithDefaultSet(folders::test::SetPlace::PublicFolders, "Shipped");
    // The stores go to laidStores before the base SetUp runs, and made.set is moved out only after
    // UseDefaultSetIn has been given made, which must still hold the set then.
    laidStores = std::move(made.store);
    FolderTableTest::SetUp();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    folders::test::UseDefaultSetIn(*client, made);
    set = std::move(made.set);
    general->With("QuorvelFolder", OutlookFolder(set.root));
    const std::string storeId = mapi::ToHex(set.root->GetStore()->EntryId());
    // The verification and the posts both work on this model, so it has to be filled before either
    // of them runs.
    for (const FolderWalkEntry& entry : loader.LoadQuorvelFolders().entries) {
      model.Folders().add(loader.ClassFromLocationMessage(entry.message, entry.alias, entry.folder, storeId),
                          entry.alias);
    }
  }
  std::string FieldsOf(const std::string& path) {
    bool withTypes = true;
    return userFields.GetUserDefinedFields(CdoFolder(set.Folder(path)), withTypes, "");
  }
  std::vector<std::string> Subjects(const std::string& path) {
    std::vector<std::string> out;
    for (const auto& m : set.Folder(path)->Messages()) out.push_back(m->GetString(mapi::tags::PR_SUBJECT));
    return out;
  }

  DefinitionStoreNeighbours loadNeighbours{tracer,     objects,      boxes,  translator, status,
                                           StoreSessionTest::neighbours, rootSearch, storeFolders, fields, rights};
  FolderCacheReader reader{model, tables, loadNeighbours, loadSession};
  FolderSetLoader loader{model, tables, reader, loadNeighbours, loadSession};
  // Stands before postNeighbours and verifyNeighbours, which are built from it: members are
  // initialised in the order of their declaration.
  modQVL::FolderUserFields userFields{objects, model.Directory(), translator, tracer};
  CustomFieldNeighbours postNeighbours{userFields, StoreSessionTest::neighbours};
  CustomFieldPosts posts{model, postNeighbours};
  modQuorvel::FieldVerificationNeighbours verifyNeighbours{
      model, userFields, StoreSessionTest::neighbours, StoreSessionTest::neighbours, status, translator};
  modQuorvel::FieldVerification verification{verifyNeighbours};
  MadeFolderSet set;
};

TEST_F(ShippedFieldsTest, TheFormsFieldsGoIntoTheirFoldersListsAndTravelThroughThePosts) {
  ASSERT_EQ(FieldsOf("Contacts"), "") << "the shipped folders start without field lists";
  modQuorvel::FieldCheckOptions o;
  o.addToFolder = true;
  o.ignoreStdForms = true;
  verification.VerifyCustomFields(o);

  const std::string contacts = FieldsOf("Contacts");
  // The bar in front and the type behind are part of the pattern, so a longer name that merely
  // contains one of these does not match.
  for (const char* field : {"|qvSalutation:1", "|qvStatus:1", "|qvPrimaryCompanyEntryID:1"}) {
    EXPECT_NE(contacts.find(field), std::string::npos) << field << " in " << contacts;
  }
  EXPECT_NE(FieldsOf("Companies"), "");
  const std::vector<std::string> logged = Subjects("System\\System Log");
  for (const char* subject : {"Exception Fields - Contacts", "Exception Fields - Companies"}) {
    EXPECT_NE(std::find(logged.begin(), logged.end(), subject), logged.end()) << subject;
  }
  // A second run finds nothing more to do.
  const std::size_t posted = logged.size();
  verification.VerifyCustomFields(o);
  // Comparing counts is enough here: a run that logged its exceptions again would raise the number
  // of posts.
  EXPECT_EQ(Subjects("System\\System Log").size(), posted);

  posts.ReadCustomFields();
  EXPECT_TRUE(boxes.shown.empty());
  const std::size_t exported = Subjects("System\\Custom Fields").size();
  EXPECT_GE(exported, 3u);
  // Messages(true) takes in the hidden messages, among them the one that holds the field list.
  // Deleting it leaves the import something to restore.
  for (const auto& m : set.Folder("Contacts")->Messages(true)) {
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == "IPC.MS.REN.USERFIELDS") m->Delete(mapi::DeleteMode::Hard);
  }
  // Without this check the comparison after the import could pass on a list that was never
  // removed.
  ASSERT_EQ(FieldsOf("Contacts"), "");
  posts.WriteCustomFields();
  EXPECT_EQ(FieldsOf("Contacts"), contacts);
  posts.ReadCustomFields();
  EXPECT_EQ(Subjects("System\\Custom Fields").size(), exported) << "the export adds no copies";
}

}  // namespace
}  // namespace qv::folders::test
