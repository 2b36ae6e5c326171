// A held item's message: while a caller holds the item (HoldMessageOf),
// reading its fields opens its CDO message once, and every field reads as
// it does without the hold. A hold taken after a save (through a client
// item, through the CDO message) reads what was saved; a hold is for that
// item only, and holds nest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/store_faces_fixture.h"

namespace qv::runtime::test {
namespace {

class HeldMessageTest : public StoreFacesTest {
 protected:
  // Each field of `names` read without a hold and read under one: equal,
  // and the held reads open the message at most once.
  void ExpectSameUnderHold(const Variant& item, const std::string& what) {
    std::vector<std::string> plain;
    for (const std::string& name : names) plain.push_back(fields.MAPIFieldValue(item, name).Text());
    std::vector<std::string> plainForm;
    for (const std::string& name : names) plainForm.push_back(fields.FormFieldValue(item, name).Text());
    const int before = calls["outlookMessage2MapiMessage"];
    {
      const std::shared_ptr<void> held = fields.HoldMessageOf(item);
      ASSERT_TRUE(held) << what;
      for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fields.MAPIFieldValue(item, names[i]).Text(), plain[i]) << what << ", " << names[i];
        EXPECT_EQ(fields.FormFieldValue(item, names[i]).Text(), plainForm[i]) << what << ", " << names[i] << " (form)";
      }
    }
    EXPECT_LE(calls["outlookMessage2MapiMessage"] - before, 1) << what;
  }

  const std::vector<std::string> names = {"qvStatus", "qvRegion", "qvNeverMapped", "FullName", "BODY",
                                          "0x3001001E", "{00020329-0000-0000-C000-000000000046}qvStatus"};
};

TEST_F(HeldMessageTest, FieldsReadAsWithoutTheHoldAfterEveryChange) {
  auto contact = SavedContact("Held Contact");
  const std::string id = contact->EntryId();
  contact.reset();
  const Variant item = ClientItem(id);
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"as saved", [] {}},
      {"a field written through a client item",
       [&] {
         const Variant writer = ClientItem(id);
         fields.WriteUserProperty(writer, "qvStatus", Variant(std::string("Open")));
         CallMember(writer, "Save");
       }},
      {"a field written through the CDO message",
       [&] {
         const Variant message = CdoMessage(id);
         modQVL::WriteMapiField(tracer, message, "qvRegion", Variant(std::string("North")), 8);
         CallMember(message, "Update");
       }},
      {"a field written again through the CDO message",
       [&] {
         const Variant message = CdoMessage(id);
         modQVL::WriteMapiField(tracer, message, "qvStatus", Variant(std::string("Closed")), 8);
         CallMember(message, "Update");
       }},
  };
  for (const Step& step : steps) {
    try {
      step.run();
    } catch (const AutomationError& e) {
      ADD_FAILURE() << step.what << ": " << e.Description();
    }
    ExpectSameUnderHold(item, step.what);
    ExpectSameUnderHold(ClientItem(id), std::string(step.what) + ", a fresh object");
  }
  EXPECT_EQ(fields.MAPIFieldValue(ClientItem(id), "qvRegion").Text(), "North");
  EXPECT_EQ(fields.MAPIFieldValue(ClientItem(id), "qvStatus").Text(), "Closed");
}

TEST_F(HeldMessageTest, AHoldIsForItsItemOnlyAndHoldsNest) {
  auto first = SavedContact("First Held");
  auto second = SavedContact("Second Held");
  const Variant a = ClientItem(first->EntryId());
  const Variant b = ClientItem(second->EntryId());
  fields.WriteUserProperty(a, "qvStatus", Variant(std::string("A")));
  CallMember(a, "Save");
  fields.WriteUserProperty(b, "qvStatus", Variant(std::string("B")));
  CallMember(b, "Save");
  const std::shared_ptr<void> outer = fields.HoldMessageOf(a);
  EXPECT_EQ(fields.MAPIFieldValue(a, "qvStatus").Text(), "A");
  EXPECT_EQ(fields.MAPIFieldValue(b, "qvStatus").Text(), "B");
  {
    const std::shared_ptr<void> inner = fields.HoldMessageOf(b);
    EXPECT_EQ(fields.MAPIFieldValue(b, "qvStatus").Text(), "B");
    EXPECT_EQ(fields.MAPIFieldValue(a, "qvStatus").Text(), "A");
  }
  // The outer hold again: its item's message is still the one opened.
  const int before = calls["outlookMessage2MapiMessage"];
  EXPECT_EQ(fields.MAPIFieldValue(a, "qvStatus").Text(), "A");
  EXPECT_EQ(calls["outlookMessage2MapiMessage"], before);
  // A store given by the caller is not the held one: the message is opened.
  std::string storeId = StoreIdOf(first->EntryId());
  std::int32_t type = 0;
  EXPECT_EQ(fields.MAPIFieldValue(a, "qvStatus", storeId, type).Text(), "A");
  EXPECT_EQ(calls["outlookMessage2MapiMessage"], before + 1);
  EXPECT_FALSE(fields.HoldMessageOf(Variant::Nothing()));
}

}  // namespace
}  // namespace qv::runtime::test
