// The pending field changes the recorder notes and the history reads.
#include "addin/links/cls_field_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"

namespace qv {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

// Two late-bound change records are checked first for their members, defaults and conversions, and
// then the recorder is run with one of them. On a change, the recorder takes the old value from
// the reader and the new one from the item, and files the record under the field's name in the
// wrapper's FieldChanges collection. A later change of the same field has to find that record
// again, so the collection on the wrapper is the state that links the calls.
TEST(ClsFieldChangesTest, EveryMemberReadsBackWhatWasWritten) {
  links::FieldChangeMaker maker;
  Variant change = maker.NewFieldChange();
  EXPECT_EQ(change.AsObject()->TypeName(), "clsFieldChanges");
  EXPECT_EQ(GetMember(change, "FieldName").ToString(), "");
  EXPECT_FALSE(GetMember(change, "NewItem").ToBool());
  EXPECT_EQ(GetMember(change, "ItemType").ToLong(), 0);

  // The lower-case "customfield" must reach the member declared as CustomField, so names match in
  // any case. ItemType is given as an Integer because other number types are converted and would
  // not read back with their own type.
  const std::vector<std::pair<std::string, Variant>> written = {
      {"FieldName", Variant("qvStage")}, {"NewValue", Variant(std::int32_t{4})}, {"OldValue", Variant("Lead")},
      {"ModifyDate", Variant::Date(45366.5)}, {"NewItem", Variant(true)}, {"ItemType", Variant::Integer(3)},
      {"Status", Variant("Written")}, {"customfield", Variant(true)},
  };
  // All members are written before the first is read, so a write that spilled into another member
  // would be noticed.
  for (const auto& [name, value] : written) LetMember(change, name, value);
  for (const auto& [name, value] : written) {
    SCOPED_TRACE(name);
    // The type is compared as well as the text, since the number 4 and the text "4" would
    // otherwise look the same.
    EXPECT_EQ(GetMember(change, name).Type(), value.Type());
    EXPECT_EQ(GetMember(change, name).ToString(), value.ToString());
  }
  EXPECT_NE(maker.NewFieldChange().AsObject(), change.AsObject()) << "a new one each time";
}

TEST(ClsFieldChangesTest, MembersStandInTheirDeclaredOrder) {
  // Names are compared by position and spelling, so adding, renaming or moving a member fails
  // here.
  EXPECT_EQ(clsFieldChanges().Members().Names(),
            (std::vector<std::string>{"Status", "NewItem", "CustomField", "ModifyDate", "OldValue", "NewValue",
                                      "FieldName", "ItemType"}));
  EXPECT_EQ(clsFieldChangeItem().Members().Names(),
            (std::vector<std::string>{"FieldName", "NewValue", "ModifyDate", "Status", "ItemType"}));
}

TEST(ClsFieldChangesTest, AssignedValuesAreKeptAsTheHistoryCanReadThem) {
  auto links = FakeObject::Make("Links");
  auto contact = FakeObject::Make("ContactItem");
  struct Row {
    const char* name;
    const char* member;
    Variant assigned;
    Variant expected;
  };
  // The two fakes differ only in the name they are made with, so that name is what turns the Links
  // collection into empty text while the contact is kept.
  const std::vector<Row> rows = {
      {"the client's Links collection is noted as empty text", "NewValue", Variant(links), Variant(std::string())},
      {"any other object is kept itself", "NewValue", Variant(contact), Variant(contact)},
      {"an object as the old value is kept itself", "OldValue", Variant(contact), Variant(contact)},
      {"a type code given as text becomes an Integer", "ItemType", Variant("8"), Variant::Integer(8)},
      {"a type code given as a Long becomes an Integer", "ItemType", Variant::Long(7), Variant::Integer(7)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Variant change = links::FieldChangeMaker().NewFieldChange();
    LetMember(change, row.member, row.assigned);
    const Variant read = GetMember(change, row.member);
    // A wrong type ends the test here, because the comparison below assumes the expected kind of
    // value.
    ASSERT_EQ(read.Type(), row.expected.Type());
    if (row.expected.IsObject()) {
      // Objects must be the same instance, not merely look alike.
      EXPECT_EQ(read.AsObject(), row.expected.AsObject());
    } else {
      EXPECT_EQ(read.ToString(), row.expected.ToString());
    }
  }
  Variant change = links::FieldChangeMaker().NewFieldChange();
  // The conversion has to fail before the member is changed, or the check below would not find the
  // earlier 0.
  EXPECT_THROW(LetMember(change, "ItemType", Variant("not a number")), std::exception)
      << "a type code that is no number is refused";
  EXPECT_EQ(GetMember(change, "ItemType").ToLong(), 0) << "and the earlier code stays";
}

// Unlike the record above, which turns the text "8" into the Integer 8, this one keeps the type
// code "3" as text.
TEST(ClsFieldChangesTest, TheOlderChangeRecordKeepsWhatItIsGiven) {
  Variant item(std::static_pointer_cast<Object>(std::make_shared<clsFieldChangeItem>()));
  EXPECT_EQ(GetMember(item, "ItemType").ToString(), "") << "its type is text";
  const std::vector<std::pair<std::string, Variant>> written = {
      {"FieldName", Variant("Stage")}, {"NewValue", Variant::Long(3)}, {"ModifyDate", Variant::Date(45366.25)},
      {"Status", Variant("New")}, {"ItemType", Variant("3")},
  };
  for (const auto& [name, value] : written) LetMember(item, name, value);
  for (const auto& [name, value] : written) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetMember(item, name).Type(), value.Type());
    EXPECT_EQ(GetMember(item, name).ToString(), value.ToString());
  }
}

