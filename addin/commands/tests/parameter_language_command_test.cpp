// The main menu's parameter-language entry through the dispatcher's chain:
// from English to the working language and back, No, a folder that cannot
// be emptied (the language, the entry and the setting stay as they were),
// and a user without the "delete all" right on the "Parameters" folder.
#include "addin/commands/parameter_language_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/commands/command_bar_button.h"
#include "addin/commands/tests/ignored_clicks.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::commands {
namespace {

using runtime::test::FakeObject;
using runtime::test::FakeWrapper;

// The "Parameters" folder with `items` items, of which the first `deletable`
// can be deleted; the session's flag and setting.
struct RebuildSession : ParameterLanguageServices {
  std::string working = "Deutsch";
  bool deleteAll = true;
  long items = 12;
  long deletable = 12;
  std::optional<bool> multiLanguage;
  std::optional<std::string> setting;
  int deletions = 0;
  std::string WorkingLanguage() override { return working; }
  bool MayDeleteEveryParameter() override { return deleteAll; }
  long DeleteParameters() override {
    while (items > 0 && deletable > 0) {
      --items;
      --deletable;
      ++deletions;
    }
    return items;
  }
  void SetMultiLanguage(bool english) override { multiLanguage = english; }
  void SaveParametersLanguage(const std::string& language) override { setting = language; }
};

class ParameterLanguageTest : public runtime::test::RuntimeTest {
 protected:
  ParameterLanguageTest() {
    dispatcher.Register(ChainCommandName::kParametersLanguage, command);
    translator.translate = [](const std::string& text) {
      return text == kParametersActive ? std::string("Parameter aktiv") : text;
    };
  }

  // A click on the entry with that Tag and caption; the entry as the click
  // left it.
  std::shared_ptr<FakeObject> Click(const std::string& tag, const std::string& caption) {
    auto control = FakeObject::Make("CommandBarButton");
    control->With("Tag", Variant(tag)).With("Id", Variant::Long(1)).With("Caption", Variant(caption));
    auto owner = FakeWrapper::Make("clsExplorer");
    auto wrapper = std::make_shared<CommandBarButton>(clicks, services, alive);
    wrapper->SetObject(Variant(ObjectPtr(control)));
    wrapper->KeepParent(Variant(ObjectPtr(owner)));
    bool cancel = false;
    ButtonClick click(*wrapper, Variant(ObjectPtr(control)), cancel);
    dispatcher.Dispatch(click);
    EXPECT_FALSE(cancel);
    return control;
  }
  static std::string Question(const std::string& language) {
    return std::string(kParametersQuestionHead) + language + kParametersQuestionTail;
  }

  test::IgnoredClicks clicks;
  NoWrapperServices services;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  RebuildSession rebuild;
  ParameterLanguageCommand command{boxes, translator, rebuild};
  GeneralDispatcher dispatcher{tracer, boxes};
};

// Yes: the folder emptied, the flag, the entry and the setting turned to the
// other language, and the restart asked for. Only the Tag's last seven
// characters count, in any case.
TEST_F(ParameterLanguageTest, YesSwitchesToTheOtherLanguageAndAsksForARestart) {
  struct Case {
    const char* tag;
    const char* target;
    bool english;  // the flag afterwards
  };
  const Case cases[] = {
      {"Parameters Language: English", "Deutsch", false},
      {"Parameters Language: ENGLISH", "Deutsch", false},
      {"Parameters Language: Deutsch", "English", true},
      {"Parameters Language: Français", "English", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    rebuild = RebuildSession();
    const auto before = env.User().Boxes().size();
    env.User().ExpectBox(Question(c.target)).Press("&Yes");
    env.User().ExpectBox(kParametersRestart).Answer(1);
    const auto entry = Click(c.tag, "whatever");
    env.User().Verify();
    EXPECT_EQ(rebuild.items, 0);
    EXPECT_EQ(rebuild.multiLanguage, c.english);
    EXPECT_EQ(rebuild.setting, std::string(c.target));
    EXPECT_EQ(entry->Value("Tag").ToString(), std::string(kParametersLanguagePrefix) + c.target);
    EXPECT_EQ(entry->Value("Caption").ToString(), std::string(c.target) + " Parameter aktiv");
    ASSERT_EQ(env.User().Boxes().size() - before, 2u);
    EXPECT_EQ(env.User().Boxes()[before].request.style, 292) << "Yes and No, question, No the default";
    EXPECT_EQ(env.User().Boxes()[before].request.title, "Quorvel");
    EXPECT_EQ(env.User().Boxes()[before + 1].request.style, 64) << "information";
    EXPECT_EQ(dispatcher.LastLeavingRow(), 0) << "the chain goes on and nothing later matches";
  }
}

// What stays as it was: after No; after a deletion that stopped on the way
// (the mend: no flag, entry, setting or restart, but a message saying so);
// and for a user who may not delete every parameter (nothing deleted).
TEST_F(ParameterLanguageTest, NoAFolderNotEmptiedAndAUserWithoutDeleteAllChangeNothingElse) {
  struct Case {
    const char* name;
    bool deleteAll;
    long deletable;
    std::vector<std::string> boxes;  // the texts shown, in order
    const char* answer;              // to the question, when it is asked
    int deletions;
  };
  const std::string notEmptied =
      std::string(kParametersNotEmptiedHead) + "7" + kParametersNotEmptiedTail;
  const Case cases[] = {
      {"No", true, 12, {Question("Deutsch")}, "&No", 0},
      {"the fifth item cannot be deleted", true, 5, {Question("Deutsch"), notEmptied}, "&Yes", 5},
      {"no right to delete every item", false, 12, {kParametersNotYours}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild = RebuildSession();
    rebuild.deleteAll = c.deleteAll;
    rebuild.deletable = c.deletable;
    const auto boxesBefore = env.User().Boxes().size();
    if (c.answer) env.User().ExpectBox(Question("Deutsch")).Press(c.answer);
    for (const auto& text : c.boxes) {
      if (text != Question("Deutsch")) env.User().ExpectBox(text).Answer(1);
    }
    const auto entry = Click("Parameters Language: English", "English Parameters currently active");
    env.User().Verify();
    std::vector<std::string> shown;
    for (auto i = boxesBefore; i < env.User().Boxes().size(); ++i) shown.push_back(env.User().Boxes()[i].request.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(rebuild.deletions, c.deletions);
    EXPECT_FALSE(rebuild.multiLanguage.has_value());
    EXPECT_FALSE(rebuild.setting.has_value());
    EXPECT_EQ(entry->Value("Tag").ToString(), "Parameters Language: English");
    EXPECT_EQ(entry->Value("Caption").ToString(), "English Parameters currently active");
  }
}

}  // namespace
}  // namespace qv::commands
