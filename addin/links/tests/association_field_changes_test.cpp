// The field-change record of an association item joined without a window:
// the four joining fields as new-item text changes, read under their fixed
// names whatever the user's field prefix, and nothing for an item never
// saved or outside the folder classes.
#include "addin/links/association_field_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/links/association_items.h"
#include "addin/links/tests/association_items_fixture.h"
#include "addin/runtime/entry_ids.h"
#include "platform/automation/object.h"

namespace qv::links::test {
namespace {

// The log: each record's folder, item and the changes as written.
struct RecordedHistory : inspectors::FieldChangeHistory {
  // Holds what one call handed over, with the changes taken out of their collection so that a test
  // can index them from 0.
  struct Record {
    Variant folder, item, wrapper;
    std::vector<Variant> changes;
  };
  std::vector<Record> records;
  // When set, the write raises after the record has been noted, so a test can see both that the
  // log was asked and that its caller withstood the failure.
  bool fail = false;
  bool WriteFieldChanges(const Variant& folder, const Variant& item, const Variant& changes,
                         const Variant& wrapper) override {
    Record r{folder, item, wrapper, {}};
    // The collection counts from 1, so the loop includes Count itself.
    for (long i = 1; i <= GetMember(changes, "Count").ToLong(); ++i) {
      r.changes.push_back(CallMember(changes, "Item", {Variant::Long(i)}));
    }
    records.push_back(r);
    if (fail) Raise(5, "clsFieldChange", "The log cannot be written");
    return true;
  }
};

// Adds the object under test to the association items' fixture and wires it to the recording log
// instead of the fixture's own history fake.
class AssociationFieldChangesTest : public AssociationItemsTest {
 protected:
  // An item of the association folder with the joining fields (and, under
  // another prefix, decoys of the same names); saved unless asked not to.
  Variant Association(bool save, const std::string& decoyPrefix = {}) {
    const Variant r = CallMember(GetMember(associationFolder, "Items"), "Add", {});
    LetMember(r, "FullName", Variant("Ann Lee to Acme"));
    const std::vector<std::pair<std::string, std::string>> values = {{"AssociatingEntity", "Ann Lee"},
                                                                     {"AssociatedEntity", "Acme"},
                                                                     {"AssociatingSearchKey", "KEYA"},
                                                                     {"AssociatedSearchKey", "KEYB"}};
    for (const auto& [name, value] : values) {
      // The real values go under the fixed "qv" names. With the decoy prefix "xy", a second field
      // such as xyAssociatingEntity holds "decoy", so a read that followed the user's prefix would
      // show up in the recorded values.
      fields.WriteUserProperty(r, "qv" + name, Variant(value));
      if (!decoyPrefix.empty()) fields.WriteUserProperty(r, decoyPrefix + name, Variant("decoy"));
    }
    if (save) CallMember(r, "Save");
    return r;
  }
  RecordedHistory log;
  // Members are constructed in the order declared, so the log it is given stands above it.
  AssociationFieldChanges changes{{entryIds, folderModel, fields, log}};
};

TEST_F(AssociationFieldChangesTest, TheFourJoiningFieldsAreRecordedAsNewTextUnderTheirFixedNames) {
  // The user's prefix is made the same as that of the decoys, which gives a read under the wrong
  // name something to find.
  shell.FieldPrefix = "xy";
  const Variant r = Association(true, "xy");
  // Taken before the call as a lower bound for ModifyDate; the check further down allows equality
  // because both times may fall on the same clock reading.
  const qv::Date before = vb::Now();

  changes.WriteAssociationFieldChanges(r);

  // An assertion that ends the test, since the next line takes the first record without looking.
  ASSERT_EQ(log.records.size(), 1u);
  const auto& record = log.records[0];
  EXPECT_EQ(runtime::StoredEntryID(record.folder), runtime::StoredEntryID(associationFolder)) << "the class's folder";
  EXPECT_EQ(runtime::StoredEntryID(record.item), runtime::StoredEntryID(r));
  EXPECT_EQ(runtime::StoredEntryID(record.wrapper), runtime::StoredEntryID(r)) << "the item stands in for its wrapper";
  const std::vector<std::pair<std::string, std::string>> expected = {{"qvAssociatingEntity", "Ann Lee"},
                                                                     {"qvAssociatedEntity", "Acme"},
                                                                     {"qvAssociatingSearchKey", "KEYA"},
                                                                     {"qvAssociatedSearchKey", "KEYB"}};
  // The loop below indexes the changes by the expected count, so a shorter list has to end the
  // test here.
  ASSERT_EQ(record.changes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    const Variant& change = record.changes[i];
    EXPECT_EQ(change.AsObject()->TypeName(), "clsFieldChanges");
    EXPECT_EQ(GetMember(change, "FieldName").ToString(), expected[i].first);
    EXPECT_EQ(GetMember(change, "NewValue").Text(), expected[i].second);
    EXPECT_TRUE(GetMember(change, "NewItem").ToBool());
    const Variant type = GetMember(change, "ItemType");
    // The variant type is checked on its own because ToLong would not tell an Integer from a Long.
    EXPECT_EQ(type.Type(), VarType::Integer);
    EXPECT_EQ(type.ToLong(), 8);
    EXPECT_GE(GetMember(change, "ModifyDate").ToDate().serial, before.serial);
    EXPECT_EQ(GetMember(change, "OldValue").Text(), "") << "not set";
  }
}

// Three inputs share one log; that is enough because the check at the end is that it holds no
// record at all.
TEST_F(AssociationFieldChangesTest, NoRecordIsMadeForNothingAnItemNeverSavedOrOneOutsideTheFolderClasses) {
  changes.WriteAssociationFieldChanges(Variant::Nothing());
  changes.WriteAssociationFieldChanges(Association(false));
  // A folder the folder model gives no class.
  const Variant stray = MakeFolder("Stray", outlook::olFolderContacts, "");
  // MakeFolder registered the stray folder under an empty alias, for which the model holds no
  // class. NewContact saves the item, so it cannot be turned away merely for being unsaved.
  const Variant outside = NewContact(stray, "Bo Stray");
  changes.WriteAssociationFieldChanges(outside);
  EXPECT_TRUE(log.records.empty());
}

TEST_F(AssociationFieldChangesTest, AFieldTheItemLacksIsRecordedEmptyAndAFailingLogIsPassedOver) {
  const Variant r = CallMember(GetMember(associationFolder, "Items"), "Add", {});
  LetMember(r, "FullName", Variant("Half"));
  // Just one of the four joining fields is written. The other three have to appear as empty text
  // in their usual places, not be left out of the record.
  fields.WriteUserProperty(r, "qvAssociatingEntity", Variant("Ann Lee"));
  CallMember(r, "Save");
  // The call below must return normally although the log raises; an exception that got through
  // would fail the test.
  log.fail = true;

  changes.WriteAssociationFieldChanges(r);

  // The record is there in spite of the failure because the log notes it before raising.
  ASSERT_EQ(log.records.size(), 1u);
  std::vector<std::string> values;
  for (const Variant& change : log.records[0].changes) values.push_back(GetMember(change, "NewValue").Text());
  EXPECT_EQ(values, (std::vector<std::string>{"Ann Lee", "", "", ""}));
  EXPECT_EQ(GetMember(r, "FullName").ToString(), "Half") << "the item is left as it is";
}

}  // namespace
}  // namespace qv::links::test
