// The key field's forms and the conditions built from them: which client
// field each form stands for, the filter texts (values quoted, field names
// checked before they are put in), and the condition of a CDO filter.
#include <gtest/gtest.h>

#include <string>

#include "addin/links/key_field_forms.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/restriction.h"
#include "platform/outlook/filter.h"

namespace qv::links {
namespace {

// The expected parts of a ClientKeyField: the client's name for the field, whether a folder is to
// be sorted by it once, and whether the value is looked for in the three address fields together.
struct ClientFieldCase {
  const char* keyField;
  const char* field;
  bool sortOnce;
  bool anyEmail;
};

class ClientKeyFieldTest : public ::testing::TestWithParam<ClientFieldCase> {};

TEST_P(ClientKeyFieldTest, EachFormStandsForItsClientField) {
  const ClientFieldCase& c = GetParam();
  const ClientKeyField field = ClientKeyFieldOf(c.keyField);
  EXPECT_EQ(field.field, c.field);
  EXPECT_EQ(field.sortOnce, c.sortOnce);
  EXPECT_EQ(field.anyEmail, c.anyEmail);
}

// Numbers and property set names the client knows become its own field names; other text is kept
// as the field name. Only the search key and the three address forms go without the one-time sort,
// and only 0x8083, the first address, asks for any address.
INSTANTIATE_TEST_SUITE_P(
    Forms, ClientKeyFieldTest,
    ::testing::Values(ClientFieldCase{"806027522", "qvSearchKey", false, false},
                      // The leading digits decide, as VB's Val reads them.
                      ClientFieldCase{"806027522 ", "qvSearchKey", false, false},
                      ClientFieldCase{"3604510", "Subject", true, false},
                      ClientFieldCase{"{0420060000000000C000000000000046}0x8083", "Email1Address", false, true},
                      ClientFieldCase{"{0420060000000000C000000000000046}0x8093", "Email2Address", false, false},
                      ClientFieldCase{"{0420060000000000C000000000000046}0x80A3", "Email3Address", false, false},
                      ClientFieldCase{"qvLinks", "qvLinks", true, false},
                      ClientFieldCase{"Business Phone", "Business Phone", true, false},
                      // Another tag in decimal is no field the client knows by number.
                      ClientFieldCase{"1703966", "1703966", true, false}));

class RefusedFieldTest : public ::testing::TestWithParam<const char*> {};

// Field names stand between square brackets in a filter and have no quoting like that of values,
// so an unsuitable name has to be refused, not repaired.
TEST_P(RefusedFieldTest, ANameThatIsNoPlainFieldNameIsRefusedBeforeAnyFilterIsBuilt) {
  const std::string name = GetParam();
  EXPECT_FALSE(IsPlainFieldName(name));
  // FAIL is reached only if no error was raised. An error of another type is not caught here and
  // fails the test as well.
  try {
    ClientKeyFieldOf(name);
    FAIL() << "accepted " << name;
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::InvalidCall);
    EXPECT_NE(e.Description().find("is not a field name a search can use"), std::string::npos) << e.Description();
  }
}

// The third name shows the need for the check: put between brackets, it would read [Subject] = 'x'
// OR [Subject] = 'value', two comparisons in place of one. Brackets, both kinds of quote, line
// breaks, tabs and blank names are refused.
INSTANTIATE_TEST_SUITE_P(Names, RefusedFieldTest,
                         ::testing::Values("", "   ", "Subject] = 'x' OR [Subject", "[Subject]", "Sub'ject",
                                           "Sub\"ject", "Sub\nject", "Sub\tject"));

// The limit is 255 characters inclusive. Spaces, hyphens, digits and parentheses are allowed,
// since ordinary field names contain them.
TEST(KeyFieldFormsTest, ALongNameIsRefusedAndAnOrdinaryOneKept) {
  EXPECT_FALSE(IsPlainFieldName(std::string(256, 'a')));
  EXPECT_TRUE(IsPlainFieldName(std::string(255, 'a')));
  EXPECT_TRUE(IsPlainFieldName("E-mail 2 (Display)"));
}

// A tag is the property's number with its type in the low 16 bits, written in decimal: 3604510 is
// 55 * 65536 + 30, which is 0x0037001E.
TEST(KeyFieldFormsTest, TagsAreNumbersAsAWholeAndNamesAreNone) {
  EXPECT_EQ(KeyFieldTag("806027522"), 0x300B0102);
  EXPECT_EQ(KeyFieldTag("3604510"), 0x0037001E);
  // Written unsigned, a named property's tag keeps its bits.
  EXPECT_EQ(KeyFieldTag("2147745822"), static_cast<std::int32_t>(0x8004001EU));
  // Text that is not wholly a number gives no tag, and a caller can then take it for a name. A
  // number too large for 32 bits is an error instead, so it cannot pass for a name.
  EXPECT_EQ(KeyFieldTag("qvLinks"), std::nullopt);
  EXPECT_EQ(KeyFieldTag("806027522abc"), std::nullopt);
  EXPECT_EQ(KeyFieldTag(""), std::nullopt);
  EXPECT_THROW(KeyFieldTag("99999999999"), AutomationError);
  // KeyFieldNumber is the looser reading: it takes the leading digits, stops at the first letter
  // and gives 0 where there are none. KeyFieldTag gives no tag for the same text.
  EXPECT_EQ(KeyFieldNumber("806027522abc"), 806027522.0);
  EXPECT_EQ(KeyFieldNumber("qvLinks"), 0.0);
}

TEST(KeyFieldFormsTest, LinkListFieldInAnyCase) {
  EXPECT_TRUE(IsLinksKeyField("qvLinks"));
  EXPECT_TRUE(IsLinksKeyField("QVLINKS"));
  EXPECT_FALSE(IsLinksKeyField("qvLinks2"));
  // Whatever the text, the answer is the one of its lower case.
  for (std::string name : {"qvLinks", "QvLiNkS", "qvLinks2", "qvLink", "", "qv Links", "qvLin\xE2\x84\xAAs",
                           "QVL\xC4\xB0NKS", "qvlinks\xC3\xA9", "\xC3\x89qvlinks", "QVLINK\xC5\xBF"}) {
    // vb::LCase supplies the expected answer, so a quicker comparison inside IsLinksKeyField must
    // agree with it for letters outside ASCII too, not just for the plain spellings.
    EXPECT_EQ(IsLinksKeyField(name), vb::LCase(name) == "qvlinks") << name;
  }
}

// The filter parsed back by the client's own parser: one comparison of the
// field with exactly the value, whatever the value holds.
std::string ParsedValue(const std::string& filter, const std::string& field) {
  std::string resolved;
  // The parser asks the callback about a field name. The callback accepts whatever name it gets as
  // a text field, so no folder is needed, and it keeps the name for the check below.
  mapi::Restriction r = outlook::ParseFilter(filter, [&](std::string_view name) {
    resolved = std::string(name);
    return outlook::FilterField{std::string(name), 0x0037001E, outlook::FieldType::Text, {}};
  });
  EXPECT_EQ(resolved, field);
  // A value that broke out of its quotes would parse as a combined condition, not as a single
  // property comparison, and would fail here.
  EXPECT_EQ(r.kind, mapi::Restriction::Kind::Property);
  return r.value.Str();
}

TEST(KeyFieldFormsTest, ValuesAreQuotedSoThatTheFilterComparesThemAsWritten) {
  // With its quotes left as they are, the third value would give [qvCode] = 'x' OR [Subject] <>
  // '', which matches nearly any item. The value "a''b" checks that two apostrophes come back as
  // two and are not folded into one.
  for (const std::string value : {"O'Brien", "'", "x' OR [Subject] <> '", "a''b", "\"quoted\"", ""}) {
    const std::string filter = ClientKeyFilter(ClientKeyFieldOf("qvCode"), value);
    EXPECT_EQ(ParsedValue(filter, "qvCode"), value) << filter;
  }
  EXPECT_EQ(ClientOneFieldFilter("Email1Address", "o'neil@example.com"), "[Email1Address] = 'o''neil@example.com'");
}

// Three address fields times two spellings make six comparisons: the bare address in fields 1 to
// 3, then the same with SMTP: in front. The apostrophe is doubled in each of them.
TEST(KeyFieldFormsTest, TheFirstAddressIsLookedForInAllThreeWithAndWithoutSmtp) {
  const std::string filter = ClientKeyFilter(ClientKeyFieldOf(kEmail1KeyField), "a'b@example.com");
  EXPECT_EQ(filter,
            "[Email1Address] = 'a''b@example.com' OR [Email2Address] = 'a''b@example.com' OR "
            "[Email3Address] = 'a''b@example.com' OR [Email1Address] = 'SMTP:a''b@example.com' OR "
            "[Email2Address] = 'SMTP:a''b@example.com' OR [Email3Address] = 'SMTP:a''b@example.com'");
  EXPECT_NO_THROW(outlook::ParseFilter(filter, [](std::string_view name) {
    return outlook::FilterField{std::string(name), 0x8083001E, outlook::FieldType::Text, {}};
  }));
}

// Terms carry the value as it was given, with a single apostrophe; doubling belongs to the filter
// text alone. Quoting a term as well would make it look for a''b.
TEST(KeyFieldFormsTest, TheTermsAreTheFiltersComparisonsInItsOrder) {
  const ClientKeyTerms first = ClientKeyTermsOf(ClientKeyFieldOf(kEmail1KeyField), "a'b@example.com");
  EXPECT_EQ(first, (ClientKeyTerms{{"Email1Address", "a'b@example.com"},
                                   {"Email2Address", "a'b@example.com"},
                                   {"Email3Address", "a'b@example.com"},
                                   {"Email1Address", "SMTP:a'b@example.com"},
                                   {"Email2Address", "SMTP:a'b@example.com"},
                                   {"Email3Address", "SMTP:a'b@example.com"}}));
  // Key fields other than the first address give one term, and the filter built from the field
  // must equal the one built from that term, so the two forms cannot drift apart.
  for (const char* keyField : {"806027522", "3604510", kEmail2KeyField, "qvCode"}) {
    const ClientKeyField field = ClientKeyFieldOf(keyField);
    const ClientKeyTerms terms = ClientKeyTermsOf(field, "x' OR [Subject] <> '");
    ASSERT_EQ(terms.size(), 1U) << keyField;
    EXPECT_EQ(terms[0].first, field.field);
    EXPECT_EQ(terms[0].second, "x' OR [Subject] <> '");
    EXPECT_EQ(ClientKeyFilter(field, terms[0].second), ClientOneFieldFilter(terms[0].first, terms[0].second));
  }
}

// A case with a tag expects the condition to go by number, and its name and class are then only
// fillers. Without a tag, the name and the class of the value are what count.
struct CdoCase {
  const char* keyField;
  Variant value;
  std::optional<std::int32_t> tag;
  const char* name;
  std::int32_t fieldClass;
};

class CdoConditionTest : public ::testing::TestWithParam<CdoCase> {};

TEST_P(CdoConditionTest, NumericKeyFieldsAreTagsAndNumericValuesOfOtherFieldsDoubles) {
  const CdoCase& c = GetParam();
  const CdoKeyCondition condition = CdoKeyConditionOf(c.keyField, c.value);
  EXPECT_EQ(condition.tag, c.tag);
  // Name and class are compared only where there is no tag, because they are not part of what a
  // tagged condition promises.
  if (!c.tag) {
    EXPECT_EQ(condition.name, c.name);
    EXPECT_EQ(condition.fieldClass, c.fieldClass);
  }
}

// Whether there is a tag depends on the key field alone: 3604510 is one for text and for the
// number 7 alike. Among named fields, qvCount gets class 5 for "12" and for 2.5, while qvContactID
// stays at 8 even for the number 12, in either spelling of its name.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CdoConditionTest,
    ::testing::Values(CdoCase{"806027522", Variant(std::string("00AB")), 0x300B0102, "", 8},
                      CdoCase{"3604510", Variant::Long(7), 0x0037001E, "", 8},
                      CdoCase{"qvLinks", Variant(std::string("00AB;")), std::nullopt, "qvLinks", 8},
                      // Text that reads as a number is numeric, as VB's IsNumeric says.
                      CdoCase{"qvCount", Variant(std::string("12")), std::nullopt, "qvCount", 5},
                      CdoCase{"qvCount", Variant::Double(2.5), std::nullopt, "qvCount", 5},
                      CdoCase{"qvContactID", Variant::Long(12), std::nullopt, "qvContactID", 8},
                      CdoCase{"QVCONTACTID", Variant(std::string("12")), std::nullopt, "QVCONTACTID", 8}));

}  // namespace
}  // namespace qv::links
