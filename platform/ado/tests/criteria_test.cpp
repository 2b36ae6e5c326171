// Filter, Find and Sort in ADO's criteria dialect, table-driven.
#include <gtest/gtest.h>

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"

namespace qv::ado {
namespace {

using testing::CurrentId;
using testing::Ids;
using testing::People;
using testing::RaisedAdo;

struct FilterCase {
  const char* criteria;
  std::vector<int> ids;
};

TEST(Filter, CriteriaSelectTheMatchingRecords) {
  // AND binds tighter than OR: City = 'Paris' AND Active = False OR ID = 1 gives 2 and 1, where
  // the other grouping would give 2 alone. Dates compare with their time, so Born = #4/10/1970#
  // finds person 1 at midnight but not person 5 at 12:30. Person 6 has an empty City, not a Null
  // one, and so does match City <> 'London'.
  const FilterCase cases[] = {
      {"Name = 'Smith'", {1}},
      {"name = 'SMITH'", {1}},  // field names and text compare without regard to case
      {"City = 'london'", {1, 3}},
      {"City <> 'London'", {2, 4, 5, 6}},
      {"Name <> 'Smith'", {2, 3, 4, 5}},  // Null neither equals nor differs
      {"Name = Null", {6}},
      {"Name <> NULL", {1, 2, 3, 4, 5}},
      {"Name LIKE 'Smith*'", {1, 5}},
      {"Name like 'smith%'", {1, 5}},
      {"Name LIKE '*mit*'", {1, 5}},
      {"Name LIKE 'Smith'", {1}},
      {"Name LIKE '*'", {1, 2, 3, 4, 5}},
      {"Name LIKE 'M\xC3\x9C*'", {4}},
      {"City LIKE 'LON*'", {1, 3}},
      {"City LIKE '*ARI*'", {2, 5}},
      {"Name = 'O''Malley'", {2}},
      {"Name = #O'Malley#", {2}},
      {"Name = 'm\xC3\xBCLLER'", {4}},
      {"Name > 'N'", {1, 2, 5}},
      {"Born = #4/10/1970#", {1}},
      {"Born >= #1985-06-20#", {2, 3, 6}},
      {"Born > '1/1/1989'", {3, 6}},
      {"Born < #1970-04-10 13:00#", {1, 5}},
      {"Active = True", {1, 3, 5}},
      {"Active = false", {2, 4, 6}},
      {"Active <> 0", {1, 3, 5}},
      {"Active = 'True'", {1, 3, 5}},
      {"Score > 10", {1, 4, 6}},
      {"Score <= 7", {2, 5}},
      {"Score = 12.5", {1, 6}},
      {"Score = 1.25E1", {1, 6}},
      {"Amount >= $100", {1, 5}},
      {"Amount < -0", {6}},
      {"ID = '3'", {3}},
      {"ID > 2 AND ID < 5", {3, 4}},
      {"City = 'Paris' OR City = 'Berlin'", {2, 4, 5}},
      {"(City = 'Paris' AND Active = True) OR (City = 'Berlin')", {4, 5}},
      {"City = 'Paris' AND Active = False OR ID = 1", {1, 2}},
      {"((ID = 1)) OR ((ID = 2 AND Active = False))", {1, 2}},
      {"[City] = 'Paris'", {2, 5}},
      {"ID >= 1e0 AND ID <= 2.0", {1, 2}},
      {"City = ''", {6}},
      {"  ID = 4  ", {4}},
  };
  // A fresh recordset for each case keeps one filter from affecting the next.
  for (const FilterCase& c : cases) {
    auto rs = People();
    rs->SetFilter(Variant(c.criteria));
    EXPECT_EQ(Ids(*rs), c.ids) << c.criteria;
    // The criteria read back exactly as set, including the outer spaces of the ID = 4 case.
    EXPECT_EQ(rs->Filter().ToString(), c.criteria);
  }
}

TEST(Filter, SettingMovesToTheFirstMatchAndClearingShowsAllAgain) {
  auto rs = People();
  // Starting on the last record shows that setting the filter moves the position: person 6 is not
  // active, and the current record becomes person 1.
  rs->MoveLast();
  rs->SetFilter(Variant("Active = True"));
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  EXPECT_EQ(CurrentId(*rs), 1);
  rs->MoveNext();
  EXPECT_EQ(CurrentId(*rs), 3);

  // Empty text, adFilterNone and an empty Variant each clear the filter. Filtering to person 4
  // first means that ending on person 1 can only come from the clearing.
  for (const Variant& clear : {Variant(""), Variant::Long(adFilterNone), Variant()}) {
    rs->SetFilter(Variant("ID = 4"));
    EXPECT_EQ(CurrentId(*rs), 4);
    rs->SetFilter(clear);
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(CurrentId(*rs), 1);  // the first record of the whole recordset
    EXPECT_EQ(rs->Filter().ToLong(), adFilterNone);
  }
}

TEST(Filter, NoMatchLeavesBothBofAndEof) {
  auto rs = People();
  rs->SetFilter(Variant("City = 'Rome'"));
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 0);
  // 3021 is ADO's error for having no current record.
  EXPECT_EQ(RaisedAdo([&] { rs->Value(0); }), 3021);
}

TEST(Filter, MalformedCriteriaRaiseAndChangeNothing) {
  struct Bad {
    const char* criteria;
    int error;
  };
  // Text that does not parse, or a value that does not convert to the field's type, gives 3001; an
  // unknown field gives 3265. An OR group in parentheses cannot be joined by AND, although AND
  // groups joined by OR are accepted above. A LIKE pattern may have its wildcard at the end or at
  // both ends, not in the middle or only in front. Null goes with = and <> but not with >.
  const Bad cases[] = {
      {"Name = 'Smith", 3001},
      {"Name = O'Malley", 3001},
      {"Name 'Smith'", 3001},
      {"Name = ", 3001},
      {"= 'x'", 3001},
      {"(Name = 'a' OR Name = 'b') AND ID = 1", 3001},
      {"ID = 1 AND (Name = 'a' OR Name = 'b')", 3001},
      {"Name LIKE 'S*th'", 3001},
      {"Name LIKE '*th'", 3001},
      {"Name LIKE 5", 3001},
      {"Nope = 1", 3265},
      {"[No Such] = 1", 3265},
      {"ID = 'abc'", 3001},
      {"Born = 'yesterday'", 3001},
      {"Active = 'maybe'", 3001},
      {"Name = 'a' AND", 3001},
      {"NOT Name = 'a'", 3001},
      {"Name = 'a')", 3001},
      {"(Name = 'a'", 3001},
      {"Born = #1/1/2000", 3001},
      {"ID > Null", 3001},
      {"[City = 'x'", 3001},
      {"Name = \"Smith\"", 3001},
  };
  for (const Bad& c : cases) {
    auto rs = People();
    rs->SetFilter(Variant("Active = True"));
    // The active records are 1, 3 and 5, so this stands on person 3. A refused filter that still
    // moved to the first match would show up as person 1.
    rs->MoveNext();
    EXPECT_EQ(RaisedAdo([&] { rs->SetFilter(Variant(c.criteria)); }), c.error) << c.criteria;
    EXPECT_EQ(rs->Filter().ToString(), "Active = True") << c.criteria;
    EXPECT_EQ(CurrentId(*rs), 3) << c.criteria;
    EXPECT_EQ(rs->RecordCount(), 3) << c.criteria;
  }
}

TEST(Filter, PendingRecordsAndBookmarkArrays) {
  auto rs = People();
  // The rows People adds count as pending until UpdateBatch. Without this call the pending view
  // would hold the six original records too.
  rs->UpdateBatch();  // everything committed: nothing pending
  rs->SetFilter(Variant::Long(adFilterPendingRecords));
  EXPECT_EQ(rs->RecordCount(), 0);
  rs->SetFilter(Variant());
  // Clearing the filter went back to person 1, so one step reaches person 2.
  rs->Move(1);
  rs->Field("City").SetValue("Rome");
  rs->Update();
  rs->AddNew();
  rs->Field("ID").SetValue(7);
  rs->Update();
  // Update saves the record but leaves it pending for the batch, so both the edited person 2 and
  // the added person 7 are shown.
  rs->SetFilter(Variant::Long(adFilterPendingRecords));
  EXPECT_EQ(Ids(*rs), (std::vector<int>{2, 7}));

  rs->SetFilter(Variant());
  rs->MoveFirst();
  Variant first = rs->Bookmark();
  rs->MoveLast();
  Variant last = rs->Bookmark();
  // The bookmarks are given last before first, yet the view keeps the recordset's own order: 1,
  // then 7.
  rs->SetFilter(Variant::MakeArray({last, first}));
  EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 7}));
  // No row has the bookmark 999, and one unknown bookmark is enough to refuse the array.
  EXPECT_EQ(RaisedAdo([&] { rs->SetFilter(Variant::MakeArray({Variant(999.0)})); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { rs->SetFilter(Variant::Long(4)); }), 3001);
}

