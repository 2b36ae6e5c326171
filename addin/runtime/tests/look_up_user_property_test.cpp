// LookUpUserProperty answers what UserProperties.Find then Item answer:
// on a client item, whose Item after a miss of Find is no longer asked, as
// properties are added and removed, and on a late-bound item, whose Item
// is still asked.
#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/item_fields_support.h"
#include "addin/runtime/test_support/fake_items.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/automation/try.h"
#include "platform/outlook/userprops.h"

namespace qv::runtime::test {
namespace {

class LookUpPropertyTest : public StoreFacesTest {
 protected:
  // Find, then the raising Item, as the look-up did it each time.
  static Variant LookedUpByItem(const Variant& item, const std::string& name) {
    Variant found = qv::modQVL::fields::FindUserProperty(item, name);
    if (found.HoldsObject()) return found;
    Try([&] { found = CallMember(GetMember(item, "UserProperties"), "Item", {Variant(name)}); });
    return found.HoldsObject() ? found : Variant::Nothing();
  }

  static void ExpectLookUpsAgree(const Variant& item) {
    for (const std::string name : {"qvKnown", "QVKNOWN", "qvAdded", "qvMissing", ""}) {
      SCOPED_TRACE(name);
      const Variant quick = qv::modQVL::fields::LookUpUserProperty(item, name);
      const Variant plain = LookedUpByItem(item, name);
      ASSERT_EQ(quick.HoldsObject(), plain.HoldsObject());
      EXPECT_EQ(qv::modQVL::fields::HasUserProperty(item, name), plain.HoldsObject());
      if (!quick.HoldsObject()) continue;
      EXPECT_EQ(GetMember(quick, "Name").ToString(), GetMember(plain, "Name").ToString());
      EXPECT_EQ(GetMember(quick, "Value").ToString(), GetMember(plain, "Value").ToString());
    }
  }
};

TEST_F(LookUpPropertyTest, AClientItemAnswersAsItemAsPropertiesComeAndGo) {
  auto contact = SavedContact("Looked Up");
  contact->UserProps()->Add("qvKnown", outlook::olText, false, 0)->SetValue(Variant("known"));
  const Variant item(contact);
  ExpectLookUpsAgree(item);
  EXPECT_TRUE(qv::modQVL::fields::LookUpUserProperty(item, "qvknown").HoldsObject());
  EXPECT_FALSE(qv::modQVL::fields::LookUpUserProperty(item, "qvAdded").HoldsObject());

  contact->UserProps()->Add("qvAdded", outlook::olText, false, 0)->SetValue(Variant("added"));
  ExpectLookUpsAgree(item);
  EXPECT_EQ(GetMember(qv::modQVL::fields::LookUpUserProperty(item, "qvAdded"), "Value").ToString(), "added");

  contact->UserProps()->Find("qvKnown")->Delete();
  ExpectLookUpsAgree(item);
  EXPECT_FALSE(qv::modQVL::fields::LookUpUserProperty(item, "qvKnown").HoldsObject());
}

TEST_F(LookUpPropertyTest, ALateBoundItemIsStillAskedThroughItem) {
  auto item = std::make_shared<FakeItem>("ContactItem", "IPM.Contact");
  item->properties->list.push_back(std::make_shared<FakeProperty>("qvKnown", outlook::olText, Variant("known")));
  ExpectLookUpsAgree(Variant(item));
  EXPECT_TRUE(qv::modQVL::fields::LookUpUserProperty(Variant(item), "qvKnown").HoldsObject());
  EXPECT_FALSE(qv::modQVL::fields::LookUpUserProperty(Variant::Nothing(), "qvKnown").HoldsObject());
  EXPECT_FALSE(qv::modQVL::fields::HasUserProperty(Variant::Nothing(), "qvKnown"));
}

// A client item that is gone has no property to find, asked either way; the
// categories ("Keywords") are no user property.
TEST_F(LookUpPropertyTest, ADeletedClientItemHasNoPropertyAndKeywordsIsNone) {
  auto contact = SavedContact("Gone Soon");
  contact->UserProps()->Add("qvKnown", outlook::olText, false, 0)->SetValue(Variant("known"));
  contact->SetField("Categories", Variant("Customers"));
  const Variant item(contact);
  EXPECT_TRUE(qv::modQVL::fields::HasUserProperty(item, "qvKnown"));
  EXPECT_EQ(qv::modQVL::fields::HasUserProperty(item, "Keywords"), LookedUpByItem(item, "Keywords").HoldsObject());
  EXPECT_FALSE(qv::modQVL::fields::HasUserProperty(item, "Keywords"));
  contact->Delete();
  EXPECT_FALSE(LookedUpByItem(item, "qvKnown").HoldsObject());
  EXPECT_FALSE(qv::modQVL::fields::HasUserProperty(item, "qvKnown"));
}

}  // namespace
}  // namespace qv::runtime::test
