// Moving to a bookmark finds its row without searching the view from the
// first row each time: the positions it answers from must be those a search
// finds, whatever changed the view since (rows added, deleted, filtered,
// sorted, a clone's changes), and a bookmark no longer in the view is still
// refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/test_util.h"

namespace qv::ado {
namespace {

using testing::RaisedAdo;

constexpr int kBookmarkRows = 200;

std::shared_ptr<Recordset> NumberedRows() {
  auto rs = Recordset::Create();
  rs->Fields().Append("Key", adVarChar, 20, adFldIsNullable);
  rs->Fields().Append("N", adInteger);
  rs->Open();
  for (int i = 0; i < kBookmarkRows; ++i) {
    rs->AddNew();
    rs->Field(Variant("Key")).SetValue(Variant(std::string("K").append(std::to_string(i))));
    rs->Field(Variant("N")).SetValue(Variant::Long((i * 37) % kBookmarkRows));
    rs->Update();
  }
  return rs;
}

// Each row of the view with its bookmark, as walking the view gives them.
std::vector<std::pair<double, std::string>> Walked(Recordset& rs) {
  std::vector<std::pair<double, std::string>> rows;
  if (rs.RecordCount() == 0) return rows;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    rows.emplace_back(rs.Bookmark().ToDouble(), rs.Field(Variant("Key")).Value().ToString());
  }
  return rows;
}

// Every bookmark of the view, in an order other than the view's, lands on
// its own row; `gone` are refused.
void ExpectBookmarksLand(Recordset& rs, const std::vector<double>& gone, const std::string& when) {
  const auto rows = Walked(rs);
  for (std::size_t step = 0; step < rows.size(); ++step) {
    const auto& [bookmark, key] = rows[(step * 7 + 3) % rows.size()];
    rs.SetBookmark(Variant(bookmark));
    ASSERT_EQ(rs.Field(Variant("Key")).Value().ToString(), key) << when;
    ASSERT_EQ(rs.Bookmark().ToDouble(), bookmark) << when;
  }
  for (double b : gone) EXPECT_NE(RaisedAdo([&] { rs.SetBookmark(Variant(b)); }), 0) << when << ": " << b;
}

struct ViewChange {
  const char* what;
  std::function<void(Recordset&, std::vector<double>& gone)> change;
};

const ViewChange kViewChanges[] = {
    {"as made", [](Recordset&, std::vector<double>&) {}},
    {"rows added",
     [](Recordset& rs, std::vector<double>&) {
       for (int i = 0; i < 5; ++i) {
         rs.AddNew();
         rs.Field(Variant("Key")).SetValue(Variant("Added" + std::to_string(i)));
         rs.Update();
       }
     }},
    {"rows deleted",
     [](Recordset& rs, std::vector<double>& gone) {
       for (int at : {0, 17, 90, 150}) {
         rs.MoveFirst();
         rs.Move(at);
         gone.push_back(rs.Bookmark().ToDouble());
         rs.Delete();
       }
     }},
    {"filtered",
     [](Recordset& rs, std::vector<double>& gone) {
       for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
         if (rs.Field(Variant("N")).Value().ToLong() >= 100) gone.push_back(rs.Bookmark().ToDouble());
       }
       rs.SetFilter(Variant(std::string("N < 100")));
     }},
    {"filtered, then the filter taken away",
     [](Recordset& rs, std::vector<double>&) {
       rs.SetFilter(Variant(std::string("N < 100")));
       rs.MoveFirst();
       rs.SetFilter(Variant(std::string("")));
     }},
    {"sorted", [](Recordset& rs, std::vector<double>&) { rs.SetSort("N DESC"); }},
    {"sorted, then a row deleted and the sort taken away",
     [](Recordset& rs, std::vector<double>& gone) {
       rs.SetSort("N");
       rs.MoveFirst();
       rs.Move(40);
       gone.push_back(rs.Bookmark().ToDouble());
       rs.Delete();
       rs.SetSort("");
     }},
    {"a clone added and deleted rows",
     [](Recordset& rs, std::vector<double>& gone) {
       auto clone = rs.Clone();
       clone->MoveFirst();
       clone->Move(10);
       gone.push_back(clone->Bookmark().ToDouble());
       clone->Delete();
       clone->AddNew();
       clone->Field(Variant("Key")).SetValue(Variant(std::string("FromClone")));
       clone->Update();
     }},
};

TEST(BookmarkPositions, EveryBookmarkLandsOnItsRowAfterEachChangeOfTheView) {
  for (const ViewChange& c : kViewChanges) {
    auto rs = NumberedRows();
    // Positions noted before the change, then the change, then every
    // bookmark again: stale positions must not be trusted.
    ExpectBookmarksLand(*rs, {}, std::string(c.what) + " (before)");
    std::vector<double> gone;
    c.change(*rs, gone);
    ExpectBookmarksLand(*rs, gone, c.what);
  }
}

}  // namespace
}  // namespace qv::ado
