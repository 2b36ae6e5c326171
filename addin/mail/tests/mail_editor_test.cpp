// Whether the client uses Word as its mail editor, from its per-user option
// under the key of its version.
#include "addin/mail/mail_editor.h"

#include <gtest/gtest.h>

#include "addin/runtime/event_log.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/windows/settings.h"

namespace qv::modQVL {
namespace {

using win::Hive;
using win::RegValue;

// Writes the EditorPreference value under a version's key in the test settings and asks
// WordAsMailEditor about a fake client that reports a version. The client's version text picks the
// key, and the value found there decides the answer. Settings last through a test, so the order of
// Prefer and the checks matters.
class MailEditorTest : public runtime::test::RuntimeTest {
 protected:
  Variant Client(const std::string& version) {
    auto application = runtime::test::FakeObject::Make("Application");
    application->With("Version", Variant(version));
    return Variant(std::static_pointer_cast<Object>(application));
  }
  // Takes the short version that names the key, such as 12.0, whereas Client takes the full text,
  // such as 12.0.4518.1014. The key is created before the value is set in it.
  void Prefer(const std::string& version, const RegValue& value) {
    const std::string key = "Software\\Microsoft\\Office\\" + version + "\\Outlook\\Options\\Mail";
    env.Settings().CreateKey(Hive::CurrentUser, key);
    ASSERT_TRUE(env.Settings().SetValue(Hive::CurrentUser, key, "EditorPreference", value));
  }
  runtime::EventLog events;
  modRegistry::RegistryModule registry{events, tracer};
};

TEST_F(MailEditorTest, TheVersionTextNamesTheKey) {
  // The key keeps the first two numbers of the version. Text without a point, 12 as much as an
  // empty one, falls back to 9.0.
  const std::pair<std::string, std::string> cases[] = {
      {"11.0.5608.0", "11.0"}, {"12.0.4518.1014", "12.0"}, {"9.0", "9.0"}, {"12", "9.0"}, {"", "9.0"}};
  for (const auto& [text, key] : cases) EXPECT_EQ(MailEditorVersionKey(text), key) << text;
}

TEST_F(MailEditorTest, OnlyTheWordValuesOfTheOptionMeanWord) {
  struct Case {
    // The values match exactly: 65537 means Word but 65536 does not, and neither do 1 and 262145,
    // so testing for an odd number would not do.
    std::uint32_t value;
    bool word;
  } cases[] = {{65537, true}, {131073, true}, {196609, true}, {131072, false}, {65536, false},
               {1, false},    {0, false},     {262145, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Prefer("12.0", RegValue::Dword(c.value));
    EXPECT_EQ(WordAsMailEditor(registry, tracer, Client("12.0.4518.1014")), c.word);
  }
  EXPECT_TRUE(IsWordEditorPreference(Variant(" 65537 "))) << "outer spaces do not count";
}

TEST_F(MailEditorTest, EachVersionReadsItsOwnKeyAndAMissingValueIsTheClientsEditor) {
  // Has to run before the first Prefer, while no version has a value.
  EXPECT_FALSE(WordAsMailEditor(registry, tracer, Client("9.0.0.2711"))) << "no value at all";
  Prefer("9.0", RegValue::Dword(131073));
  EXPECT_TRUE(WordAsMailEditor(registry, tracer, Client("9.0.0.2711")));
  EXPECT_TRUE(WordAsMailEditor(registry, tracer, Client("9"))) << "a version without a point reads 9.0";
  EXPECT_FALSE(WordAsMailEditor(registry, tracer, Client("11.0.5608.0"))) << "11.0 has no value";
  // Reads what the call just above left in the registry module, so no other call may come between
  // them.
  EXPECT_EQ(registry.keyPrefix, "Software\\Microsoft\\Office\\11.0\\Outlook\\Options\\");
  EXPECT_TRUE(WordAsMailEditor(registry, tracer, Variant::Nothing())) << "no client: the key under 9.0";
}

}  // namespace
}  // namespace qv::modQVL
