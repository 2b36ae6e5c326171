// A user property's tag, answered from memory once the store keeps the
// name's id, is the tag a fresh connection to the store file finds for the
// name in the item's properties: after names are added by this store, by
// another connection, and in a unit of writes that is undone (whose id the
// next name takes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/guid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"
#include "platform/sqlite/transaction.h"
#include "testing/test_environment.h"

namespace qv::outlook::testing {
namespace {

class UserPropertyTags : public StoreFileSessionTest {
 protected:
  void SetUp() override {
    StoreFileSessionTest::SetUp();
    folder_ = fixture_.file->Root()->CreateSubfolder("Tagged", "IPF.Contact");
  }

  ItemPtr NewContact() {
    return std::make_shared<Items>(session_, folder_)->Add(Variant(std::string("IPM.Contact")));
  }

  // What a connection that has kept nothing finds: the name's id in the
  // store file, then the item's property of that id.
  mapi::PropTag FoundAfresh(const Item& item, const std::string& name) const {
    if (name.empty() || EqualsNoCase(name, "Keywords")) return 0;
    mapi::StorePtr fresh = mapi::Store::Open(path_);
    const mapi::PropTag mapped = fresh->TagFromName(
        mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), mapi::PT_UNSPECIFIED, false);
    return mapped == 0 ? 0 : item.Message()->StoredTag(mapi::IdOf(mapped));
  }

  // Each name asked three times (the first may be the store's answer, the
  // others are kept ones) in the letter case given.
  void ExpectTagsAsFoundAfresh(const Item& item, const std::vector<std::string>& names, const std::string& when) {
    for (const std::string& name : names) {
      const mapi::PropTag expected = FoundAfresh(item, name);
      for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(UserProperties::TagOf(item, name), expected) << when << ": " << name << " (ask " << ask << ")";
      }
    }
  }

  mapi::FolderPtr folder_;
};

TEST_F(UserPropertyTags, KeptTagsAreTheTagsFoundAfreshInEveryLetterCase) {
  ItemPtr c = NewContact();
  c->UserProps()->Add("qvSearchKey", olText, false, 0)->SetValue(Variant("K1"));
  c->UserProps()->Add("qvAmount", olNumber, false, 0)->SetValue(Variant(2.5));
  c->Save();
  ItemPtr without = NewContact();
  without->Save();
  const std::vector<std::string> names = {"qvSearchKey", "QVSEARCHKEY", "qvsearchkey", "qvAmount",
                                          "qvMissing",   "Keywords",    ""};
  ExpectTagsAsFoundAfresh(*c, names, "the item that has them");
  ExpectTagsAsFoundAfresh(*without, names, "an item of the same store without them");
  EXPECT_NE(UserProperties::TagOf(*c, "qvsearchkey"), 0u);
  EXPECT_EQ(UserProperties::TagOf(*without, "qvSearchKey"), 0u) << "a kept id answers only for an item that has it";
  // A property deleted from the item is gone at once, its name kept or not.
  c->UserProps()->Find("qvAmount")->Delete();
  EXPECT_EQ(UserProperties::TagOf(*c, "qvAmount"), 0u);
}

TEST_F(UserPropertyTags, NamesAnotherConnectionAddsAreFound) {
  ItemPtr c = NewContact();
  c->UserProps()->Add("qvOurs", olText, false, 0)->SetValue(Variant("ours"));
  c->Save();
  ExpectTagsAsFoundAfresh(*c, {"qvOurs", "qvTheirs"}, "before");
  mapi::StorePtr theirs = mapi::Store::Open(path_);
  mapi::MessagePtr their = theirs->OpenMessage(c->Message()->EntryId());
  // Two names new to the store, written to the item there.
  for (const char* name : {"qvTheirs", "qvTheirsToo"}) {
    const mapi::PropTag tag =
        theirs->TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, name), mapi::PT_STRING8, true);
    their->Set(tag, mapi::PropValue::String(name));
  }
  their->SaveChanges();
  ItemPtr again = std::make_shared<Item>(session_, fixture_.file->OpenMessage(c->Message()->EntryId()));
  ExpectTagsAsFoundAfresh(*again, {"qvOurs", "qvTheirs", "QVTHEIRSTOO"}, "after the other connection's names");
  EXPECT_NE(UserProperties::TagOf(*again, "qvTheirs"), 0u);
  EXPECT_EQ(UserProperties::ValueOf(*again, "qvtheirstoo"), Variant("qvTheirsToo"));
}

