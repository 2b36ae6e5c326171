// The empty change-row recordset the forms' scripts ask ClientObject for:
// twelve columns in their fixed order, with their types and sizes.
#include "addin/sync/ripple_recordset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/automation/object.h"

namespace qv::sync {
namespace {

// Gives each test a ClientObject whose session has the ripple members registered, so that the
// recordset is requested by member name, as a script would.
class RippleRecordsetTest : public parameters::test::ParameterTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because clientSession, used below, is inherited from it.
    ParameterTest::SetUp();
    client_object::MemberTableBuilder members;
    RegisterRippleMembers(members);
    clientSession.UseMembers(members.Build());
    client = ClientObject::Create(clientSession);
  }
  std::shared_ptr<ClientObject> client;
};

TEST_F(RippleRecordsetTest, ClientObjectGivesANewEmptyOpenRecordsetOfTheTwelveColumns) {
  // Row order matters: row i is compared with field i, so a column that moved fails even if its
  // name, type and size are right.
  const struct {
    const char* name;
    int type;
    long size;
  } columns[] = {
      {"MessageID", ado::adVarChar, 512}, {"StoreID", ado::adVarChar, 512},  {"OutlookFieldName", ado::adVarChar, 120},
      {"OldValue", ado::adVarChar, 255},  {"NewValue", ado::adVarChar, 255}, {"Action", ado::adVarChar, 10},
      {"CDOPropertyTag", ado::adVarChar, 80}, {"RippleChange", ado::adBoolean, 2}, {"Status", ado::adVarChar, 30},
      {"ItemType", ado::adInteger, 4},    {"Folders", ado::adVarChar, 512},  {"NewItem", ado::adBoolean, 2},
  };
  Variant rows = CallMember(Variant(std::static_pointer_cast<Object>(client)), "CreateRippleRecordSet", {});
  // A fatal check, since the member reads below need an object to work on.
  ASSERT_TRUE(rows.IsObject() && !rows.IsNothing());
  EXPECT_EQ(GetMember(rows, "State").ToLong(), ado::adStateOpen);
  EXPECT_EQ(GetMember(rows, "RecordCount").ToLong(), 0);
  Variant fields = GetMember(rows, "Fields");
  // Also fatal: with fewer fields than rows, the loop would ask for an index that does not exist.
  ASSERT_EQ(GetMember(fields, "Count").ToLong(), static_cast<long>(std::size(columns)));
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(columns)); ++i) {
    SCOPED_TRACE(columns[i].name);
    Variant field = CallMember(fields, "Item", {Variant(i)});
    EXPECT_EQ(GetMember(field, "Name").ToString(), columns[i].name);
    EXPECT_EQ(GetMember(field, "Type").ToLong(), columns[i].type);
    // For adVarChar the size is the most characters a value may have; for the Boolean and integer
    // columns it is the bytes of the type, 2 and 4.
    EXPECT_EQ(GetMember(field, "DefinedSize").ToLong(), columns[i].size);
  }
  Variant second = CallMember(Variant(std::static_pointer_cast<Object>(client)), "CreateRippleRecordSet", {});
  // Compares object identity, not content. The first recordset is still held by rows, so its
  // address cannot have been reused for the second.
  EXPECT_NE(second.AsObject(), rows.AsObject()) << "each call makes a new one";
}

}  // namespace
}  // namespace qv::sync
