// A folder's ripple setting: the grammar of its value and the parameter it
// is read from.
#include "addin/sync/ripple_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qv::sync {
namespace {

// One row of the grammar table: a parameter value, which side of its entries is asked for, and the
// names expected back in order, duplicates included.
struct RippleCase {
  const char* what;
  const char* value;
  // True asks for the names after an entry's first colon, false for those before it: "[L1:U1;U2]"
  // gives U1 and U2, or L1.
  bool updateLists;
  std::vector<std::string> names;
};

class RippleGrammarTest : public ::testing::TestWithParam<RippleCase> {};

TEST_P(RippleGrammarTest, NamesAsWritten) {
  const RippleCase& c = GetParam();
  EXPECT_EQ(RippleFieldNames(c.value, c.updateLists), c.names) << c.what;
}

// Semicolons, commas and line breaks separate names within a part. In "[ Name ,'Note; ; Last :U]"
// the left part splits into " Name ", "'Note", " " and " Last "; the piece starting with an
// apostrophe and the blank one drop out, and the other two keep their spaces.
const RippleCase kRippleCases[] = {
    {"no brackets: one entry, left list", "A;B:C", false, {"A", "B"}},
    {"no brackets: one entry, update list", "A;B:C", true, {"C"}},
    {"an entry without a colon adds nothing", "[A;B]", true, {}},
    {"an entry without a colon beside one with", "[A;B][X:Y]", true, {"Y"}},
    {"two colons: the update list is the middle part", "[A:B:C]", true, {"B"}},
    {"two colons: the left list is the first part", "[A:B:C]", false, {"A"}},
    {"blanks kept, comments and blank names left out", "[ Name ,'Note; ; Last :U]", false, {" Name ", " Last "}},
    {"line breaks separate names", "[A:First\r\nSecond\nThird\rFourth]", true, {"First", "Second", "Third", "Fourth"}},
    {"a repeated name is returned each time", "[A:B;B,B]", true, {"B", "B", "B"}},
    {"text outside the brackets is ignored", "before [A:B] between [C:D] after:X", true, {"B", "D"}},
    {"entries in order", "[L1:U1;U2][L2:U3]", true, {"U1", "U2", "U3"}},
    {"entries in order, left lists", "[L1;L2:U1][L3:U3]", false, {"L1", "L2", "L3"}},
    {"an opening bracket without a closing one: the whole value", "[A:B", true, {"B"}},
    {"a comment after blanks", "[A:   'skip;keep]", true, {"keep"}},
    {"double separators make no empty name", "[A:B;;C,,D]", true, {"B", "C", "D"}},
    {"an empty value", "", true, {}},
    {"a colon alone", ":", true, {}},
};

// Each row becomes a test of its own, numbered from 0 by its position, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Values, RippleGrammarTest, ::testing::ValuesIn(kRippleCases));

TEST(RippleParameterNameTest, TheAliasIsTrimmed) {
  EXPECT_EQ(RippleParameterName("  Contacts "), "Ripple Contacts Fields");
  EXPECT_EQ(RippleParameterName("Help Desk"), "Ripple Help Desk Fields");
}

// Stands in for the parameter store and the active window, and records what is asked of each, so
// that tests can also check which source was not used.
class RippleSourcesFake : public RippleSettingsNeighbours {
 public:
  modQVL::ExecutionLog& Tracer() override { return tracer; }
  std::string ParameterValue(const std::string& name) override {
    // Recorded before the lookup, so names without a value are listed too.
    asked.push_back(name);
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  std::string ActiveItemFolderAlias() override {
    ++windowAsked;
    return activeAlias;
  }

  modQVL::ExecutionLog tracer;
  std::map<std::string, std::string> values;
  std::vector<std::string> asked;
  std::string activeAlias;
  int windowAsked = 0;
};

TEST(RippleSettingsTest, TheAliasChoosesTheParameter) {
  RippleSourcesFake fake;
  fake.values["Ripple Contacts Fields"] = "[Company:Business Address;Business Phone]";
  RippleSettings settings(fake);

  // With the second argument left out, the update lists are returned.
  EXPECT_EQ(settings.RippleFields(" Contacts  "), (std::vector<std::string>{"Business Address", "Business Phone"}));
  EXPECT_EQ(settings.RippleFields("Contacts", false), std::vector<std::string>{"Company"});
  EXPECT_EQ(fake.windowAsked, 0);
  // Both spellings of the alias lead to one parameter name, and it is read again for each call
  // rather than remembered.
  EXPECT_EQ(fake.asked, (std::vector<std::string>{"Ripple Contacts Fields", "Ripple Contacts Fields"}));

  // A missing parameter reads as empty: nothing.
  EXPECT_TRUE(settings.RippleFields("Tasks").empty());
}

TEST(RippleSettingsTest, AnEmptyAliasTakesTheActiveItemsFolder) {
  RippleSourcesFake fake;
  fake.values["Ripple Contacts Fields"] = "[A:B]";
  RippleSettings settings(fake);

  // No window (or a folder without alias): no parameter is read.
  EXPECT_TRUE(settings.RippleFields("").empty());
  // An alias still empty after asking the window ends the lookup before a parameter name is made.
  EXPECT_TRUE(fake.asked.empty());

  // Changed after settings was built: the next call must see it, so settings has to go on using
  // this fake and not a copy.
  fake.activeAlias = "Contacts";
  EXPECT_EQ(settings.RippleFields(""), std::vector<std::string>{"B"});
  // One question for each call with an empty alias; the first, empty answer is not kept.
  EXPECT_EQ(fake.windowAsked, 2);
}

}  // namespace
}  // namespace qv::sync
