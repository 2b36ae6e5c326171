#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/text.h"

namespace qv::mapi {
namespace {

int FoldedOrderOfCopies(const std::string& a, const std::string& b) {
  const std::string x = FoldCase(a), y = FoldCase(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// The fold itself, which both the copies and the comparison in place use.
TEST(FoldedOrder, FoldsAsciiCapitalsAndTheLatinOneLetters) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"", ""},
      {"Smith-JONES 42", "smith-jones 42"},
      {"@[`{", "@[`{"},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},  // ÉTÉ
      {"\xC3\x80\xC3\x9E", "\xC3\xA0\xC3\xBE"},    // the first and last folded
      {"\xC3\x97\xC3\x9F", "\xC3\x97\xC3\x9F"},    // the multiplication sign, sharp s
      {"\xC3" "A", "\xC3" "A"},                // a byte after C3 is never a lead or a capital
      {"\xC3\xC3\x80", "\xC3\xC3\x80"},            // the second C3 is the first one's pair
      {"A\xC3", "a\xC3"},                       // a lead byte at the end
      {"\xC4\x80", "\xC4\x80"},                    // beyond Latin-1: as it is
      // Keys longer than a machine word, all ASCII and with a letter past it.
      {"0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D-XYZ@[", "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d-xyz@["},
      {"0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D\xC3\x89Z", "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d\xC3\xA9z"},
      {"\xC3\x89" "0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D", "\xC3\xA9" "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
  }
}

// Every pair of a set of texts that differ in case, in the two-byte Latin-1
// letters, in a lone or closing lead byte, in length and in bytes past 0x7F:
// the comparison made in place orders them as the folded copies do.
TEST(FoldedOrder, OrdersAsTheFoldedCopiesDo) {
  const std::vector<std::string> texts = {
      "",
      "a",
      "A",
      "ab",
      "AB",
      "aB",
      "abc",
      "Z",
      "[",
      "`",
      "Smith",
      "SMITH",
      "smith ",
      "\xC3\x89t\xC3\xA9",          // Été
      "\xC3\xA9t\xC3\xA9",          // été
      "\xC3\x97",                   // the multiplication sign, not a letter
      "\xC3\xB7",                   // the division sign
      "\xC3",                       // a lead byte at the end
      "a\xC3",
      "\xC3\xC3\x80",               // a lead byte taken as the second of its pair
      "\xC3\x9E",
      "\xC3\x9F",
      "\xC3\xBE",
      "\xC4\x80",
      "\x7F",
      "\x80",
      "\xFF",
      "0A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D",
      "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d",
      "0a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5e",
  };
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      SCOPED_TRACE("'" + a + "' against '" + b + "'");
      EXPECT_EQ(CompareFolded(a, b), FoldedOrderOfCopies(a, b));
      EXPECT_EQ(EqualsFolded(a, b), FoldCase(a) == FoldCase(b));
    }
  }
}

}  // namespace
}  // namespace qv::mapi
