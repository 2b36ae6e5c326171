// The in-memory recordset: fields, opening, navigation, editing, clones.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ado/errors.h"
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

// Recordsets without a database are driven here through their C++ interface: fields are appended
// while closed, Open fixes them, and AddNew and Update add records. Edits pass through two stages,
// first an edit buffer that Update stores or CancelUpdate drops, then, under the batch lock type,
// pending changes that UpdateBatch accepts or CancelBatch undoes. Tests starting from People get
// six records with IDs 1 to 6, positioned on the first. RaisedAdo compares errors by their short
// ADO numbers, such as 3021 for no current record.
TEST(Fields, AppendDefinesNameTypeSizeAndAttributes) {
  auto rs = Recordset::Create();
  rs->Fields().Append("Native", adVarChar, 20, adFldIsNullable);
  rs->Fields().Append("Count", adInteger, 0, adFldUnspecified);
  rs->Fields().Append("Flag", adBoolean, 50);  // the size of a fixed type is its own
  rs->Fields().Append("Memo", adLongVarWChar, -1);
  ASSERT_EQ(rs->Fields().Count(), 4);
  // Names are found whatever their case, but Name gives back the spelling used in Append.
  EXPECT_EQ(rs->Field("native").Name(), "Native");
  EXPECT_EQ(rs->Field(0).Type(), adVarChar);
  EXPECT_EQ(rs->Field(0).DefinedSize(), 20);
  EXPECT_TRUE(rs->Field(0).Attributes() & adFldIsNullable);
  EXPECT_FALSE(rs->Field("Count").Attributes() & adFldIsNullable);
  // The fixed flag was not passed to Append; it follows from the type, as does the size of 4
  // below.
  EXPECT_TRUE(rs->Field("Count").Attributes() & adFldFixed);
  EXPECT_EQ(rs->Field("Count").DefinedSize(), 4);
  EXPECT_EQ(rs->Field("Flag").DefinedSize(), 2);
  EXPECT_TRUE(rs->Field("Memo").Attributes() & adFldLong);
  EXPECT_EQ(rs->State(), adStateClosed);
}