TEST(Filter, RecordsAddedUnderAFilterStayVisibleUntilItIsSetAgain) {
  auto rs = People();
  rs->SetFilter(Variant("City = 'Paris'"));
  rs->AddNew();
  rs->Field("ID").SetValue(8);
  // Oslo does not match the filter in force, so person 8 stays visible only because it was added
  // under that filter.
  rs->Field("City").SetValue("Oslo");
  rs->Update();
  EXPECT_EQ(Ids(*rs), (std::vector<int>{2, 5, 8}));
  // Setting the same text again evaluates the criteria afresh, and person 8 drops out.
  rs->SetFilter(Variant("City = 'Paris'"));
  EXPECT_EQ(Ids(*rs), (std::vector<int>{2, 5}));
}

struct FindCase {
  const char* criteria;
  // The number of records passed over, in the direction of the search, before the first
  // comparison.
  long skip;
  long direction;
  int startId;  // the record made current first (0: BOF)
  // An empty Variant starts from the current record; otherwise this is a bookmark or one of the
  // adBookmark constants.
  Variant start;
  // A negative value marks a case that must raise 3265 instead of returning a result.
  int expectedId;  // 0: not found
};

TEST(Find, SearchesFromTheCurrentRecordInEitherDirection) {
  const std::int32_t first = adBookmarkFirst, last = adBookmarkLast;
  // With skip 0 the starting record is itself compared, so Paris from person 2 finds person 2.
  // With skip 1 the search begins at person 3 and finds 5; backward from 5 it begins at 4 and
  // finds 2. A given start replaces the current record: from person 6, adBookmarkFirst leads to
  // person 1.
  const FindCase cases[] = {
      {"City = 'Paris'", 0, adSearchForward, 1, Variant(), 2},
      {"City = 'Paris'", 0, adSearchForward, 2, Variant(), 2},  // the current record counts
      {"City = 'Paris'", 1, adSearchForward, 2, Variant(), 5},
      {"City = 'Paris'", 0, adSearchBackward, 6, Variant(), 5},
      {"City = 'Paris'", 1, adSearchBackward, 5, Variant(), 2},
      {"City = 'Rome'", 0, adSearchForward, 1, Variant(), 0},
      {"Active = True", 0, adSearchBackward, 6, Variant(last), 5},
      {"Active = True", 0, adSearchForward, 6, Variant(first), 1},
      {"Name LIKE 'Jo*'", 0, adSearchForward, 1, Variant(), 3},
      {"name like '*ILL*'", 0, adSearchForward, 1, Variant(), 0},
      {"Name like '*ALLE*'", 0, adSearchForward, 1, Variant(), 2},
      {"Born > #1/1/1999#", 0, adSearchForward, 1, Variant(), 6},
      {"Amount = 50.25", 0, adSearchForward, 0, Variant(), 2},
      {"State = #WA#", 0, adSearchForward, 1, Variant(), -1},  // unknown field: raises
  };
  for (const FindCase& c : cases) {
    auto rs = People();
    if (c.startId == 0) {
      rs->MoveFirst();
      // Stepping back from the first record is what puts the position at BOF.
      rs->MovePrevious();
      ASSERT_TRUE(rs->Bof());
    } else {
      // Positions count from 1, and without a filter or sort they equal the IDs.
      rs->SetAbsolutePosition(c.startId);
    }
    if (c.expectedId < 0) {
      EXPECT_EQ(RaisedAdo([&] { rs->Find(c.criteria, c.skip, c.direction, c.start); }), 3265) << c.criteria;
      continue;
    }
    bool found = rs->Find(c.criteria, c.skip, c.direction, c.start);
    EXPECT_EQ(found, c.expectedId != 0) << c.criteria;
    // A failed search ends beyond the side it was heading for, EOF when forward and BOF when
    // backward.
    if (c.expectedId) {
      EXPECT_EQ(CurrentId(*rs), c.expectedId) << c.criteria;
    } else if (c.direction == adSearchForward) {
      EXPECT_TRUE(rs->Eof()) << c.criteria;
    } else {
      EXPECT_TRUE(rs->Bof()) << c.criteria;
    }
  }
}

