#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/parameters/pick_lists.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/windows/message_box.h"

namespace qv::parameters::test {
namespace {

TEST(PickListEntries, TheEntryGrammar) {
  struct Case {
    std::string values, code, delimiter, format, expected;
  } cases[] = {
      {"Open=1;Closed=2", "2", "=", "", "Closed"},
      {"Open= 1 ;Closed=2", " 1", "=", "", "Open"},
      {"Open=1;Closed=2", "1", ":", "", ""},
      {"Open:1;Closed=2", "1", ":", "", "Open"},
      {"Plain;Closed=2", "Plain", "=", "", ""},
      {"", "1", "=", "", ""},
      {";Closed=2", "2", "=", "", ""},
      {"Week=7", "007", "=", "000", "Week"},
      {"Week=7", "7", "=", "000", ""},
      {"A=x=y;B=x", "x", "=", "", "A"},
      {"Open=1;Closed=2", "3", "=", "", ""},
      {"Mixed=abc", "ABC", "=", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayTextForCode(c.values, c.code, c.delimiter, c.format), c.expected)
        << c.values << " / " << c.code << " / " << c.delimiter << " / " << c.format;
  }
}

class PickListTest : public ParameterTest {
 protected:
  mapi::testing::StoreFixture store;
  std::shared_ptr<outlook::Session> client;
  Variant status;
  Variant empty;
  std::vector<std::string> asked;

  // A pick-list item of the store, as the list loaders' search gives it.
  Variant PickListItem(const mapi::FolderPtr& folder, const std::string& name, const std::string* values) {
    auto message = mapi::testing::AddMessage(*folder, name, "IPM.Post");
    if (values) mapi::testing::SetUserProperty(*message, "qvPickValues", *values);
    message->SaveChanges();
    const Variant items = GetMember(Variant(client->WrapFolder(folder)), "Items");
    return CallMember(items, "Find", {Variant("[Subject] = '" + name + "'")});
  }

  void SetUp() override {
    ParameterTest::SetUp();
    store = mapi::testing::StoreBuilder().Build();
    client = outlook::Session::Create(store.profile);
    auto folder = store.root->CreateSubfolder("Value Lists", "IPF.Note");
    const std::string values = "Open=1;Closed= 2 ;Waiting";
    status = PickListItem(folder, "Status", &values);
    empty = PickListItem(folder, "Empty", nullptr);
    pickHooks.findPickList = [this](const std::string& name) {
      asked.push_back(name);
      return name == "Status" ? status : name == "Empty" ? empty : Variant::Nothing();
    };
  }
  void TearDown() override {
    client.reset();
    ParameterTest::TearDown();
  }
};

TEST_F(PickListTest, CodesAndNamesOfStoredPickListsAreFoundTheWayTheListsFindThem) {
  std::string delimiter, format;
  EXPECT_EQ(GetPickListItemByCode(clientSession, "Status", "2", delimiter, format), "Closed");
  EXPECT_EQ(delimiter, "=");
  EXPECT_EQ(GetPickListItemByCode(clientSession, "Status", "Waiting", delimiter, format), "");
  EXPECT_EQ(GetPickListItemByCode(clientSession, "Missing", "1", delimiter, format), "");
  EXPECT_EQ(GetPickListItemByCode(clientSession, "Empty", "1", delimiter, format), "");
  EXPECT_TRUE(PickListExistsByName(clientSession, "Status"));
  EXPECT_TRUE(PickListExistsByName(clientSession, "Empty")) << "a pick list without entries is still there";
  EXPECT_FALSE(PickListExistsByName(clientSession, "Missing"));
  // The names are asked as given.
  EXPECT_EQ(asked, (std::vector<std::string>{"Status", "Status", "Missing", "Empty", "Status", "Empty", "Missing"}));
  // A search that fails gives no text and no message.
  pickHooks.findPickList = [](const std::string&) -> Variant { Raise(err::InvalidCall, "Folders", "No alias"); };
  EXPECT_EQ(GetPickListItemByCode(clientSession, "Status", "2", delimiter, format), "");
  EXPECT_TRUE(env.User().Boxes().empty());
}

TEST_F(PickListTest, FillFromFolderShowsSubjectsByDefault) {
  std::string bound;
  pickHooks.loadFromFolder = [&bound](Variant&, const std::string&, const std::string& column, bool,
                                      const std::string&, std::string&) { bound = column; };
  Variant control;
  std::string data;
  FillPickListFromFolder(clientSession, control, "Companies", "", false, "", data);
  EXPECT_EQ(bound, "Subject");
  SetRunning(false);
  bound.clear();
  FillPickListFromFolder(clientSession, control, "Companies", "", false, "", data);
  EXPECT_EQ(bound, "");
}

TEST_F(PickListTest, AFailureIsShownThroughTheProductsBox) {
  pickHooks.loadFromFolder = [](Variant&, const std::string&, const std::string&, bool, const std::string&,
                                std::string&) { Raise(err::ObjectNotSet, "Binding", "No control"); };
  pickHooks.findPickList = [](const std::string&) -> Variant { Raise(err::InvalidCall, "Folders", "No alias"); };
  env.User().ExpectBox("FillPickListFromFolder - Binding\r\n91\tNo control").WithTitle("Quorvel").Answer(1);
  env.User().ExpectBox("PickListExistsByName - Folders\r\n5\tNo alias").WithTitle("Quorvel").Answer(1);
  Variant control;
  std::string data;
  FillPickListFromFolder(clientSession, control, "Companies", "", false, "", data);
  EXPECT_FALSE(PickListExistsByName(clientSession, "Status"));
  env.User().Verify();
  ASSERT_EQ(env.User().Boxes().size(), 2u);
  EXPECT_EQ(env.User().Boxes()[0].request.style & 0xF0, win::mb::Critical);
}

}  // namespace
}  // namespace qv::parameters::test
