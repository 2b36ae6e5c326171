/*
 * Builds a recordset of six fixed records in memory and reads IDs back from whatever view a
 * recordset shows. People appends the fields, opens the recordset and only then adds the rows,
 * with D turning ISO text into date values. Ids and CurrentId read column 0, so ID must stay the
 * first field appended.
 */
#include "platform/ado/test_support/people.h"

#include "platform/ado/fields.h"
#include "platform/ado/recordset.h"
#include "platform/ado/value_text.h"

namespace qv::ado::testing {

Variant D(const char* iso) {
  Date d;
  ParseIsoDateTime(iso, d);
  return Variant(d);
}

std::shared_ptr<Recordset> People() {
  auto rs = Recordset::Create();
  rs->Fields().Append("ID", adInteger);
  rs->Fields().Append("Name", adVarChar, 30, adFldIsNullable);
  rs->Fields().Append("City", adVarWChar, 20, adFldIsNullable);
  rs->Fields().Append("Born", adDate, 0, adFldIsNullable);
  rs->Fields().Append("Active", adBoolean);
  rs->Fields().Append("Score", adDouble, 0, adFldIsNullable);
  rs->Fields().Append("Amount", adCurrency, 0, adFldIsNullable);
  rs->Open();
  struct P {
    int id;
    Variant name, city, born;
    bool active;
    Variant score, amount;
  };
  // The rows carry the ties and gaps the tests count on: Score 12.5 occurs twice, London differs
  // only in case, persons 1 and 5 share a birth date but not the time, and Null stands beside an
  // empty City.
  const std::vector<P> people = {
      {1, "Smith", "London", D("1970-04-10"), true, 12.5, 100.0},
      {2, "O'Malley", "Paris", D("1985-06-20"), false, 7.0, 50.25},
      {3, "Jones", "london", D("1990-01-01"), true, Variant::Null(), Variant::Null()},
      {4, "M\xC3\xBCller", "Berlin", Variant::Null(), false, 99.75, 0.0},
      {5, "Smithers", "Paris", D("1970-04-10T12:30:00"), true, 3.0, 1000.0},
      {6, Variant::Null(), "", D("2000-02-29"), false, 12.5, -5.0},
  };
  for (const P& p : people) {
    rs->AddNew();
    rs->Field("ID").SetValue(p.id);
    rs->Field("Name").SetValue(p.name);
    rs->Field("City").SetValue(p.city);
    rs->Field("Born").SetValue(p.born);
    rs->Field("Active").SetValue(p.active);
    rs->Field("Score").SetValue(p.score);
    rs->Field("Amount").SetValue(p.amount);
    rs->Update();
  }
  rs->MoveFirst();
  return rs;
}

std::vector<int> Ids(Recordset& rs) {
  std::vector<int> ids;
  // An empty view is at BOF and EOF together and gives an empty list without a move.
  if (rs.Eof() && rs.Bof()) return ids;
  rs.MoveFirst();
  while (!rs.Eof()) {
    ids.push_back(rs.Value(0).ToLong());
    rs.MoveNext();
  }
  return ids;
}

int CurrentId(Recordset& rs) { return rs.Value(0).ToLong(); }

}  // namespace qv::ado::testing