TEST(Find, FromABookmarkAndWithinTheFilter) {
  auto rs = People();
  rs->SetAbsolutePosition(3);
  Variant third = rs->Bookmark();
  rs->MoveFirst();
  // Person 1 is current and also active, so finding person 3 shows that the search began at the
  // bookmark.
  EXPECT_TRUE(rs->Find("Active = True", 0, adSearchForward, third));
  EXPECT_EQ(CurrentId(*rs), 3);

  rs->SetFilter(Variant("City = 'Paris'"));
  EXPECT_FALSE(rs->Find("ID = 1"));  // hidden by the filter
  EXPECT_TRUE(rs->Eof());
}

TEST(Find, RefusesMoreThanOneClauseAndKeepsThePosition) {
  auto rs = People();
  rs->SetAbsolutePosition(4);
  // Find takes a single comparison. Joined clauses that SetFilter would accept are refused here
  // with 3001, and the position stays on person 4.
  for (const char* bad : {"ID = 1 AND City = 'Paris'", "ID = 1 OR ID = 2", "(ID = 1) AND (ID = 2)", "ID ="}) {
    EXPECT_EQ(RaisedAdo([&] { rs->Find(bad); }), 3001) << bad;
    EXPECT_EQ(CurrentId(*rs), 4) << bad;
  }
  // A direction that is neither adSearchForward nor adSearchBackward is refused as well.
  EXPECT_EQ(RaisedAdo([&] { rs->Find("ID = 1", 0, 2); }), 3001);
}

