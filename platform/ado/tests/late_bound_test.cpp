// Recordsets, streams and connections driven by name, as scripts and
// late-bound product code drive them.
#include <gtest/gtest.h>

#include "platform/ado/errors.h"
#include "platform/ado/progids.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/automation/progid.h"

namespace qv::ado {
namespace {


// Scripts reach objects by name, and so do these tests: CreateObject turns a program id into an
// object, and GetMember, CallMember and LetMember then read, call and set its members with Variant
// arguments. The fixture registers the program ids before each test, because CreateObject looks
// them up. The longest test passes one recordset through two streams and checks that its record
// survives; the others check error codes and enumeration.
class LateBound : public ::testing::Test {
 protected:
  void SetUp() override { RegisterProgIds(); }
};

TEST_F(LateBound, ProgIdsCreateTheObjects) {
  // The second row spells its id in another case and must still give a Recordset.
  const struct {
    const char* progId;
    const char* typeName;
  } cases[] = {{"ADODB.Recordset", "Recordset"}, {"adodb.RecordSet", "Recordset"}, {"ADODB.Stream", "Stream"},
               {"ADODB.Connection", "Connection"}, {"ADOX.Catalog", "Catalog"},     {"DAO.DBEngine.36", "DBEngine"}};
  for (const auto& c : cases) EXPECT_EQ(CreateObject(c.progId)->TypeName(), c.typeName) << c.progId;
}

TEST_F(LateBound, TheFolderDefaultsIdiom) {
  // Fields appended, opened with no source, rows added, saved into a
  // stream and read back as text; then loaded again through a stream.
  Variant rs(CreateObject("ADODB.Recordset"));
  Variant fields = GetMember(rs, "Fields");
  CallMember(fields, "Append", {Variant("FolderAlias"), Variant::Long(adVarChar), Variant::Long(1024), Variant::Long(adFldUnspecified)});
  // Missing holds the place of the size, so that the attributes stay the fourth argument; a
  // Boolean has a size of its own.
  CallMember(fields, "Append", {Variant("Visible"), Variant::Long(adBoolean), Variant::Missing(), Variant::Long(adFldIsNullable)});
  CallMember(rs, "Open");
  EXPECT_EQ(GetMember(rs, "State").ToLong(), adStateOpen);
  CallMember(rs, "AddNew");
  Args key{Variant("FolderAlias")};
  rs.AsObject()->Let("", key, Variant("Contacts"));  // rs("FolderAlias") = "Contacts"
  LetMember(GetMember(rs, "Fields", {Variant("Visible")}), "Value", Variant(true));
  CallMember(rs, "Update");
  EXPECT_EQ(GetMember(rs, "Fields", {Variant("FolderAlias")}).Value().ToString(), "Contacts");
  // Fields count from 0, so index 1 is Visible, the second one appended.
  EXPECT_EQ(GetMember(GetMember(rs, "Fields", {Variant::Long(1)}), "Type").ToLong(), adBoolean);

  Variant stream(CreateObject("ADODB.Stream"));
  CallMember(stream, "Open", {Variant::Missing(), Variant::Long(adModeUnknown), Variant::Long(adOpenStreamUnspecified), Variant(""), Variant("")});
  CallMember(rs, "Save", {stream, Variant::Long(adPersistXML)});
  // ReadText starts at the current position; without the rewind it would not begin at the start of
  // the saved text.
  LetMember(stream, "Position", Variant::Long(0));
  std::string xml = CallMember(stream, "ReadText").ToString();
  EXPECT_NE(xml.find("FolderAlias='Contacts'"), std::string::npos);

  Variant in(CreateObject("ADODB.Stream"));
  CallMember(in, "Open");
  CallMember(in, "WriteText", {Variant(xml)});
  // WriteText leaves the position behind the text, so the stream is rewound before the recordset
  // loads from it.
  LetMember(in, "Position", Variant::Long(0));
  Variant back(CreateObject("ADODB.Recordset"));
  CallMember(back, "Open", {in});
  EXPECT_EQ(GetMember(back, "RecordCount").ToLong(), 1);
  EXPECT_EQ(GetMember(back, "Collect", {Variant("Visible")}).ToBool(), true);
  LetMember(back, "Filter", Variant("FolderAlias = 'Contacts'"));
  EXPECT_FALSE(GetMember(back, "EOF").ToBool());
  LetMember(back, "Filter", Variant(""));
  // A search that matches nothing raises no error: it leaves the recordset at EOF.
  CallMember(back, "Find", {Variant("FolderAlias = 'None'")});
  EXPECT_TRUE(GetMember(back, "EOF").ToBool());
}

TEST_F(LateBound, ErrorsCarryAdoNumbers) {
  Variant rs(CreateObject("ADODB.Recordset"));
  EXPECT_EQ(testing::Raised([&] { CallMember(rs, "MoveNext"); }), err::ObjectClosed);
  // The full code is 0x800A0000 plus the ADO number: -2146828288 + 3704 = -2146824584.
  EXPECT_EQ(err::ObjectClosed, -2146824584);
  CallMember(GetMember(rs, "Fields"), "Append", {Variant("A"), Variant::Long(adInteger)});
  CallMember(rs, "Open");
  EXPECT_EQ(testing::Raised([&] { GetMember(rs, "Fields", {Variant("B")}); }), err::ItemNotFound);
  // The field exists, but no record was added after Open, so there is no value to read.
  EXPECT_EQ(testing::Raised([&] { GetMember(rs, "Fields", {Variant("A")}).Value(); }), err::NoCurrentRecord);
  // The condition lacks its right-hand value and is refused when it is assigned, not at the next
  // move.
  EXPECT_EQ(testing::Raised([&] { LetMember(rs, "Filter", Variant("A = ")); }), err::InvalidArgument);
  EXPECT_EQ(testing::Raised([&] { CallMember(rs, "Open"); }), err::ObjectOpen);
  // An unknown member is an error of the automation layer, hence the code from qv::err and not
  // from the ADO list.
  EXPECT_EQ(testing::Raised([&] { CallMember(rs, "NoSuchMethod"); }), qv::err::NoSuchMember);
}

TEST_F(LateBound, FieldsEnumerateForEach) {
  auto rs = testing::People();
  Variant fields = GetMember(Variant(ObjectPtr(rs)), "Fields");
  std::vector<std::string> names;
  // Enumerate gives the fields in the order they were defined, each as a Variant holding an
  // object.
  for (const Variant& f : fields.AsObject()->Enumerate()) names.push_back(GetMember(f, "Name").ToString());
  EXPECT_EQ(names, (std::vector<std::string>{"ID", "Name", "City", "Born", "Active", "Score", "Amount"}));
  EXPECT_EQ(GetMember(fields, "Count").ToLong(), 7);
}

}  // namespace
}  // namespace qv::ado
