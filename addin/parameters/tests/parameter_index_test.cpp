/*
 * Checks that the in-memory index of parameter names gives the same answers as filtering the
 * recordset, and that it notices when it is out of date. An index is built from one recordset by
 * Rebuild; Current tells whether it still matches a given recordset, and Find looks a name up. The
 * last test goes through GetParameter instead, where the cached reads have to follow changes made
 * directly to the recordset.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addin/parameters/parameter_index.h"
#include "addin/parameters/parameter_store.h"
#include "addin/parameters/parameter_values.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/ado/fields.h"

namespace qv::parameters::test {
namespace {

class ParameterIndexTest : public ParameterTest {
 protected:
  // What the lookup filter shows first for `name`: the value of its row, or
  // nothing.
  static std::optional<std::string> FilterAnswer(ado::Recordset& rs, const std::string& name) {
    rs.SetFilter(Variant(ParameterCriteria(name)));
    std::optional<std::string> out;
    // Setting a filter moves to the first row that matches, so with duplicate names this is the
    // value of the earliest row.
    if (!rs.Eof()) out = rs.Field(Variant("Value")).Value().ToString();
    // The recordset is shared with the index and with the next lookup, so the filter must not stay
    // on.
    rs.SetFilter(Variant(std::string()));
    return out;
  }
};

TEST_F(ParameterIndexTest, AnswersWhatTheLookupFilterShowsFirst) {
  Store("Recent Items", "first");
  Store("Owner's Region", "North");
  Store("RECENT ITEMS", "second, same name in other case");
  Store("\xC3\x89t\xC3\xA9 Caption", "accented");  // "Été Caption"
  Store("Recent", "shorter");
  Store("", "empty name");
  auto rs = GetAllParameters(tracer, *folder);
  // A row whose name is Null is never found.
  rs->AddNew();
  rs->Field(Variant("Value")).SetValue(Variant("no name"));
  rs->Update();
  ParameterIndex index;
  index.Rebuild(rs);
  EXPECT_TRUE(index.Current(rs));
  // Six stored items and the row without a name: that row is counted although no lookup finds it.
  EXPECT_EQ(index.Rows(), 7);
  // Covers other case, accented letters in both cases, beginnings of stored names, the empty name
  // and names with apostrophes. The last name would change the condition of the filter if its
  // quotes were not escaped.
  for (const std::string name : {"recent items", "Recent Items", "RECENT ITEMS", "owner's region", "Owner's",
                                 "\xC3\xA9t\xC3\xA9 caption", "\xC3\x89T\xC3\x89 CAPTION", "Recent", "recent item",
                                 "", "Missing", "x' Or Parameter <> '"}) {
    const std::string* found = index.Find(name);
    const std::optional<std::string> expected = FilterAnswer(*rs, name);
    ASSERT_EQ(found != nullptr, expected.has_value()) << name;
    if (found) {
      EXPECT_EQ(*found, *expected) << name;
    }
  }
  // "Recent Items" and "RECENT ITEMS" are the same name to the lookup, and the earlier row wins.
  EXPECT_EQ(*index.Find("recent items"), "first");
}

TEST_F(ParameterIndexTest, IsStaleOnceTheRecordsetChangesOrIsReplaced) {
  Store("A", "1");
  auto rs = GetAllParameters(tracer, *folder);
  ParameterIndex index;
  index.Rebuild(rs);
  ASSERT_TRUE(index.Current(rs));

  rs->MoveFirst();
  rs->Field(Variant("Value")).SetValue(Variant("2"));
  EXPECT_TRUE(index.Current(rs)) << "an edit not yet committed changes nothing";
  rs->Update();
  EXPECT_FALSE(index.Current(rs)) << "a value written";
  index.Rebuild(rs);
  EXPECT_EQ(*index.Find("a"), "2");

  // A clone works on the same rows as its original, so an index that watched only calls made
  // through rs would miss this one.
  auto clone = rs->Clone();
  clone->AddNew();
  clone->Field(Variant("Parameter")).SetValue(Variant("B"));
  clone->Update();
  EXPECT_FALSE(index.Current(rs)) << "a row added through a clone";
  index.Rebuild(rs);
  // Row B was given no value. It is found with an empty text, which is different from the null
  // pointer for a name that is not there.
  EXPECT_EQ(*index.Find("b"), "");

  rs->MoveFirst();
  rs->Delete();
  EXPECT_FALSE(index.Current(rs)) << "a row deleted";

  auto other = GetAllParameters(tracer, *folder);
  // Rebuilt for rs first, so that the deletion above is not the reason for the answer below.
  index.Rebuild(rs);
  EXPECT_FALSE(index.Current(other)) << "another recordset";

  rs->Close();
  EXPECT_FALSE(index.Current(rs)) << "closed";
  // A failed rebuild also drops what the index held: "b" was found before and is gone afterwards.
  EXPECT_THROW(index.Rebuild(rs), AutomationError);
  EXPECT_FALSE(index.Current(rs));
  EXPECT_EQ(index.Find("b"), nullptr);
}

TEST_F(ParameterIndexTest, CachedReadsFollowTheRecordsetWhoeverChangesIt) {
  Store("Client Code", "A");
  Store("Region", "North");
  // This first read leaves a cached answer "A" that the write below makes stale.
  EXPECT_EQ(GetParameter("Client Code", Variant("")).ToString(), "A");
  // The recordset is written without the store's knowledge.
  auto& rs = *session.recordset;
  // The filter serves only to move to the row to be changed; it is cleared again after the update.
  rs.SetFilter(Variant(ParameterCriteria("Client Code")));
  rs.Field(Variant("Value")).SetValue(Variant("B"));
  rs.Update();
  rs.SetFilter(Variant(std::string()));
  EXPECT_EQ(GetParameter("client code", Variant("")).ToString(), "B");
  // Replaced, as a refresh of the parameters does.
  folder->items = {{"Client Code", "C"}};
  session.recordset = GetAllParameters(tracer, *folder);
  EXPECT_EQ(GetParameter("Client Code", Variant("")).ToString(), "C");
  // Region was in the old recordset only, so a leftover of the old index would answer "North".
  EXPECT_EQ(GetParameter("Region", Variant("none")).ToString(), "none");
  // A parameter the read creates is found by the next one, as its row holds it.
  EXPECT_EQ(GetParameter("Recent Items", Variant::Long(10), true).ToLong(), 10);
  // From here on no item can be created, and the default is 3. A result of 10 shows that the name
  // was found in the other case.
  folder->refuseNewItems = true;
  EXPECT_EQ(GetParameter("RECENT ITEMS", Variant::Long(3), true).ToLong(), 10);
  // Client Code and Recent Items: the read of Region returned its default without adding a row.
  EXPECT_EQ(session.recordset->RecordCount(), 2);
}

}  // namespace
}  // namespace qv::parameters::test
