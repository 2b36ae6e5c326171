// Singular, Plural and ReplaceAll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/runtime/text_utils.h"
#include "addin/runtime/word_forms.h"
#include "addin/runtime/test_support/runtime_test_support.h"

namespace qv::runtime::test {
namespace {

struct WordCase {
  std::string text;
  std::string expected;
};

class TextUtilitiesTest : public RuntimeTest {};

TEST_F(TextUtilitiesTest, Singular) {
  const std::vector<WordCase> cases = {
      {"Contact Companies", "Contact Company"},
      {"Companies", "Company"},
      {"Addresses", "Address"},
      {"Cases", "Case"},
      {"Notes", "Note"},
      {"Boxes", "Boxe"},
      {"Contacts", "Contact"},
      {"Calendars", "Appointment"},
      {"Calendar", "Appointment"},
      {"CALENDARS", "CALENDARS"},  // upper-case endings are not recognised
      {"calendar", "Appointment"},
      {"COMPANIES", "COMPANIES"},
      {"E-Mail", "E-Mail"},
      {"Field Changes", "Field Change"},
      {"  Tasks  ", "Task"},            // outer blanks go
      {"Open  Items", "Open  Item"},    // every single space splits, so a double space stays
      {"My Calendars", "My Calendar"},  // only the whole text becomes "Appointment"
      {"Task\tLists", "Task\tList"},      // a tab does not split: one word
      {" Calendars", "Appointment"},
      {"Users ", "User"},
      {"s", ""},
      {"", ""},
      {"   ", ""},
  };
  for (const WordCase& c : cases) EXPECT_EQ(modQVL::Singular(tracer, boxes, c.text), c.expected) << "[" << c.text << "]";
}

TEST_F(TextUtilitiesTest, Plural) {
  const std::vector<WordCase> cases = {
      {"Activity", "Activities"},
      {"Contact", "Contacts"},
      {"and", "and"},
      {"To", "To"},
      {"OR", "OR"},
      {" and ", " and "},  // compared trimmed, returned as given
      {"d", "d"},           // the ends of "to", "and" and "or" stay too
      {"nd", "nd"},
      {"", ""},
      {"Calendar", "Appointments"},
      {"Calendars", "Calendars"},
      {"Day", "Daies"},
      {"CITY", "CITies"},
      {"Notes", "Notes"},
      {"Address", "Address"},
      {"Contact Person", "Contact Persons"},  // one word: only the end changes
      {"Contact ", "Contact s"},
  };
  for (const WordCase& c : cases) EXPECT_EQ(modQVL::Plural(tracer, c.text), c.expected) << "[" << c.text << "]";
}

TEST_F(TextUtilitiesTest, ReplaceAll) {
  struct Case {
    std::string text, search, replacement, expected;
  };
  const std::vector<Case> cases = {
      {"a;;;b", ";;", ";", "a;b"},
      {"a;;;;;;;;b;;c", ";;", ";", "a;b;c"},
      {"a b  c", " ", "", "abc"},
      {"K1;K2;K1;K3", "K1;", "", "K2;K3"},
      {"xAbCx", "abc", "-", "x-x"},  // the search ignores case
      {"aaab", "ab", "b", "b"},      // occurrences made by a pass are replaced by the next
      {"", ";;", ";", ""},
      {"abc", "", "x", ""},          // an empty search text gives the empty text
      {"abc", "z", "", "abc"},
      // A replacement as long as the searched text, or longer, is made in one
      // pass: repeating would never end.
      {"a;b", ";", ";;", "a;;b"},
      {"xx", "x", "X", "XX"},
      {"abb", "ab", "baaa", "baaab"},
      {"aab", "ab", "ba", "aba"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modQVL::ReplaceAll(tracer, boxes, c.text, c.search, c.replacement), c.expected)
        << c.text << " / " << c.search << " / " << c.replacement;
  }
}

}  // namespace
}  // namespace qv::runtime::test
