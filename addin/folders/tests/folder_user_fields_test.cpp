// A folder's fields against its default form's: the exceptions log post,
// the reconciling options, the republished form, the template post in
// "Forms" and its backup file, and the run over the whole folder set.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/custom_field_posts.h"
#include "addin/folders/folder_user_fields.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/form_definition.h"
#include "platform/outlook/forms_registry.h"

namespace qv::folders::test {
namespace {

using modQuorvel::FieldCheckOptions;

// Shares qvStatus with the Contacts folder of the fixture, while qvScore exists only here. Type 1
// is text and type 3 a number, as in Outlook's user property types.
constexpr const char* kVerifyCustomerForm = R"(<form messageClass="IPM.Contact.Customer" name="Customer" displayName="Customer">
  <userProperty name="qvStatus" type="1"/>
  <userProperty name="qvScore" type="3"/>
</form>)";

// Builds one folder, Contacts, whose fields differ from its default form's in both directions, and
// runs the verification on it. The tests then look at three results: the folder's own fields, the
// fields a new item gets, and the posts in "System Log" and "Forms".
class FieldVerificationTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    systemLog = store.root->CreateSubfolder("System Log", "IPF.Note");
    forms = store.root->CreateSubfolder("Forms", "IPF.Note");
    // The verification finds folders through the model's set, so every folder it needs is
    // registered under its alias, including the two it posts to.
    for (const char* alias : {"Companies", "Contacts"}) Put(alias, store.System(alias));
    Put("System Log", systemLog);
    Put("Forms", forms);
    client->Forms().Publish(outlook::ParseFormDefinition(kVerifyCustomerForm), outlook::olPersonalRegistry);
    // Makes the published form the folder's default. Without it new items would not carry qvStatus
    // and qvScore, and Contacts would count as using a standard form.
    contacts()->Set(mapi::tags::PR_DEF_POST_MSGCLASS, mapi::PropValue::String("IPM.Contact.Customer"));
    // The folder now holds qvStatus and qvRegion against the form's qvStatus and qvScore. So
    // qvRegion is folder-only, qvScore is item-only and qvStatus matches; the expected texts below
    // rest on this.
    AddField("Contacts", "qvStatus", 1);
    AddField("Contacts", "qvRegion", 1);
  }
  mapi::FolderPtr contacts() { return store.System("Contacts"); }
  void Put(const std::string& alias, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    // Entry ids are kept in the class as hex text, for both the folder and its store.
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    model.Folders().add(cls, alias);
  }
  void AddField(const std::string& alias, const std::string& name, std::int32_t type) {
    // A failed ASSERT leaves only this helper; the calling test goes on with the field missing.
    ASSERT_TRUE(posts.AddFieldToFolder(OutlookFolder(store.System(alias)), name, type));
  }
  // The result is one string in which each field adds "|name:type", such as
  // "|qvStatus:1|qvRegion:1", in the folder's order.
  std::string FieldsOf(const mapi::FolderPtr& folder) {
    bool withTypes = true;
    return userFields.GetUserDefinedFields(CdoFolder(folder), withTypes, "");
  }
  // The user properties a new item of the folder's form carries.
  std::vector<std::string> FormFields(const mapi::FolderPtr& folder) {
    std::vector<std::string> out;
    // The item is added but not saved, so reading the form this way leaves no message in the
    // folder.
    Variant item = CallMember(GetMember(OutlookFolder(folder), "Items"), "Add");
    for (const Variant& p : Target(GetMember(item, "UserProperties")).Enumerate()) {
      out.push_back(GetMember(p, "Name").ToString());
    }
    return out;
  }
  // Joins subject and body with "|", so one comparison covers both.
  std::vector<std::string> LogPosts() {
    std::vector<std::string> out;
    for (const auto& m : systemLog->Messages()) {
      out.push_back(m->GetString(mapi::tags::PR_SUBJECT) + "|" + m->GetString(mapi::tags::PR_BODY));
    }
    return out;
  }
  void Check(const FieldCheckOptions& options, const mapi::FolderPtr& folder) {
    Variant f = OutlookFolder(folder);
    verification.FieldExceptions(options, f);
  }

  mapi::FolderPtr systemLog;
  mapi::FolderPtr forms;
  // Members are constructed in the order they are declared, and the later ones take references to
  // the earlier: model, then userFields, posts, verifyNeighbours and verification. Moving one
  // above what it uses would hand over an object not yet constructed.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  runtime::test::FakeTranslator translator;
  modQVL::FolderUserFields userFields{objects, model.Directory(), translator, tracer};
  CustomFieldNeighbours postNeighbours{userFields, stores::test::StoreSessionTest::neighbours};
  CustomFieldPosts posts{model, postNeighbours};
  runtime::test::FakeStatusWindow status;
  modQuorvel::FieldVerificationNeighbours verifyNeighbours{
      model, userFields, stores::test::StoreSessionTest::neighbours, stores::test::StoreSessionTest::neighbours,
      status, translator};
  modQuorvel::FieldVerification verification{verifyNeighbours};
  mapi::testing::TempDir backups;
};

