// A text shown again and again with other values (a run's status line) is
// translated once for its fixed text: each line must read as translating it
// on its own gives it, and the table must learn what it learns that way,
// whatever the translation does with the placeholders, and after a switch
// of language once the kept translations are forgotten.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addin/parameters/cls_language.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/test_support/language_test_support.h"
#include "addin/parameters/translate.h"
#include "addin/runtime/repeated_text_translation.h"

namespace qv::modLanguage::test {
namespace {

const std::vector<Row> kRepeatedFrench = {
    English("Synchronizing {var} of {var} Contact(s).", "français", "Synchronisation de {var} sur {var} contact(s)."),
    English("Updated ({var})", "français", "Mis à jour ({var})"),
    English("One {var}", "français", "Un {var} et {var}"),       // more marks than values
    English("Only {var}", "français", "Seulement"),               // none
    English("Quoted {var}", "français", "L''article {var}"),       // a doubled apostrophe
    English("Untranslated {var} here"),                            // nobody translated it yet
    English("Open", "français", "Ouvrir"),
};

// Texts as a run shows them, each with several values.
const std::vector<std::vector<std::string>> kRepeatedLines = {
    {"Synchronizing {1} of {3} Contact(s).", "Synchronizing {2} of {3} Contact(s).",
     "Synchronizing {3} of {3} Contact(s)."},
    {"Updated ({0})", "Updated ({12})", "Updated ({})"},
    {"One {1}", "One {2}"},
    {"Only {1}", "Only {2}"},
    {"Quoted {a}", "Quoted {b}"},
    {"Untranslated {1} here", "Untranslated {2} here"},
    {"A text the table learns {1}", "A text the table learns {2}"},
    {"Two {1}{2} together", "Two {3}{4} together"},
    {"Open", "Open"},
    {"Unclosed {1", "Unclosed {2"},
    {"{1}", "{2}"},
};

class RepeatedTextTranslationTest : public LanguageTest {
 protected:
  void Start() {
    WriteTable("français.xml", kRepeatedFrench);
    WriteTable("testuser.xml", kRepeatedFrench);
    CreateGlobalLanguage();
    ASSERT_TRUE(GlobalLanguage() && GlobalLanguage()->rs());
  }
  std::vector<Row> Working() { return RowsOf(*GlobalLanguage()->rs()); }

  // Every line through `translate`, and the working table afterwards.
  std::pair<std::vector<std::string>, std::vector<Row>> Shown(
      const std::function<std::string(const std::string&)>& translate) {
    FreshSession();
    Start();
    std::vector<std::string> shown;
    for (const auto& lines : kRepeatedLines) {
      for (const std::string& line : lines) shown.push_back(translate(line));
    }
    return {shown, Working()};
  }
};

TEST_F(RepeatedTextTranslationTest, EachLineReadsAsTranslatingItAloneAndTheTableLearnsTheSame) {
  const auto [plainShown, plainLearned] = Shown([&](const std::string& line) {
    return SessionTranslator(Session()).Translate(line);
  });
  std::unique_ptr<SessionTranslator> translator;
  std::unique_ptr<runtime::RepeatedTextTranslation> repeated;
  const auto [shown, learned] = Shown([&](const std::string& line) {
    if (!repeated) {
      translator = std::make_unique<SessionTranslator>(Session());
      repeated = std::make_unique<runtime::RepeatedTextTranslation>(*translator);
    }
    return repeated->Translate(line);
  });
  ASSERT_EQ(shown.size(), plainShown.size());
  std::size_t at = 0;
  for (const auto& lines : kRepeatedLines) {
    for (const std::string& line : lines) {
      EXPECT_EQ(shown[at], plainShown[at]) << line;
      ++at;
    }
  }
  EXPECT_EQ(learned, plainLearned);
  EXPECT_EQ(shown.front(), "Synchronisation de 1 sur 3 contact(s).");
}

TEST_F(RepeatedTextTranslationTest, ForgottenTranslationsFollowASwitchOfLanguage) {
  WriteTable("italiano.xml", {English("Updated ({var})", "italiano", "Aggiornati ({var})")});
  Start();
  SessionTranslator translator(Session());
  runtime::RepeatedTextTranslation repeated(translator);
  EXPECT_EQ(repeated.Translate("Updated ({1})"), "Mis à jour (1)");
  ASSERT_TRUE(SwitchLanguage("italiano"));
  EXPECT_EQ(repeated.Translate("Updated ({2})"), "Mis à jour (2)") << "kept until forgotten";
  repeated.Forget();
  EXPECT_EQ(repeated.Translate("Updated ({3})"), "Aggiornati (3)");
  EXPECT_EQ(repeated.Translate("Updated ({3})"), translator.Translate("Updated ({3})"));
}

}  // namespace
}  // namespace qv::modLanguage::test