// The recorder with the links' own pending changes.
class RecordedFieldChangesTest : public runtime::test::RuntimeTest {
 protected:
  struct AlwaysOn : inspectors::FieldChangeSwitch {
    bool LogFieldChanges() override { return true; }
  };
  // The form offers no value and only CompanyName has a stored one, so the old value "Apex" can
  // come only from the store.
  struct OwnProperties : inspectors::FieldValueReader {
    Variant FormFieldValue(const Variant&, const std::string&) override { return Variant(); }
    // The company as the store still holds it.
    Variant StoredValue(const Variant&, const std::string& name) override {
      return name == "CompanyName" ? Variant("Apex") : Variant();
    }
  };
  // With no safe item on offer, the new value has to be read from the item itself.
  struct NoSafeItems : runtime::ItemIdentity {
    Variant SafeItem(const Variant&, bool&) override { return Variant::Nothing(); }
    std::string SearchKey(const Variant&) override { return {}; }
  };
  AlwaysOn on;
  OwnProperties values;
  NoSafeItems identity;
  links::FieldChangeMaker maker;
  // Declared last because it is constructed from the members above.
  inspectors::FieldChangeRecorder recorder{on, maker, values, identity, tracer};
};

TEST_F(RecordedFieldChangesTest, ASecondChangeOfAStoredItemUpdatesTheFirst) {
  auto item = FakeObject::Make("ContactItem");
  item->With("EntryID", Variant("EE01")).With("CompanyName", Variant("Acme"));
  auto wrapper = FakeWrapper::Make("clsContactItem");
  // The wrapper starts without a collection, so the first change has to create one and put it
  // there.
  wrapper->With("GetClassItem", Variant(item)).With("FieldChanges", Variant::Nothing());

  recorder.LogFieldChanges(Variant(wrapper), "CompanyName");
  Variant pending = wrapper->Value("FieldChanges");
  Variant first = GetMember(pending, "Item", {Variant("CompanyName")});
  EXPECT_EQ(GetMember(first, "OldValue").ToString(), "Apex") << "the value before the first change";
  // The item moves from "Acme" to "Acme Ltd" while the store still answers "Apex".
  item->With("CompanyName", Variant("Acme Ltd"));
  recorder.LogFieldChanges(Variant(wrapper), "CompanyName");

  EXPECT_EQ(GetMember(pending, "Count").ToLong(), 1);
  // The record was fetched before the second call, so seeing the new text in it proves that it was
  // updated in place and not replaced.
  EXPECT_EQ(GetMember(first, "NewValue").ToString(), "Acme Ltd");
  EXPECT_EQ(GetMember(first, "OldValue").ToString(), "Apex") << "a later change keeps it";
  EXPECT_EQ(GetMember(first, "ItemType").ToLong(), 8);
}

}  // namespace
}  // namespace qv
