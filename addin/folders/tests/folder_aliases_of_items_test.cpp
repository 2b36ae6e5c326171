// The aliases of many items asked at once: each answer is the one the item
// gets asked on its own, whatever folders the items lie in, whether those
// folders name an alias, and after a class claims a folder between two asks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_lookups.h"
#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"

namespace qv::folders::test {
namespace {

constexpr std::int32_t kManyAliasesInbox = 6;

class FolderAliasesOfItemsTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    Claim("Contacts", store.online);
    loose = store.root->CreateSubfolder("Loose");
    Claim("Leads", store.root->CreateSubfolder("Leads"));
  }
  void Claim(const std::string& alias, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = model.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    model.Folders().add(cls, alias);
  }
  // `count` CDO messages of a folder, after that many items were saved in it.
  std::vector<Variant> CdoMessages(const mapi::FolderPtr& folder, int count) {
    for (int i = 0; i < count; ++i) SavedItem(folder, "Item " + std::to_string(i));
    std::vector<Variant> all = Target(GetMember(CdoFolder(folder), "Messages")).Enumerate();
    all.resize(static_cast<std::size_t>(count));
    return all;
  }
  // Both ways of asking, item by item.
  void ExpectSameAnswers(const std::vector<Variant>& items, const std::string& when) {
    const std::vector<std::string> many = model.ByFolder().GetFolderAliasesByItems(items);
    ASSERT_EQ(many.size(), items.size()) << when;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(many[i], model.ByFolder().GetFolderAliasByItem(items[i])) << when << ", item " << i;
    }
  }

  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  mapi::FolderPtr loose;
};

TEST_F(FolderAliasesOfItemsTest, EachItemGetsTheAnswerItGetsOnItsOwn) {
  std::vector<Variant> items;
  for (const Variant& m : CdoMessages(store.online, 3)) items.push_back(m);
  for (const Variant& m : CdoMessages(loose, 2)) items.push_back(m);
  // A client item, an item of the Inbox, and things that are no item.
  items.push_back(SavedItem(store.online, "Client item"));
  const Variant inboxItem = CallMember(GetMember(DefaultFolder(kManyAliasesInbox), "Items"), "Add");
  CallMember(inboxItem, "Save");
  items.push_back(inboxItem);
  items.push_back(Variant::Nothing());
  items.push_back(Variant("text"));
  // Messages of one folder apart from each other in the list.
  items.push_back(items.front());

  struct Case {
    const char* when;
    const char* openWindowAlias;  // the open window's alias, none when empty
    bool claimLoose;
  };
  for (const Case& c : {Case{"no window open", "", false}, Case{"a window of Leads open", "Leads", false},
                        Case{"the loose folder claimed", "Leads", true}}) {
    if (*c.openWindowAlias) {
      auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
      wrapper->With("Alias", Variant(std::string(c.openWindowAlias)));
      wrappers.wrapper = Variant(ObjectPtr(wrapper));
    } else {
      wrappers.wrapper = Variant::Nothing();
    }
    if (c.claimLoose) Claim("Prospects", loose);
    ExpectSameAnswers(items, c.when);
  }
  // What the answers are, not only that they agree.
  const std::vector<std::string> last = model.ByFolder().GetFolderAliasesByItems(items);
  EXPECT_EQ(last[0], "Contacts");
  EXPECT_EQ(last[3], "Prospects");
  EXPECT_EQ(last[5], "Contacts");
  EXPECT_EQ(last[6], "") << "the Inbox has no alias";
  EXPECT_EQ(last.back(), "Contacts");
}

TEST_F(FolderAliasesOfItemsTest, AFolderOfNoAliasTakesEachItemsOpenWindow) {
  const std::vector<Variant> items = CdoMessages(loose, 2);
  auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
  wrapper->With("Alias", Variant("Leads"));
  wrappers.wrapper = Variant(ObjectPtr(wrapper));
  EXPECT_EQ(model.ByFolder().GetFolderAliasesByItems(items), (std::vector<std::string>{"Leads", "Leads"}));
  // The first answer is not kept for the folder: the window closed, the
  // next ask finds no alias.
  wrappers.wrapper = Variant::Nothing();
  EXPECT_EQ(model.ByFolder().GetFolderAliasesByItems(items), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace qv::folders::test