TEST(Sort, OrdersByOneOrMoreFields) {
  struct SortCase {
    const char* sort;
    std::vector<int> ids;
  };
  // Later fields settle ties in earlier ones. London and london are equal, so ID DESC puts 3
  // before 1; Score 12.5 is shared by 1 and 6, and Active DESC puts the active person 1 first.
  // Null sorts lowest, so it comes last under DESC. Person 5 precedes person 1 in Born DESC
  // because of the 12:30 time.
  const SortCase cases[] = {
      {"Name", {6, 3, 4, 2, 1, 5}},  // Null first, text without regard to case
      {"Name DESC", {5, 1, 2, 4, 3, 6}},
      {"City, ID DESC", {6, 4, 3, 1, 5, 2}},
      {"Born DESC, ID", {6, 3, 2, 5, 1, 4}},
      {"[Score] ASC, Active DESC", {3, 5, 2, 1, 6, 4}},
      {"Amount desc", {5, 1, 2, 4, 6, 3}},
      {"", {1, 2, 3, 4, 5, 6}},
  };
  for (const SortCase& c : cases) {
    auto rs = People();
    rs->SetSort(c.sort);
    EXPECT_EQ(Ids(*rs), c.ids) << c.sort;
    EXPECT_EQ(rs->Sort(), c.sort);
  }
}

TEST(Sort, CombinesWithFilterAndRefusesUnknownFields) {
  auto rs = People();
  rs->SetFilter(Variant("Active = True"));
  rs->SetSort("ID DESC");
  EXPECT_EQ(Ids(*rs), (std::vector<int>{5, 3, 1}));
  // A refused sort, whether for an unknown field or a trailing comma, leaves both the previous
  // sort text and the order of the rows in place.
  EXPECT_EQ(RaisedAdo([&] { rs->SetSort("Nope"); }), 3265);
  EXPECT_EQ(RaisedAdo([&] { rs->SetSort("ID DESC,"); }), 3001);
  EXPECT_EQ(rs->Sort(), "ID DESC");
  EXPECT_EQ(Ids(*rs), (std::vector<int>{5, 3, 1}));
}

}  // namespace
}  // namespace qv::ado
