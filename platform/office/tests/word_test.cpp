// Word through automation: each application is a process of its own, and a
// template's bars change only when the document it was opened as is saved.
#include "platform/office/word.h"

#include "platform/automation/error.h"
#include "platform/office/test_support/office_fixture.h"
#include "platform/windows/processes.h"

namespace qv::office::testing {
namespace {

class WordAutomation : public OfficeTest {
 protected:
  std::shared_ptr<WordInstallation> word = std::make_shared<WordInstallation>();
  win::Processes& processes = loop.GetDesktop().GetProcesses();

  std::size_t WordProcesses() const {
    std::size_t n = 0;
    for (const auto& p : processes.List()) n += EqualsNoCase(p.name, "WINWORD.EXE") ? 1 : 0;
    return n;
  }
};

TEST_F(WordAutomation, CreateObjectNeedsTheInstallation) {
  {
    auto installed = word->Install();
    Variant app = Variant(CreateObject("Word.Application"));
    EXPECT_EQ(GetMember(app, "Name").ToString(), "Microsoft Word");
  }
  try {
    CreateObject("Word.Application");
    ADD_FAILURE() << "Word is not installed once the guard has gone";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
  }
}

TEST_F(WordAutomation, EachApplicationIsAProcessUntilItQuits) {
  auto installed = word->Install();
  Variant first = Variant(CreateObject("Word.Application"));
  Variant second = Variant(CreateObject("Word.Application"));
  EXPECT_EQ(WordProcesses(), 2u);
  CallMember(first, "Quit", {Variant(false)});
  EXPECT_EQ(WordProcesses(), 1u);
  EXPECT_TRUE(processes.EndRequests().empty()) << "quitting is no termination request";
  try {
    GetMember(first, "Templates");
    ADD_FAILURE() << "a Word that quit answers nothing";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 462);
  }
  second = Variant::Nothing();
  EXPECT_EQ(WordProcesses(), 1u) << "letting go without Quit leaves Word running";
  EXPECT_EQ(word->ApplicationsStarted(), 2);
}

TEST_F(WordAutomation, TemplateBarsChangeOnlyWhenTheDocumentIsSaved) {
  auto installed = word->Install();
  auto open = [&] {
    Variant app = Variant(CreateObject("Word.Application"));
    Variant templates = GetMember(app, "Templates");
    EXPECT_EQ(GetMember(templates, "Count").ToLong(), 1);
    Variant normal = CallMember(templates, "Item", {Variant(1)});
    EXPECT_EQ(GetMember(normal, "Name").ToString(), "Normal.dot");
    return std::make_pair(app, CallMember(normal, "OpenAsDocument", {}));
  };

  auto [app, doc] = open();
  Variant bars = GetMember(doc, "CommandBars");
  Variant bar = CallMember(bars, "Add", {Variant("Quorvel"), Variant(1), Variant(false), Variant(false)});
  Variant button = CallMember(GetMember(bar, "Controls"), "Add", {Variant(1)});
  LetMember(button, "Caption", Variant("Quorvel Links"));
  LetMember(button, "Tag", Variant("QV Link to"));
  LetMember(bar, "Visible", Variant(true));
  CallMember(app, "Quit", {Variant(false)});
  EXPECT_TRUE(word->NormalTemplate()->savedBars.empty()) << "not saved: the template is as it was";

  auto [app2, doc2] = open();
  bar = CallMember(GetMember(doc2, "CommandBars"), "Add", {Variant("Quorvel"), Variant(1), Variant(false), Variant(false)});
  button = CallMember(GetMember(bar, "Controls"), "Add", {Variant(1)});
  LetMember(button, "Tag", Variant("QV Link to"));
  LetMember(bar, "Visible", Variant(true));
  CallMember(doc2, "Save", {});
  CallMember(app2, "Quit", {Variant(false)});
  EXPECT_EQ(WordInstallation::SavedBarNames(*word->NormalTemplate()), std::vector<std::string>{"Quorvel"});
  EXPECT_EQ(word->NormalTemplate()->saves, 1);

  auto [app3, doc3] = open();
  Variant again = CallMember(GetMember(doc3, "CommandBars"), "Item", {Variant("Quorvel")});
  EXPECT_TRUE(GetMember(again, "Visible").ToBool());
  Variant first = CallMember(GetMember(again, "Controls"), "Item", {Variant(1)});
  EXPECT_EQ(GetMember(first, "Tag").ToString(), "QV Link to");
  CallMember(again, "Delete", {});
  CallMember(doc3, "Save", {});
  EXPECT_TRUE(word->NormalTemplate()->savedBars.empty());
  CallMember(app3, "Quit", {Variant(false)});
}

TEST_F(WordAutomation, TemplatesWithoutANormalOneOrAnUnreadableName) {
  word->Templates().clear();
  word->AddTemplate("Letter.dot");
  word->AddTemplate("NORMAL.DOT")->nameUnreadable = true;
  EXPECT_TRUE(word->NormalTemplate());
  auto installed = word->Install();
  Variant app = Variant(CreateObject("Word.Application"));
  Variant templates = GetMember(app, "Templates");
  EXPECT_EQ(GetMember(CallMember(templates, "Item", {Variant(1)}), "Name").ToString(), "Letter.dot");
  try {
    GetMember(CallMember(templates, "Item", {Variant(2)}), "Name");
    ADD_FAILURE() << "the damaged template's name cannot be read";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::E_FAIL);
  }
  EXPECT_THROW(CallMember(templates, "Item", {Variant(3)}), AutomationError);
  CallMember(app, "Quit", {});
}

TEST_F(WordAutomation, AnApplicationWhoseProcessWasEndedAnswersNothing) {
  auto installed = word->Install();
  auto app = std::dynamic_pointer_cast<WordApplication>(CreateObject("Word.Application"));
  ASSERT_TRUE(app);
  EXPECT_TRUE(processes.EndProcess(app->ProcessId()));
  EXPECT_FALSE(app->Running());
  EXPECT_THROW(app->Quit(), AutomationError);
}

}  // namespace
}  // namespace qv::office::testing
