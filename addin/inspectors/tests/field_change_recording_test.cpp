// Noting an open item's field changes on its wrapper.
#include "addin/inspectors/field_change_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/collection.h"

namespace qv::inspectors {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;
using runtime::test::FakePtr;

struct RecordingSwitch : FieldChangeSwitch {
  bool on = true;
  bool LogFieldChanges() override { return on; }
};

// A blank pending change, as the links make one.
class RecordedChange : public Object, public FieldChangeRecord {
 public:
  std::string TypeName() const override { return "clsFieldChanges"; }
};

struct RecordingChanges : PendingChangeMaker {
  std::vector<std::shared_ptr<RecordedChange>> made;
  Variant NewFieldChange() override {
    auto change = std::make_shared<RecordedChange>();
    made.push_back(change);
    return Variant(ObjectPtr(change));
  }
};

// Field access: the item's user properties, here its "Fields" members, and
// the values the store holds, here its "Stored" members.
struct RecordingValues : FieldValueReader {
  std::vector<std::string> askedOf;
  std::vector<std::string> storedAsked;
  Variant FormFieldValue(const Variant& item, const std::string& name) override {
    askedOf.push_back(Target(item).TypeName() + "." + name);
    Variant fields = GetMember(item, "Fields");
    return HasMember(fields, name) ? GetMember(fields, name) : Variant();
  }
  Variant StoredValue(const Variant& item, const std::string& name) override {
    storedAsked.push_back(Target(item).TypeName() + "." + name);
    Variant stored = GetMember(item, "Stored");
    return HasMember(stored, name) ? GetMember(stored, name) : Variant();
  }
};

// The safe item of a contact: its guarded address without the prompt.
struct RecordingIdentity : runtime::ItemIdentity {
  FakePtr safe = FakeObject::Make("SafeContactItem");
  Variant SafeItem(const Variant&, bool& save) override {
    EXPECT_FALSE(save);
    return Variant(safe);
  }
  std::string SearchKey(const Variant&) override { return {}; }
};

class FieldChangeRecordingTest : public runtime::test::RuntimeTest {
 protected:
  void SetUp() override {
    item->With("EntryID", Variant("EE01")).With("Fields", Variant(fields)).With("Stored", Variant(stored));
    wrapper->With("GetClassItem", Variant(item)).With("FieldChanges", Variant::Nothing());
    identity.safe->With("Fields", Variant(FakeObject::Make("Fields")));
  }
  Collection& Pending() { return dynamic_cast<Collection&>(*wrapper->Value("FieldChanges").AsObject()); }
  Variant Noted(const std::string& field, const std::string& member) {
    const auto& noted = runtime::RequireAddinObject<FieldChangeRecord>(Pending().Item(Variant(field)));
    if (member == "FieldName") return noted.FieldName;
    if (member == "NewValue") return noted.NewValue;
    if (member == "OldValue") return noted.OldValue;
    if (member == "ModifyDate") return noted.ModifyDate;
    if (member == "NewItem") return noted.NewItem;
    if (member == "ItemType") return noted.ItemType;
    ADD_FAILURE() << "no such member of a change: " << member;
    return Variant();
  }

