// The custom fields posts: a folder's field list exported as posts in the
// "Custom Fields" folder and imported back, one field added to a folder, and
// the property-page question.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/client_custom_fields.h"
#include "addin/folders/custom_field_posts.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/runtime/folder_user_fields.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

// Registers three folders under their own names. "Custom Fields" is among them because the posts
// folder is found through the set of classes; a test that takes it out of the set gets the error
// box.
class CustomFieldPostsTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    for (const char* alias : {"Companies", "Contacts", "Custom Fields"}) Put(alias);
  }
  // The key, the alias and the name of the system folder are one and the same text here, so the
  // post subjects in the tests name both the class and the folder.
  FolderClassPtr Put(const std::string& alias) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(store.System(alias)->EntryId()));
    cls->SetStoreID(mapi::ToHex(store.publicStore->EntryId()));
    return model.Folders().add(cls, alias);
  }
  // The folder's field list as the reader gives it ("|Status:1|...").
  std::string FieldsOf(const std::string& alias) {
    bool withTypes = true;
    return userFields.GetUserDefinedFields(CdoFolder(store.System(alias)), withTypes, "");
  }
  // The posts of the "Custom Fields" folder, "Subject: body", in order.
  std::vector<std::string> Posts() {
    // Checks the message class of each post on the way, so a test comparing the list also proves
    // that the export made posts and not other items.
    std::vector<std::string> out;
    for (const auto& m : store.System("Custom Fields")->Messages()) {
      out.push_back(m->GetString(mapi::tags::PR_SUBJECT) + ": " + m->GetString(mapi::tags::PR_BODY));
      EXPECT_EQ(m->GetString(mapi::tags::PR_MESSAGE_CLASS), "IPM.Post");
    }
    return out;
  }
  // The saved message has the shape the import reads: the alias as subject, and name and type in
  // the body.
  void Post(const std::string& subject, const std::string& body) {
    auto m = mapi::testing::AddMessage(*store.System("Custom Fields"), subject, "IPM.Post");
    m->Set(mapi::tags::PR_BODY, mapi::PropValue::String(body));
    m->SaveChanges();
  }
  // A failed ASSERT leaves just this helper, not the test calling it, so the test runs on and its
  // own checks will fail as well.
  void AddField(const std::string& alias, const std::string& name, std::int32_t type) {
    ASSERT_TRUE(posts.AddFieldToFolder(OutlookFolder(store.System(alias)), name, type)) << name;
  }

  // Declared in order of use: the user fields take the model's directory, the neighbours take the
  // user fields, and the posts take the model and the neighbours.
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  runtime::test::FakeTranslator translator;
  modQVL::FolderUserFields userFields{objects, model.Directory(), translator, tracer};
  CustomFieldNeighbours postNeighbours{userFields, stores::test::StoreSessionTest::neighbours};
  CustomFieldPosts posts{model, postNeighbours};
};

TEST_F(CustomFieldPostsTest, AFieldIsAddedToTheFolderThroughAnItemThatIsNeverSaved) {
  // The field is brought in through an item, so the count before and after shows that no item
  // stays behind in the folder.
  const long before = store.System("Companies")->ContentCount();
  EXPECT_TRUE(posts.AddFieldToFolder(OutlookFolder(store.System("Companies")), "Status"));
  EXPECT_TRUE(posts.AddFieldToFolder(CdoFolder(store.System("Companies")), "Revenue", 3));
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Revenue:3") << "type 0 is text; a CDO folder is converted";
  EXPECT_EQ(store.System("Companies")->ContentCount(), before);
  // A name with brackets, a type of 99 and a missing folder are each refused with False. The list
  // read afterwards is the same as before, so a refusal leaves nothing half added.
  EXPECT_FALSE(posts.AddFieldToFolder(OutlookFolder(store.System("Companies")), "Bad[name]"));
  EXPECT_FALSE(posts.AddFieldToFolder(OutlookFolder(store.System("Companies")), "Odd", 99));
  EXPECT_FALSE(posts.AddFieldToFolder(Variant::Nothing(), "Status"));
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Revenue:3");
}

