// Removing items as a form's script or a tool asks it through ClientObject
// in a started session on the shipped default folder set: the copies of
// an item in a folder of the set moved to another folder, the first of
// each kept.
#include <gtest/gtest.h>

#include "addin/session/tests/started_session_fixture.h"

#include <map>
#include <string>

#include "platform/automation/object.h"

namespace qv::session {
namespace {

class ItemRemovalSessionTest : public test::StartedSessionTest {
 protected:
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

}  // namespace
}  // namespace qv::session
