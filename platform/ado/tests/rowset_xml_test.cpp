// adPersistXML: round trips, real-format samples, pending changes, refusals.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ado/errors.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/rowset_xml.h"
#include "platform/ado/stream.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/ado/value_text.h"

namespace qv::ado {
namespace {

using testing::D;
using testing::DataFile;
using testing::Ids;
using testing::RaisedAdo;
using testing::TempDir;

// Saves recordsets as XML, reads them back and compares the two, and checks chosen pieces of the
// written text literally. Build turns a list of typed values into a table with a column for each
// value, and ExpectSameRecordsets compares two recordsets by their definitions and then record by
// record, which moves both of them. Further tests load sample files, carry pending edits through a
// save, and feed in malformed, oversized, very wide and UTF-16 input. Several start from the
// six-row table People() supplies and call UpdateBatch first when they need rows without pending
// changes.
struct TypedValue {
  int type;
  // Size handed to Append: 0 for the Boolean, numeric, date and GUID entries, a length for bounded
  // text and binary, and -1 for the long columns.
  long size;
  Variant value;
};

// Every type the system appends, with a value that tests its text form.
std::vector<TypedValue> TypedValues() {
  // Many values sit where a careless text form would lose something. -9007199254740993 is one
  // beyond 2^53 in size, so a detour through a double would change it; 0.1 + 0.2 needs 17
  // significant digits; the date in 1800 lies before the zero day of Automation dates and has a
  // time of day as well. The empty text must come back as text and not as Null, and the byte
  // strings holding zeros are given an explicit length because a C string would end at the first
  // one.
  return {
      {adBoolean, 0, Variant(true)},
      {adBoolean, 0, Variant(false)},
      {adSmallInt, 0, Variant::Integer(-32768)},
      {adInteger, 0, Variant::Long(2147483647)},
      {adTinyInt, 0, Variant::Integer(-128)},
      {adUnsignedTinyInt, 0, Variant::Byte(255)},
      {adUnsignedSmallInt, 0, Variant::Long(65535)},
      {adUnsignedInt, 0, Variant::LongLong(4294967295LL)},
      {adBigInt, 0, Variant::LongLong(-9007199254740993LL)},
      {adSingle, 0, Variant(3.14159274f)},
      {adDouble, 0, Variant(0.1 + 0.2)},
      {adDouble, 0, Variant(-1.5e-300)},
      {adCurrency, 0, Variant(Currency{-922337203685477LL})},
      {adNumeric, 0, Variant(1234.5678)},
      {adDecimal, 0, Variant(-0.001)},
      {adDate, 0, D("2024-02-29T23:59:58")},
      {adDate, 0, D("1800-07-04T06:30:00")},
      {adDBDate, 0, D("1999-12-31")},
      {adDBTime, 0, D("13:14:15")},
      {adDBTimeStamp, 0, D("2001-01-01T00:00:01")},
      {adVarChar, 20, Variant("fran\xC3\xA7" "ais")},
      {adVarChar, 20, Variant("")},
      {adVarWChar, 40, Variant("\xE4\xB8\xAD\xE6\x96\x87 \xCE\xB1\xCE\xB2 \xF0\x9F\x98\x80")},
      {adVarWChar, 60, Variant("quotes ' \" & < > and\ttab\r\nlines \\ end")},
      {adLongVarChar, -1, Variant(std::string(5000, 'x'))},
      {adLongVarWChar, -1, Variant("line 1\nline 2")},
      {adChar, 5, Variant("ab   ")},
      {adWChar, 3, Variant("\xC3\xA9t\xC3\xA9")},
      {adBSTR, 50, Variant("report")},
      {adGUID, 0, Variant("{8AC68D3D-8A09-4403-8860-D0E494BBE894}")},
      {adVarBinary, 8, BytesToVariant(std::string("\x00\x01\xfe\xff", 4))},
      {adLongVarBinary, -1, BytesToVariant(std::string(300, '\x7f'))},
      {adBinary, 4, BytesToVariant(std::string("\x10\x20\x00\x00", 4))},
  };
}

// Columns are named F0, F1 and so on in the order of `values`, so a column index is also the index
// of its value. They are nullable so that the optional second row can be stored without a value in
// it.
std::shared_ptr<Recordset> Build(const std::vector<TypedValue>& values, bool withNullRow) {
  auto rs = Recordset::Create();
  for (std::size_t i = 0; i < values.size(); ++i) {
    rs->Fields().Append(std::string("F").append(std::to_string(i)), values[i].type, values[i].size, adFldIsNullable);
  }
  rs->Open();
  rs->AddNew();
  // The index is cast to a 32-bit integer so that the field is looked up by position and not by
  // name.
  for (std::size_t i = 0; i < values.size(); ++i) rs->Field(static_cast<std::int32_t>(i)).SetValue(values[i].value);
  rs->Update();
  if (withNullRow) {
    // AddNew followed at once by Update stores a row whose fields nobody set, which gives the
    // all-Null row.
    rs->AddNew();
    rs->Update();
  }
  // Without this the rows would still be pending and would be saved inside an rs:insert section.
  rs->UpdateBatch();
  return rs;
}

// Compares what the current views show, so a filter on either recordset counts. Both are moved to
// their first record and end past the last, and a caller that needs its position must set it
// again. A failed ASSERT leaves this helper but not the test that called it.
void ExpectSameRecordsets(Recordset& a, Recordset& b) {
  // Has to stop here on a mismatch: the loops below index both definition lists by the same i.
  ASSERT_EQ(a.Definitions().size(), b.Definitions().size());
  for (std::size_t i = 0; i < a.Definitions().size(); ++i) {
    const FieldDef& x = a.Definitions()[i];
    const FieldDef& y = b.Definitions()[i];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.type, y.type) << x.name << " " << TypeName(x.type);
    EXPECT_EQ(x.definedSize, y.definedSize) << x.name << " " << TypeName(x.type);
    EXPECT_EQ(x.Nullable(), y.Nullable()) << x.name;
  }
  ASSERT_EQ(a.RecordCount(), b.RecordCount());
  a.MoveFirst();
  b.MoveFirst();
  // Watching a alone is enough, because the record counts were found equal above and both advance
  // together.
  while (!a.Eof()) {
    for (std::size_t i = 0; i < a.Definitions().size(); ++i) {
      Variant x = a.Value(i), y = b.Value(i);
      EXPECT_EQ(x.Type(), y.Type()) << a.Definitions()[i].name << " " << TypeName(a.Definitions()[i].type);
      // The second half accepts two Nulls outright, so the check does not depend on what ==
      // answers for Null.
      EXPECT_TRUE(x == y || (x.IsNull() && y.IsNull()))
          << a.Definitions()[i].name << " " << TypeName(a.Definitions()[i].type) << ": " << x.Text() << " / " << y.Text();
    }
    a.MoveNext();
    b.MoveNext();
  }
}

// One table goes through three routes: a string, a file and a stream. Each is compared with the
// original and not with another copy, so a loss common to the routes still shows.
TEST(RowsetXml, EveryTypeRoundTripsWithNullsThroughTextFilesAndStreams) {
  auto values = TypedValues();
  auto rs = Build(values, true);
  std::string xml = rs->SaveToString();
  auto fromText = Recordset::FromXmlString(xml);
  ExpectSameRecordsets(*rs, *fromText);

  TempDir dir;
  std::string path = dir.File("all.xml");
  rs->Save(Variant(path), adPersistXML);
  auto fromFile = Recordset::OpenXml(path);
  ExpectSameRecordsets(*rs, *fromFile);

  auto stream = Stream::Create();
  stream->Open();
  rs->Save(Variant(ObjectPtr(stream)), adPersistXML);
  // Rewinds the stream, so that Open reads the text from its first character.
  stream->SetPosition(0);
  auto fromStream = Recordset::Create();
  fromStream->Open(Variant(ObjectPtr(stream)));
  ExpectSameRecordsets(*rs, *fromStream);

  // The second row is all Null: no attribute at all.
  fromText->MoveLast();
  // MoveLast has put fromText on the second row. A Null is saved by leaving its attribute out, so
  // this row tests that a missing attribute reads as Null for each of the types.
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(fromText->Value(i).IsNull()) << i;
}

// The four columns cover the variations of the schema text: nullable or not, a fixed-length type,
// and a name that cannot be an XML attribute name. 'Last Name' contains a blank, so it is written
// as c3, from its zero-based index, while rs:name keeps the real name and rs:number counts from
// one and says 4. The row then uses c3 as its attribute.
TEST(RowsetXml, WritesTheRowsetSchemaAsAdoDoes) {
  auto rs = Recordset::Create();
  rs->Fields().Append("Native", adVarChar, 20, adFldIsNullable);
  rs->Fields().Append("Default", adVarChar, 20, adFldUnspecified);
  rs->Fields().Append("Flag", adBoolean);
  rs->Fields().Append("Last Name", adVarWChar, 10, adFldIsNullable);
  rs->Open();
  rs->AddNew();
  rs->Field("Native").SetValue("fr");
  rs->Field("Default").SetValue("English");
  rs->Field("Flag").SetValue(true);
  rs->Field("Last Name").SetValue("O'Neil");
  rs->Update();
  std::string xml = rs->SaveToString();
  for (const char* expected : {
           "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'",
           "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'",
           "xmlns:rs='urn:schemas-microsoft-com:rowset'",
           "xmlns:z='#RowsetSchema'>",
           "<s:Schema id='RowsetSchema'>",
           "<s:ElementType name='row' content='eltOnly' rs:updatable='true'>",
           "<s:AttributeType name='Native' rs:number='1' rs:nullable='true' rs:write='true'>",
           "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='20' rs:precision='0'/>",
           "<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='20' rs:precision='0' rs:maybenull='false'/>",
           "<s:datatype dt:type='boolean' dt:maxLength='2' rs:precision='0' rs:fixedlength='true' rs:maybenull='false'/>",
           "<s:AttributeType name='c3' rs:name='Last Name' rs:number='4'",
           "<s:extends type='rs:rowbase'/>",
           "<rs:data>",
           "<rs:insert>",
           "<z:row Native='fr' Default='English' Flag='True' c3='O&apos;Neil'/>",
           "</rs:insert>",
       }) {
    // Looks for pieces and not for the whole text, so the parts between them stay free to change;
    // the full text is added to the message for the one that is missing.
    EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
  }
  // The row was pending until now, hence the rs:insert pieces above. Once accepted it must be
  // written directly under rs:data, which the single tab before z:row shows.
  rs->UpdateBatch();
  xml = rs->SaveToString();
  EXPECT_EQ(xml.find("rs:insert"), std::string::npos);
  EXPECT_NE(xml.find("\t<z:row Native='fr'"), std::string::npos);
}

// The schema of the layout written last is kept for the next text: a layout
// that differs in any one part of one field gets its own schema, byte for byte
// what a thread that never wrote a rowset writes for it, before and after
// the others.
TEST(RowsetXml, EachLayoutIsWrittenWithItsOwnSchema) {
  // The common starting point. The first field has neither precision nor scale and the second has
  // both, so a change to any member of FieldDef used below has a field where it is meaningful.
  const std::vector<FieldDef> base = {
      {"Name", adVarWChar, 40, adFldUpdatable, 0, 0},
      {"Amount", adNumeric, 19, adFldIsNullable, 10, 2},
  };
  // Works on a copy, so that each variant differs from base in a single member of one field and
  // base itself stays as it is.
  const auto with = [&](std::size_t field, auto change) {
    std::vector<FieldDef> fields = base;
    change(fields[field]);
    return fields;
  };
  // Entry 0 must remain base, since fresh[0] serves below as the text expected for it. The last
  // three entries change the number of fields instead: one fewer, one more, and none.
  std::vector<std::vector<FieldDef>> layouts = {
      base,
      with(0, [](FieldDef& f) { f.name = "Nom"; }),
      with(0, [](FieldDef& f) { f.name = "Last Name"; }),
      with(0, [](FieldDef& f) { f.type = adVarChar; }),
      with(0, [](FieldDef& f) { f.definedSize = 41; }),
      with(0, [](FieldDef& f) { f.attributes = adFldIsNullable; }),
      with(1, [](FieldDef& f) { f.precision = 11; }),
      with(1, [](FieldDef& f) { f.numericScale = 3; }),
      {base[0]},
      {base[0], base[1], {"Extra", adBoolean, 2, adFldUpdatable, 0, 0}},
      {},
  };
  std::vector<std::string> fresh(layouts.size());
  // The reference texts are written on a thread of their own, so that this thread's earlier and
  // later writes cannot influence them. The join comes before the first use of `fresh`, which the
  // lambda fills by reference.
  std::thread([&] {
    for (std::size_t i = 0; i < layouts.size(); ++i) fresh[i] = WriteRowsetXml(layouts[i], {});
  }).join();
  // Guards the loop below: if a schema were wrongly reused for a variant here too, both sides
  // would hold the same wrong text and the comparison would still pass.
  for (std::size_t i = 1; i < fresh.size(); ++i) EXPECT_NE(fresh[i], fresh[0]) << "layout " << i;
  // Base is written again after each layout, so layout i always follows base and base always
  // follows layout i, apart from the very first write. For i = 0 the two are the same layout,
  // which covers reuse of the kept schema; the second pass repeats the sequence once all layouts
  // have been seen.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      EXPECT_EQ(WriteRowsetXml(layouts[i], {}), fresh[i]) << "layout " << i << ", pass " << pass;
      EXPECT_EQ(WriteRowsetXml(base, {}), fresh[0]) << "the first layout after layout " << i;
    }
  }
}