TEST_F(CustomFieldPostsTest, TheExportPostsEachFieldOnceHoweverOftenItRuns) {
  AddField("Companies", "Status", 1);
  AddField("Companies", "Revenue", 3);
  // The name does not come out as it went in: "QVL.Region" is posted as "qvRegion".
  AddField("Contacts", "QVL.Region", 1);
  posts.ReadCustomFields();
  const std::vector<std::string> expected = {"Companies: Status, 1", "Companies: Revenue, 3", "Contacts: qvRegion, 1"};
  EXPECT_EQ(Posts(), expected);
  // The second run meets its own posts. Comparing with the same list catches both doubled posts
  // and a changed order.
  posts.ReadCustomFields();
  EXPECT_EQ(Posts(), expected) << "a second run adds no copies";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CustomFieldPostsTest, TheExportBringsAChangedPostUpToDateAndDropsOldCopies) {
  AddField("Companies", "Status", 1);
  // Two posts describe the same field, differing in letter case, and both give the outdated type
  // 3. The export leaves one of them, with the folder's type 1.
  Post("Companies", "Status, 3");
  Post("COMPANIES", "status, 3");
  // Contacts has no such field, yet the post stays: the export does not clear away posts for
  // fields that are missing. The post below, whose body does not parse, stays too.
  Post("Contacts", "Gone, 1");
  Post("Companies", "not a field post");
  posts.ReadCustomFields();
  EXPECT_EQ(Posts(), (std::vector<std::string>{"Companies: Status, 1", "Contacts: Gone, 1",
                                               "Companies: not a field post"}));
}

TEST_F(CustomFieldPostsTest, AnExportWithoutThePostsFolderStopsWithTheBox) {
  // Taking the class out of the set is enough to hide the posts folder, though the folder itself
  // is still in the store.
  model.Folders().Remove(std::string("Custom Fields"));
  // With no fields in the folders there is nothing to post, so the missing folder goes unnoticed.
  // The same call after a field is added needs it and shows the box with error 91.
  posts.ReadCustomFields();
  EXPECT_TRUE(boxes.shown.empty()) << "no field, no post due";
  AddField("Companies", "Status", 1);
  posts.ReadCustomFields();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].prompt.rfind("ReadCustomFields - ReadCustomFields\r\n91\t", 0), 0u) << boxes.shown[0].prompt;
  EXPECT_EQ(boxes.shown[0].buttons, 0);
}

TEST_F(CustomFieldPostsTest, TheImportReplacesEachNamedFolderListWithItsPosts) {
  AddField("Companies", "Old", 1);
  AddField("Contacts", "Kept", 5);
  Post("Companies", "Status, 1");
  // No class is called "Nowhere", so this post is passed over and the import carries on with the
  // next one.
  Post("Nowhere", "Lost, 1");
  // Blanks and a line break around the type do not matter: this reads as Revenue with type 3.
  Post("Companies", "Revenue,\r\n 3 ");
  // The posts folder is registered like the others, yet a post naming it is ignored and its own
  // field list stays empty.
  Post("Custom Fields", "Itself, 1");
  posts.WriteCustomFields();
  // "Old" is gone: the list is replaced by what the posts say, not added to. Contacts is named by
  // no post and keeps its field.
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Revenue:3");
  EXPECT_EQ(FieldsOf("Contacts"), "|Kept:5") << "no post names it";
  EXPECT_EQ(FieldsOf("Custom Fields"), "");
}

TEST_F(CustomFieldPostsTest, AFolderWhosePostsAreAllInvalidKeepsItsList) {
  AddField("Companies", "Status", 1);
  AddField("Companies", "Revenue", 3);
  // Four ways to be invalid: a type that is no number, no comma, two commas, and a number that is
  // no known type. As no valid entry is left for Companies, its list is kept and not replaced by
  // an empty one.
  Post("Companies", "Status, one");
  Post("Companies", "no comma");
  Post("Companies", "a, b, 1");
  Post("Companies", "Odd, 99");
  posts.WriteCustomFields();
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Revenue:3");
}

TEST_F(CustomFieldPostsTest, ExportAndImportCarryTheFieldListsAcross) {
  AddField("Companies", "Status", 1);
  AddField("Companies", "Due", 5);
  AddField("Contacts", "Score", 20);
  posts.ReadCustomFields();
  // The lists are lost; the posts bring them back.
  for (const char* alias : {"Companies", "Contacts"}) {
    // Takes the folder's field list away, which the check below confirms. Without it the import
    // could do nothing at all and the final comparison would still pass.
    for (const auto& m : store.System(alias)->Messages(true)) m->Delete(mapi::DeleteMode::Hard);
    ASSERT_EQ(FieldsOf(alias), "");
  }
  posts.WriteCustomFields();
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Due:5");
  EXPECT_EQ(FieldsOf("Contacts"), "|Score:20");
}

// Name and type count only for a valid body; for an invalid one they are not compared.
struct CustomBodyCase {
  const char* body;
  bool valid;
  const char* name;
  std::int32_t type;
};

class CustomFieldBodyTest : public ::testing::TestWithParam<CustomBodyCase> {};

TEST_P(CustomFieldBodyTest, ABodyIsANameACommaAndAType) {
  const auto& c = GetParam();
  auto entry = ParseCustomFieldBody(c.body);
  ASSERT_EQ(entry.has_value(), c.valid) << c.body;
  // An invalid body has no entry to look into, so the comparisons must be skipped.
  if (!entry) return;
  EXPECT_EQ(entry->name, c.name);
  EXPECT_EQ(entry->type, c.type);
}

