// Registry values of the mail client's own settings, the registered file
// types and the contact name-parser style, over the per-test settings store.
#include "addin/runtime/event_log.h"
#include "addin/runtime/registry_settings.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/settings.h"

namespace qv::runtime::test {
namespace {

using win::Hive;
using win::RegValue;

// The fixture's keyPrefix supplies the parent key with its backslash, so the key path Options in
// the tables resolves to exactly this key.
constexpr const char* kTestKey = "Software\\Quorvel Test\\Options";

// Gives a test its own event log, a registry module that reports into it, and helpers that reach
// the stored values without going through the module.
class RegistrySettingsTest : public RuntimeTest {
 protected:
  EventLog events;
  // Members are initialised in declaration order, so events has to stay above the module that is
  // built from it.
  modRegistry::RegistryModule module{events, tracer};

  void SetUp() override {
    // The key must exist beforehand, because the module does not create a missing one; the Missing
    // cases below check that.
    env.Settings().CreateKey(Hive::CurrentUser, kTestKey);
    module.keyPrefix = "Software\\Quorvel Test\\";
  }
  // A failed ASSERT_TRUE returns from this helper alone, so the calling test runs on; gtest also
  // needs such a helper to return void.
  void Store(const std::string& name, const RegValue& value) {
    ASSERT_TRUE(env.Settings().SetValue(Hive::CurrentUser, kTestKey, name, value));
  }
  std::optional<RegValue> Stored(const std::string& name) {
    return env.Settings().GetValue(Hive::CurrentUser, kTestKey, name);
  }
  // Checks on the way that the events are errors and returns their texts in order, so one vector
  // comparison covers both number and wording.
  std::vector<std::string> EventTexts() {
    std::vector<std::string> texts;
    for (const auto& e : events.Events()) {
      EXPECT_EQ(e.type, EventType::Error);
      texts.push_back(e.text);
    }
    return texts;
  }
};

struct ReadCase {
  const char* name;
  std::string keyPath;
  std::string valueName;
  // The registry type the caller asks for: 1 for text, 2 for expandable text, 4 for a number. The
  // stored type may differ.
  std::int32_t asked;
  bool showErrors;
  bool result;
  Variant value;       // what the caller's variable holds afterwards
  std::string logged;  // the one error event, or "" for none
};

// The stored type decides what comes back; the asked type shows in how much fits. Asked as a
// number, the two characters of ab still arrive as text, but the five of Hello fail with 234, the
// Windows code for more data than the buffer holds.
TEST_F(RegistrySettingsTest, GetAppRegValueReadsByTheStoredType) {
  Store("Text", RegValue::Text("Hello"));
  // The explicit length keeps the NUL in the stored bytes, where a bare literal would end after S.
  // The read does not trim it.
  Store("WithNul", RegValue::Text(std::string("S\0", 2)));
  // This value and the next sit on both sides of the limit: 255 characters are read whole, 256
  // fail with 234.
  Store("Fits", RegValue::Text(std::string(255, 'x')));
  Store("TooLong", RegValue::Text(std::string(256, 'x')));
  Store("Accent", RegValue::Text("caf\xC3\xA9"));  // 4 bytes in the code page
  Store("Path", RegValue::Expand("%TEMP%\\x"));
  Store("Number", RegValue::Dword(42));
  // Read as a signed 32-bit Long, these bits are -1.
  Store("Minus", RegValue::Dword(0xFFFFFFFFu));
  Store("Short", RegValue::Text("ab"));
  Store("Face", RegValue::Bytes(std::string("\x01\xff", 2)));
  const Variant untouched("untouched");
  const std::string missing = "Error Retrieving Registry Key Entry:\r\nKey=Nope\r\nDLL Returned=2";
  const std::vector<ReadCase> cases = {
      {"a text", "Options", "Text", 1, true, true, Variant("Hello"), ""},
      {"a text stored with its NUL", "Options", "WithNul", 1, true, true, Variant(std::string("S\0", 2)), ""},
      {"255 bytes fit the buffer", "Options", "Fits", 1, true, true, Variant(std::string(255, 'x')), ""},
      {"256 bytes do not", "Options", "TooLong", 1, true, false, untouched,
       "Error Retrieving Registry Key Entry:\r\nKey=TooLong\r\nDLL Returned=234"},
      {"too long, errors not shown", "Options", "TooLong", 1, false, false, untouched, ""},
      {"a text with an accent", "Options", "Accent", 1, true, true, Variant("caf\xC3\xA9"), ""},
      {"an expandable text, not expanded", "Options", "Path", 2, true, true, Variant("%TEMP%\\x"), ""},
      {"a number", "Options", "Number", 4, true, true, Variant::Long(42), ""},
      {"a number above 31 bits", "Options", "Minus", 4, true, true, Variant::Long(-1), ""},
      {"a number asked as text comes as a number", "Options", "Number", 1, true, true, Variant::Long(42), ""},
      {"a short text asked as a number comes as text", "Options", "Short", 4, true, true, Variant("ab"), ""},
      {"a long text asked as a number", "Options", "Text", 4, true, false, untouched,
       "Error Retrieving Registry Key Entry:\r\nKey=Text\r\nDLL Returned=234"},
      {"a binary value", "Options", "Face", 1, true, false, untouched,
       "Error Retrieving Registry Key Entry:\r\nKey=Face\r\nDLL Returned=13"},
      {"a missing value", "Options", "Nope", 1, true, false, untouched, missing},
      {"a missing value, errors not shown", "Options", "Nope", 1, false, false, untouched, ""},
      {"a missing key logs nothing, even when asked", "Missing", "Text", 1, true, false, untouched, ""},
  };
  // The cases share one store and one log, and only the log changes between them, so it is cleared
  // for each case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.Clear();
    // Starting from a known text shows whether a failed read wrote to the caller's variable.
    Variant value = untouched;
    EXPECT_EQ(module.GetAppRegValue(c.keyPath, c.valueName, c.asked, value, c.showErrors), c.result);
    // The type is compared too: the number 42 asked as text has to arrive as a Long and not as the
    // text 42.
    EXPECT_TRUE(value.Type() == c.value.Type() && VbEquals(value, c.value)) << value.Text();
    // An empty logged text stands for an empty list, not for one event without a text.
    EXPECT_EQ(EventTexts(), c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
  }
  EXPECT_FALSE(env.Settings().KeyExists(Hive::CurrentUser, "Software\\Quorvel Test\\Missing")) << "never created";
}

struct WriteCase {
  const char* name;
  std::string keyPath;
  std::int32_t type;
  Variant value;
  bool result;
  // Without a value here, the name must not exist under the test key after the call.
  std::optional<RegValue> stored;
  std::string logged;
};

// The asked type decides how the value is converted: the text 42 becomes a number for type 4,
// while many cannot and logs the bare mismatch text. Type 2 is refused with 87, the Windows code
// for an invalid parameter.
TEST_F(RegistrySettingsTest, SetAppRegValueWritesTextWithoutNulAndNumbers) {
  // In the accent case the euro sign survives and the second character, which the code page lacks,
  // is replaced by a question mark.
  const std::vector<WriteCase> cases = {
      {"one letter is one byte", "Options", 1, Variant("S"), true, RegValue::Text("S"), ""},
      {"a number as text", "Options", 4, Variant("42"), true, RegValue::Dword(42), ""},
      {"a negative number", "Options", 4, Variant::Long(-1), true, RegValue::Dword(0xFFFFFFFFu), ""},
      {"an accent outside the code page becomes ?", "Options", 1, Variant("\xE2\x82\xAC\xC4\x80"), true,
       RegValue::Text("\xE2\x82\xAC?"), ""},
      {"a number that is no number", "Options", 4, Variant("many"), false, std::nullopt, "Type mismatch"},
      {"an expandable text is not written", "Options", 2, Variant("%TEMP%"), false, std::nullopt,
       "Error Setting Registry Key Entry:\r\nKey=Value\r\nDLL Returned=87"},
      {"a missing key is not created", "Missing", 1, Variant("S"), false, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.Clear();
    // Without this, the text written by the accent case would still be there when the next case
    // expects no value.
    env.Settings().DeleteValue(Hive::CurrentUser, kTestKey, "Value");
    EXPECT_EQ(module.SetAppRegValue(c.keyPath, "Value", c.type, c.value), c.result);
    EXPECT_EQ(Stored("Value"), c.stored);
    EXPECT_EQ(EventTexts(), c.logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.logged});
  }
  // Stored looks only under Options, so the Missing case needs this separate check that its key
  // was not made.
  EXPECT_FALSE(env.Settings().KeyExists(Hive::CurrentUser, "Software\\Quorvel Test\\Missing"));
}

// No Text value is stored here, so the read fails quietly, and its Terminate line must be written
// all the same.
TEST_F(RegistrySettingsTest, ReadAndWriteAreTracedUnderModRegistry) {
  tracer.LoggingOn = true;
  Variant value;
  module.GetAppRegValue("Options", "Text", 1, value, false);
  module.SetAppRegValue("Options", "Text", 1, Variant("x"));
  const auto lines = LogLines();
  // Fatal, because the loop below indexes expected by the number of lines.
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::pair<const char*, const char*>> expected = {{"GetAppRegValue", "Initialize"},
                                                                     {"GetAppRegValue", "Terminate"},
                                                                     {"SetAppRegValue", "Initialize"},
                                                                     {"SetAppRegValue", "Terminate"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The search includes the tab before the name but nothing after it, so padding behind the name
    // does not matter.
    EXPECT_NE(lines[i].find("\tmodRegistry"), std::string::npos) << lines[i];
    EXPECT_NE(lines[i].find(std::string("\t") + expected[i].first), std::string::npos) << lines[i];
    // The last tab-separated field is compared whole: the text after the final tab.
    EXPECT_EQ(lines[i].substr(lines[i].rfind('\t') + 1), expected[i].second);
  }
}

// Only keys that begin with a dot are file types, and an extension whose default value is missing,
// not text or too long is still listed, with an empty type.
TEST_F(RegistrySettingsTest, RegisteredFileTypesByExtension) {
  auto& settings = env.Settings();
  for (const char* key : {".doc", ".XLS", ".none", ".bin", ".long", "txtfile", "Word.Document.8"}) {
    settings.CreateKey(Hive::ClassesRoot, key);
  }
  settings.SetValue(Hive::ClassesRoot, ".doc", "", RegValue::Text("Word.Document.8"));
  // The length 18 is 13 characters, the NUL and 4 of junk; the type expected below ends at the
  // NUL.
  settings.SetValue(Hive::ClassesRoot, ".XLS", "", RegValue::Text(std::string("Excel.Sheet.8\0junk", 18)));
  // A named value beside the default one, which must not be taken for the type.
  settings.SetValue(Hive::ClassesRoot, ".XLS", "Content Type", RegValue::Text("application/vnd.ms-excel"));
  settings.SetValue(Hive::ClassesRoot, ".bin", "", RegValue::Dword(7));
  settings.SetValue(Hive::ClassesRoot, ".long", "", RegValue::Text(std::string(300, 'l')));
  settings.SetValue(Hive::ClassesRoot, "txtfile", "", RegValue::Text("Text Document"));
  auto types = modRegistry::GetRegisteredFileTypes();
  // Seven keys were created, and txtfile and Word.Document.8 do not begin with a dot.
  EXPECT_EQ(types->Count(), 5);
  struct Lookup {
    const char* key;
    const char* type;
  };
  // Lookups ignore case in both directions: .DOC finds .doc, and .xls finds the key created as
  // .XLS.
  for (const auto& [key, type] : std::vector<Lookup>{{".doc", "Word.Document.8"},
                                                     {".DOC", "Word.Document.8"},
                                                     {".xls", "Excel.Sheet.8"},
                                                     {".none", ""},
                                                     {".bin", ""},
                                                     {".long", ""}}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(types->Item(Variant(key)).ToString(), type);
  }
  EXPECT_FALSE(types->Contains("txtfile"));
  EXPECT_NE(modRegistry::GetRegisteredFileTypes(), types) << "a new collection on every call";
}

// ----- the name-parser style -----

class NameParserStyleTest : public RegistrySettingsTest {
 protected:
  // Kept as a member so that a test can change the version after SetUp.
  FakePtr application = FakeObject::Make("Application");

  // Does not call the base SetUp, so the module starts with its own keyPrefix. No Contact key is
  // created either; a test that needs one calls UserStyle.
  void SetUp() override {
    application->With("Version", Variant("11.0.5608.5606"));
    objects.Application = Variant(application);
  }
  static std::string ContactKey(const std::string& version) {
    return "Software\\Microsoft\\Office\\" + version + "\\Outlook\\Contact";
  }
  void UserStyle(const std::string& version, const std::string& style) {
    env.Settings().CreateKey(Hive::CurrentUser, ContactKey(version));
    env.Settings().SetValue(Hive::CurrentUser, ContactKey(version), "NameParserStyle", RegValue::Text(style));
  }
  // Returns the stored bytes as they are, so S and S followed by a NUL count as different. The
  // default version matches the one in SetUp.
  std::optional<std::string> Style(const std::string& version = "11.0") {
    auto v = env.Settings().GetValue(Hive::CurrentUser, ContactKey(version), "NameParserStyle");
    if (!v) return std::nullopt;
    return v->data;
  }
};

// The first call keeps the user's style, cut at its NUL; Companies then writes S, and another
// alias writes the kept style back.
TEST_F(NameParserStyleTest, CompaniesSwitchesToSAndAnythingElseRestoresTheUsersStyle) {
  const std::string userStyle("L\0", 2);  // stored with its terminating NUL
  UserStyle("11.0", userStyle);
  // The steps build on each other through one module and one stored value, so their order matters.
  struct Step {
    const char* alias;
    std::string expected;
  };
  const std::vector<Step> steps = {
      {"Companies", "S"},  // exactly one byte, no NUL
      {"Companies", "S"},  // written again
      {"Contacts", "L"},   // the kept style, cut at its NUL, written back
      {"", "L"},           // already the kept style: nothing written
      {"Companies", "S"},
      {"companies", "L"},  // the alias compares with case
      {"Companies", "S"},
      {"", "L"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.alias);
    module.SetNameParserStyle(objects.Application, s.alias);
    EXPECT_EQ(Style(), s.expected);
  }
  // Several calls found S in the registry, yet the kept style is still the user's own.
  EXPECT_EQ(module.keptStyle, "L");
  // The prefix comes from the first two parts of 11.0.5608.5606.
  EXPECT_EQ(module.keyPrefix, "Software\\Microsoft\\Office\\11.0\\Outlook\\");
  EXPECT_TRUE(events.Events().empty());
}

TEST_F(NameParserStyleTest, NothingIsWrittenWhenTheStyleAlreadyIsTheUsers) {
  UserStyle("11.0", std::string("L\0", 2));
  module.SetNameParserStyle(objects.Application, "");
  // A needless write would have left the single byte L, which this exact comparison would notice.
  EXPECT_EQ(Style(), std::string("L\0", 2)) << "the value stored with its NUL is left alone";
}

// If the style were read again at the second switch, F would become the kept style and stay in
// place.
TEST_F(NameParserStyleTest, TheKeptStyleIsReadOnceInTheSession) {
  UserStyle("11.0", "L");
  module.SetNameParserStyle(objects.Application, "Companies");
  UserStyle("11.0", "F");  // someone else changes it meanwhile
  module.SetNameParserStyle(objects.Application, "Contacts");
  EXPECT_EQ(Style(), "L");
}

// A version with fewer than two parts, or none at all, falls back to 9.0.
TEST_F(NameParserStyleTest, TheKeyFollowsTheFirstTwoPartsOfTheVersion) {
  struct Case {
    const char* name;
    Variant version;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"four parts", Variant("11.0.5608.5606"), "11.0"},
      {"two parts", Variant("12.0"), "12.0"},
      {"an empty version", Variant(""), "9.0"},
      {"one part", Variant("11"), "9.0"},
      {"no version to read", Variant::Nothing(), "9.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A module holds its kept style for the session, so each case needs a new one.
    modRegistry::RegistryModule fresh{events, tracer};
    // Nothing counts as an object, so this case removes the whole application instead of giving it
    // an odd version.
    if (c.version.IsObject()) {
      objects.Application = Variant::Nothing();
    } else {
      application->With("Version", c.version);
      objects.Application = Variant(application);
    }
    // The key has to exist under the expected version, since the module would not create it and S
    // would go nowhere.
    UserStyle(c.key, "L");
    fresh.SetNameParserStyle(objects.Application, "Companies");
    EXPECT_EQ(Style(c.key), "S");
    EXPECT_EQ(fresh.keyPrefix, "Software\\Microsoft\\Office\\" + c.key + "\\Outlook\\");
    UserStyle(c.key, "L");
  }
}

// Covers both directions: Companies has no key to write S to, and the empty alias then has no
// style to restore.
TEST_F(NameParserStyleTest, WithoutTheMailClientsKeyNothingIsCreatedOrReported) {
  module.SetNameParserStyle(objects.Application, "Companies");
  module.SetNameParserStyle(objects.Application, "");
  EXPECT_FALSE(env.Settings().KeyExists(Hive::CurrentUser, ContactKey("11.0")));
  EXPECT_TRUE(events.Events().empty());
  EXPECT_TRUE(env.User().Boxes().empty());
}

}  // namespace
}  // namespace qv::runtime::test