  FakePtr fields = FakeObject::Make("Fields");
  FakePtr stored = FakeObject::Make("Fields");
  FakePtr item = FakeObject::Make("ContactItem");
  FakePtr wrapper = FakeWrapper::Make("clsContactItem");
  RecordingSwitch logSwitch;
  RecordingChanges changes;
  RecordingValues values;
  RecordingIdentity identity;
  FieldChangeRecorder recorder{logSwitch, changes, values, identity, tracer};
};

TEST_F(FieldChangeRecordingTest, NothingWhileTheSwitchIsOff) {
  logSwitch.on = false;
  fields->With("qvRating", Variant("A"));
  recorder.LogFieldChanges(Variant(wrapper), "qvRating");
  EXPECT_TRUE(wrapper->Value("FieldChanges").IsNothing());
  EXPECT_TRUE(changes.made.empty());
}

TEST_F(FieldChangeRecordingTest, ValuesAndTheirTypes) {
  struct ValueCase {
    std::string field;
    Variant userValue;  // Empty: the item has no such user property
    Variant ownValue;   // Empty: nor a property of its own
    Variant noted;
    std::int32_t type;
  };
  const std::vector<ValueCase> cases = {
      {"qvRating", Variant("A"), Variant(), Variant("A"), 8},
      {"qvCount", Variant(std::int32_t{7}), Variant(), Variant(std::int32_t{7}), 3},
      {"qvActive", Variant(true), Variant(), Variant(true), 11},
      {"CompanyName", Variant(), Variant("Acme"), Variant("Acme"), 8},
      {"qvNone", Variant(), Variant(), Variant(""), 0},
      {"qvBlank", Variant(""), Variant(), Variant(""), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    if (!c.userValue.IsEmpty()) fields->With(c.field, c.userValue);
    if (!c.ownValue.IsEmpty()) item->With(c.field, c.ownValue);
    recorder.LogFieldChanges(Variant(wrapper), c.field);
    EXPECT_EQ(Noted(c.field, "FieldName").ToString(), c.field);
    EXPECT_EQ(Noted(c.field, "NewValue").Type(), c.noted.Type());
    EXPECT_EQ(Noted(c.field, "NewValue").ToString(), c.noted.ToString());
    EXPECT_EQ(Noted(c.field, "ItemType").ToLong(), c.type);
    EXPECT_FALSE(Noted(c.field, "NewItem").ToBool());
    EXPECT_EQ(Noted(c.field, "ModifyDate").ToDate(), vb::Now());
    EXPECT_EQ(Noted(c.field, "OldValue"), Variant(std::string())) << "the store holds no value before";
  }
  EXPECT_EQ(Pending().Count(), static_cast<long>(cases.size()));
}

TEST_F(FieldChangeRecordingTest, OneChangePerFieldWithTheLastValueAndTheValueBeforeTheFirst) {
  struct RepeatCase {
    std::string entryId;
    Variant storedBefore;  // what the store holds when the field first changes
    Variant oldValue;      // what the change keeps as its OldValue
  };
  const std::vector<RepeatCase> cases = {
      {"EE01", Variant("Cold"), Variant("Cold")},
      {"EE01", Variant(std::int32_t{3}), Variant(std::int32_t{3})},
      {"EE01", Variant(), Variant(std::string())},
      {"", Variant("Cold"), Variant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.entryId.empty() ? "new item, stored " : "stored item, stored ") + c.storedBefore.ToString());
    wrapper->With("FieldChanges", Variant::Nothing());
    changes.made.clear();
    values.storedAsked.clear();
    item->With("EntryID", Variant(c.entryId));
    if (!c.storedBefore.IsEmpty()) stored->With("qvStage", c.storedBefore);
    fields->With("qvStage", Variant("Lead"));
    SetTime(9, 0, 0);
    recorder.LogFieldChanges(Variant(wrapper), "qvStage");
    // Saved meanwhile: the store holds the first new value now.
    stored->With("qvStage", Variant("Lead"));
    fields->With("qvStage", Variant("Offer"));
    recorder.LogFieldChanges(Variant(wrapper), "qvStage");
    fields->With("qvStage", Variant("Won"));
    SetTime(9, 5, 0);
    recorder.LogFieldChanges(Variant(wrapper), "qvStage");
    stored->With("qvStage", Variant());

    ASSERT_EQ(Pending().Count(), 1);
    EXPECT_EQ(Pending().Item(Variant(1)).AsObject(), changes.made.front()) << "the first change stays";
    EXPECT_EQ(Noted("qvStage", "NewValue").ToString(), "Won");
    EXPECT_EQ(Noted("qvStage", "ModifyDate").ToDate(), vb::Now());
    EXPECT_EQ(Noted("qvStage", "NewItem").ToBool(), c.entryId.empty());
    EXPECT_EQ(Noted("qvStage", "OldValue"), c.oldValue);
    EXPECT_EQ(values.storedAsked.size(), c.entryId.empty() ? 0U : 1U) << "asked once, at the first change";
  }
}

TEST_F(FieldChangeRecordingTest, AGuardedFieldIsReadThroughTheSafeItem) {
  item->With("Email1Address", Variant("prompted@example.com"));
  identity.safe->With("Email1Address", Variant("ann@example.com"));
  recorder.LogFieldChanges(Variant(wrapper), "Email1Address");
  EXPECT_EQ(Noted("Email1Address", "NewValue").ToString(), "ann@example.com");
  EXPECT_EQ(item->Reads("Email1Address"), 0) << "the guarded item is never asked";
  ASSERT_FALSE(values.askedOf.empty());
  EXPECT_EQ(values.askedOf.back(), "SafeContactItem.Email1Address");
}

TEST_F(FieldChangeRecordingTest, AnEarlierChangeThatCannotBeUpdatedReachesTheCaller) {
  fields->With("qvStage", Variant("Lead"));
  recorder.LogFieldChanges(Variant(wrapper), "qvStage");
  // Something else under the field's key (a script's own object): no
  // change the recorder can update.
  Pending().Remove(Variant("qvStage"));
  Pending().Add(Variant(FakeObject::Make("clsFieldChanges")), std::string("qvStage"));
  EXPECT_THROW(recorder.LogFieldChanges(Variant(wrapper), "qvStage"), AutomationError);
}

}  // namespace
}  // namespace qv::inspectors
