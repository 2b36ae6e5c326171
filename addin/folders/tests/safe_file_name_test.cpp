// The one rule for names from elsewhere: whatever the name, the result is
// one plain name inside the folder it is put in.
#include <gtest/gtest.h>

#include <string>

#include "addin/folders/safe_file_name.h"

namespace qv::modQuorvel {
namespace {

struct SafeNameCase {
  std::string name;
  std::string safe;
};

class SafeFileNameTest : public ::testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeFileNameTest, AnyNameBecomesOneNameInTheFolder) {
  const std::string safe = SafeFileName(GetParam().name);
  EXPECT_EQ(safe, GetParam().safe);
  EXPECT_EQ(safe.find_first_of("/\\"), std::string::npos);
  EXPECT_NE(safe, ".");
  EXPECT_NE(safe, "..");
  EXPECT_LE(safe.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    ::testing::Values(SafeNameCase{"report.pdf", "report.pdf"}, SafeNameCase{"../../report.pdf", "____report.pdf"},
                      SafeNameCase{"/etc/passwd", "_etc_passwd"}, SafeNameCase{"C:\\Windows\\x.dll", "C__Windows_x.dll"},
                      SafeNameCase{"..", "_"}, SafeNameCase{".", "_"}, SafeNameCase{"", "_"}, SafeNameCase{"   ", "_"},
                      SafeNameCase{"a\r\nb\t.txt", "a__b_.txt"}, SafeNameCase{"CON", "_CON"},
                      SafeNameCase{"nul.txt", "_nul.txt"}, SafeNameCase{"com7.log", "_com7.log"},
                      SafeNameCase{"COM0", "COM0"}, SafeNameCase{"console.txt", "console.txt"},
                      SafeNameCase{"name. ", "name"}, SafeNameCase{"it's.doc", "it's.doc"},
                      SafeNameCase{std::string(300, 'x') + ".pdf", std::string(196, 'x') + ".pdf"},
                      // A cut never splits a character of several bytes ("é" is two).
                      SafeNameCase{std::string(195, 'a') + "\xC3\xA9" + "bbbb.txt", std::string(195, 'a') + ".txt"}));

}  // namespace
}  // namespace qv::modQuorvel