TEST_F(FieldVerificationTest, ACheckLogsTheDifferencesAndChangesNothing) {
  FieldCheckOptions o;
  o.checkOnly = true;
  // Publishing is asked for together with checkOnly to show that checkOnly wins: the differences
  // are logged, but the form and "Forms" stay as they were.
  o.publishToFolder = true;
  Check(o, contacts());
  ASSERT_EQ(LogPosts().size(), 1u);
  // A listed folder field is followed by ", ", even the last one, while the item list ends without
  // it. The text is compared exactly, separators included.
  EXPECT_EQ(LogPosts()[0],
            "Exception Fields - Contacts|The following fields exist on the folder, but not the item : \r\n\r\n"
            "qvRegion, \r\n\r\nThe following fields exist on the item, but not on the folder : \r\n\r\nqvScore"
            "\r\n\r\n");
  EXPECT_EQ(systemLog->Messages()[0]->GetString(mapi::tags::PR_MESSAGE_CLASS), "IPM.Post");
  EXPECT_EQ(FieldsOf(contacts()), "|qvStatus:1|qvRegion:1");
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus", "qvScore"}));
  EXPECT_TRUE(forms->Messages().empty()) << "nothing is republished, so nothing goes to Forms";
}

TEST_F(FieldVerificationTest, ItemOnlyFieldsGoToTheFolder) {
  FieldCheckOptions o;
  o.addToFolder = true;
  Check(o, contacts());
  // The new field takes its type from the form, hence qvScore:3, and goes after the existing ones.
  EXPECT_EQ(FieldsOf(contacts()), "|qvStatus:1|qvRegion:1|qvScore:3");
  ASSERT_EQ(LogPosts().size(), 1u);
  EXPECT_NE(LogPosts()[0].find("qvScore\r\n\r\nThe following fields have been added to the folder:\r\n\r\nqvScore, "),
            std::string::npos)
      << LogPosts()[0];
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus", "qvScore"})) << "the form is not republished";
}

TEST_F(FieldVerificationTest, FolderOnlyFieldsGoOntoTheFormWhichIsRepublishedKeptAndBackedUp) {
  FieldCheckOptions o;
  o.addToItem = true;
  o.publishToFolder = true;
  o.fileSystem = backups.Path().string();
  Check(o, contacts());
  // qvRegion is appended to the form. qvScore stays item-only, because addToFolder is not set.
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus", "qvScore", "qvRegion"}));
  ASSERT_EQ(forms->Messages().size(), 1u);
  const auto post = forms->Messages()[0];
  EXPECT_EQ(post->GetString(mapi::tags::PR_SUBJECT), "Contacts.oft");
  EXPECT_EQ(post->GetString(mapi::tags::PR_MESSAGE_CLASS), modQuorvel::kTemplateClass);
  EXPECT_EQ(post->Attachments().size(), 1u);
  const std::string backup = (backups.Path() / "Contacts.oft").string();
  EXPECT_TRUE(std::filesystem::exists(backup));
  const std::string body = LogPosts().at(0);
  for (const std::string& line :
       {std::string("Form Customer has been published to the folder."),
        std::string("Updated Form Customer has been published to the Forms Folder"),
        std::string("Form Customer has been updated in the Forms Folder!"),
        "Original Form Customer has been saved to " + backup}) {
    EXPECT_NE(body.find(line), std::string::npos) << line << "\n" << body;
  }
  // A second run replaces the template post instead of adding another.
  AddField("Contacts", "qvOther", 1);
  // The added qvOther is a new folder-only field, so this run has a difference to reconcile and a
  // form to publish again.
  Check(o, contacts());
  EXPECT_EQ(forms->Messages().size(), 1u);
}