TEST(Fields, AppendRefusesDuplicatesBadTypesAndOpenRecordsets) {
  auto rs = Recordset::Create();
  rs->Fields().Append("A", adVarWChar, 10);
  // "a" counts as a duplicate of "A", since field names ignore case.
  EXPECT_EQ(RaisedAdo([&] { rs->Fields().Append("a", adInteger); }), 3367);
  EXPECT_EQ(RaisedAdo([&] { rs->Fields().Append("B", 999); }), 3001);
  // Variable-length text needs a size, while adInteger above may leave it out.
  EXPECT_EQ(RaisedAdo([&] { rs->Fields().Append("C", adVarChar, 0); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { rs->Field("Nope"); }), 3265);
  EXPECT_EQ(RaisedAdo([&] { rs->Field(5); }), 3265);
  rs->Open();
  EXPECT_EQ(RaisedAdo([&] { rs->Fields().Append("D", adInteger); }), 3219);
  // None of the refused calls left a field behind.
  EXPECT_EQ(rs->Fields().Count(), 1);
}

TEST(Recordset, StateOpenCloseAndTheErrorsOfEach) {
  auto rs = Recordset::Create();
  EXPECT_EQ(RaisedAdo([&] { rs->Open(); }), 3001);  // no fields
  rs->Fields().Append("A", adInteger);
  EXPECT_EQ(RaisedAdo([&] { rs->MoveFirst(); }), 3704);
  EXPECT_EQ(RaisedAdo([&] { rs->RecordCount(); }), 3704);
  EXPECT_EQ(RaisedAdo([&] { rs->Close(); }), 3704);
  rs->Open();
  EXPECT_EQ(rs->State(), adStateOpen);
  // No lock type was set, so an opening without a source gets the batch one.
  EXPECT_EQ(rs->LockType(), adLockBatchOptimistic);
  EXPECT_EQ(RaisedAdo([&] { rs->Open(); }), 3705);
  EXPECT_EQ(RaisedAdo([&] { rs->SetLockType(adLockOptimistic); }), 3705);
  // An empty recordset is at BOF and EOF at once, and its position is unknown rather than either
  // end.
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_EQ(rs->AbsolutePosition(), adPosUnknown);
  rs->Close();
  EXPECT_EQ(rs->State(), adStateClosed);
  EXPECT_EQ(rs->Fields().Count(), 1);  // the definitions stay for the next Open
  rs->Open();
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST(Recordset, NavigationBofEofAndAbsolutePosition) {
  auto rs = People();
  EXPECT_EQ(rs->RecordCount(), 6);
  EXPECT_FALSE(rs->Bof());
  EXPECT_EQ(rs->AbsolutePosition(), 1);
  // Stepping off the first record is allowed and lands on BOF; only a further step back raises.
  // The end behaves alike.
  rs->MovePrevious();
  EXPECT_TRUE(rs->Bof());
  EXPECT_FALSE(rs->Eof());
  EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
  EXPECT_EQ(RaisedAdo([&] { rs->MovePrevious(); }), 3021);
  EXPECT_EQ(RaisedAdo([&] { rs->Value(0); }), 3021);
  rs->MoveNext();
  EXPECT_EQ(CurrentId(*rs), 1);
  rs->MoveLast();
  EXPECT_EQ(CurrentId(*rs), 6);
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
  EXPECT_EQ(RaisedAdo([&] { rs->MoveNext(); }), 3021);
  EXPECT_EQ(RaisedAdo([&] { rs->Field("ID").SetValue(1); }), 3021);
  rs->SetAbsolutePosition(4);
  EXPECT_EQ(CurrentId(*rs), 4);
  rs->Move(-2);
  EXPECT_EQ(CurrentId(*rs), 2);
  // 2 + 10 lies beyond the six records, so the move stops at EOF without an error.
  rs->Move(10);
  EXPECT_TRUE(rs->Eof());
  // The offset counts from the given bookmark, not from the current place: last record 6 minus 3
  // gives 3, although the recordset stands at EOF.
  rs->Move(-3, Variant::Long(adBookmarkLast));
  EXPECT_EQ(CurrentId(*rs), 3);
  // Valid positions run from 1 to the record count, here 6; unlike Move, setting a position
  // outside them raises.
  EXPECT_EQ(RaisedAdo([&] { rs->SetAbsolutePosition(7); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { rs->SetAbsolutePosition(0); }), 3001);
}

TEST(Recordset, BookmarksReturnToTheirRecord) {
  auto rs = People();
  rs->SetAbsolutePosition(5);
  Variant mark = rs->Bookmark();
  EXPECT_EQ(mark.Type(), VarType::Double);
  rs->MoveFirst();
  rs->SetBookmark(mark);
  EXPECT_EQ(CurrentId(*rs), 5);
  rs->SetSort("ID DESC");
  rs->SetBookmark(mark);
  EXPECT_EQ(CurrentId(*rs), 5);
  // The bookmark names the record, not its place: sorted downwards the IDs run 6, 5, 4 and so on,
  // so ID 5 is now second.
  EXPECT_EQ(rs->AbsolutePosition(), 2);
  EXPECT_EQ(RaisedAdo([&] { rs->SetBookmark(Variant(1234.0)); }), 3001);
  EXPECT_EQ(RaisedAdo([&] { rs->SetBookmark(Variant("x")); }), 3001);
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_EQ(RaisedAdo([&] { rs->Bookmark(); }), 3021);
}

TEST(Recordset, AddNewUpdateAndCancelUpdate) {
  auto rs = People();
  rs->SetAbsolutePosition(3);
  rs->AddNew();
  EXPECT_EQ(rs->EditMode(), adEditAdd);
  EXPECT_TRUE(rs->Value(0).IsNull());
  rs->Field("ID").SetValue("42");  // converted to the field's type
  EXPECT_EQ(rs->Value(0).Type(), VarType::Long);
  // The unsaved record is dropped whole, so the count is 6 again.
  rs->CancelUpdate();
  EXPECT_EQ(rs->EditMode(), adEditNone);
  EXPECT_EQ(rs->RecordCount(), 6);
  EXPECT_EQ(CurrentId(*rs), 3);  // back on the record current before AddNew

  // With names and values given, AddNew also does the update, so no edit is left open.
  rs->AddNew(Variant::MakeArray({Variant("ID"), Variant("Name")}), Variant::MakeArray({Variant(7), Variant("Lee")}));
  EXPECT_EQ(rs->EditMode(), adEditNone);
  EXPECT_EQ(rs->RecordCount(), 7);
  EXPECT_EQ(CurrentId(*rs), 7);
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "Lee");
  // Stored but not yet sent with UpdateBatch, the record still counts as new.
  EXPECT_EQ(rs->Status(), adRecNew);

  // Moving away from an edited record saves it, as ADO does.
  rs->MoveFirst();
  rs->Field("Name").SetValue("Smyth");
  EXPECT_EQ(rs->EditMode(), adEditInProgress);
  // The stored value stays readable beside the edited one until the record is updated.
  EXPECT_EQ(rs->Field("Name").UnderlyingValue().ToString(), "Smith");
  rs->MoveNext();
  rs->MoveFirst();
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "Smyth");

  rs->Field("Name").SetValue("Smart");
  rs->CancelUpdate();
  // CancelUpdate goes back to the last stored value, "Smyth", not to the "Smith" of the beginning.
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "Smyth");
}

