// The field mappings a started session builds from the posts of the shipped
// "Field Mappings" folder at its parameter load: a map per kind of item,
// the first post of a kind winning; no maps while the folder holds no post.
// The shipped folder holds the maps of six kinds of item.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "addin/session/hub_services.h"
#include "addin/session/ol2000_connect.h"
#include "addin/session/session_hub.h"
#include "addin/shell/user_settings.h"
#include "platform/ado/progids.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/explorer.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/redemption/redemption.h"
#include "platform/script/script_control.h"
#include "platform/windows/progids.h"
#include "testing/test_environment.h"

namespace qv::session {
namespace {

class ShippedFieldMapsTest : public test::StartedSessionTest {
 protected:
  // The start-up runs in each test, after the test has written its posts.
  void SetUp() override { BuildClient(); }

  // A post of the shipped "Field Mappings" folder with its list.
  void Post(const std::string& subject, const std::string& list) {
    mapi::FolderPtr folder = set.Folder("System\\Field Mappings");
    ASSERT_TRUE(folder);
    const Variant ns = CallMember(Variant(ObjectPtr(client->App())), "GetNamespace", {Variant(std::string("MAPI"))});
    const Variant mappings = CallMember(
        ns, "GetFolderFromID",
        {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
    const Variant item = CallMember(GetMember(mappings, "Items"), "Add", {Variant(std::string("IPM.Post"))});
    LetMember(item, "Subject", Variant(subject));
    const Variant property = CallMember(GetMember(item, "UserProperties"), "Add",
                                        {Variant(std::string("qvPickValues")), Variant(std::int32_t{outlook::olText})});
    LetMember(property, "Value", Variant(list));
    CallMember(item, "Save");
  }
  // The shipped posts removed, so that the test's own are the only ones.
  void RemoveShippedPosts() {
    mapi::FolderPtr folder = set.Folder("System\\Field Mappings");
    ASSERT_TRUE(folder);
    const Variant ns = CallMember(Variant(ObjectPtr(client->App())), "GetNamespace", {Variant(std::string("MAPI"))});
    const Variant mappings = CallMember(
        ns, "GetFolderFromID",
        {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
    const Variant items = GetMember(mappings, "Items");
    for (long n = GetMember(items, "Count").ToLong(); n >= 1; --n) {
      CallMember(CallMember(items, "Item", {Variant::Long(n)}), "Delete");
    }
  }
  Variant FieldMaps() { return connect.Hub()->Services().parts.loaded.FieldMaps; }
  static std::string FieldsOf(const Variant& map) {
    std::string text;
    for (const Variant& entry : map.AsObject()->Enumerate()) {
      text += GetMember(entry, "OutLookFieldName").ToString() + "=" + GetMember(entry, "CDOPropertyTag").ToString() + ";";
    }
    return text;
  }

};

TEST_F(ShippedFieldMapsTest, TheShippedFolderMapsSixKindsOfItem) {
  Start();
  const Variant maps = FieldMaps();
  ASSERT_TRUE(maps.IsObject() && !maps.IsNothing());
  EXPECT_EQ(GetMember(maps, "Count").ToLong(), 6);
  for (const char* kind : {"Contact Item", "Mail Item", "Journal Item", "Task Item", "Appointment Item", "Post Item"}) {
    SCOPED_TRACE(kind);
    const std::string fields = FieldsOf(CallMember(maps, "Item", {Variant(std::string(kind))}));
    EXPECT_EQ(fields.rfind("EntryID=268370178;", 0), 0u) << fields;
  }
  const std::string contact = FieldsOf(CallMember(maps, "Item", {Variant(std::string("Contact Item"))}));
  EXPECT_NE(contact.find("FullName=805371934;"), std::string::npos) << contact;
  EXPECT_NE(contact.find("BusinessTelephoneNumber=973602846;"), std::string::npos) << contact;
}

TEST_F(ShippedFieldMapsTest, TheFolderWithoutPostsGivesNoMaps) {
  RemoveShippedPosts();
  Start();
  EXPECT_TRUE(FieldMaps().IsObject() && FieldMaps().IsNothing());
}

TEST_F(ShippedFieldMapsTest, TheStartUpBuildsAMapPerKindFromThePosts) {
  RemoveShippedPosts();
  Post("Contact Item", "FullName=805371934;;Email1Address=2147614750");
  Post("Task Item", "Subject=3604510");
  Post("Contact Item", "Other=1");
  Start();
  const Variant maps = FieldMaps();
  ASSERT_TRUE(maps.IsObject() && !maps.IsNothing());
  EXPECT_EQ(GetMember(maps, "Count").ToLong(), 2);
  EXPECT_EQ(FieldsOf(CallMember(maps, "Item", {Variant(std::string("contact item"))})),
            "FullName=805371934;Email1Address=2147614750;");
  EXPECT_EQ(FieldsOf(CallMember(maps, "Item", {Variant(std::string("Task Item"))})), "Subject=3604510;");
}

}  // namespace
}  // namespace qv::session
