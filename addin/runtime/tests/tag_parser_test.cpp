// The Tag parser and the field copy that a control's Tag describes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/runtime/tag_parser.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

using modQVL::GetValueFromDelim;

struct TagCase {
  std::string text;
  std::string key;
  // Stands in when the key is missing or its value is empty. An empty text counts as no default
  // for a missing key, and Null does not replace an empty value.
  Variant defaultValue;
  Variant expected;  // Empty when nothing matched and there is no default
};

class TagParserTest : public RuntimeTest {};

// The text is split into items at semicolons and an item into key and value at the equals sign.
// Keys ignore case but blanks count, so Alias followed by a blank is a different key from Alias.
TEST_F(TagParserTest, Values) {
  const std::vector<TagCase> cases = {
      {"Alias=Contacts;Action=ADD", "action", "", "ADD"},
      {"Alias=Contacts;Action=ADD", "Alias", "", "Contacts"},
      {"Alias=First;Alias=Second", "alias", "", "First"},  // the first occurrence wins
      {"Alias=Contacts;Action=ADD", "Folder", "", Variant()},
      {"Alias=Contacts;Action=ADD", "Folder", "Companies", "Companies"},
      {"Alias=;Action=ADD", "Alias", "Companies", "Companies"},
      {"Alias=;Action=ADD", "Alias", "", ""},
      {"ReadOnly;Alias=X", "readonly", "", "ReadOnly"},  // a bare key gives itself
      {"Filter=a=b", "Filter", "", "a"},                  // text after a second separator is dropped
      {"Alias=X; Action=ADD", "Action", "", Variant()},   // that item's key begins with a blank
      {"Alias=X; Action=ADD", " Action", "", "ADD"},
      {"Alias=X;;Action=ADD", "Action", "", "ADD"},       // empty items are skipped
      {"", "Alias", "", Variant()},
      {"", "Alias", "dflt", "dflt"},
      {";", "", "", Variant()},
      {"Alias = X", "Alias", "", Variant()},             // blanks are part of the key
      {"Alias = X", "Alias ", "", " X"},                 // and of the value
      {"Action=ADD", "Action", Variant::Null(), "ADD"},
      {"Action=", "Action", Variant::Null(), ""},        // Null never replaces the empty text
      {"Action=", "Action", std::int32_t{0}, std::int32_t{0}},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.key);
    Variant got = GetValueFromDelim(tracer, boxes, c.text, c.key, c.defaultValue);
    // Compared on its own because a missing key gives Empty while a key with an empty value gives
    // an empty text, and the two must not be mixed up.
    EXPECT_EQ(got.Type(), c.expected.Type());
    EXPECT_TRUE(got == c.expected) << got.Text();
  }
}