TEST(Recordset, ValuesThatDoNotFitRaiseAndAreNotCut) {
  auto rs = Recordset::Create();
  rs->Fields().Append("Short", adVarChar, 5);
  rs->Fields().Append("Wide", adVarWChar, 3, adFldIsNullable);
  rs->Fields().Append("Fixed", adChar, 4, adFldIsNullable);
  rs->Fields().Append("Small", adSmallInt, 0, adFldIsNullable);
  rs->Fields().Append("Byte", adUnsignedTinyInt, 0, adFldIsNullable);
  rs->Fields().Append("When", adDate, 0, adFldIsNullable);
  rs->Fields().Append("Id", adGUID, 0, adFldIsNullable);
  rs->Open();
  rs->AddNew();
  rs->Field("Short").SetValue("12345");
  EXPECT_EQ(rs->Field("Short").Value().ToString(), "12345");
  const std::int32_t multiStep = AdoCode(err::ErrorsOccurred);
  // This error has no short number like 3021, so AdoCode gives its full value.
  EXPECT_EQ(multiStep, -2147217887);
  struct Bad {
    const char* field;
    Variant value;
  };
  const Bad bad[] = {
      {"Short", Variant("123456")},
      {"Short", Variant::Null()},  // not nullable
      {"Wide", Variant("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F")},  // four characters, eight bytes
      {"Small", Variant(40000)},
      {"Small", Variant("abc")},
      {"Byte", Variant(-1)},
      {"When", Variant("not a date")},
      {"Id", Variant("{123}")},
  };
  for (const Bad& b : bad) {
    // Each value breaks one rule of its field: too long, Null, outside the range (40000 is above
    // 32767, -1 below 0) or not convertible. Wide is measured in characters, so four umlauts and
    // letters are too many for its 3.
    EXPECT_EQ(testing::Raised([&] { rs->Field(b.field).SetValue(b.value); }), err::ErrorsOccurred) << b.field;
  }
  // A refused value leaves the one set before it in the edit buffer.
  EXPECT_EQ(rs->Field("Short").Value().ToString(), "12345");
  rs->Field("Wide").SetValue("\xC3\xA4\xC3\xB6\xC3\xBC");  // three characters fit
  rs->Field("Fixed").SetValue("ab");
  EXPECT_EQ(rs->Field("Fixed").Value().ToString(), "ab  ");  // fixed-length text is padded
  rs->Field("When").SetValue("2024-01-31");
  EXPECT_TRUE(rs->Field("When").Value().IsDate());
  rs->Field("Id").SetValue("8ac68d3d-8a09-4403-8860-d0e494bbe894");
  // A GUID is accepted without braces and in lower case, and read back in one form.
  EXPECT_EQ(rs->Field("Id").Value().ToString(), "{8AC68D3D-8A09-4403-8860-D0E494BBE894}");
  // Small and Byte never got a value, which Update accepts because both are nullable; Short is not
  // and was filled first.
  rs->Update();
}