// A text goes out in blocks where it needs no escaping: every character that
// does is escaped wherever it stands in a value, short or long, and the text
// around it is kept.
TEST(RowsetXml, EscapesEachCharacterWhereverItStandsInAValue) {
  // `written` is what must stand in the XML for `character`. The byte 0x80 starts no UTF-8
  // sequence and is read as the euro sign of Windows-1252, whose UTF-8 form is E2 82 AC; 0xE9
  // alone becomes C3 A9 in the same way. The last three entries must pass through unchanged.
  const struct {
    const char* name;
    std::string character;
    std::string written;
  } escapes[] = {
      {"ampersand", "&", "&amp;"},
      {"less than", "<", "&lt;"},
      {"greater than", ">", "&gt;"},
      {"apostrophe", "'", "&apos;"},
      {"quote", "\"", "&quot;"},
      {"tab", "\t", "&#x9;"},
      {"line feed", "\n", "&#xA;"},
      {"unit separator", "\x1F", "&#x1F;"},
      {"a byte of no UTF-8 sequence, read as Windows-1252", "\x80", "\xE2\x82\xAC"},
      {"a Latin-1 byte alone", "\xE9", "\xC3\xA9"},
      {"well-formed UTF-8 stays", "\xC3\xA9", "\xC3\xA9"},
      {"a four-byte sequence stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"DEL stays", "\x7F", "\x7F"},
  };
  for (const auto& e : escapes) {
    // The lengths place the character on both sides of 8- and 16-byte boundaries: after 7 or 15
    // letters it is the last byte of a block, after 8 or 16 the first of the next, and after 31
    // the last byte of a second block of 16.
    for (std::size_t before : {0, 1, 7, 8, 15, 16, 17, 31}) {
      // The text behind the character varies as well, from nothing to 16 letters, so that copying
      // has to resume correctly after an escape and at the end of the value.
      for (std::size_t after : {0, 1, 9, 16}) {
        SCOPED_TRACE(std::string(e.name) + " after " + std::to_string(before) + ", before " + std::to_string(after));
        const std::string head(before, 'a');
        const std::string tail(after, 'z');
        auto rs = Recordset::Create();
        rs->Fields().Append("T", adLongVarWChar, -1, adFldIsNullable);
        rs->Open();
        rs->AddNew();
        rs->Field("T").SetValue(Variant(head + e.character + tail));
        rs->Update();
        rs->UpdateBatch();
        const std::string xml = rs->SaveToString();
        // The complete line is expected, from its tab to the line end, so lost or doubled
        // neighbours fail too. For an ampersand with one letter on either side it holds
        // T='a&amp;z'.
        const std::string row = "\t<z:row T='" + head + e.written + tail + "'/>\r\n";
        EXPECT_NE(xml.find(row), std::string::npos) << xml;
      }
    }
  }
}

// Rows may give their values in any order, leave columns out and carry
// attributes no column declares.
TEST(RowsetXml, ReadsRowValuesInAnyOrder) {
  const std::string xml =
      "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
      " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
      "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>"
      "<s:AttributeType name='a' rs:number='1'><s:datatype dt:type='int'/></s:AttributeType>"
      "<s:AttributeType name='b' rs:number='2'><s:datatype dt:type='string'/></s:AttributeType>"
      "<s:AttributeType name='c' rs:number='3'><s:datatype dt:type='string'/></s:AttributeType>"
      "</s:ElementType></s:Schema><rs:data>"
      "<z:row a='1' b='one' c='uno'/>"
      "<z:row c='tres' a='3'/>"
      "<z:row x='unknown' b='two'/>"
      "<z:row/>"
      "<z:row b='first' b='second'/>"
      "</rs:data></xml>";
  auto rs = Recordset::FromXmlString(xml);
  // The expected values follow the rows of the text above. The second row names c before a, so
  // values must be placed by name and not by order; x belongs to no column and is dropped; the row
  // without attributes is all Null; and of the two b values in the last row the later one,
  // 'second', counts.
  const std::vector<std::vector<Variant>> expected = {
      {Variant::Long(1), Variant("one"), Variant("uno")},
      {Variant::Long(3), Variant::Null(), Variant("tres")},
      {Variant::Null(), Variant("two"), Variant::Null()},
      {Variant::Null(), Variant::Null(), Variant::Null()},
      {Variant::Null(), Variant("second"), Variant::Null()},
  };
  ASSERT_EQ(rs->RecordCount(), static_cast<long>(expected.size()));
  for (const auto& row : expected) {
    for (std::size_t f = 0; f < row.size(); ++f) {
      const Variant value = rs->Value(f);
      EXPECT_TRUE(value == row[f] || (value.IsNull() && row[f].IsNull()))
          << "row " << rs->AbsolutePosition() << " field " << f << ": " << value.Text();
    }
    rs->MoveNext();
  }
}

// A table read from a file is the one read from the same text.
TEST(RowsetXml, AFileReadsAsItsText) {
  TempDir dir;
  auto people = testing::People();
  const std::string path = dir.File("people.xml");
  people->Save(Variant(path));
  auto fromFile = Recordset::OpenXml(path);
  auto fromText = Recordset::FromXmlString(people->SaveToString());
  ExpectSameRecordsets(*fromFile, *fromText);
  // Saving both again compares what ExpectSameRecordsets does not look at, such as whether the
  // rows are still pending.
  EXPECT_EQ(fromFile->SaveToString(), fromText->SaveToString());
}

// Makes one change of each kind on an accepted table: ID 2 is modified, ID 3 deleted and ID 7
// added. After the round trip both the current and the original state must be recoverable from the
// text alone.
TEST(RowsetXml, PendingChangesRoundTrip) {
  auto rs = testing::People();
  // Gives the six rows an accepted state first; an edit to a row still pending insertion would be
  // no separate update, and the rs:update section would not appear.
  rs->UpdateBatch();
  rs->SetAbsolutePosition(2);
  rs->Field("City").SetValue("Lyon");
  rs->Update();
  rs->SetAbsolutePosition(3);
  rs->Delete();
  rs->AddNew();
  rs->Field("ID").SetValue(7);
  rs->Field("Name").SetValue("New");
  rs->Update();
  std::string xml = rs->SaveToString();
  EXPECT_NE(xml.find("<rs:update>"), std::string::npos);
  EXPECT_NE(xml.find("<rs:original>"), std::string::npos);
  EXPECT_NE(xml.find("<rs:delete>"), std::string::npos);
  EXPECT_NE(xml.find("<rs:insert>"), std::string::npos);

  auto back = Recordset::FromXmlString(xml);
  // The deleted row is out of sight here, but it must have been kept, as the CancelBatch below
  // brings it back.
  EXPECT_EQ(Ids(*back), (std::vector<int>{1, 2, 4, 5, 6, 7}));
  back->SetAbsolutePosition(2);
  EXPECT_EQ(back->Status(), adRecModified);
  EXPECT_EQ(back->Field("City").Value().ToString(), "Lyon");
  // The old city comes from the rs:original part of the text, the new one from the row that
  // follows it.
  EXPECT_EQ(back->Field("City").OriginalValue().ToString(), "Paris");
  back->MoveLast();
  EXPECT_EQ(back->Status(), adRecNew);
  back->SetFilter(Variant::Long(adFilterPendingRecords));
  // The modified and the new row are what this filter shows; ID 3, though its deletion is pending,
  // is not among the visible records.
  EXPECT_EQ(Ids(*back), (std::vector<int>{2, 7}));
  back->SetFilter(Variant());
  back->CancelBatch();
  // Undoing the batch restores the deleted ID 3 and removes the added ID 7, which leaves the six
  // rows the table started with.
  EXPECT_EQ(Ids(*back), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// A changed row is saved with its changed columns alone, so a missing attribute there means
// unchanged, whereas in a plain row it means Null. A value changed to Null must therefore be told
// apart from one not touched: Score has to come back Null while City, left alone, still reads
// Paris.
TEST(RowsetXml, AValueChangedToNullSurvivesTheRoundTrip) {
  auto rs = testing::People();
  rs->UpdateBatch();
  rs->SetAbsolutePosition(2);
  rs->Field("Score").SetValue(Variant::Null());
  rs->Update();
  auto back = Recordset::FromXmlString(rs->SaveToString());
  back->Find("ID = 2");
  ASSERT_FALSE(back->Eof());
  EXPECT_TRUE(back->Field("Score").Value().IsNull());
  EXPECT_EQ(back->Field("City").Value().ToString(), "Paris");
  // The update must replace its original row and not be added beside it.
  EXPECT_EQ(back->RecordCount(), 6);
  back->CancelBatch();
  back->Find("ID = 2");
  // The earlier score has to travel in the text too, or CancelBatch would have nothing to go back
  // to.
  EXPECT_EQ(back->Field("Score").Value().ToDouble(), 7.0);
}

// A criteria string narrows what is saved: two rows have Paris as their city. The filter by
// pending state replaces that filter and is expected to yield the table's six rows.
TEST(RowsetXml, SavesOnlyTheRowsOfACriteriaFilter) {
  auto rs = testing::People();
  rs->SetFilter(Variant("City = 'Paris'"));
  auto filtered = Recordset::FromXmlString(rs->SaveToString());
  EXPECT_EQ(Ids(*filtered), (std::vector<int>{2, 5}));

  rs->SetFilter(Variant::Long(adFilterPendingRecords));
  auto all = Recordset::FromXmlString(rs->SaveToString());
  EXPECT_EQ(all->RecordCount(), 6);
}

TEST(RowsetXml, SaveDoesNotWriteOverAnExistingFile) {
  TempDir dir;
  std::string path = dir.File("table.xml");
  testing::WriteFile(path, "keep me");
  auto rs = testing::People();
  // Starts away from the first record, so that the position of 1 found after the successful save
  // shows a move and not the state the table was in anyway.
  rs->SetAbsolutePosition(4);
  EXPECT_EQ(testing::Raised([&] { rs->Save(Variant(path), adPersistXML); }), qv::err::FileAlreadyExists);
  // The refusal must come before the file is opened for writing, or its content would be gone by
  // the time the error is raised.
  EXPECT_EQ(testing::ReadFile(path), "keep me");
  EXPECT_EQ(RaisedAdo([&] { rs->Save(Variant(dir.File("missing/dir/table.xml")), adPersistXML); }), 3004);
  EXPECT_EQ(RaisedAdo([&] { rs->Save(Variant(dir.File("adtg.dat")), adPersistADTG); }), 3251);
  // The earlier saves all failed, and the recordset must still be usable for one that succeeds.
  rs->Save(dir.File("new.xml"), adPersistXML);
  EXPECT_EQ(rs->AbsolutePosition(), 1);  // Save moves to the first record
  EXPECT_EQ(Recordset::OpenXml(dir.File("new.xml"))->RecordCount(), 6);
}

TEST(RowsetXml, LoadsTheTranslationTableSample) {
  auto rs = Recordset::OpenXml(DataFile("translation_table.xml"));
  ASSERT_EQ(rs->Fields().Count(), 4);
  EXPECT_EQ(rs->Field(0).Name(), "Native");
  EXPECT_EQ(rs->Field("Native").Type(), adVarChar);
  EXPECT_EQ(rs->Field("NativeText").DefinedSize(), 512);
  EXPECT_TRUE(rs->Field("Native").Attributes() & adFldIsNullable);
  EXPECT_FALSE(rs->Field("Default").Attributes() & adFldIsNullable);
  // Counts the row pending insertion along with the accepted ones.
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->Field("Native").Value().ToString(), "fran\xC3\xA7" "ais");

  rs->SetFilter(Variant("Default = 'English' And DefaultText = 'the ITEM'"));
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Field("NativeText").Value().ToString(), "L''\xC3\xA9l\xC3\xA9ment");
  // Inside a quoted criterion a doubled quote stands for one quote, so the four quotes here look
  // for the two that the stored text contains. The filter must find the same single row as the one
  // before it.
  rs->SetFilter(Variant("Native = 'fran\xC3\xA7" "ais' AND NativeText = 'L''''\xC3\xA9l\xC3\xA9ment'"));
  EXPECT_EQ(rs->RecordCount(), 1);

  // An empty criterion takes the filter off, which the moves to records 3, 4 and 5 need.
  rs->SetFilter(Variant(""));
  rs->SetAbsolutePosition(3);
  EXPECT_EQ(rs->Field("DefaultText").Value().ToString(), "Line 1\r\nLine 2");
  rs->MoveNext();
  EXPECT_EQ(rs->Status(), adRecNew);
  EXPECT_TRUE(rs->Field("Native").Value().IsNull());
  rs->MoveNext();
  EXPECT_EQ(rs->Field("Native").Value().ToString(), "");  // empty text is not Null

  // Null into the field the file declares not nullable is refused.
  EXPECT_EQ(testing::Raised([&] { rs->Field("Default").SetValue(Variant::Null()); }), err::ErrorsOccurred);

  auto again = Recordset::FromXmlString(rs->SaveToString());
  rs->SetFilter(Variant(""));
  ExpectSameRecordsets(*rs, *again);
}

TEST(RowsetXml, LoadsTheDocumentedSamples) {
  auto shippers = Recordset::OpenXml(DataFile("shippers.xml"));
  EXPECT_EQ(shippers->RecordCount(), 3);
  EXPECT_EQ(shippers->Field("ShipperID").Type(), adInteger);
  EXPECT_TRUE(shippers->Field("ShipperID").Attributes() & adFldKeyColumn);
  EXPECT_EQ(shippers->Field("CompanyName").Type(), adVarWChar);
  EXPECT_EQ(shippers->Field("CompanyName").DefinedSize(), 40);
  shippers->MoveLast();
  EXPECT_EQ(shippers->Field("CompanyName").Value().ToString(), "Federal Shipping");

  auto pending = Recordset::OpenXml(DataFile("pending_changes.xml"));
  // These are the records in view. The row with ShipperID 1 is not among them, yet it must be
  // kept, because the saved text below has to contain it.
  EXPECT_EQ(Ids(*pending), (std::vector<int>{2, 3, 12, 13, 14}));
  pending->SetAbsolutePosition(2);
  EXPECT_EQ(pending->Field("Phone").Value().ToString(), "(503) 552-7134");
  // Record 2 has a changed phone number, so its current and original values differ.
  EXPECT_EQ(pending->Field("Phone").OriginalValue().ToString(), "(503) 555-9931");
  // CompanyName is left out of the changed row and must be filled in from the original one.
  EXPECT_EQ(pending->Field("CompanyName").Value().ToString(), "Federal Shipping");
  std::string xml = pending->SaveToString();
  EXPECT_NE(xml.find("<z:row ShipperID='1' CompanyName='Speedy Express' Phone='(503) 555-9831'/>"), std::string::npos) << xml;
  // The two tabs mark a row inside a section. It carries Phone alone, since the other columns did
  // not change.
  EXPECT_NE(xml.find("\t\t<z:row Phone='(503) 552-7134'/>"), std::string::npos) << xml;

  auto aliased = Recordset::OpenXml(DataFile("aliased_columns.xml"));
  ASSERT_EQ(aliased->Fields().Count(), 3);
  EXPECT_EQ(aliased->Field(0).Name(), "ShipperID");
  EXPECT_EQ(aliased->Field(0).Type(), adInteger);
  EXPECT_EQ(aliased->Field(1).Type(), adVarWChar);  // no type: variable-length text
  EXPECT_EQ(aliased->Field(2).Name(), "Phone Number");
  // Reads the value under the real column name, although an attribute name cannot contain the
  // blank.
  EXPECT_EQ(aliased->Field("Phone Number").Value().ToString(), "(503) 555-9831");
  aliased->MoveNext();
  EXPECT_TRUE(aliased->Field("Phone Number").Value().IsNull());
  // Saves the loaded table once more, to show that a name of this kind survives being written as
  // well as being read.
  auto again = Recordset::FromXmlString(aliased->SaveToString());
  EXPECT_EQ(again->Field(2).Name(), "Phone Number");
  EXPECT_EQ(again->Field(2).Value().ToString(), "(503) 555-9831");
}

// Each entry pairs a column of the sample with the ADO type it must map to and the value of the
// first row. The comparison is made on Variants and not on text, so a value of the wrong subtype
// is not hidden by reading alike. For big, 9007199254740993 is 2^53 + 1, which a double cannot
// hold.
TEST(RowsetXml, ReadsEachDataTypeOfTheFormat) {
  auto rs = Recordset::OpenXml(DataFile("all_types.xml"));
  const struct {
    const char* field;
    int type;
    Variant value;
  } expected[] = {
      {"name", adVarWChar, Variant("sample1")},
      {"bin", adVarBinary, BytesToVariant(std::string("\x00\x00\x00\x00\x49\x96\x02\xd2", 8))},
      {"GUID", adGUID, Variant("{8AC68D3D-8A09-4403-8860-D0E494BBE894}")},
      {"date", adDBTimeStamp, D("2008-01-25T13:04:00")},
      {"float", adDouble, Variant(3.1415926535897931)},
      {"flag", adBoolean, Variant(false)},
      {"price", adCurrency, Variant(Currency{121200})},
      {"small", adSmallInt, Variant::Integer(-32768)},
      {"tiny", adUnsignedTinyInt, Variant::Byte(255)},
      {"memo", adLongVarChar, Variant("long\ntext")},
      {"stamp", adDBTimeStamp, D("2008-01-25T13:04:00")},
      {"big", adBigInt, Variant::LongLong(9007199254740993LL)},
      {"blob", adVarBinary, BytesToVariant(std::string("\x00\xff\x10\xab", 4))},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(rs->Field(e.field).Type(), e.type) << e.field;
    EXPECT_TRUE(rs->Field(e.field).Value() == e.value) << e.field << ": " << rs->Field(e.field).Value().Text();
  }
  rs->MoveNext();
  // The second row supplies the other Boolean value, and a binary column without an attribute.
  EXPECT_EQ(rs->Field("flag").Value().ToBool(), true);
  EXPECT_TRUE(rs->Field("bin").Value().IsNull());
}

// A failed Open must change nothing: the recordset gets a field of its own first, and after the
// error it has to be closed and still have just that field. The description is checked for the
// general sentence and for a word that points to the particular fault.
TEST(RowsetXml, BadInputRaisesAClearErrorAndLeavesTheRecordsetClosed) {
  const struct {
    const char* file;
    // A piece of the error's description that identifies the fault, such as the offending value
    // 'twelve' itself.
    const char* reason;
  } cases[] = {
      {"bad/doctype.xml", "DOCTYPE"},
      {"bad/truncated.xml", "offset"},
      {"bad/no_schema.xml", "s:Schema"},
      {"bad/bad_value.xml", "twelve"},
      {"bad/wrong_namespace.xml", "s:Schema"},
  };
  for (const auto& c : cases) {
    auto rs = Recordset::Create();
    rs->Fields().Append("Kept", adInteger);
    // Caught by hand because the description is examined as well as the number. Without the
    // ADD_FAILURE after Open, a file that opened would skip the catch block and go unnoticed
    // there.
    try {
      rs->Open(Variant(DataFile(c.file)));
      ADD_FAILURE() << c.file << " opened";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), qv::err::E_FAIL) << c.file;
      EXPECT_NE(e.Description().find("Recordset cannot be created. Source XML is incomplete or invalid."), std::string::npos)
          << e.Description();
      EXPECT_NE(e.Description().find(c.reason), std::string::npos) << e.Description();
    }
    EXPECT_EQ(rs->State(), adStateClosed) << c.file;
    EXPECT_EQ(rs->Fields().Count(), 1) << c.file;
    EXPECT_EQ(rs->Field(0).Name(), "Kept");
  }
  // A file that cannot be found is a different error from one that cannot be understood, and has
  // its own ADO number; the two texts below exist but hold no rowset, so they raise E_FAIL.
  EXPECT_EQ(RaisedAdo([] { Recordset::OpenXml(DataFile("no/such/file.xml")); }), 3002);
  EXPECT_EQ(testing::Raised([] { Recordset::FromXmlString("<xml/>"); }), qv::err::E_FAIL);
  EXPECT_EQ(testing::Raised([] { Recordset::FromXmlString(""); }), qv::err::E_FAIL);
}