// Separators can be longer than one character and match by case, although keys do not: X splits
// aXbxc into a and bxc, and neither item has the key x.
TEST_F(TagParserTest, OtherSeparators) {
  struct Case {
    std::string text, key, itemSeparator, valueSeparator;
    Variant expected;
    std::string itemAfter, valueAfter;
  };
  const std::vector<Case> cases = {
      {"a:1|b:2", "B", "|", ":", "2", "|", ":"},
      {"Alias=X;Action=ADD", "Action", "", "", "ADD", ";", "="},  // empty separators take the defaults
      {"a==1<>b==2", "b", "<>", "==", "2", "<>", "=="},
      {"aXbxc", "x", "X", "=", Variant(), "X", "="},  // separators match case-sensitively
      {"a§1¤b§2§3¤¤c", "B", "¤", "§", "2", "¤", "§"},   // separators beyond ASCII
      {"Ärger§1", "ärger", "¤", "§", "1", "¤", "§"},
      {"a:1|b", "B", "|", ":", "b", "|", ":"},        // a bare key gives itself
      {"|a:1|:2|", "", "|", ":", "2", "|", ":"},      // an empty key names an item that begins with its separator
      {"a:1||b:2|", "b", "|", ":", "2", "|", ":"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Copies that the function may fill: an empty separator is replaced by its default in the
    // caller's variable.
    std::string itemSeparator = c.itemSeparator, valueSeparator = c.valueSeparator;
    Variant got = GetValueFromDelim(tracer, boxes, c.text, c.key, itemSeparator, valueSeparator);
    EXPECT_TRUE(got == c.expected) << got.Text();
    EXPECT_EQ(itemSeparator, c.itemAfter);  // the caller's variables receive the defaults
    EXPECT_EQ(valueSeparator, c.valueAfter);
  }
}

TEST_F(TagParserTest, CallsAreTraced) {
  tracer.LoggingOn = true;
  GetValueFromDelim(tracer, boxes, "Alias=X", "Alias");
  auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  // The module name is padded with blanks to 32 characters, 6 for the name and 26 blanks.
  EXPECT_NE(lines[0].find("modQVL" + std::string(26, ' ') + "\tGetValueFromDelim"), std::string::npos);
  EXPECT_NE(lines[0].find("\tInitialize"), std::string::npos);
  EXPECT_NE(lines[1].find("\tTerminate"), std::string::npos);
}

// An item with own properties and user properties (found by name, Nothing
// when missing), as the mail client's items have.
FakePtr ItemWith(std::map<std::string, Variant> own, std::map<std::string, FakePtr> user) {
  auto item = FakeObject::Make("ContactItem");
  for (auto& [name, value] : own) item->With(name, value);
  auto userProperties = FakeObject::Make("UserProperties");
  // The map is captured by value because the getter outlives this function's parameter.
  userProperties->WithGetter("Find", [user](Args& args) {
    auto it = user.find(args.at(0).ToString());
    return it == user.end() ? Variant::Nothing() : Variant(it->second);
  });
  item->With("UserProperties", Variant(userProperties));
  return item;
}

// The caller keeps the pointer, so a test can look at the value after the copy.
FakePtr UserProperty(Variant value) {
  auto p = FakeObject::Make("UserProperty");
  p->With("Value", std::move(value));
  return p;
}

Variant ControlTagged(const std::string& tag) {
  auto control = FakeObject::Make("ComboBox");
  control->With("Tag", tag);
  return Variant(control);
}

class ReturnFieldsTest : public RuntimeTest {};

// A name is looked up as an own property first and then as a user property. The two names must
// come from the same pair of keys; a ReturnField with a TargetField copies nothing and gives
// false. A missing source still counts as copied and empties the target.
TEST_F(ReturnFieldsTest, CopiesOwnAndUserProperties) {
  auto sourceUser = UserProperty("Ada (user)");
  auto targetUser = UserProperty("");
  struct Case {
    const char* name;
    std::string tag;
    bool result;
    std::string targetOwn, targetUser;
  };
  const std::vector<Case> cases = {
      {"own to own", "ReturnField=FullName;UpdateField=CompanyName", true, "Ada Lovelace", ""},
      {"names are trimmed", "ReturnField= FullName ;UpdateField= CompanyName", true, "Ada Lovelace", ""},
      {"user to user", "ReturnField=qvNick;UpdateField=qvOwner", true, "before", "Ada (user)"},
      {"other key pair", "SourceField=FullName;TargetField=qvOwner", true, "before", "Ada Lovelace"},
      {"read-only own property falls back to the user property", "ReturnField=FullName;UpdateField=Subject", true,
       "before", ""},
      {"missing source copies Empty", "ReturnField=qvMissing;UpdateField=CompanyName", true, "", ""},
      {"only one name", "ReturnField=FullName", false, "before", ""},
      {"one name of each pair", "ReturnField=FullName;TargetField=qvOwner", false, "before", ""},
      {"empty tag", "", false, "before", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = ItemWith({{"FullName", "Ada Lovelace"}}, {{"qvNick", sourceUser}});
    // This user property is shared by the cases, unlike the items, so the value of the last copy
    // has to be cleared.
    targetUser->With("Value", "");
    auto target = ItemWith({{"CompanyName", "before"}, {"Subject", "kept"}}, {{"qvOwner", targetUser}});
    // Writing to Subject fails, and no user property has that name, so the copy ends without a
    // change and the result is still true.
    target->ReadOnly("Subject");
    Variant control = ControlTagged(c.tag), from(source), to(target);
    EXPECT_EQ(modQVL::ReturnFieldsFromTag(tracer, boxes, control, from, to), c.result);
    EXPECT_EQ(target->Value("CompanyName").Text(), c.targetOwn);
    EXPECT_EQ(targetUser->Value("Value").Text(), c.targetUser);
    EXPECT_EQ(target->Value("Subject").Text(), "kept");
  }
}

// Reading the Tag of Nothing raises 91, the error for an object variable that is not set. The
// function reports it in the standard box and returns false instead of passing it on.
TEST_F(ReturnFieldsTest, MissingControlShowsTheErrorReport) {
  env.User().ExpectBox("ReturnFieldsFromTag - *").Answer(win::BoxResult::OK);
  Variant control = Variant::Nothing(), from, to;
  EXPECT_FALSE(modQVL::ReturnFieldsFromTag(tracer, boxes, control, from, to));
  ASSERT_EQ(env.User().Boxes().size(), 1u);
  // In the report the number stands between the line break and the tab, so this cannot match
  // digits elsewhere.
  EXPECT_NE(env.User().Boxes()[0].request.text.find("\n91\t"), std::string::npos);
  EXPECT_EQ(env.User().Boxes()[0].request.title, "Quorvel");
}

}  // namespace
}  // namespace qv::runtime::test