TEST(Recordset, DeleteLeavesTheDeletedRecordCurrentUntilMoving) {
  auto rs = People();
  rs->SetAbsolutePosition(2);
  rs->Delete();
  EXPECT_EQ(rs->EditMode(), adEditDelete);
  EXPECT_EQ(rs->Status(), adRecDeleted);
  EXPECT_FALSE(rs->Eof());
  // The deleted record is still current, which is why Eof is false, but its values can no longer
  // be read.
  EXPECT_EQ(RaisedAdo([&] { rs->Value(0); }), 3021);
  EXPECT_EQ(rs->RecordCount(), 5);
  rs->MoveNext();
  // Moving on from the deleted second record reaches ID 3, with nothing skipped.
  EXPECT_EQ(CurrentId(*rs), 3);
  rs->MoveLast();
  rs->Delete();
  rs->MovePrevious();
  EXPECT_EQ(CurrentId(*rs), 5);
  EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 3, 4, 5}));

  rs->SetFilter(Variant("City = 'Paris' OR City = 'Berlin'"));
  // The group is what the filter lets through: 2 is already gone, so 4 in Berlin and 5 in Paris
  // are deleted.
  rs->Delete(adAffectGroup);
  rs->SetFilter(Variant());
  EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 3}));
}

TEST(Recordset, BatchChangesAreKeptUntilUpdateBatchOrCancelBatch) {
  auto rs = People();
  // Accepts the records as they stand, which gives CancelBatch a state to return to and makes
  // their status unmodified.
  rs->UpdateBatch();
  rs->MoveFirst();
  EXPECT_EQ(rs->Status(), adRecUnmodified);
  rs->Field("City").SetValue("Leeds");
  rs->Update();
  EXPECT_EQ(rs->Status(), adRecModified);
  // The original value is that of the last accepted batch, so an Update alone does not change it.
  EXPECT_EQ(rs->Field("City").OriginalValue().ToString(), "London");
  rs->MoveNext();
  rs->Delete();
  rs->AddNew();
  rs->Field("ID").SetValue(9);
  rs->Update();
  // One call takes back all three kinds of pending change: the edited city, the deletion of 2 and
  // the added 9.
  rs->CancelBatch();
  EXPECT_EQ(Ids(*rs), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  rs->MoveFirst();
  EXPECT_EQ(rs->Field("City").Value().ToString(), "London");

  rs->Field("City").SetValue("Leeds");
  rs->Update();
  rs->UpdateBatch();
  EXPECT_EQ(rs->Status(), adRecUnmodified);
  // Once the batch is accepted, the new value becomes the original one.
  EXPECT_EQ(rs->Field("City").OriginalValue().ToString(), "Leeds");
}

TEST(Recordset, ImmediateModeCommitsEachUpdate) {
  auto rs = Recordset::Create();
  rs->Fields().Append("A", adInteger);
  // Must come before Open, since the lock type cannot be changed on an open recordset.
  rs->SetLockType(adLockOptimistic);
  rs->Open();
  EXPECT_EQ(rs->LockType(), adLockOptimistic);
  rs->AddNew();
  rs->Field("A").SetValue(1);
  rs->Update();
  // Without batching, Update commits at once, so the added record is not left with the status of a
  // new one.
  EXPECT_EQ(rs->Status(), adRecUnmodified);
  rs->Field("A").SetValue(2);
  // The refused Close leaves the recordset open and the edit intact, so Update can still finish
  // it.
  EXPECT_EQ(RaisedAdo([&] { rs->Close(); }), 3219);  // an edit is in progress
  rs->Update();
  rs->Close();
}

TEST(Recordset, ClonesShareDataButNotPositionFilterOrSort) {
  auto rs = People();
  rs->SetFilter(Variant("Active = True"));
  auto clone = rs->Clone();
  // The clone starts without the filter of its source and sees all six records.
  EXPECT_EQ(clone->RecordCount(), 6);
  clone->MoveLast();
  EXPECT_EQ(CurrentId(*rs), 1);
  clone->Field("Name").SetValue("Changed");
  clone->Update();
  rs->SetAbsolutePosition(1);
  // The clone changed record 6, which the filter on Active hides here; the first visible record is
  // still Smith.
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "Smith");
  rs->SetFilter(Variant());
  rs->MoveLast();
  EXPECT_EQ(rs->Field("Name").Value().ToString(), "Changed");
  clone->AddNew();
  clone->Field("ID").SetValue(10);
  clone->Update();
  EXPECT_EQ(rs->RecordCount(), 7);
  // A bookmark taken from one clone is valid in the other, because both refer to the same records.
  rs->SetBookmark(clone->Bookmark());
  EXPECT_EQ(CurrentId(*rs), 10);
}