TEST(RowsetXml, RefusesOversizedInputBeforeReadingIt) {
  TempDir dir;
  std::string path = dir.File("huge.xml");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A sparse file: its size is over the limit without the bytes being written.
    ASSERT_EQ(std::fseek(f, static_cast<long>(kMaxRowsetXmlBytes), SEEK_SET), 0);
    // Writing one byte at offset kMaxRowsetXmlBytes makes the file exactly one byte longer than
    // the limit, the smallest size that must be refused.
    std::fputc('x', f);
    // Closing flushes the byte to the file; until then the size that OpenXml sees could still be
    // within the limit.
    std::fclose(f);
  }
  try {
    Recordset::OpenXml(path);
    ADD_FAILURE() << "opened";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::E_FAIL);
    EXPECT_NE(e.Description().find("256 MiB"), std::string::npos) << e.Description();
  }
}

// A schema of `columns` integer columns C0, C1, ... (the last one named
// `lastName` instead) and one row that sets the first and the last.
std::string WideTable(std::size_t columns, const std::string& lastName) {
  // Needs at least two columns, since with one the C0 set in the row would not be declared.
  // `lastName` goes into the text unescaped, both as a value and as an attribute name, so it must
  // be a plain XML name.
  std::string xml =
      "<xml xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\" xmlns:dt=\"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\" "
      "xmlns:rs=\"urn:schemas-microsoft-com:rowset\" xmlns:z=\"#RowsetSchema\">"
      "<s:Schema id=\"RowsetSchema\"><s:ElementType name=\"row\" content=\"eltOnly\">";
  for (std::size_t i = 0; i < columns; ++i) {
    // For 10000 columns this yields C0 to C9998 and then `lastName`, which lets a caller choose
    // whether the last column repeats an earlier name.
    std::string name = i + 1 == columns ? lastName : std::string("C").append(std::to_string(i));
    xml += "<s:AttributeType name=\"" + name + "\"><s:datatype dt:type=\"int\"/></s:AttributeType>";
  }
  xml += "</s:ElementType></s:Schema><rs:data><z:row C0=\"7\" " + lastName + "=\"9\"/></rs:data></xml>";
  return xml;
}

