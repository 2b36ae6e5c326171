// The names of the saved-view files: built from alias, save option and view
// name, read back, and refused when they would leave the views folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addin/folders/folder_view_files.h"
#include "platform/automation/error.h"

namespace qv::folders {
namespace {

// Builds view file names from tables of cases and reads them back. A name is the alias, "_Save_",
// the option, "_View_", the view's name and ".XML", with "/" in the view's name written as "_fs_"
// and "\" as "_bs_". The first table is checked in both directions, the second expects building to
// throw an AutomationError, and the third expects parsing to return no value.
struct ViewFileNameCase {
  const char* alias;
  std::int32_t saveOption;
  const char* view;
  const char* file;
};

class ViewFileNameTest : public ::testing::TestWithParam<ViewFileNameCase> {};

TEST_P(ViewFileNameTest, NamesTheFileAndReadsItBack) {
  const auto& c = GetParam();
  EXPECT_EQ(ViewFileName(c.alias, c.saveOption, c.view), c.file);
  // Parsing starts from the file name written in the table, not from the one just built, so the
  // two directions are checked independently.
  auto parts = ParseViewFileName(c.file);
  ASSERT_TRUE(parts.has_value()) << c.file;
  EXPECT_EQ(parts->alias, c.alias);
  EXPECT_EQ(parts->saveOption, c.saveOption);
  EXPECT_EQ(parts->viewName, c.view);
}

// With option 2, "A\B/C" becomes "A_bs_B_fs_C". "Wait." ends in one dot and is accepted although
// the finished name then contains "..", so a check for ".." has to look at the view's name and not
// at the whole file name.
INSTANTIATE_TEST_SUITE_P(
    Names, ViewFileNameTest,
    ::testing::Values(ViewFileNameCase{"Contacts", 0, "Active/Open", "Contacts_Save_0_View_Active_fs_Open.XML"},
                      ViewFileNameCase{"Tasks", 1, "Open/Closed", "Tasks_Save_1_View_Open_fs_Closed.XML"},
                      ViewFileNameCase{"Companies", 2, "A\\B/C", "Companies_Save_2_View_A_bs_B_fs_C.XML"},
                      ViewFileNameCase{"IPM.Note.Quorvel", 0, "By Owner", "IPM.Note.Quorvel_Save_0_View_By Owner.XML"},
                      ViewFileNameCase{"Company Contacts", 1, "Wait.", "Company Contacts_Save_1_View_Wait..XML"}));

struct RefusedViewCase {
  const char* alias;
  const char* view;
};

class RefusedViewFileTest : public ::testing::TestWithParam<RefusedViewCase> {};

TEST_P(RefusedViewFileTest, AnAliasOrNameThatWouldLeaveTheFolderIsRefusedWithAClearError) {
  const auto& c = GetParam();
  try {
    ViewFileName(c.alias, 0, c.view);
    // Reached when no exception was thrown; the failure is not fatal and names the pair that got
    // through.
    ADD_FAILURE() << "accepted '" << c.alias << "', '" << c.view << "'";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kBadViewFileName);
    EXPECT_NE(e.Description().find("cannot be saved"), std::string::npos) << e.Description();
    // The message has to quote the alias so the user can tell which folder is meant. An empty
    // alias is found at position 0 of any text, so that case rests on the two checks above.
    EXPECT_NE(e.Description().find(c.alias), std::string::npos) << e.Description();
  }
}

// A slash is refused in an alias but not in a view's name, where it is escaped instead. Both parts
// are refused when empty, when they hold ".." and when they hold a colon; a line break is tried in
// the view's name.
INSTANTIATE_TEST_SUITE_P(Refused, RefusedViewFileTest,
                         ::testing::Values(RefusedViewCase{"..\\..\\etc", "Open"}, RefusedViewCase{"../x", "Open"},
                                           RefusedViewCase{"/tmp/x", "Open"}, RefusedViewCase{"C:", "Open"},
                                           RefusedViewCase{"..", "Open"}, RefusedViewCase{"", "Open"},
                                           RefusedViewCase{"Tasks", ".."}, RefusedViewCase{"Tasks", "a..b"},
                                           RefusedViewCase{"Tasks", "C:x"}, RefusedViewCase{"Tasks", "a\nb"},
                                           RefusedViewCase{"Tasks", ""}));

struct UnreadableViewFileCase {
  const char* file;
};

class UnreadableViewFileTest : public ::testing::TestWithParam<UnreadableViewFileCase> {};

TEST_P(UnreadableViewFileTest, GivesNoView) { EXPECT_FALSE(ParseViewFileName(GetParam().file).has_value()); }

// The first name splits into three parts at its two "_View_" markers, so it is ambiguous and gives
// nothing. The others have a wrong extension, no save marker, an empty alias or an empty view
// name.
INSTANTIATE_TEST_SUITE_P(Unreadable, UnreadableViewFileTest,
                         ::testing::Values(UnreadableViewFileCase{"A_Save_0_View_B_View_C.XML"},
                                           UnreadableViewFileCase{"notes.txt"},
                                           UnreadableViewFileCase{"Contacts_View_Open.XML"},
                                           UnreadableViewFileCase{"Contacts_Save_0_View_Open.txt"},
                                           UnreadableViewFileCase{"_Save_0_View_Open.XML"},
                                           UnreadableViewFileCase{"Contacts_Save_0_View_.XML"}));

// The save marker and the extension match in lower case too, and the alias comes back as the file
// spells it, not corrected to "Contacts".
TEST(ViewFileParseTest, ReadsAnyCaseAndTakesTheLastCharacterBeforeTheViewAsTheOption) {
  auto lower = ParseViewFileName("contacts_save_2_View_Phone.xml");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(lower->alias, "contacts");
  EXPECT_EQ(lower->saveOption, 2);
  EXPECT_EQ(lower->viewName, "Phone");
  // An option that is no digit does not make the file unreadable: "x" is read as 0.
  auto noDigit = ParseViewFileName("Tasks_Save_x_View_Open.XML");
  ASSERT_TRUE(noDigit.has_value());
  EXPECT_EQ(noDigit->saveOption, 0);
}

}  // namespace
}  // namespace qv::folders
