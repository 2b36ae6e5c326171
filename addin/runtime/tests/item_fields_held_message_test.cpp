// A held item's message: while a caller holds the item (HoldMessageOf),
// reading its fields opens its CDO message once, and every field reads as
// it does without the hold. A hold taken after a save (through a client
// item, through the CDO message) reads what was saved; a hold is for that
// item only, and holds nest.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/runtime/item_fields.h"
#include "addin/runtime/test_support/store_faces_fixture.h"
#include "platform/automation/progid.h"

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

  // Safe items made while the returned registration lives are counted in
  // `made`, each still the plain one.
  std::unique_ptr<ScopedProgId> CountingSafeItems(int& made) {
    const ObjectFactory plain = ProgIdRegistry::Instance().Factory("Redemption.SafeMailItem");
    EXPECT_TRUE(plain);
    return std::make_unique<ScopedProgId>("Redemption.SafeMailItem", [&made, plain] {
      ++made;
      return plain();
    });
  }

  // A field written through the item's CDO message and saved there.
  void WriteThroughCdo(const std::string& id, const std::string& name, const std::string& value) {
    const Variant message = CdoMessage(id);
    modQVL::WriteMapiField(tracer, message, name, Variant(value), 8);
    CallMember(message, "Update");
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
       [&] { WriteThroughCdo(id, "qvRegion", "North"); }},
      {"a field written again through the CDO message",
       [&] { WriteThroughCdo(id, "qvStatus", "Closed"); }},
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

// Under a hold the safe item a message is read through is made once and the
// tags of the names found are kept: what MAPIFieldValue and MAPIFieldExists
// answer for a CDO message and for a client item stays what they answer
// without the hold, after each change, a name never mapped included.
TEST_F(HeldMessageTest, APresenceAndAValueReadAsWithoutTheHoldThroughOneSafeItem) {
  auto contact = SavedContact("Held Presence");
  const std::string id = contact->EntryId();
  contact.reset();
  int made = 0;
  const auto counted = CountingSafeItems(made);
  const std::vector<std::string> asked = {"qvStatus", "qvRegion", "qvNeverMapped", "qvStatus", "235471106"};
  const auto expectSame = [&](const Variant& item, const std::string& what) {
    std::vector<std::string> values;
    std::vector<bool> present;
    for (const std::string& name : asked) {
      values.push_back(fields.MAPIFieldValue(item, name).Text());
      present.push_back(fields.MAPIFieldExists(item, name));
    }
    made = 0;
    {
      const std::shared_ptr<void> held = fields.HoldMessageOf(item);
      ASSERT_TRUE(held) << what;
      for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(fields.MAPIFieldValue(item, asked[i]).Text(), values[i]) << what << ", " << asked[i];
        EXPECT_EQ(fields.MAPIFieldExists(item, asked[i]), present[i]) << what << ", " << asked[i] << " (presence)";
      }
    }
    EXPECT_EQ(made, 1) << what << ": safe items made under the hold";
  };
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"as saved", [] {}},
      {"a field written through the CDO message",
       [&] { WriteThroughCdo(id, "qvStatus", "Open"); }},
      {"a name mapped by another field",
       [&] { WriteThroughCdo(id, "qvRegion", "North"); }},
      {"a field emptied",
       [&] { WriteThroughCdo(id, "qvStatus", ""); }},
  };
  for (const auto& [what, run] : steps) {
    try {
      run();
    } catch (const AutomationError& e) {
      ADD_FAILURE() << what << ": " << e.Description();
    }
    expectSame(CdoMessage(id), std::string(what) + ", a CDO message");
    expectSame(ClientItem(id), std::string(what) + ", a client item");
  }
  EXPECT_EQ(fields.MAPIFieldValue(CdoMessage(id), "qvRegion").Text(), "North");
  EXPECT_TRUE(fields.MAPIFieldExists(ClientItem(id), "qvRegion"));
  EXPECT_FALSE(fields.MAPIFieldExists(ClientItem(id), "qvNeverMapped"));
}

// Without a hold, and for another item than the held one, every read makes
// its own safe item, as before.
TEST_F(HeldMessageTest, OnlyTheHeldItemsReadsShareASafeItem) {
  auto first = SavedContact("Shared First");
  auto second = SavedContact("Shared Second");
  const Variant a = CdoMessage(first->EntryId());
  const Variant b = CdoMessage(second->EntryId());
  int made = 0;
  const auto counted = CountingSafeItems(made);
  fields.MAPIFieldExists(a, "qvStatus");
  fields.MAPIFieldExists(a, "qvStatus");
  EXPECT_EQ(made, 2);
  const std::shared_ptr<void> held = fields.HoldMessageOf(a);
  made = 0;
  fields.MAPIFieldExists(b, "qvStatus");
  fields.MAPIFieldValue(b, "qvStatus");
  EXPECT_EQ(made, 2);
  made = 0;
  fields.MAPIFieldExists(a, "qvStatus");
  fields.MAPIFieldValue(a, "qvStatus");
  fields.MAPIFieldExists(a, "qvRegion");
  EXPECT_EQ(made, 1);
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