TEST(RowsetXml, ReadsTablesOfManyThousandColumns) {
  // Each column used to be compared with every one before it: a table this
  // wide took minutes under the sanitizers.
  constexpr std::size_t kColumns = 10000;
  auto rs = Recordset::FromXmlString(WideTable(kColumns, "Last"));
  ASSERT_EQ(rs->Definitions().size(), kColumns);
  EXPECT_EQ(rs->Field("C0").Value().ToLong(), 7);
  // The column is declared as 'Last', so finding it as 'LAST' shows that the lookup ignores case
  // in a wide table too.
  EXPECT_EQ(rs->Field("LAST").Value().ToLong(), 9);
  EXPECT_TRUE(rs->Field("C5000").Value().IsNull());

  // A name declared twice is still found, in any case, however far apart.
  try {
    // Differs from the first column C0 by case alone and stands at the other end of the schema, as
    // far away as the table allows.
    Recordset::FromXmlString(WideTable(kColumns, "c0"));
    ADD_FAILURE() << "a duplicate column was accepted";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), qv::err::E_FAIL);
    EXPECT_NE(e.Description().find("the column 'c0' is declared twice"), std::string::npos) << e.Description();
  }
}

TEST(RowsetXml, BinaryValuesAreKeptAsTheirBytes) {
  // A byte each, where a Byte array takes a Variant per byte: a value of
  // 40 MB used to take 1.6 GB once read.
  std::string bytes(1 << 20, '\0');
  // Multiplying by the odd number 7 runs through all 256 byte values before it repeats: 3, 10, 17
  // and so on, with the first zero at i = 219. A value cut at a zero byte or spoiled above 0x7F
  // would be noticed.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  std::string xml =
      "<xml xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\" xmlns:dt=\"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882\" "
      "xmlns:rs=\"urn:schemas-microsoft-com:rowset\" xmlns:z=\"#RowsetSchema\">"
      "<s:Schema id=\"RowsetSchema\"><s:ElementType name=\"row\" content=\"eltOnly\">"
      "<s:AttributeType name=\"B\"><s:datatype dt:type=\"bin.hex\" rs:long=\"true\"/></s:AttributeType>"
      "</s:ElementType></s:Schema><rs:data><z:row B=\"" + HexText(bytes) + "\"/></rs:data></xml>";
  // Parses without a recordset, because the stored form is what matters here and a field would
  // already present it as a Byte array.
  ParsedRowset parsed = ParseRowsetXml(xml, "string");
  ASSERT_EQ(parsed.rows.size(), 1u);
  const Variant& stored = parsed.rows[0].values[0];
  // The string holds the raw bytes, one character for each, and not the hexadecimal digits of the
  // XML.
  ASSERT_TRUE(stored.IsString()) << TypeNameOf(stored);
  EXPECT_TRUE(stored.AsString() == bytes);

  // Scripts still see a Byte array, and the bytes survive a save.
  auto rs = Recordset::FromXmlString(xml);
  Variant value = rs->Field("B").Value();
  EXPECT_EQ(TypeNameOf(value), "Byte()");
  // Counts bytes: 1048576, although the XML spent two digits on each.
  EXPECT_EQ(rs->Field("B").ActualSize(), 1 << 20);
  std::string back;
  ASSERT_TRUE(VariantToBytes(value, back));
  EXPECT_TRUE(back == bytes);
  auto again = Recordset::FromXmlString(rs->SaveToString());
  ASSERT_TRUE(VariantToBytes(again->Field("B").Value(), back));
  EXPECT_TRUE(back == bytes);

  // A Byte array written into the field is kept the same way.
  rs->Field("B").SetValue(BytesToVariant("\x01\x02"));
  EXPECT_TRUE(rs->Field("B").Value() == BytesToVariant("\x01\x02"));
}

TEST(RowsetXml, ReadsUtf16WithItsByteOrderMark) {
  auto rs = testing::People();
  auto stream = Stream::Create();
  stream->Open();
  stream->WriteText(rs->SaveToString());  // Unicode: UTF-16LE with a BOM
  stream->SetPosition(0);
  // The rewind comes first, as a stream's type may be changed only at position 0. As binary it
  // hands over its bytes, byte order mark included, so the reader has to recognise the encoding
  // itself instead of receiving decoded text.
  stream->SetType(adTypeBinary);
  auto back = Recordset::Create();
  back->Open(Variant(ObjectPtr(stream)));
  EXPECT_EQ(back->RecordCount(), 6);
  back->SetAbsolutePosition(4);
  // The name has a letter outside ASCII, so it comes out as these UTF-8 bytes only if the UTF-16
  // units were really converted.
  EXPECT_EQ(back->Field("Name").Value().ToString(), "M\xC3\xBCller");
}

}  // namespace
}  // namespace qv::ado
