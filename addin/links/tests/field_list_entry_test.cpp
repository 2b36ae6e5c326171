// The entries of a folder class's field lists, as the folder set stores
// them: every form of an entry, the forms only an associating list knows,
// and texts that are no entry, each with its reason.
#include "addin/links/field_list_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::links {
namespace {

constexpr FieldListKind kAssociated = FieldListKind::Associated;
constexpr FieldListKind kAssociating = FieldListKind::Associating;

// Each text is parsed under the kind of list it stands in, since the kind decides how the right
// part is read: "HomeTelephoneNumber=Contacts:BusinessTelephoneNumber" keeps "Contacts:" in the
// source for an associated list and gives it up as the alias for an associating one.
TEST(FieldListEntryTest, EachFormNamesItsAliasTargetAndSource) {
  struct EntryCase {
    std::string text;
    FieldListKind kind;
    std::string alias, target, source;
  };
  // A second equals sign ends the source, so "X=Y=Z" gives X and Y. One colon on the left splits
  // off an alias; two leave the whole left part as the target without an alias, and an unwritten
  // source is then the text after the last colon: "a:b:c" has the source "c". On the right of an
  // associating entry a third piece is dropped, as in "Contacts:S:extra".
  const std::vector<EntryCase> cases = {
      {"CompanyName", kAssociated, "", "CompanyName", "CompanyName"},
      {"Phone=BusinessTelephoneNumber", kAssociated, "", "Phone", "BusinessTelephoneNumber"},
      {"X=Y=Z", kAssociated, "", "X", "Y"},
      {"Companies:CompanyName", kAssociated, "Companies", "CompanyName", "CompanyName"},
      {"Companies:Region=Area", kAssociated, "Companies", "Region", "Area"},
      {"a:b:c", kAssociated, "", "a:b:c", "c"},
      {"a:b:c=Source", kAssociated, "", "a:b:c", "Source"},
      {"qv Company Name=Company Name", kAssociated, "", "qv Company Name", "Company Name"},
      // An associated list knows no alias on the right: the whole right part
      // is the source's name.
      {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber", kAssociated, "", "HomeTelephoneNumber",
       "Contacts:BusinessTelephoneNumber"},
      {"HomeTelephoneNumber=Contacts:BusinessTelephoneNumber", kAssociating, "Contacts", "HomeTelephoneNumber",
       "BusinessTelephoneNumber"},
      {"T=Contacts:S:extra", kAssociating, "Contacts", "T", "S"},
      {"T=:S", kAssociating, "", "T", "S"},
      {"T=Contacts:S=Other:Z", kAssociating, "Contacts", "T", "S"},
      // An alias on the left: the target is the field the entry names.
      {"Contacts:HomeTelephoneNumber=BusinessTelephoneNumber", kAssociating, "Contacts", "HomeTelephoneNumber",
       "BusinessTelephoneNumber"},
      {"Contacts:HomeTelephoneNumber=Contacts:BusinessTelephoneNumber", kAssociating, "Contacts",
       "HomeTelephoneNumber", "BusinessTelephoneNumber"},
      {"Companies:CompanyName", kAssociating, "Companies", "CompanyName", "CompanyName"},
      {"qvCompanyName=associated:CompanyName", kAssociating, "associated", "qvCompanyName", "CompanyName"},
  };
  for (const auto& c : cases) {
    // Two of the texts stand in the table under both kinds, so the trace needs the kind to tell
    // which row failed.
    SCOPED_TRACE(c.text + (c.kind == kAssociating ? " (associating)" : " (associated)"));
    const ParsedFieldListEntry parsed = ParseFieldListEntry(c.text, c.kind);
    EXPECT_TRUE(parsed.ok) << parsed.problem;
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.entry.alias, c.alias);
    EXPECT_EQ(parsed.entry.target, c.target);
    EXPECT_EQ(parsed.entry.source, c.source);
  }
}

TEST(FieldListEntryTest, ATextThatIsNoEntryTellsWhy) {
  struct BadCase {
    std::string text;
    FieldListKind kind;
    std::string problem;
  };
  // "Target:" reads as an alias with an empty target, while the two colons of "a:b:" make the
  // whole text the target and leave the source empty, hence the different reasons. Aliases on both
  // sides must match exactly: "Companies" and "companies" count as two, although the same spelling
  // twice is accepted in the table of good entries.
  const std::vector<BadCase> cases = {
      {"", kAssociated, "names no target field"},
      {"=Source", kAssociated, "names no target field"},
      {"Companies:=Source", kAssociated, "names no target field"},
      {"Companies:", kAssociated, "names no target field"},
      {"Target=", kAssociating, "names no source field"},
      {"Target=Contacts:", kAssociating, "names no source field"},
      {"Target:", kAssociated, "names no target field"},
      {"a:b:", kAssociated, "names no source field"},
      {"Companies:T=Contacts:S", kAssociating, "names two aliases, \"Companies\" and \"Contacts\""},
      {"Companies:T=companies:S", kAssociating, "names two aliases, \"Companies\" and \"companies\""},
  };
  for (const auto& c : cases) {
    // The quotes keep the row with the empty text visible in a failure message.
    SCOPED_TRACE("\"" + c.text + "\"");
    const ParsedFieldListEntry parsed = ParseFieldListEntry(c.text, c.kind);
    EXPECT_FALSE(parsed.ok);
    EXPECT_EQ(parsed.problem, c.problem);
  }
}

}  // namespace
}  // namespace qv::links
