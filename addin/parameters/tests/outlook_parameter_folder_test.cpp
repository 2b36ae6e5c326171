/*
 * Runs the parameter reads against a folder of a real store fixture instead of the in-memory
 * folder of the other parameter tests. SetUp builds a store with one post item, wraps its folder
 * for the Outlook object model and puts it in place as the parameter folder. The test then reads
 * through GetParameter and checks the result from the other side, through the folder's own Items
 * collection.
 */
#include <gtest/gtest.h>

#include "addin/parameters/outlook_parameter_folder.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"

namespace qv::parameters::test {
namespace {

// Every item's search key is "SK-0001".
struct FixedIdentity : runtime::ItemIdentity {
  Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
  std::string SearchKey(const Variant&) override { return "SK-0001"; }
};

class OutlookParametersTest : public ParameterTest {
 protected:
  FixedIdentity identity;
  mapi::testing::StoreFixture store;
  std::shared_ptr<outlook::Session> client;
  mapi::FolderPtr parameters;
  std::shared_ptr<OutlookParameterFolder> outlookFolder;

  void SetUp() override {
    ParameterTest::SetUp();
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
    parameters = store.root->CreateSubfolder("Parameters", "IPF.Note");
    auto item = mapi::testing::AddMessage(*parameters, "Category PickList", "IPM.Post");
    // Two lines, of which the read below returns the first: "Categories".
    item->Set(mapi::tags::PR_BODY, mapi::PropValue::String("Categories\r\nsecond line"));
    item->SaveChanges();
    outlookFolder = std::make_shared<OutlookParameterFolder>(Variant(client->WrapFolder(parameters)), identity);
    parts.folders.folder = outlookFolder;
  }
  // The folder is held by two pointers, and both are let go before the session it was wrapped by;
  // the base fixture is taken down last.
  void TearDown() override {
    parts.folders.folder.reset();
    outlookFolder.reset();
    client.reset();
    ParameterTest::TearDown();
  }
};

TEST_F(OutlookParametersTest, ParameterItemsAreReadAndCreatedInTheFolder) {
  EXPECT_EQ(GetParameter("Category PickList", Variant("Category")).ToString(), "Categories");
  // The folder has no such item. The last argument asks for it to be created, so the default 10 is
  // both returned and stored.
  EXPECT_EQ(GetParameter("Recent Items", Variant::Long(10), true).ToLong(), 10);

  // The new item lies in the folder with its name, body and search key.
  const Variant items = GetMember(Variant(client->WrapFolder(parameters)), "Items");
  ASSERT_EQ(GetMember(items, "Count").ToLong(), 2);
  bool seen = false;
  // Outlook collections count from 1.
  for (int i = 1; i <= 2; ++i) {
    const Variant item = CallMember(items, "Item", {Variant(i)});
    if (GetMember(item, "Subject").ToString() != "Recent Items") continue;
    seen = true;
    // Compares the first two characters only, so whatever follows the value in the body is left
    // open.
    EXPECT_EQ(GetMember(item, "Body").ToString().substr(0, 2), "10");
    const Variant key = CallMember(GetMember(item, "UserProperties"), "Find", {Variant("qvSearchKey")});
    ASSERT_FALSE(key.IsNothing());
    EXPECT_EQ(GetMember(key, "Value").ToString(), "SK-0001");
  }
  EXPECT_TRUE(seen);

  // A fresh read of the folder finds both.
  ParameterRead read;
  // Bypasses the cached recordset. The default of 3 differs from the stored 10, so a result of 10
  // must have come from the item.
  read.useCachedRS = false;
  read.defaultValue = Variant::Long(3);
  EXPECT_EQ(GetParameter("Recent Items", read).ToLong(), 10);
  EXPECT_EQ(outlookFolder->Count(), 2);
  // An empty filter shows all rows again; RecordCount would otherwise count only the rows that a
  // lookup left visible.
  session.recordset->SetFilter(Variant(std::string()));
  EXPECT_EQ(session.recordset->RecordCount(), 2);
}

}  // namespace
}  // namespace qv::parameters::test
