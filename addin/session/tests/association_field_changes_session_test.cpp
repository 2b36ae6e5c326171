// The field-change log of an association item joined by
// ClientObject.CreateAssociationItem without a window, in a started session
// on the shipped default folder set: one history item of the "Field
// Changes" folder with the four joining fields as new-item text changes,
// again when the association is found and updated, none while changes are
// not logged.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <string>
#include <vector>

#include "addin/links/field_change_rows.h"
#include "addin/session/session_hub.h"
#include "platform/ado/recordset.h"
#include "platform/automation/object.h"

namespace qv::session {
namespace {

class AssociationFieldChangesSessionTest : public test::StartedSessionTest {
 protected:
  parameters::LoadedParameters& Loaded() { return connect.Session()->Hub().parts.loaded; }
  std::string Key(const Variant& item) { return CallMember(clientObject, "GetSearchKey", {item}).ToString(); }
  Variant Join(const Variant& a, const Variant& b) { return CallMember(clientObject, "CreateAssociationItem", {a, b}); }
  // The history items that record the item, in the folder's order.
  std::vector<Variant> HistoryOf(const Variant& item) {
    std::vector<Variant> out;
    const Variant items = GetMember(Folder("Field Changes"), "Items");
    for (long i = 1; i <= GetMember(items, "Count").ToLong(); ++i) {
      const Variant history = CallMember(items, "Item", {Variant::Long(i)});
      if (UserText(history, "qvItemSearchKey") == Key(item)) out.push_back(history);
    }
    return out;
  }
  struct Row {
    std::string field, value;
    long type;
    bool newItem;
    bool operator==(const Row&) const = default;
  };
  static std::vector<Row> Rows(const Variant& history) {
    auto rows = links::ReadChangeRows(UserText(history, "qvXML"));
    std::vector<Row> out;
    if (rows->RecordCount() > 0) rows->MoveFirst();
    while (!rows->Eof()) {
      out.push_back({rows->Value(2).Text(), rows->Value(4).Text(), rows->Value(9).ToLong(), rows->Value(11).ToBool()});
      rows->MoveNext();
    }
    return out;
  }
};

TEST_F(AssociationFieldChangesSessionTest, AnAssociationJoinedWithoutAWindowRecordsItsJoiningFieldsEachTime) {
  Loaded().held["Log Field Changes"] = Variant(true);
  Loaded().held["Allow Duplicate Associations"] = Variant(false);
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");

  // Duplicates not allowed: the folder is searched first, and a folder that
  // never held an association finds none (its filters do not know the
  // fields yet) instead of failing the join.
  const Variant r = Join(ann, acme);
  ASSERT_TRUE(r.HoldsObject());
  const std::vector<Row> expected = {{"qvAssociatingEntity", "Ann Lee", 8, true},
                                     {"qvAssociatedEntity", "Acme", 8, true},
                                     {"qvAssociatingSearchKey", Key(ann), 8, true},
                                     {"qvAssociatedSearchKey", Key(acme), 8, true}};
  auto histories = HistoryOf(r);
  ASSERT_EQ(histories.size(), 1u);
  EXPECT_EQ(Rows(histories[0]), expected);

  // Found and updated, not made: recorded as new all the same.
  const Variant again = Join(acme, ann);
  ASSERT_EQ(GetMember(again, "EntryID").ToString(), GetMember(r, "EntryID").ToString());
  histories = HistoryOf(r);
  ASSERT_EQ(histories.size(), 2u);
  EXPECT_EQ(Rows(histories[1]), expected);
}

TEST_F(AssociationFieldChangesSessionTest, NothingIsRecordedWhileFieldChangesAreNotLogged) {
  Loaded().held["Log Field Changes"] = Variant(false);
  const Variant ann = NewItem("Contacts", "FullName", "Ann Lee");
  const Variant acme = NewItem("Companies", "CompanyName", "Acme");
  const long before = GetMember(GetMember(Folder("Field Changes"), "Items"), "Count").ToLong();

  const Variant r = Join(ann, acme);

  ASSERT_TRUE(r.HoldsObject());
  EXPECT_EQ(GetMember(GetMember(Folder("Field Changes"), "Items"), "Count").ToLong(), before);
}

}  // namespace
}  // namespace qv::session
