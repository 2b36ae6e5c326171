// Removing items as a form's script or a tool asks it through ClientObject
// in a started session on the shipped default folder set: the copies of
// an item in a folder of the set moved to another folder, the first of
// each kept; a company deleted with the task that hung on it alone, while
// an appointment that also links a contact stays without its link.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <map>
#include <string>
#include <vector>

#include "platform/automation/object.h"

namespace qv::session {
namespace {

class ItemRemovalSessionTest : public test::StartedSessionTest {
 protected:
  // A saved item of the alias linked to the items given, its link list
  // written as the link rebuild writes it.
  Variant Linked(const std::string& alias, const std::string& field, const std::string& value,
                 const std::vector<Variant>& linked) {
    const Variant item = NewItem(alias, field, value);
    for (const Variant& other : linked) CallMember(GetMember(item, "Links"), "Add", {other});
    SaveUserText(item, "qvLinks", CallMember(clientObject, "GetQuorvelLinks", {item}).ToString());
    return item;
  }
  bool Holds(const std::string& alias, const std::string& field, const std::string& value) {
    for (const Variant& item : Target(GetMember(Folder(alias), "Items")).Enumerate()) {
      if (GetMember(item, field).ToString() == value) return true;
    }
    return false;
  }
  std::map<std::string, int> Subjects(const Variant& folder) {
    std::map<std::string, int> found;
    for (const Variant& item : Target(GetMember(folder, "Items")).Enumerate()) {
      ++found[GetMember(item, "Subject").ToString()];
    }
    return found;
  }
};

TEST_F(ItemRemovalSessionTest, CopiesOfAnItemAreMovedAndTheFirstStays) {
  const Variant task = NewItem("Tasks", "Subject", "Call back");
  CallMember(task, "Copy");
  CallMember(task, "Copy");
  NewItem("Tasks", "Subject", "Write up");
  const Variant deleted = CallMember(GetMember(client->App(), "Session"), "GetDefaultFolder", {Variant::Long(3)});
  const Variant count = CallMember(clientObject, "RemoveDuplicates", {Folder("Tasks"), deleted});
  EXPECT_EQ(count.ToDouble(), 2.0);
  EXPECT_EQ(Subjects(Folder("Tasks")), (std::map<std::string, int>{{"Call back", 1}, {"Write up", 1}}));
  EXPECT_EQ(Subjects(deleted)["Call back"], 2);
  EXPECT_EQ(CallMember(clientObject, "RemoveDuplicates", {Folder("Tasks")}).ToDouble(), 0.0) << "none left";
}

TEST_F(ItemRemovalSessionTest, ACompanyGoesWithWhatHangsOnItAlone) {
  const Variant acme = NewItem("Companies", "FullName", "Acme");
  const Variant carl = NewItem("Contacts", "FullName", "Carl");
  Linked("Tasks", "Subject", "Call Acme", {acme});
  const Variant meeting = Linked("Appointments", "Subject", "Meet Acme and Carl", {acme, carl});
  Linked("Tasks", "Subject", "Call Carl", {carl});

  EXPECT_TRUE(CallMember(clientObject, "DeleteItems", {acme, Variant(true)}).ToBool());
  EXPECT_FALSE(Holds("Companies", "FullName", "Acme"));
  EXPECT_FALSE(Holds("Tasks", "Subject", "Call Acme"));
  EXPECT_TRUE(Holds("Tasks", "Subject", "Call Carl"));
  EXPECT_TRUE(Holds("Contacts", "FullName", "Carl"));
  ASSERT_TRUE(Holds("Appointments", "Subject", "Meet Acme and Carl"));
  const Variant links = GetMember(meeting, "Links");
  ASSERT_EQ(GetMember(links, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(GetMember(CallMember(links, "Item", {Variant::Long(1)}), "Item"), "FullName").ToString(), "Carl");
  EXPECT_FALSE(CallMember(clientObject, "DeleteItems", {Variant::Nothing()}).ToBool()) << "nothing deleted";
}

// The shipped association folders hold contact-type items, which the search
// by key reaches only through a parent item: the deletion asks for the
// item's association items as well, so none is left joining a deleted item.
TEST_F(ItemRemovalSessionTest, ACompanyGoesWithItsAssociationItemsAndOthersStay) {
  const Variant acme = NewItem("Companies", "FullName", "Acme");
  const Variant globex = NewItem("Companies", "FullName", "Globex");
  const Variant carl = NewItem("Contacts", "FullName", "Carl");
  const Variant joined = CallMember(clientObject, "CreateAssociationItem", {carl, acme});
  const Variant other = CallMember(clientObject, "CreateAssociationItem", {carl, globex});
  ASSERT_TRUE(joined.HoldsObject());
  ASSERT_TRUE(other.HoldsObject());
  const Variant associations = GetMember(joined, "Parent");
  const std::string joinedId = GetMember(joined, "EntryID").ToString();
  const std::string otherId = GetMember(other, "EntryID").ToString();

  EXPECT_TRUE(CallMember(clientObject, "DeleteItems", {acme, Variant(false)}).ToBool());
  std::vector<std::string> left;
  for (const Variant& item : Target(GetMember(associations, "Items")).Enumerate()) {
    left.push_back(GetMember(item, "EntryID").ToString());
  }
  EXPECT_EQ(left, std::vector<std::string>{otherId}) << "the association with Acme went, the one with Globex stayed";
  EXPECT_NE(joinedId, otherId);
  EXPECT_TRUE(Holds("Contacts", "FullName", "Carl"));
  EXPECT_TRUE(Holds("Companies", "FullName", "Globex"));
}

}  // namespace
}  // namespace qv::session
