// Rows read from persisted XML keep their text values in the document's
// block until they are used: the values must come out the same whichever
// way a row is first used, and outlive the text and the recordset they were
// read through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/row_store.h"
#include "platform/ado/rowset_xml.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/ado/value_text.h"
#include "platform/automation/error.h"

namespace qv::ado {
namespace {

// A table of text, typed and binary columns, some rows leaving columns out.
std::string MixedRowsXml() {
  return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
         "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly' rs:updatable='true'>"
         "<s:AttributeType name='Name' rs:number='1' rs:nullable='true'><s:datatype dt:type='string' dt:maxLength='40'/></s:AttributeType>"
         "<s:AttributeType name='Count' rs:number='2' rs:nullable='true'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Note' rs:number='3' rs:nullable='true'><s:datatype dt:type='string' rs:long='true'/></s:AttributeType>"
         "<s:AttributeType name='Bytes' rs:number='4' rs:nullable='true'><s:datatype dt:type='bin.hex' dt:maxLength='8'/></s:AttributeType>"
         "</s:ElementType></s:Schema><rs:data>"
         "<z:row Name='first &amp; one' Count='1' Note='a&#10;b' Bytes='0aff'/>"
         "<z:row Count='2'/>"
         "<z:row Note='third' Name='' Count='-3'/>"
         "</rs:data></xml>";
}

struct MixedRowsExpected {
  Variant name, count, note;
};

const std::vector<MixedRowsExpected>& MixedRowsValues() {
  static const std::vector<MixedRowsExpected> rows = {
      {Variant("first & one"), Variant::Long(1), Variant("a\nb")},
      {Variant::Null(), Variant::Long(2), Variant::Null()},
      {Variant(""), Variant::Long(-3), Variant("third")},
  };
  return rows;
}

bool SameValue(const Variant& a, const Variant& b) { return a.IsNull() ? b.IsNull() : (!b.IsNull() && a == b); }

void ExpectMixedRows(Recordset& rs) {
  ASSERT_EQ(rs.RecordCount(), 3);
  rs.MoveFirst();
  for (const MixedRowsExpected& row : MixedRowsValues()) {
    EXPECT_TRUE(SameValue(rs.Field("Name").Value(), row.name)) << rs.AbsolutePosition() << ": " << rs.Field("Name").Value().Text();
    EXPECT_TRUE(SameValue(rs.Field("Count").Value(), row.count)) << rs.AbsolutePosition();
    EXPECT_TRUE(SameValue(rs.Field("Note").Value(), row.note)) << rs.AbsolutePosition();
    rs.MoveNext();
  }
}

TEST(RowValues, ValuesOutliveTheTextTheyWereReadFrom) {
  auto text = std::make_unique<std::string>(MixedRowsXml());
  auto rs = Recordset::FromXmlString(*text);
  text->assign(text->size(), 'x');
  text.reset();
  ExpectMixedRows(*rs);
}

TEST(RowValues, ACloneKeepsTheRowsAfterItsRecordsetIsGone) {
  std::shared_ptr<Recordset> clone;
  {
    auto rs = Recordset::FromXmlString(MixedRowsXml());
    clone = rs->Clone();
    rs->Close();
  }
  ExpectMixedRows(*clone);
}

TEST(RowValues, EachFirstUseOfARowSeesTheValuesAsRead) {
  // A row's values are made on its first use, whatever that use is; each
  // case uses the second row first.
  const struct {
    const char* what;
    void (*use)(Recordset&);
  } cases[] = {
      {"a value read", [](Recordset& rs) { rs.Move(1, Variant::Long(adBookmarkFirst)); (void)rs.Field("Count").Value(); }},
      {"a filter", [](Recordset& rs) { rs.SetFilter(Variant("Count = 2")); EXPECT_EQ(rs.RecordCount(), 1); rs.SetFilter(Variant()); }},
      {"a sort", [](Recordset& rs) { rs.SetSort("Count DESC"); rs.SetSort(""); }},
      {"a find", [](Recordset& rs) { EXPECT_TRUE(rs.Find("Count = 2")); }},
      {"a save", [](Recordset& rs) { EXPECT_NE(rs.SaveToString().find("Count='2'"), std::string::npos); }},
      {"rows read whole", [](Recordset& rs) { (void)rs.GetRows(); }},
  };
  for (const auto& c : cases) {
    auto rs = Recordset::FromXmlString(MixedRowsXml());
    c.use(*rs);
    SCOPED_TRACE(c.what);
    ExpectMixedRows(*rs);
    // Binary values still come out as their bytes.
    rs->MoveFirst();
    std::string bytes;
    ASSERT_TRUE(VariantToBytes(rs->Field("Bytes").Value(), bytes));
    EXPECT_EQ(bytes, std::string("\x0a\xff", 2));
  }
}

// ValueText gives every text Value gives, read where it lies or from a row
// already used, while editing too; never a value that is no text or Null.
// Reading it leaves the row unused: its values still come out as read.
TEST(RowValues, ValueTextIsTheTextValueReadsWhereverTheRowStands) {
  const struct {
    const char* what;
    void (*use)(Recordset&);
  } cases[] = {
      {"rows not used", [](Recordset&) {}},
      {"rows used", [](Recordset& rs) { (void)rs.GetRows(); }},
      {"a value written", [](Recordset& rs) {
         rs.MoveFirst();
         rs.Field("Count").SetValue(Variant::Long(1));
         rs.Update();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto rs = Recordset::FromXmlString(MixedRowsXml());
    c.use(*rs);
    for (int pass = 0; pass < 2; ++pass) {
      rs->MoveFirst();
      for (; !rs->Eof(); rs->MoveNext()) {
        for (std::size_t field = 0; field < rs->Definitions().size(); ++field) {
          SCOPED_TRACE("row " + std::to_string(rs->AbsolutePosition()) + " field " + std::to_string(field));
          std::string_view text;
          const Variant value = rs->Value(field);
          if (rs->ValueText(field, text)) {
            ASSERT_TRUE(value.IsString());
            EXPECT_EQ(text, value.AsString());
          } else {
            EXPECT_FALSE(value.IsString());
          }
        }
      }
    }
    ExpectMixedRows(*rs);
  }
  // While a row is edited its values are the edit buffer's: Value is asked.
  auto rs = Recordset::FromXmlString(MixedRowsXml());
  rs->MoveFirst();
  rs->Field("Name").SetValue(Variant("changed"));
  std::string_view text;
  EXPECT_FALSE(rs->ValueText(0, text));
  EXPECT_EQ(rs->Value(0).AsString(), "changed");
  EXPECT_THROW(rs->ValueText(9, text), AutomationError);
}

TEST(RowValues, WritingOneValueKeepsTheRowsOtherValues) {
  auto rs = Recordset::FromXmlString(MixedRowsXml());
  rs->MoveFirst();
  rs->Field("Count").SetValue(Variant::Long(10));
  rs->Update();
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "first & one");
  EXPECT_EQ(rs->Field("Count").Value().ToLong(), 10);
  EXPECT_EQ(rs->Field("Count").OriginalValue().ToLong(), 1);
  EXPECT_EQ(rs->Field("Note").Value().ToString(), "a\nb");
  // The change is pending (batch mode) and saved as one, with its original.
  auto back = Recordset::FromXmlString(rs->SaveToString());
  back->MoveFirst();
  EXPECT_EQ(back->Field("Count").Value().ToLong(), 10);
  EXPECT_EQ(back->Field("Count").OriginalValue().ToLong(), 1);
  EXPECT_EQ(back->Field("Name").Value().ToString(), "first & one");
  rs->CancelBatch();
  rs->MoveFirst();
  EXPECT_EQ(rs->Field("Count").Value().ToLong(), 1);
}

TEST(RowValues, CopiesAndMovesOfUnusedValues) {
  ParsedRowset parsed = ParseRowsetXml(MixedRowsXml(), "string");
  ASSERT_EQ(parsed.rows.size(), 3u);
  ASSERT_TRUE(parsed.block);
  EXPECT_TRUE(parsed.rows[0].values.InDocument());
  EXPECT_EQ(parsed.rows[0].values.size(), 4u);

  // A copy makes the values, for both.
  RowValues copy = parsed.rows[0].values;
  EXPECT_FALSE(copy.InDocument());
  EXPECT_FALSE(parsed.rows[0].values.InDocument());
  EXPECT_EQ(copy[0], Variant("first & one"));
  EXPECT_EQ(parsed.rows[0].values[0], Variant("first & one"));

  // A move hands the values over unmade; the moved-from row has none.
  RowValues moved = std::move(parsed.rows[2].values);
  EXPECT_TRUE(moved.InDocument());
  EXPECT_EQ(parsed.rows[2].values.size(), 0u);
  const RowValues& seen = moved;
  EXPECT_EQ(seen[2], Variant("third"));
  EXPECT_EQ(seen[1], Variant::Long(-3));
  EXPECT_FALSE(moved.InDocument());

  // Values assigned replace the unmade ones.
  parsed.rows[1].values = std::vector<Variant>{Variant("a"), Variant::Null(), Variant::Null(), Variant::Null()};
  EXPECT_FALSE(parsed.rows[1].values.InDocument());
  EXPECT_EQ(parsed.rows[1].values[0], Variant("a"));
}

TEST(RowValues, AValueThatDoesNotFitItsTypeIsRefusedOnReading) {
  // Only text is kept unmade: a typed value is checked as the table is read.
  std::string xml = MixedRowsXml();
  xml.replace(xml.find("Count='-3'"), 10, "Count='x3'");
  EXPECT_EQ(testing::Raised([&] { Recordset::FromXmlString(xml); }), qv::err::E_FAIL);
}

}  // namespace
}  // namespace qv::ado
