// ClientObject's pick-list members in a started session on the shipped
// default folder set: a pick list is found the one way the list loaders find
// it - by the key-field search on the subject among the ordinary items of
// the pick-list folder - so the name a script asks for, the codes it reads
// back and the rows a list shows come from the same item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/object.h"
#include "platform/forms/list_controls.h"

namespace qv::session {
namespace {

class PickListsSessionTest : public test::StartedSessionTest {
 protected:
  Variant PickList(const std::string& name, const std::string& entries) {
    const Variant item = NewItem("PickLists", "Subject", name);
    SaveUserText(item, "qvPickValues", entries);
    return item;
  }
  bool Exists(const std::string& name) {
    return CallMember(clientObject, "PickListExistsByName", {Variant(name)}).ToBool();
  }
  std::string ByCode(const std::string& name, const std::string& code) {
    return CallMember(clientObject, "GetPickListItemByCode", {Variant(name), Variant(code)}).Text();
  }
};

TEST_F(PickListsSessionTest, NamesCodesAndRowsComeFromTheSamePickListItem) {
  PickList("Countries", "France=FR;Germany=DE");
  PickList("Countries Old", "Prussia=PR");
  EXPECT_TRUE(Exists("Countries"));
  EXPECT_FALSE(Exists("Regions"));
  EXPECT_EQ(ByCode("Countries", "DE"), "Germany");
  EXPECT_EQ(ByCode("Countries", "PR"), "");
  EXPECT_EQ(ByCode("Regions", "DE"), "");

  auto combo = std::make_shared<forms::ComboBox>("cboCountries");
  CallMember(clientObject, "FillPickList", {Variant(ObjectPtr(combo)), Variant("Countries")});
  ASSERT_EQ(combo->ListCount(), 2);
  EXPECT_EQ(combo->List(1, 0).Text(), "Germany");
  EXPECT_EQ(combo->List(1, 1).Text(), "DE");
  EXPECT_TRUE(env.User().BoxTexts().empty()) << ::testing::PrintToString(env.User().BoxTexts());
}

}  // namespace
}  // namespace qv::session
