// SafeItem and GetSearchKey, as C++ calls and as ClientObject members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/item_identity.h"
#include "addin/links/test_support/links_session_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"

namespace qv::links::test {
namespace {

class ItemIdentityTest : public LinksSessionTest {};

TEST_F(ItemIdentityTest, SafeItemOfEachKind) {
  const struct {
    std::int32_t type;
    const char* safeClass;
  } cases[] = {
      {outlook::olMailItem, "SafeMailItem"},
      {outlook::olContactItem, "SafeContactItem"},
      {outlook::olTaskItem, "SafeTaskItem"},
      {outlook::olAppointmentItem, "SafeAppointmentItem"},
      {outlook::olJournalItem, "SafeJournalItem"},
      {outlook::olPostItem, "SafePostItem"},
      {outlook::olNoteItem, "SafeMailItem"},
      {outlook::olDistributionListItem, "SafeMailItem"},
  };
  for (const auto& c : cases) {
    auto item = NewItem(c.type);
    item->SetField("Subject", std::string("Kind ") + c.safeClass);
    bool save = false;
    Variant safe = SafeItem(tracer, Variant(item), save);
    ASSERT_EQ(TypeNameOf(safe), c.safeClass) << item->TypeName();
    EXPECT_EQ(GetMember(safe, "Subject").Text(), std::string("Kind ") + c.safeClass) << "bound to the item";
    EXPECT_EQ(GetMember(safe, "Item").AsObject(), item);
    EXPECT_TRUE(item->EntryId().empty()) << "nothing saved";
  }
}

TEST_F(ItemIdentityTest, SafeItemOfWhatIsNoClientItemIsNothing) {
  auto contact = SavedContact("Not Safe Twice");
  bool save = false;
  Variant safe = SafeItem(tracer, Variant(contact), save);
  const std::vector<Variant> cases = {
      CdoMessage(contact->EntryId()), safe, Variant::Nothing(),
      Variant(runtime::test::FakeObject::Make("Thing")), Variant("ContactItem"),
  };
  for (const auto& c : cases) EXPECT_TRUE(SafeItem(tracer, c, save).IsNothing()) << TypeNameOf(c);
}

TEST_F(ItemIdentityTest, SafeItemSavesOnlyWhenAsked) {
  int writes = 0;
  auto contact = NewItem(outlook::olContactItem);
  auto hook = contact->Events().On("Write", [&writes](Args&) { ++writes; });
  contact->SetField("FullName", "Save Me");
  bool save = false;
  SafeItem(tracer, Variant(contact), save);
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(contact->EntryId().empty());
  save = true;
  Variant safe = SafeItem(tracer, Variant(contact), save);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(contact->EntryId().empty());
  EXPECT_EQ(GetMember(safe, "EntryID").Text(), contact->EntryId());
}

TEST_F(ItemIdentityTest, GetSearchKeyReadsTheStoredKeyThroughAnyFace) {
  auto contact = SavedContact("Keyed");
  auto stored = store.profile->OpenMessage(mapi::FromHexId(contact->EntryId()));
  std::string expected = mapi::ToHex(stored->Get(mapi::tags::PR_SEARCH_KEY)->Bin());
  ASSERT_EQ(expected.size(), 32U);
  bool save = false;
  const std::vector<Variant> faces = {Variant(contact), CdoMessage(contact->EntryId()),
                                      SafeItem(tracer, Variant(contact), save)};
  for (const auto& face : faces) EXPECT_EQ(GetSearchKey(tracer, objects, face), expected) << TypeNameOf(face);

  EXPECT_EQ(GetSearchKey(tracer, objects, Variant::Nothing()), "");
  EXPECT_EQ(GetSearchKey(tracer, objects, Variant(runtime::test::FakeObject::Make("Thing"))), "");
  objects.CDO = Variant::Nothing();
  EXPECT_EQ(GetSearchKey(tracer, objects, Variant(contact)), "") << "no MAPIUtils without clsCDO";
}

TEST_F(ItemIdentityTest, ClientObjectMembers) {
  auto contact = SavedContact("Through ClientObject");
  Variant caller(ClientObject::Create(clientSession));  // another program's instance
  EXPECT_EQ(CallMember(caller, "GetSearchKey", {Variant(contact)}).Text(),
            GetSearchKey(tracer, objects, Variant(contact)));
  EXPECT_EQ(TypeNameOf(CallMember(caller, "SafeItem", {Variant(contact), Variant(false)})), "SafeContactItem");
  EXPECT_EQ(TypeNameOf(CallMember(caller, "SafeItem", {Variant(contact)})), "SafeContactItem");
  EXPECT_EQ(caller.AsObject()->ByRefMask("SafeItem"), 0b10U);
  const auto& names = global->Members().Names();
  auto at = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(at("Session"), at("GetSearchKey")) << "interface order";
  EXPECT_LT(at("GetSearchKey"), at("SafeItem"));
  EXPECT_LT(at("SafeItem"), at("TranslateText"));
}

}  // namespace
}  // namespace qv::links::test
