// The tables that decide a folder field recordset's columns: the column type
// of a user-defined field and of a value read from the probe item, the
// defined sizes, the renames by the probe's message class, the include
// filter and the item type of a folder's items.
#include "addin/sync/folder_recordsets.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ado/constants.h"
#include "platform/automation/variant.h"

namespace qv::sync {
namespace {

TEST(FolderRecordsetTables, UserFieldTypesBecomeColumnsThatHoldTheirValues) {
  const struct {
    std::int32_t userType;
    std::int32_t column;
  } cases[] = {
      {1, ado::adVarChar},       {3, ado::adInteger},  {5, ado::adDBTimeStamp}, {6, ado::adUnsignedTinyInt}, {7, ado::adInteger},
      {11, ado::adVarChar},      {12, 12},        {14, ado::adCurrency},   {18, ado::adVarChar},        {23, ado::adVarChar},
      // The types the old table passed on as ADO type numbers: a combination
      // (19) became an unsigned-integer column its texts never reached, 22
      // named no column type at all.
      {19, ado::adVarChar},      {22, ado::adVarChar}, {20, ado::adInteger},    {21, ado::adInteger},
      {0, ado::adVarChar},       {99, ado::adVarChar},
  };
  for (const auto& c : cases) EXPECT_EQ(UserFieldColumnType(c.userType), c.column) << c.userType;
}

TEST(FolderRecordsetTables, AValueReadFromTheProbeGivesItsColumnType) {
  const struct {
    const char* name;
    Variant value;
    std::int32_t column;
  } cases[] = {
      {"Subject", Variant(std::string("x")), ado::adVarChar},
      {"CreationTime", Variant::Date(45000.5), ado::adDBTimeStamp},
      {"Size", Variant::Long(10), ado::adDouble},
      {"Gender", Variant::Integer(1), ado::adInteger},
      {"Journal", Variant(true), ado::adUnsignedTinyInt},
      {"PercentComplete", Variant(0.5), ado::adDouble},
      // Names that hold identities are text whatever their values.
      {"EntryID", Variant(std::string("00AB")), ado::adVarChar},
      {"CustomerID", Variant::Long(3), ado::adVarChar},
      {"qvLinks", Variant::Long(3), ado::adVarChar},
      {"AssignedUsers", Variant::Long(3), ado::adVarChar},
      {"ChangeKey", Variant::Long(3), ado::adVarChar},
      {"qvSearchKey", Variant::Long(3), ado::adDouble},
      {"EntryIDs", Variant::Long(3), ado::adDouble},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueColumnType(c.value, c.name), c.column) << c.name;
}

TEST(FolderRecordsetTables, DefinedSizesByTypeAndName) {
  const struct {
    std::int32_t type;
    const char* name;
    long size;
  } cases[] = {
      {ado::adVarChar, "Subject", 512},         {ado::adVarChar, "qvParentSearchKey", 32}, {ado::adVarChar, "QVSEARCHKEY", 32},
      {ado::adVarChar, "SearchKey", 512},       {ado::adVarChar, "body", 4000},             {ado::adChar, "x", 8000},
      {ado::adVarWChar, "x", 8000},             {ado::adVarBinary, "x", 8000},              {ado::adDBTimeStamp, "Start", 0},
      {ado::adDouble, "Size", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnSize(c.type, c.name), c.size) << c.type << " " << c.name;
}

TEST(FolderRecordsetTables, EntriesRenamedByTheProbesMessageClass) {
  const struct {
    const char* messageClass;
    const char* entry;
    const char* column;
  } cases[] = {
      {"IPM.Appointment", "EndDate", "End"},
      {"IPM.Appointment.Custom", "StartDate:135", "Start"},
      {"IPM.Appointment", "RecurrencePattern", "RecurrenceState"},
      {"IPM.Activity", "CompanyName", "Companies"},
      {"IPM.Activity", "StartDate", "Start"},
      {"IPM.Activity", "EndDate", "EndDate"},
      {"IPM.Contact", "CompanyName", "CompanyName"},
      {"ipm.appointment", "EndDate", "EndDate"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenamedEntry(c.messageClass, c.entry), c.column) << c.messageClass << c.entry;
}

TEST(FolderRecordsetTables, TheIncludeListKeepsNamesThatBeginWithAnEntry) {
  const struct {
    const char* name;
    const char* include;
    bool kept;
  } cases[] = {
      {"FullName", "", true},          {"FullName", "full;comp", true}, {"CompanyName", "full;comp", true},
      {"JobTitle", "full;comp", false}, {"JobTitle", "full;", true},    {"BodyFullName", "full", false},
      {"FULLNAME", "Full", true},      {"Email1Address", "e?ail", true},
  };
  for (const auto& c : cases) EXPECT_EQ(PassesInclude(c.name, c.include), c.kept) << c.name << " / " << c.include;
}

TEST(FolderRecordsetTables, ItemTypesOfTheFoldersItems) {
  const char* expected[] = {"Mail Item", "Appointment Item", "Contact Item", "Task Item",
                            "Journal Item", "Note Item", "Post Item", "Distributionlist Item"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ItemTypeOfFolderItems(i), expected[i]);
  EXPECT_EQ(ItemTypeOfFolderItems(42), "");
}

}  // namespace
}  // namespace qv::sync