TEST(Recordset, FieldObjectsOutliveTheirRecordsetSafely) {
  std::shared_ptr<Field> field;
  std::shared_ptr<Fields> fields;
  {
    auto rs = People();
    field = rs->Fields().ItemPtr(Variant("Name"));
    fields = std::static_pointer_cast<Fields>(rs->Fields().shared_from_this());
    EXPECT_EQ(field->Value().ToString(), "Smith");
  }
  // Pointers held by C++ code do not keep the recordset alive. The field and the collection
  // outlive it and raise 3420 instead of reaching into a destroyed object.
  EXPECT_EQ(RaisedAdo([&] { field->Value(); }), 3420);
  EXPECT_EQ(RaisedAdo([&] { fields->Count(); }), 3420);
}

TEST(Recordset, FieldsHandedToScriptsKeepTheirRecordset) {
  // A function's recordset that no variable holds: rs.Fields.Count and
  // rs.Fields(0).Value still answer, as ADO's do.
  Variant fields;
  Variant field;
  {
    Variant rs(std::static_pointer_cast<Object>(People()));
    // Objects obtained through GetMember do hold on to their recordset, unlike the C++ pointers in
    // the test above, so they go on answering after rs has left its scope.
    fields = GetMember(rs, "Fields");
    field = GetMember(rs, "Fields", {Variant("Name")});
  }
  EXPECT_EQ(GetMember(fields, "Count").ToLong(), 7);
  EXPECT_EQ(GetMember(field, "Value").ToString(), "Smith");
}

TEST(Recordset, GetRowsReturnsFieldsByRows) {
  auto rs = People();
  // Asks for two records from the current one, with the fields ID and City in that order.
  Variant rows = rs->GetRows(2, Variant(), Variant::MakeArray({Variant("ID"), Variant("City")}));
  const SafeArray& a = rows.AsArray();
  ASSERT_EQ(a.Dimensions(), 2u);
  EXPECT_EQ(a.UBound(1), 1);
  EXPECT_EQ(a.UBound(2), 1);
  // The field index comes first and the row second: {0, 1} is the ID of the second record, {1, 0}
  // the city of the first.
  EXPECT_EQ(a.data[a.Offset({0, 1})].ToLong(), 2);
  EXPECT_EQ(a.data[a.Offset({1, 0})].ToString(), "London");
  // Reading moves the recordset past the records it returned, 1 and 2.
  EXPECT_EQ(CurrentId(*rs), 3);
}

}  // namespace
}  // namespace qv::ado

namespace qv::ado {
namespace {

// The content stamp changes with every committed change of the records and
// with another opening, never with the view (filter, sort, position).
TEST(Recordset, TheContentStampFollowsCommittedChangesOnly) {
  auto rs = testing::People();
  auto clone = rs->Clone();
  struct StampStep {
    const char* what;
    std::function<void()> step;
    bool changes;
  };
  // The steps share one recordset and run in order, each starting from what the last one left: the
  // update needs the value set just before it. Reordering or removing a step can change what a
  // later one does.
  const std::vector<StampStep> steps = {
      {"a filter", [&] { rs->SetFilter(Variant("City = 'Leeds'")); }, false},
      {"no filter", [&] { rs->SetFilter(Variant(std::string())); }, false},
      {"a sort", [&] { rs->SetSort("Name DESC"); }, false},
      {"moving", [&] { rs->MoveLast(); }, false},
      {"a value set, not yet updated", [&] { rs->Field("City").SetValue(Variant("York")); }, false},
      {"the update", [&] { rs->Update(); }, true},
      {"a record added", [&] { rs->AddNew(); }, true},
      {"its values updated", [&] { rs->Update(Variant("ID"), Variant(99)); }, true},
      {"a record added and updated through a clone", [&] { clone->AddNew(Variant("ID"), Variant(100)); }, true},
      {"a record deleted", [&] { rs->MoveFirst(); rs->Delete(); }, true},
      {"the batch sent", [&] { rs->UpdateBatch(); }, true},
      {"a batch cancelled", [&] { rs->MoveFirst(); rs->Field("City").SetValue(Variant("Hull")); rs->Update(); rs->CancelBatch(); }, true},
      {"closed", [&] { rs->Close(); }, true},
      {"opened again", [&] { rs->Open(); }, true},
  };
  for (const auto& s : steps) {
    // Taken anew for each step, so a change is judged against the step before it and not against
    // the start.
    const Recordset::ContentStamp before = rs->Content();
    s.step();
    EXPECT_EQ(!(rs->Content() == before), s.changes) << s.what;
  }
}

}  // namespace
}  // namespace qv::ado
