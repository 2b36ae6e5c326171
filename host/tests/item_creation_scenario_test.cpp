// New items made by a script through the program's ClientObject in the
// folders of the shipped default folder set, each with its folder's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/commands.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

// Answers to the setup wizard's windows, which a run on a new profile meets first; they have to
// lead the script, before any command that needs the folder set.
constexpr const char* kCreationScenarioWizard =
    "pick lstOptions #2\n"
    "click cmdNext\n"
    "Yes\n"
    "click cmdNext\n"
    "click cmdCancel\n";

class ItemCreationScenario : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
  };
  // Calls the program's Main in this process with string streams, so the output can be searched
  // afterwards. The profile path is the same for each call within one test.
  Result Run(const std::string& script) {
    auto file = folder.Write("run.txt", script);
    std::ostringstream out, err;
    int status = Main({"--profile", (folder.Path() / "profile").string(), "--script", file.string()}, out, err);
    return {status, out.str(), err.str()};
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // GoogleTest builds a new fixture object for each test, so no test starts on a profile another
  // has used.
  qv::testing::TempFolder folder{"item-creation-scenario"};
};

TEST_F(ItemCreationScenario, AScriptMakesItemsWithTheirFoldersFormsAndShowsThemWhenAsked) {
  auto r = Run(std::string(kCreationScenarioWizard) +
               "eval Application.ClientObject.CreateNewItem(\"Companies\").MessageClass\n"
               "eval Application.ClientObject.CreateNewItem(\"Tasks\", False).MessageClass\n"
               "eval TypeName(Application.ClientObject.CreateNewItem(\"No Such Folder\"))\n"
               "eval TypeName(Application.ClientObject.CreateNewItem(\"Contacts\", True))\n"
               "windows\n"
               "close discard\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "= IPM.Contact.QVCompany\n")) << r.out << r.err;
  EXPECT_TRUE(Has(r.out, "= IPM.Task.QVTask\n")) << r.out;
  // The echoed command is part of the match because the Contacts call prints "= Nothing" too.
  EXPECT_TRUE(Has(r.out, "CreateNewItem(\"No Such Folder\"))\n= Nothing\n")) << "no folder, no message:\n" << r.out;
  // The contact's window may first show the status of its tab page's folder.
  const std::string shown = "CreateNewItem(\"Contacts\", True))\n";
  const std::size_t asked = r.out.find(shown);
  // Has to stop the test here: npos plus the length would wrap round to a small offset and cut out
  // unrelated text.
  ASSERT_NE(asked, std::string::npos) << r.out;
  const std::string answer = r.out.substr(asked + shown.size(), r.out.find("> windows", asked) - asked - shown.size());
  // The answer either follows other printed lines or comes first; rfind at position 0 tests only
  // the start of the text.
  EXPECT_TRUE(Has(answer, "\n= Nothing\n") || answer.rfind("= Nothing\n", 0) == 0) << answer;
  EXPECT_TRUE(Has(r.out, "Untitled - Contact")) << "the new contact's window is open:\n" << r.out;
}

}  // namespace
}  // namespace qv::host