TEST_F(UserPropertyTags, ANameAddedInAnUndoneUnitIsNotKept) {
  ItemPtr undone = NewContact();
  mapi::PropTag inside = 0;
  {
    sql::Transaction unit(fixture_.file->Db());
    undone->UserProps()->Add("qvUndone", olText, false, 0)->SetValue(Variant("gone"));
    inside = UserProperties::TagOf(*undone, "qvUndone");
    EXPECT_NE(inside, 0u);
    EXPECT_EQ(UserProperties::TagOf(*undone, "QVUNDONE"), inside);
  }  // rolled back: the name's row is gone, the item still holds the value
  EXPECT_TRUE(undone->Message()->StoredTag(mapi::IdOf(inside)) != 0);
  // The freed id goes to the next name.
  ItemPtr next = NewContact();
  next->UserProps()->Add("qvNext", olText, false, 0)->SetValue(Variant("next"));
  next->Save();
  EXPECT_EQ(mapi::IdOf(UserProperties::TagOf(*next, "qvNext")), mapi::IdOf(inside));
  ExpectTagsAsFoundAfresh(*undone, {"qvUndone", "qvNext"}, "the item written in the undone unit");
  ExpectTagsAsFoundAfresh(*next, {"qvUndone", "qvNext"}, "the item of the next name");
  EXPECT_EQ(UserProperties::TagOf(*undone, "qvUndone"), 0u);
}

TEST_F(UserPropertyTags, TagOfOrAddedAddsAsAddDoesAndAnswersAPropertyThereAsItIs) {
  const struct {
    const char* name;
    std::int32_t type;
  } kinds[] = {{"qvText", olText},       {"qvNumber", olNumber},     {"qvWhen", olDateTime},
               {"qvYesNo", olYesNo},     {"qvCount", olInteger},     {"qvMoney", olCurrency},
               {"qvWords", olKeywords}};
  ItemPtr added = NewContact();
  ItemPtr byAdd = NewContact();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    added->Save();
    ASSERT_TRUE(added->Saved());
    const mapi::PropTag tag = UserProperties::TagOfOrAdded(*added, k.name, k.type);
    EXPECT_FALSE(added->Saved()) << "adding changes the item";
    byAdd->UserProps()->Add(k.name, k.type, false, 0);
    EXPECT_EQ(tag, UserProperties::TagOf(*added, k.name));
    EXPECT_EQ(tag, UserProperties::TagOf(*byAdd, k.name));
    EXPECT_EQ(UserProperties::ValueAt(*added, tag), UserProperties::ValueAt(*byAdd, tag)) << "the type's empty value";
    // Asked again, in another letter case and with another type: the same
    // property, unchanged.
    added->Save();
    EXPECT_EQ(UserProperties::TagOfOrAdded(*added, vb::UCase(k.name), olText), tag);
    EXPECT_TRUE(added->Saved());
  }
  ExpectTagsAsFoundAfresh(*added, {"qvText", "qvWords"}, "saved");
  EXPECT_EQ(UserProperties::TagOfOrAdded(*added, "Keywords", olKeywords), UserProperties::TagOf(*added, "Keywords"));
  for (const char* bad : {"", "qv[Bad]"}) {
    EXPECT_THROW(UserProperties::TagOfOrAdded(*added, bad, olText), AutomationError) << bad;
  }
}

}  // namespace
}  // namespace qv::outlook::testing
