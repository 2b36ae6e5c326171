// The "recordset FILE.xml" command of the program.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/ado/fields.h"
#include "platform/ado/print_command.h"
#include "platform/ado/recordset.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/ado/value_text.h"

namespace qv::ado {
namespace {

using testing::TempDir;

// The command is run in-process with string streams for its output and its errors, so that text
// and exit status can be compared exactly. A readable file gives a line for each field with name,
// type number and defined size, then a blank line, then the records with tabs between values.
// CommandValueText keeps that layout unambiguous by escaping the characters that would break it.
TEST(PrintCommand, PrintsFieldsThenRows) {
  TempDir dir;
  std::string path = dir.File("people.xml");
  auto rs = testing::People();
  rs->SetAbsolutePosition(3);
  rs->Delete();  // a pending deletion is not a row of the table
  rs->Save(Variant(path), adPersistXML);
  std::ostringstream out, err;
  EXPECT_EQ(PrintRecordsetCommand(path, out, err), 0);
  EXPECT_EQ(err.str(), "");
  // In the row of ID 6 the name is Null and printed as \N, while the city is empty text and leaves
  // nothing between its two tabs.
  EXPECT_EQ(out.str(),
            "ID\t3\t4\n"
            "Name\t200\t30\n"
            "City\t202\t20\n"
            "Born\t7\t8\n"
            "Active\t11\t2\n"
            "Score\t5\t8\n"
            "Amount\t6\t8\n"
            "\n"
            "1\tSmith\tLondon\t1970-04-10T00:00:00\tTrue\t12.5\t100\n"
            "2\tO'Malley\tParis\t1985-06-20T00:00:00\tFalse\t7\t50.25\n"
            "4\tM\xC3\xBCller\tBerlin\t\\N\tFalse\t99.75\t0\n"
            "5\tSmithers\tParis\t1970-04-10T12:30:00\tTrue\t3\t1000\n"
            "6\t\\N\t\t2000-02-29T00:00:00\tFalse\t12.5\t-5\n");
}

TEST(PrintCommand, EscapesTabsLineBreaksAndBackslashes) {
  // Currency counts ten-thousandths, so -15000 is -1.5. A time without a date falls on day zero of
  // the date type, 1899-12-30.
  const struct {
    int type;
    Variant value;
    const char* text;
  } cases[] = {
      {adVarWChar, Variant("a\tb\r\nc\\d"), "a\\tb\\r\\nc\\\\d"},
      {adVarWChar, Variant(""), ""},
      {adVarWChar, Variant::Null(), "\\N"},
      {adVarWChar, Variant("\\N"), "\\\\N"},  // text that looks like Null stays distinct
      {adBoolean, Variant(true), "True"},
      {adDBDate, testing::D("2024-01-31"), "2024-01-31T00:00:00"},
      {adDBTime, testing::D("07:08:09"), "1899-12-30T07:08:09"},
      {adCurrency, Variant(Currency{-15000}), "-1.5"},
      {adVarBinary, BytesToVariant("\x01\xAB"), "01ab"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandValueText(c.type, c.value), c.text) << c.text;
}

TEST(PrintCommand, UnreadableFilesGiveOneLineAndStatusOne) {
  TempDir dir;
  std::string bad = dir.File("bad.xml");
  testing::WriteFile(bad, "<xml><broken");
  // The three paths fail in different ways: no such file, XML that breaks off, and a data file
  // that the command must refuse.
  for (const std::string& path : {dir.File("missing.xml"), bad, testing::DataFile("bad/doctype.xml")}) {
    std::ostringstream out, err;
    EXPECT_EQ(PrintRecordsetCommand(path, out, err), 1) << path;
    EXPECT_EQ(out.str(), "") << path;
    std::string line = err.str();
    // This must stop the test: for an empty text, find gives npos and size() - 1 wraps round to
    // the same number, so the next check would pass.
    ASSERT_FALSE(line.empty());
    // The first line break is also the last character, which means exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_NE(line.find(path), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace qv::ado
