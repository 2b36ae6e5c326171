// ClientObject's FolderFieldsToRS and ItemDataToRSData on a started session
// over the shipped default folder set, as the report runner and the forms'
// scripts call them: the columns follow the shipped field mapping of the
// folder's item type and then the folder's user-defined fields; a row holds
// the item's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/automation/progid.h"

namespace qv::session {
namespace {

class FolderRecordsetsSessionTest : public test::StartedSessionTest {
 protected:
  Variant FieldsToRS(const Variant& folder, const std::string& include = {}) {
    Args args{folder};
    if (!include.empty()) args.push_back(Variant(include));
    return CallMember(clientObject, "FolderFieldsToRS", std::move(args));
  }
  static std::vector<std::string> Names(const Variant& rs) {
    std::vector<std::string> names;
    const Variant fields = GetMember(rs, "Fields");
    for (long i = 0; i < GetMember(fields, "Count").ToLong(); ++i) {
      names.push_back(GetMember(CallMember(fields, "Item", {Variant::Long(i)}), "Name").ToString());
    }
    return names;
  }
  static Variant Column(const Variant& rs, const std::string& name) {
    return CallMember(GetMember(rs, "Fields"), "Item", {Variant(name)});
  }
};

TEST_F(FolderRecordsetsSessionTest, TheContactsColumnsFollowTheShippedMapThenTheFoldersOwnFields) {
  ASSERT_TRUE(CallMember(clientObject, "AddFieldToFolder",
                         {Folder("Contacts"), Variant(std::string("Next Call")), Variant::Long(5)})
                  .ToBool());
  ASSERT_TRUE(CallMember(clientObject, "AddFieldToFolder",
                         {Folder("Contacts"), Variant(std::string("Rating")), Variant::Long(19)})
                  .ToBool());
  const Variant rs = FieldsToRS(Folder("Contacts"));
  ASSERT_TRUE(rs.HoldsObject());
  EXPECT_EQ(GetMember(rs, "State").ToLong(), ado::adStateOpen);
  EXPECT_EQ(GetMember(rs, "RecordCount").ToLong(), 0);
  const std::vector<std::string> names = Names(rs);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "EntryID");
  EXPECT_EQ(names[1], "FullName");
  const struct {
    const char* name;
    long type;
    long size;
  } columns[] = {
      {"EntryID", ado::adVarChar, 512},  {"FullName", ado::adVarChar, 512}, {"Body", ado::adVarChar, 4000},
      {"CreationTime", ado::adDBTimeStamp, 0}, {"Size", ado::adDouble, 0},
      // The folder's own fields, without blanks; a combination is text.
      {"NextCall", ado::adDBTimeStamp, 0},     {"Rating", ado::adVarChar, 512},
  };
  for (const auto& c : columns) {
    SCOPED_TRACE(c.name);
    const Variant column = Column(rs, c.name);
    EXPECT_EQ(GetMember(column, "Type").ToLong(), c.type);
    if (c.size) {
      EXPECT_EQ(GetMember(column, "DefinedSize").ToLong(), c.size);
    }
  }
  EXPECT_EQ(names.back(), "Rating");
}

TEST_F(FolderRecordsetsSessionTest, IncludeRenamesAndFoldersOutsideTheSet) {
  EXPECT_EQ(Names(FieldsToRS(Folder("Contacts"), "full;comp")), (std::vector<std::string>{"FullName", "CompanyName"}));
  EXPECT_EQ(Names(FieldsToRS(Folder("Contacts"), "full;")).size(), Names(FieldsToRS(Folder("Contacts"))).size());
  // An appointment's StartDate and EndDate are its Start and End.
  const std::vector<std::string> appointment = Names(FieldsToRS(Folder("Appointments")));
  EXPECT_NE(std::find(appointment.begin(), appointment.end(), "Start"), appointment.end());
  EXPECT_NE(std::find(appointment.begin(), appointment.end(), "End"), appointment.end());
  EXPECT_EQ(std::find(appointment.begin(), appointment.end(), "StartDate"), appointment.end());
  // The E-Mail folder takes the mail map: To, CC and BCC are text columns
  // even where the probe has no such property.
  const Variant mail = FieldsToRS(Folder("E-Mail"));
  EXPECT_EQ(GetMember(Column(mail, "To"), "Type").ToLong(), ado::adVarChar);
  // The user's own Contacts is no folder of the set; Nothing gives Nothing.
  const Variant ns = CallMember(Variant(ObjectPtr(client->App())), "GetNamespace", {Variant(std::string("MAPI"))});
  const Variant personal = CallMember(ns, "GetDefaultFolder", {Variant::Long(10)});
  EXPECT_TRUE(FieldsToRS(personal).IsNothing());
  EXPECT_TRUE(FieldsToRS(Variant::Nothing()).IsNothing());
}

TEST_F(FolderRecordsetsSessionTest, AnItemsRowHoldsItsValues) {
  const Variant item = NewItem("Contacts", "FullName", "Rita Rows");
  LetMember(item, "BusinessTelephoneNumber", Variant(std::string("555 0101")));
  SaveUserText(item, "UpdatedBy", "not the modifier");
  // The store's record of who changed the item last (PR_LAST_MODIFIER_NAME).
  CallMember(Variant(CreateObject("Redemption.MAPIUtils")), "HrSetOneProp",
             {item, Variant::Long(0x3FFA001E), Variant(std::string("Last Modifier")), Variant(true)});
  const Variant rs = CallMember(clientObject, "ItemDataToRSData", {item});
  ASSERT_TRUE(rs.HoldsObject());
  EXPECT_EQ(GetMember(rs, "RecordCount").ToLong(), 1);
  EXPECT_EQ(GetMember(Column(rs, "FullName"), "Value").ToString(), "Rita Rows");
  EXPECT_EQ(GetMember(Column(rs, "BusinessTelephoneNumber"), "Value").ToString(), "555 0101");
  EXPECT_EQ(GetMember(Column(rs, "EntryID"), "Value").ToString(), GetMember(item, "EntryID").ToString());

  // Into a recordset of the caller's: one row more, the same object back;
  // its "updatedby" column holds the last modifier, not the user property.
  auto own = ado::Recordset::Create();
  own->Fields().Append("FullName", ado::adVarChar, 100, ado::adFldIsNullable);
  own->Fields().Append("updatedby", ado::adVarChar, 100, ado::adFldIsNullable);
  own->Open();
  const Variant structure(std::static_pointer_cast<Object>(own));
  const Variant back = CallMember(clientObject, "ItemDataToRSData", {item, structure});
  EXPECT_EQ(back.AsObject(), structure.AsObject());
  CallMember(clientObject, "ItemDataToRSData", {item, structure});
  EXPECT_EQ(own->RecordCount(), 2);
  EXPECT_EQ(own->Field(Variant("FullName")).Value().ToString(), "Rita Rows");
  EXPECT_EQ(own->Field(Variant("updatedby")).Value().Text(), "Last Modifier");

  // An object that is no item adds nothing.
  EXPECT_TRUE(CallMember(clientObject, "ItemDataToRSData", {Folder("Contacts"), structure}).IsNothing());
  EXPECT_EQ(own->RecordCount(), 2);
}

}  // namespace
}  // namespace qv::session
