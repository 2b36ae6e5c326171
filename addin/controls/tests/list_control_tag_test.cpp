/*
 * Checks how the Tag string of a list control becomes the settings its list is loaded from, and
 * how the prefix reader cuts such strings into parts. The table cases pass a Tag through
 * ReadListControlTag and hand the result to ListSourceOf, which chooses where the rows come from.
 * The plain tests after them run the prefix reader on small key arrays of their own, where the
 * order of the keys and the skip stored with a key decide what matches and where the value begins.
 * The tests share constants only, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "addin/controls/list_control_tag.h"
#include "addin/controls/tag_prefix_keys.h"

namespace qv::controls {
namespace {

// The list keys of a combo box's or list box's Tag, read by prefix.
struct ListTagCase {
  const char* tag;
  ListControlTag expected;
  ListSourceKind source;
};

// The braced return fills ListControlTag by position, so this parameter order has to follow the
// order there. Seven of the arguments are strings, so a swapped pair would still compile and only
// show as a failing case.
ListControlTag Tag(std::string pickList, std::string field, std::string connection, std::string records,
                   std::string bound, std::string folder, std::string restriction, bool sorted, bool journal) {
  return {std::move(pickList), std::move(field),       std::move(connection), std::move(records), std::move(bound),
          std::move(folder),   std::move(restriction), sorted,                journal};
}

class ListControlTagCases : public ::testing::TestWithParam<ListTagCase> {};

TEST_P(ListControlTagCases, ReadsTheListKeysByPrefix) {
  const ListTagCase& c = GetParam();
  const ListControlTag got = ReadListControlTag(c.tag);
  // The settings are compared one by one so that a failure names the one that differs.
  EXPECT_EQ(got.pickList, c.expected.pickList);
  EXPECT_EQ(got.field, c.expected.field);
  EXPECT_EQ(got.connectionSource, c.expected.connectionSource);
  EXPECT_EQ(got.recordSource, c.expected.recordSource);
  EXPECT_EQ(got.boundColumn, c.expected.boundColumn);
  EXPECT_EQ(got.folder, c.expected.folder);
  EXPECT_EQ(got.restriction, c.expected.restriction);
  EXPECT_EQ(got.sorted, c.expected.sorted);
  EXPECT_EQ(got.journal, c.expected.journal);
  // The source is worked out from the Tag as read, not from the expected copy, so each case checks
  // reading and choosing together.
  EXPECT_EQ(ListSourceOf(got), c.source);
}

// Some rules show only when cases are read in pairs. Field wins over PickList as the source,
// though both values are kept. Where two parts write the same setting, the later one counts:
// Folder and Alias both set the folder, and FieldName after Field empties the field again, while
// Field after FieldName fills it. Database keys count as a source only with both a connection
// source and a record set.
INSTANTIATE_TEST_SUITE_P(
    Tags, ListControlTagCases,
    ::testing::Values(
        ListTagCase{"PickList=Categories;Sorted", Tag("Categories", "", "", "", "", "", "", true, false),
                    ListSourceKind::PickList},
        ListTagCase{"PickList =Categories", Tag("Categories", "", "", "", "", "", "", false, false),
                    ListSourceKind::PickList},
        ListTagCase{"picklist = Countries", Tag("Countries", "", "", "", "", "", "", false, false),
                    ListSourceKind::PickList},
        // "Sorted=False" still sorts: the key is a prefix and takes no value.
        ListTagCase{"PickList=Colours;Sorted=False", Tag("Colours", "", "", "", "", "", "", true, false),
                    ListSourceKind::PickList},
        ListTagCase{"Field=Categories;PickList=Companies",
                    Tag("Companies", "Categories", "", "", "", "", "", false, false), ListSourceKind::ItemField},
        ListTagCase{"Field=Categories;FieldName=Categories", Tag("", "", "", "", "", "", "", false, false),
                    ListSourceKind::None},
        ListTagCase{"FieldName=Categories;Field=Categories", Tag("", "Categories", "", "", "", "", "", false, false),
                    ListSourceKind::ItemField},
        // "Fields=Name" begins with FIELD; the "=" left over is removed.
        ListTagCase{"Fields=Name", Tag("", "Name", "", "", "", "", "", false, false), ListSourceKind::ItemField},
        ListTagCase{"Folder=Contacts", Tag("", "", "", "", "", "Contacts", "", false, false), ListSourceKind::Folder},
        ListTagCase{"Folder=Contacts;BoundColumn=FullName",
                    Tag("", "", "", "", "FullName", "Contacts", "", false, false), ListSourceKind::Folder},
        ListTagCase{"Alias=Contacts;Folder=Companies", Tag("", "", "", "", "", "Companies", "", false, false),
                    ListSourceKind::Folder},
        ListTagCase{"Folder=Companies;Alias=Contacts", Tag("", "", "", "", "", "Contacts", "", false, false),
                    ListSourceKind::Folder},
        ListTagCase{"Folder= Companies;Restriction= CurrentView;BoundColumn = qvAssociatedEntity",
                    Tag("", "", "", "", "qvAssociatedEntity", "Companies", "CurrentView", false, false),
                    ListSourceKind::Folder},
        // The stop test: all three database keys read, the scan ends.
        ListTagCase{"connectionsource=c:\\db.mdb;RecordSet=Countries;BoundColumn=Name;Journal",
                    Tag("", "", "c:\\db.mdb", "Countries", "Name", "", "", false, false), ListSourceKind::Database},
        ListTagCase{"Journal;connectionsource=c:\\db.mdb;RecordSet=Countries;BoundColumn=Name",
                    Tag("", "", "c:\\db.mdb", "Countries", "Name", "", "", false, true), ListSourceKind::Database},
        ListTagCase{"CONNECTIONSOURCE=db.sqlite;RecordSet=Countries",
                    Tag("", "", "db.sqlite", "Countries", "", "", "", false, false), ListSourceKind::Database},
        // A connection source alone and no folder loads nothing.
        ListTagCase{"connectionsource=db.sqlite", Tag("", "", "db.sqlite", "", "", "", "", false, false),
                    ListSourceKind::None},
        ListTagCase{"Journal", Tag("", "", "", "", "", "", "", false, true), ListSourceKind::None},
        ListTagCase{"Journal=No", Tag("", "", "", "", "", "", "", false, true), ListSourceKind::None},
        ListTagCase{"", Tag("", "", "", "", "", "", "", false, false), ListSourceKind::None},
        ListTagCase{";;", Tag("", "", "", "", "", "", "", false, false), ListSourceKind::None},
        // A key without its separator or value: the value is empty.
        ListTagCase{"PickList", Tag("", "", "", "", "", "", "", false, false), ListSourceKind::None},
        ListTagCase{"PickList=Countries;Restriction=G;Other=x",
                    Tag("Countries", "", "", "", "", "", "G", false, false), ListSourceKind::PickList},
        // PICKLIST's value loses every "=".
        ListTagCase{"PickList=a=b", Tag("ab", "", "", "", "", "", "", false, false), ListSourceKind::PickList},
        // Parts of no key are passed over; letter case of the key does not count.
        ListTagCase{"Preload=True;fOlDeR=Tasks;sorted", Tag("", "", "", "", "", "Tasks", "", true, false),
                    ListSourceKind::Folder}));

// The second member is the number of characters skipped after the key, and it acts as 1 when left
// out. "ACTION" thus steps over the "=" that follows it, while "FOLDER=" already holds the "=" and
// needs 0.
constexpr std::array<PrefixKey, 4> kSampleKeys{{{"ACTION"}, {"VBFORM="}, {"FOLDER=", 0}, {"FILTER=", 0}}};

TEST(PrefixTagReading, ValuePositionFollowsTheKeyAndItsSkip) {
  // Blanks round "=" are gone before the value is cut out: "action = open" comes back as
  // "action=open", where six letters of key and one skipped character put the value at index 7.
  const std::vector<PrefixTagPart> parts =
      ReadPrefixTag("action = open;VBForm=frmX;Folder=Contacts;filter=[A] = 'b'", kSampleKeys);
  // A wrong count has to end the test here, because the lines below index into the vector.
  ASSERT_EQ(parts.size(), 4u);
  // The key is reported as its index in the key array, so 0 means "ACTION".
  EXPECT_EQ(parts[0].key, 0u);
  EXPECT_EQ(parts[0].part, "action=open");
  EXPECT_EQ(parts[0].value, "open");
  // VBFORM= skips one further character after its own "=".
  EXPECT_EQ(parts[1].value, "rmX");
  EXPECT_EQ(parts[2].value, "Contacts");
  // " = " inside a value is turned into "=" too.
  EXPECT_EQ(parts[3].value, "[A]='b'");
}

TEST(PrefixTagReading, FirstKeyInTheListWinsAndTheWalkCanStop) {
  // "FIELD" is itself a prefix of "FIELDNAME", so in this order the second key is never reached. A
  // list that must tell the two apart has to put the longer key first.
  constexpr std::array<PrefixKey, 2> keys{{{"FIELD"}, {"FIELDNAME"}}};
  EXPECT_EQ(PrefixKeyOf("FieldName=x", keys), std::optional<std::size_t>(0));
  // The text must hold the whole key; four letters of "FIELD" are not enough.
  EXPECT_EQ(PrefixKeyOf("Fiel", keys), std::nullopt);
  int seen = 0;
  // The callback's result steers the walk: 1 < 2 is true and goes on, 2 < 2 is false and ends it,
  // so the third part is not visited.
  ForEachPrefixTagPart("Field=a;Field=b;Field=c", keys, [&](const PrefixTagPart&) { return ++seen < 2; });
  EXPECT_EQ(seen, 2);
  // "x" fits no key and is passed over. Of the two parts that fit, the first gives the value.
  EXPECT_EQ(PrefixTagValue("x;field=a;Field=b", keys, 0), std::optional<std::string>("a"));
  EXPECT_EQ(PrefixTagValue("x;y", keys, 0), std::nullopt);
}

TEST(PrefixTagReading, ValueHelpers) {
  // Every "=" goes, wherever it stands, whereas the blank helper below touches the front only and
  // keeps the blank after "b".
  EXPECT_EQ(WithoutEquals("=a=b="), "ab");
  EXPECT_EQ(WithoutLeadingBlanks("   a b "), "a b ");
  EXPECT_EQ(WithoutLeadingBlanks("   "), "");
}

}  // namespace
}  // namespace qv::controls
