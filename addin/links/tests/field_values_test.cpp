// GetFieldValue, GetFieldValueFromItem and WriteFieldValue: one field of an
// item by name, as forms' scripts read and write it.
#include <gtest/gtest.h>

#include <string>

#include "addin/links/client_item_identity.h"
#include "addin/links/tests/item_identity_fixture.h"
#include "addin/runtime/entry_ids.h"

namespace qv::links::test {
namespace {

// PR_SUBJECT as the decimal tag a field name may be: found only by the
// MAPI fallback.
constexpr const char* kFieldValuesSubjectTag = "3604510";

// Covers the rules by which a field's name is resolved: the item's own members first, then the
// MAPI property or, when writing, a user property.
class FieldValuesTest : public ItemIdentityPartsTest {
 protected:
  Variant Contact(const std::string& subject) {
    return SavedIn(DefaultFolder(outlook::olFolderContacts), "IPM.Contact", subject);
  }
  // No window is really opened. A wrapper that returns the item is entered among the session's
  // open wrappers under the item's entry ID, which is why the item has to be saved beforehand, as
  // Contact does.
  void OpenInWindow(const Variant& item) {
    auto wrapper = runtime::test::FakeWrapper::Make("clsContactItem");
    wrapper->With("GetClassItem", item);
    inspectorSession.OpenWrappers().Add(Variant(ObjectPtr(wrapper)), runtime::EntryIDOf(item));
  }
};

// The same two names are read before and after the item counts as open. Only the decimal tag
// changes its result, from the subject to an empty text; CompanyName is a member of the item and
// needs no fallback.
TEST_F(FieldValuesTest, AnItemOpenInAWindowDoesNotFallBackToItsMapiProperty) {
  const Variant contact = Contact("Fallback subject");
  LetMember(contact, "CompanyName", Variant(std::string("Open Ltd")));
  EXPECT_EQ(values.GetFieldValue(contact, kFieldValuesSubjectTag).ToString(), "Fallback subject") << "closed";
  EXPECT_EQ(values.GetFieldValue(contact, "CompanyName").ToString(), "Open Ltd");

  OpenInWindow(contact);
  EXPECT_EQ(values.GetFieldValue(contact, kFieldValuesSubjectTag).ToString(), "") << "open: no MAPI fallback";
  EXPECT_EQ(values.GetFieldValue(contact, "CompanyName").ToString(), "Open Ltd") << "its own fields still read";
  EXPECT_EQ(values.GetFieldValue(CdoMessage(runtime::EntryIDOf(contact)), kFieldValuesSubjectTag).ToString(), "")
      << "a CDO message stands for its client item, which is open";
  EXPECT_EQ(values.GetFieldValueFromItem(contact, kFieldValuesSubjectTag).ToString(), "Fallback subject")
      << "GetFieldValueFromItem always falls back";
}

// The contact still holds its company name, so the Empty results come from the missing client
// object alone. Neither method raises.
TEST_F(FieldValuesTest, WithoutTheGlobalClientObjectNothingIsRead) {
  const Variant contact = Contact("No session");
  LetMember(contact, "CompanyName", Variant(std::string("Gone Ltd")));
  objects.ClientObject = Variant::Nothing();
  EXPECT_TRUE(values.GetFieldValue(contact, "CompanyName").IsEmpty());
  EXPECT_TRUE(values.GetFieldValueFromItem(contact, "CompanyName").IsEmpty());
}

TEST_F(FieldValuesTest, WritingSetsTheItemsOwnPropertyElseATextUserPropertyWithoutSaving) {
  const Variant contact = Contact("Written");
  values.WriteFieldValue(contact, "CompanyName", Variant(std::string("Own Property Ltd")));
  EXPECT_EQ(GetMember(contact, "CompanyName").ToString(), "Own Property Ltd");
  // The value must not be stored a second time as a user property of the same name.
  EXPECT_FALSE(CallMember(GetMember(contact, "UserProperties"), "Find", {Variant(std::string("CompanyName"))})
                   .HoldsObject());

  // A contact has no member called qvRegion, so the write creates a user property.
  values.WriteFieldValue(contact, "qvRegion", Variant(std::string("North")));
  const Variant property = CallMember(GetMember(contact, "UserProperties"), "Find", {Variant(std::string("qvRegion"))});
  ASSERT_TRUE(property.HoldsObject());
  EXPECT_EQ(GetMember(property, "Value").ToString(), "North");
  EXPECT_EQ(GetMember(property, "Type").ToLong(), 1) << "text";
  // Saving is left to the caller: a script can write several fields and save once.
  EXPECT_FALSE(GetMember(contact, "Saved").ToBool()) << "the item is not saved";

  values.WriteFieldValue(Variant::Nothing(), "CompanyName", Variant(std::string("x")));  // passed over
}

// Calls the three methods by name on the client object, as a script would. The members have to be
// handed over before the first call.
TEST_F(FieldValuesTest, ClientObjectMembers) {
  const Variant contact = Contact("Scripted");
  const Variant caller(ClientObject::Create(clientSession));
  ClientItemIdentity members{conversions, values, forms};
  HandMembers(members);
  EXPECT_TRUE(CallMember(caller, "WriteFieldValue", {contact, Variant(std::string("CompanyName")),
                                                     Variant(std::string("Script Ltd"))})
                  .IsEmpty());
  EXPECT_EQ(CallMember(caller, "GetFieldValue", {contact, Variant(std::string("CompanyName"))}).ToString(),
            "Script Ltd");
  // Kept in a variable, not passed as a temporary list, so that the arguments can be looked at
  // after the call.
  Args args{contact, Variant(std::string(kFieldValuesSubjectTag))};
  EXPECT_EQ(Target(caller).Call("GetFieldValueFromItem", args).ToString(), "Scripted");
  EXPECT_EQ(args[1].ToString(), kFieldValuesSubjectTag) << "the name given by reference comes back as it was";
  // Each bit stands for one argument, the lowest for the first: 0b10 marks the field name as
  // passed by reference and the item as passed by value.
  EXPECT_EQ(caller.AsObject()->ByRefMask("GetFieldValueFromItem"), 0b10U);
}

}  // namespace
}  // namespace qv::links::test