// With both options set, the item-only qvScore is taken off the form and not copied to the folder.
// qvRegion stays folder-only, since addToItem is not set, which leaves the form with qvStatus
// alone.
TEST_F(FieldVerificationTest, RemovingWinsOverAddingToTheFolder) {
  FieldCheckOptions o;
  o.addToFolder = true;
  o.removeFromItem = true;
  Check(o, contacts());
  EXPECT_EQ(FieldsOf(contacts()), "|qvStatus:1|qvRegion:1");
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus"}));
}

TEST_F(FieldVerificationTest, WithoutDifferencesNothingIsLoggedPublishedOrBackedUp) {
  // Brings qvScore to the folder, so only qvRegion is still missing from the form published below.
  AddField("Contacts", "qvScore", 3);
  posts.AddFieldToFolder(OutlookFolder(contacts()), "qvRegion", 1);
  // QVREGION must match the folder's qvRegion, so the comparison ignores case. With no difference
  // left, even publishToFolder and a backup path produce nothing.
  client->Forms().Publish(outlook::ParseFormDefinition(R"(<form messageClass="IPM.Contact.Customer" name="Customer">
      <userProperty name="qvStatus"/><userProperty name="QVREGION"/><userProperty name="qvScore" type="3"/></form>)"),
                          outlook::olPersonalRegistry);
  FieldCheckOptions o;
  o.checkOnly = true;
  o.publishToFolder = true;
  o.fileSystem = backups.Path().string();
  Check(o, contacts());
  EXPECT_TRUE(LogPosts().empty());
  EXPECT_TRUE(forms->Messages().empty());
  EXPECT_TRUE(std::filesystem::is_empty(backups.Path()));
}

// Companies gets no form of its own in the fixture, so qvSector is a difference against a standard
// form. The same folder is checked twice: skipped with ignoreStdForms, then logged with a closing
// note that names the alias.
TEST_F(FieldVerificationTest, AStandardFormIsComparedOnlyWhenAskedAndSaysSo) {
  AddField("Companies", "qvSector", 1);
  FieldCheckOptions o;
  o.checkOnly = true;
  o.ignoreStdForms = true;
  Check(o, store.System("Companies"));
  EXPECT_TRUE(LogPosts().empty()) << "a standard form has no fields of its own";
  o.ignoreStdForms = false;
  Check(o, store.System("Companies"));
  ASSERT_EQ(LogPosts().size(), 1u);
  const std::string body = LogPosts()[0];
  EXPECT_NE(body.find("qvSector"), std::string::npos);
  const std::string note = "\r\n\r\nFolder Alias Companies is not using a Custom Form.";
  EXPECT_EQ(body.substr(body.size() - note.size()), note);
}

// With no check, add or remove option set, the fields are not compared, so the log stays empty
// although qvRegion and qvScore still differ. The form is published as it is.
TEST_F(FieldVerificationTest, OnlyPublishingWritesTheTemplateAndTheBackupWithoutComparing) {
  FieldCheckOptions o;
  o.publishToFolder = true;
  // The path ends in two backslashes, yet the file must land directly in the backup folder.
  o.fileSystem = backups.Path().string() + "\\\\";
  Check(o, contacts());
  EXPECT_TRUE(LogPosts().empty());
  EXPECT_EQ(forms->Messages().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(backups.Path() / "Contacts.oft"));
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus", "qvScore"}));
}

