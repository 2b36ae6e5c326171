// ForEachRow reads the rows in place for a reader of the whole table (an
// index built over it): it must hand out exactly the rows, bookmarks and
// values a clone walked record by record shows, whatever the recordset has
// been through, and leave the recordset's own view and record as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/constants.h"
#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/value_text.h"
#include "platform/automation/error.h"

namespace qv::ado {
namespace {

std::string RowWalkXml() {
  return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
         " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
         "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly' rs:updatable='true'>"
         "<s:AttributeType name='Name' rs:number='1' rs:nullable='true'><s:datatype dt:type='string' dt:maxLength='40'/></s:AttributeType>"
         "<s:AttributeType name='Count' rs:number='2' rs:nullable='true'><s:datatype dt:type='int'/></s:AttributeType>"
         "<s:AttributeType name='Bytes' rs:number='3' rs:nullable='true'><s:datatype dt:type='bin.hex' dt:maxLength='8'/></s:AttributeType>"
         "</s:ElementType></s:Schema><rs:data>"
         "<z:row Name='d&apos;&#233;t&amp;' Count='3' Bytes='0aff'/>"
         "<z:row Count='1'/>"
         "<z:row Name='B' Count='2'/>"
         "<z:row Name='plain' Count='4'/>"
         "</rs:data></xml>";
}

// One field of one row as a reader sees it: the value, and the text read in
// place when there is one.
struct RowWalkCell {
  Variant value;
  bool hasText = false;
  std::string text;
};
struct RowWalkRow {
  double bookmark = 0;
  std::vector<RowWalkCell> cells;
};

std::vector<RowWalkRow> RowWalkThroughClone(Recordset& rs) {
  std::vector<RowWalkRow> rows;
  auto all = rs.Clone();
  for (; !all->Eof(); all->MoveNext()) {
    RowWalkRow row;
    row.bookmark = all->Bookmark().ToDouble();
    for (std::size_t f = 0; f < all->Definitions().size(); ++f) {
      RowWalkCell cell;
      cell.value = all->Value(f);
      std::string_view text;
      cell.hasText = all->ValueText(f, text);
      if (cell.hasText) cell.text = std::string(text);
      row.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<RowWalkRow> RowWalkInPlace(Recordset& rs) {
  std::vector<RowWalkRow> rows;
  rs.ForEachRow([&](const Recordset::RowView& view) {
    RowWalkRow row;
    row.bookmark = view.Bookmark();
    for (std::size_t f = 0; f < rs.Definitions().size(); ++f) {
      RowWalkCell cell;
      cell.value = view.Value(f);
      std::string_view text;
      cell.hasText = view.ValueText(f, text);
      if (cell.hasText) cell.text = std::string(text);
      row.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

// A value as text to compare: Null, its bytes (a binary field's), or its text.
std::string RowWalkDescribe(const Variant& value) {
  if (value.IsNull()) return "Null";
  std::string bytes;
  if (VariantToBytes(value, bytes)) return "bytes " + bytes;
  return value.ToString();
}

void ExpectSameRowWalk(const std::vector<RowWalkRow>& clone, const std::vector<RowWalkRow>& inPlace) {
  ASSERT_EQ(clone.size(), inPlace.size());
  for (std::size_t r = 0; r < clone.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(clone[r].bookmark, inPlace[r].bookmark);
    ASSERT_EQ(clone[r].cells.size(), inPlace[r].cells.size());
    for (std::size_t f = 0; f < clone[r].cells.size(); ++f) {
      SCOPED_TRACE("field " + std::to_string(f));
      const RowWalkCell& a = clone[r].cells[f];
      const RowWalkCell& b = inPlace[r].cells[f];
      EXPECT_TRUE(a.value.Type() == b.value.Type());
      EXPECT_EQ(RowWalkDescribe(a.value), RowWalkDescribe(b.value));
      EXPECT_EQ(a.hasText, b.hasText);
      EXPECT_EQ(a.text, b.text);
    }
  }
}

TEST(RecordsetRowWalk, GivesWhatACloneWalkedRecordByRecordGives) {
  const struct {
    const char* what;
    void (*change)(Recordset&);
    std::size_t rows;
  } cases[] = {
      {"rows as read", [](Recordset&) {}, 4},
      {"rows used", [](Recordset& rs) { (void)rs.GetRows(); }, 4},
      {"a filter and a sort set", [](Recordset& rs) {
         rs.SetFilter(Variant("Count > 1"));
         rs.SetSort("Name DESC");
       }, 4},
      {"a row deleted", [](Recordset& rs) {
         rs.MoveFirst();
         rs.MoveNext();
         rs.Delete();
       }, 3},
      {"a row added and a value written", [](Recordset& rs) {
         rs.AddNew();
         rs.Field(Variant("Name")).SetValue(Variant("new"));
         rs.Update();
         rs.MoveFirst();
         rs.Field(Variant("Name")).SetValue(Variant("First"));
         rs.Update();
       }, 5},
      {"a row added and not yet updated", [](Recordset& rs) {
         rs.AddNew();
         rs.Field(Variant("Name")).SetValue(Variant("pending"));
       }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto rs = Recordset::FromXmlString(RowWalkXml());
    c.change(*rs);
    const std::vector<RowWalkRow> inPlace = RowWalkInPlace(*rs);
    EXPECT_EQ(inPlace.size(), c.rows);
    ExpectSameRowWalk(RowWalkThroughClone(*rs), inPlace);
  }
}

// The walk moves nothing: the recordset's filter, sort and record stay.
TEST(RecordsetRowWalk, LeavesTheRecordsetsViewAndRecordAsTheyWere) {
  auto rs = Recordset::FromXmlString(RowWalkXml());
  rs->SetFilter(Variant("Count > 1"));
  rs->SetSort("Count DESC");
  rs->MoveFirst();
  rs->MoveNext();
  const long position = rs->AbsolutePosition();
  const Variant bookmark = rs->Bookmark();
  std::size_t walked = 0;
  rs->ForEachRow([&](const Recordset::RowView&) { ++walked; });
  EXPECT_EQ(walked, 4u);
  EXPECT_EQ(rs->AbsolutePosition(), position);
  EXPECT_EQ(rs->Bookmark().ToDouble(), bookmark.ToDouble());
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Field(Variant("Count")).Value().ToLong(), 3);
}

// Rows as read tell the text they were read from, and their texts stay
// where they are for as long as a row's keeper is held: after the values
// were read, after the recordset is closed and gone. A row used since has
// values of its own, and tells no read text.
TEST(RecordsetRowWalk, TextsOfRowsAsReadOutliveTheRecordsetWithTheirKeeper) {
  auto rs = Recordset::FromXmlString(RowWalkXml());
  rs->MoveFirst();
  rs->MoveNext();
  (void)rs->Field(Variant("Count")).Value();  // the second row used
  std::vector<std::string_view> views;
  std::vector<std::string> copies;
  std::vector<const void*> readTexts;
  std::vector<std::shared_ptr<const void>> keepers;
  rs->ForEachRow([&](const Recordset::RowView& row) {
    readTexts.push_back(row.ReadText());
    keepers.push_back(row.Keeper());
    std::string_view text;
    if (row.ValueText(0, text)) {
      views.push_back(text);
      copies.emplace_back(text);
    }
  });
  ASSERT_EQ(readTexts.size(), 4u);
  EXPECT_NE(readTexts[0], nullptr);
  EXPECT_EQ(readTexts[1], nullptr);
  EXPECT_EQ(readTexts[2], readTexts[0]);
  EXPECT_EQ(readTexts[3], readTexts[0]);
  ASSERT_EQ(copies, (std::vector<std::string>{"d'\xC3\xA9t&", "B", "plain"}));
  (void)rs->GetRows();  // every row used: its values made from the text
  rs->Close();
  rs.reset();
  keepers.erase(keepers.begin() + 1, keepers.end());  // the first row's keeper alone
  for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(std::string(views[i]), copies[i]);
}

TEST(RecordsetRowWalk, AClosedRecordsetOrAMissingFieldRaises) {
  auto rs = Recordset::FromXmlString(RowWalkXml());
  std::string_view text;
  EXPECT_THROW(rs->ForEachRow([&](const Recordset::RowView& row) { row.ValueText(7, text); }),
               AutomationError);
  EXPECT_THROW(rs->ForEachRow([&](const Recordset::RowView& row) { (void)row.Value(7); }), AutomationError);
  rs->Close();
  std::size_t walked = 0;
  EXPECT_THROW(rs->ForEachRow([&](const Recordset::RowView&) { ++walked; }), AutomationError);
  EXPECT_EQ(walked, 0u);
}

}  // namespace
}  // namespace qv::ado