// A valid body has exactly one comma, a name that is not blank or bracketed, and a type that is a
// known number. Zero is accepted as it stands, while 2 and -1 are refused although they are
// numbers. 99999999999 does not fit into 32 bits and must be refused, not cut down to some smaller
// number.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CustomFieldBodyTest,
    ::testing::Values(CustomBodyCase{"Status, 1", true, "Status", 1}, CustomBodyCase{"Status,3", true, "Status", 3},
                      CustomBodyCase{"Due, \r\n5\r\n", true, "Due", 5}, CustomBodyCase{"Text, 0", true, "Text", 0},
                      CustomBodyCase{"Status", false, "", 0}, CustomBodyCase{", 1", false, "", 0},
                      CustomBodyCase{"Status, ", false, "", 0}, CustomBodyCase{"Status,", false, "", 0},
                      CustomBodyCase{"a, b, 1", false, "", 0}, CustomBodyCase{"Status, x1", false, "", 0},
                      CustomBodyCase{"Status, -1", false, "", 0}, CustomBodyCase{"Status, 2", false, "", 0},
                      CustomBodyCase{"Status, 99999999999", false, "", 0},
                      CustomBodyCase{"  , 1", false, "", 0}, CustomBodyCase{"A[1], 1", false, "", 0}));

TEST_F(CustomFieldPostsTest, ThePropertyPageIsThereWhenItsComponentCanBeMade) {
  // Asked before the component is registered, so the answer is False. The registration below lasts
  // until the end of the test's scope, and the same question then gives True.
  EXPECT_FALSE(posts.FolderPropertyPage());
  ScopedProgId page("QuorvelPP.Quorvel", [] { return ObjectPtr(runtime::test::FakeObject::Make("Quorvel")); });
  EXPECT_TRUE(posts.FolderPropertyPage());
}

TEST_F(CustomFieldPostsTest, ScriptsReachThePostsThroughClientObject) {
  parameters::test::SessionParts parts;
  auto members = std::make_unique<ClientCustomFields>(posts);
  parameters::test::HandMembers(parts.client, *members);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  // The type is left out here, and the export below posts the field as "Status, 1": an omitted
  // type means text. The second call gives its type, 5.
  Args add = {OutlookFolder(store.System("Companies")), Variant("Status")};
  EXPECT_TRUE(Target(client).Call("AddFieldToFolder", add).ToBool());
  EXPECT_TRUE(CallMember(client, "AddFieldToFolder", {OutlookFolder(store.System("Companies")), Variant("Due"),
                                                      Variant::Long(5)})
                  .ToBool());
  EXPECT_FALSE(CallMember(client, "AddFieldToFolder", {Variant::Nothing(), Variant("X")}).ToBool());
  CallMember(client, "ReadCustomFields");
  EXPECT_EQ(Posts(), (std::vector<std::string>{"Companies: Status, 1", "Companies: Due, 5"}));
  CallMember(client, "WriteCustomFields");
  EXPECT_EQ(FieldsOf("Companies"), "|Status:1|Due:5");
  // No component is registered in this test, so a script gets False like a direct caller.
  EXPECT_FALSE(CallMember(client, "FolderPropertyPage").ToBool());
  // The client instance is kept past the end of the session on purpose: the call on it must raise
  // an error and not reach the members that are gone.
  parts.client.End();
  members.reset();
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(client, "ReadCustomFields"); }), err::ObjectNotSet)
      << "the members leave with the session";
}

TEST_F(CustomFieldPostsTest, AddFieldToFolderTracesItsExitUnderItsOldName) {
  tracer.LoggingOn = true;
  posts.AddFieldToFolder(OutlookFolder(store.System("Companies")), "Status");
  // Each line: time, description, seconds, module, procedure, step; the
  // names padded with blanks.
  std::vector<std::string> calls;
  const std::string text = env.Folder().Read("program/Quorvel.log");
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    // Keeps the lines with six tab-separated fields whose module is ClientObject, so other log
    // text does not get in the way. The names are padded, so they are trimmed before being
    // compared.
    std::vector<std::string> fields = vb::Split(text.substr(start, end - start), "\t");
    if (fields.size() == 6 && vb::Trim(fields[3]) == "ClientObject") {
      calls.push_back(vb::Trim(fields[4]) + " " + fields[5]);
    }
  }
  // The entry is logged under the plain name and the exit under the one with "oClientObject."
  // before it. The two differ, so a search for entry and exit by one exact name finds half the
  // pair.
  EXPECT_EQ(calls, (std::vector<std::string>{"AddFieldToFolder Initialize", "oClientObject.AddFieldToFolder Terminate"}));
}

}  // namespace
}  // namespace qv::folders::test
