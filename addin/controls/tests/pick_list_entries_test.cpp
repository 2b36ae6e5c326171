/*
 * Checks the two steps that turn a stored pick list into rows: cutting the stored value into
 * entries, then cutting an entry into its shown text and its value. SplitPickListText handles
 * plain text, PickListEntriesOf accepts a Variant that may also be an array, Null or a number, and
 * ParsePickListEntry takes one entry. The functions are called directly, without a mail client or
 * a control.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/controls/pick_list_entries.h"

namespace qv::controls {
namespace {

using Entries = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Entries entries;
};

class PickListTextCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PickListTextCases, SplitsAsStored) { EXPECT_EQ(SplitPickListText(GetParam().text), GetParam().entries); }

// A semicolon anywhere makes it the only separator, so "Red;Green,Blue" has two entries; commas
// separate only when there is none. Blanks and empty entries are kept, yet an empty text gives no
// entry at all, not one empty entry.
INSTANTIATE_TEST_SUITE_P(Texts, PickListTextCases,
                         ::testing::Values(SplitCase{"Red,Green,Blue", {"Red", "Green", "Blue"}},
                                           SplitCase{"Red, Green", {"Red", " Green"}},
                                           SplitCase{"Red;Green;", {"Red", "Green", ""}},
                                           SplitCase{"Red;Green,Blue", {"Red", "Green,Blue"}},
                                           SplitCase{"France=FR;Germany=DE", {"France=FR", "Germany=DE"}},
                                           SplitCase{"Single", {"Single"}}, SplitCase{"", {}},
                                           SplitCase{";", {"", ""}}, SplitCase{",", {"", ""}}));

TEST(PickListEntries, ArrayElementsAreTheEntries) {
  // Array elements are already entries and are not split again, so "Red;x" stays whole. A Null
  // element becomes an empty entry and keeps its place, while a Null in place of the array gives
  // none.
  const Variant multi = Variant::MakeArray({Variant("Red;x"), Variant::Null(), Variant::Long(7), Variant("a,b")});
  EXPECT_EQ(PickListEntriesOf(multi), (Entries{"Red;x", "", "7", "a,b"}));
  EXPECT_TRUE(PickListEntriesOf(Variant()).empty());
  EXPECT_TRUE(PickListEntriesOf(Variant::Null()).empty());
  EXPECT_EQ(PickListEntriesOf(Variant("b;c;a")), (Entries{"b", "c", "a"}));
  EXPECT_EQ(PickListEntriesOf(Variant::Long(12)), (Entries{"12"}));
}

struct EntryCase {
  const char* entry;
  const char* text;
  const char* value;
  bool coded;
};

class PickListEntryCases : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PickListEntryCases, SplitsAtTheFirstEquals) {
  const PickListEntry e = ParsePickListEntry(GetParam().entry);
  EXPECT_EQ(e.text, GetParam().text);
  EXPECT_EQ(e.value, GetParam().value);
  EXPECT_EQ(e.coded, GetParam().coded);
}

// The value ends at a second "=", so "a=b=c" yields "b" and drops "c". The coded flag is needed to
// tell "x=" from "x", since both have an empty value.
INSTANTIATE_TEST_SUITE_P(Entries, PickListEntryCases,
                         ::testing::Values(EntryCase{"Germany=DE", "Germany", "DE", true},
                                           EntryCase{"a=b=c", "a", "b", true}, EntryCase{"plain", "plain", "", false},
                                           EntryCase{"=x", "", "x", true}, EntryCase{"x=", "x", "", true},
                                           EntryCase{" Green = G", " Green ", " G", true}));

}  // namespace
}  // namespace qv::controls
