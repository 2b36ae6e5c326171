// The attachment stripping's rules: which attachments the chooser's list
// takes, the extension a stored name is typed by, and the free name of a
// folder that never writes over a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "addin/mail/attachment_stripping.h"
#include "platform/windows/private_temp_folder.h"

namespace qv::mail {
namespace {

struct ChoiceCase {
  const char* list;
  const char* name;
  bool chosen;
};

class AttachmentChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AttachmentChoiceTest, WholeEntriesOfTheListAreChosen) {
  EXPECT_EQ(AttachmentChosen(GetParam().list, GetParam().name), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, AttachmentChoiceTest,
    ::testing::Values(ChoiceCase{"report.doc;", "REPORT.DOC", true},
                      // The person ticked only annual-report.doc: report.doc stays in the mail.
                      ChoiceCase{"annual-report.doc;", "report.doc", false},
                      ChoiceCase{"a.doc;report.doc;", "report.doc", true}, ChoiceCase{"report.doc", "report.doc", false},
                      ChoiceCase{"", "report.doc", false}, ChoiceCase{"o'neil.txt;", "o'neil.txt", true}));

TEST(StoredNameExtensionTest, TheExtensionIsWhatFollowsTheLastDot) {
  // "docx" of the last four characters is no key of the registered types.
  EXPECT_EQ(StoredNameExtension("report.docx"), ".docx");
  EXPECT_EQ(StoredNameExtension("C:\\docs\\report.v2.pdf"), ".pdf");
  EXPECT_EQ(StoredNameExtension("/docs.d/README"), "");
  EXPECT_EQ(StoredNameExtension("a.b"), ".b");
}

TEST(FreeNameInTest, NumberedNamesAndNoneWhenAllAreTaken) {
  win::PrivateTempFolder folder("quorvel-test-");
  const std::string dir = folder.Path().string();
  auto touch = [&](const std::string& name) { std::ofstream(folder.File(name)) << "x"; };
  EXPECT_EQ(FreeNameIn(dir, "a.txt"), "a.txt");
  touch("a.txt");
  EXPECT_EQ(FreeNameIn(dir, "a.txt"), "a(2).txt");
  touch("a(2).txt");
  EXPECT_EQ(FreeNameIn(dir, "a.txt"), "a(3).txt");
  for (int n = 3; n <= 100; ++n) touch("a(" + std::to_string(n) + ").txt");
  EXPECT_EQ(FreeNameIn(dir, "a.txt"), "") << "every numbered name is taken: no name, no overwrite";
  EXPECT_EQ(FreeNameIn(dir, "README"), "README");
  touch("README");
  EXPECT_EQ(FreeNameIn(dir, "README"), "README(2)");
}

}  // namespace
}  // namespace qv::mail
