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