TEST_F(FieldVerificationTest, WithoutASystemLogNothingChanges) {
  // Only the model's entry goes; the folder itself stays in the store, so LogPosts can still show
  // that nothing was posted. Both add options are set, and neither may take effect without the
  // log.
  model.Folders().Remove(std::string("System Log"));
  FieldCheckOptions o;
  o.addToItem = true;
  o.addToFolder = true;
  Check(o, contacts());
  EXPECT_EQ(FieldsOf(contacts()), "|qvStatus:1|qvRegion:1");
  EXPECT_EQ(FormFields(contacts()), (std::vector<std::string>{"qvStatus", "qvScore"}));
  EXPECT_TRUE(LogPosts().empty());
}

TEST_F(FieldVerificationTest, TemplateFilesCannotLeaveTheirFolder) {
  Put("../../Escape", store.System("Contacts"));
  // With the Contacts entry removed, the folder is known only by the alias with the parent steps,
  // and that alias names the template.
  model.Folders().Remove(std::string("Contacts"));
  std::filesystem::create_directories(backups.Path() / "inner");
  FieldCheckOptions o;
  o.publishToFolder = true;
  o.fileSystem = (backups.Path() / "inner").string();
  Check(o, contacts());
  std::vector<std::string> files;
  // The listing starts one level above the target, so a file written beside "inner" would show up
  // as well.
  for (const auto& e : std::filesystem::recursive_directory_iterator(backups.Path())) {
    if (e.is_regular_file()) files.push_back(std::filesystem::relative(e.path(), backups.Path()).string());
  }
  // Each ".." and each "/" becomes one underscore, so "../../Escape" gives four before the word.
  // The post's subject is no path and keeps the alias unchanged.
  EXPECT_EQ(files, (std::vector<std::string>{"inner/____Escape.oft"}));
  ASSERT_EQ(forms->Messages().size(), 1u);
  EXPECT_EQ(forms->Messages()[0]->GetString(mapi::tags::PR_SUBJECT), "../../Escape.oft");
}

struct TemplateNameCase {
  const char* alias;
  const char* file;
};

class TemplateFileNameTest : public ::testing::TestWithParam<TemplateNameCase> {};

TEST_P(TemplateFileNameTest, TheNameHoldsNoSeparatorNorParentStep) {
  EXPECT_EQ(modQuorvel::TemplateFileName(GetParam().alias), GetParam().file);
}

// A pair of dots or a character not allowed in Windows file names becomes one underscore each:
// "a/../b" gives three. Pairs are taken from the left, so "a...b" keeps its third dot. A single
// dot or a space stays, and an empty alias becomes "_", the same file name as for "..".
INSTANTIATE_TEST_SUITE_P(
    Names, TemplateFileNameTest,
    ::testing::Values(TemplateNameCase{"Contacts", "Contacts.oft"}, TemplateNameCase{"Company Teams", "Company Teams.oft"},
                      TemplateNameCase{"..", "_.oft"}, TemplateNameCase{"a/../b", "a___b.oft"},
                      TemplateNameCase{"C:\\x", "C__x.oft"}, TemplateNameCase{"a...b", "a_.b.oft"},
                      TemplateNameCase{"", "_.oft"}, TemplateNameCase{"q?\"<>|*", "q______.oft"}));

// The set also holds "System Log" and "Forms", but only the two folders with differences get a
// post. Companies is reported despite its standard form, because ignoreStdForms is not set.
TEST_F(FieldVerificationTest, TheRunOverTheSetShowsProgressAndEndsUnloaded) {
  AddField("Companies", "qvSector", 1);
  FieldCheckOptions o;
  o.checkOnly = true;
  verification.VerifyCustomFields(o);
  std::vector<std::string> subjects;
  for (const auto& m : systemLog->Messages()) subjects.push_back(m->GetString(mapi::tags::PR_SUBJECT));
  EXPECT_EQ(subjects, (std::vector<std::string>{"Exception Fields - Companies", "Exception Fields - Contacts"}));
  EXPECT_EQ(status.caption, "Verify Custom Fields");
  EXPECT_FALSE(status.loaded);
  // The unload has to be the last call to the status window; a later update would fail here.
  EXPECT_EQ(status.calls.back(), "unload");
}

}  // namespace
}  // namespace qv::folders::test
