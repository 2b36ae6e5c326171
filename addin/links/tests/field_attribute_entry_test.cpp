// Reading one field attribute entry: its kind, its field and its source, the
// entries that are skipped, and which entries a changed property selects.
#include "addin/links/field_attribute_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::links {
namespace {

using K = FieldAttributeKind;

struct AttributeEntryCase {
  std::string text;
  std::string property;
  K kind;
  std::string field;
  std::string source;
  bool written = false;
};

void ExpectAttributeEntries(const std::vector<AttributeEntryCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" for \"" + c.property + "\"");
    const FieldAttributeEntry entry = ParseFieldAttributeEntry(c.text, c.property);
    EXPECT_EQ(entry.kind, c.kind);
    EXPECT_EQ(entry.field, c.field);
    EXPECT_EQ(entry.source, c.source);
    EXPECT_EQ(entry.written, c.written);
  }
}

TEST(FieldAttributeEntryTest, EachEntryIsReadAsItsKind) {
  const std::vector<AttributeEntryCase> cases = {
      // Literals: the trimmed rule in braces.
      {"Subject={Hello}", "", K::Literal, "Subject", "Hello"},
      {"Subject= {Hello world} ", "", K::Literal, "Subject", "Hello world"},
      {"Subject={}", "", K::Literal, "Subject", ""},
      {"Subject={ padded }", "", K::Literal, "Subject", " padded "},
      {"Subject={Hello", "", K::ItemField, "Subject", "{Hello"},
      {"Subject={", "", K::ItemField, "Subject", "{"},
      // The associated item's field, the prefix in any case; the rule is
      // not trimmed for it.
      {"CompanyName=associated:CompanyName", "", K::AssociatedField, "CompanyName", "CompanyName"},
      {"Department=ASSOCIATED:Name", "", K::AssociatedField, "Department", "Name"},
      {"Department= associated:Name", "", K::ItemField, "Department", " associated:Name"},
      // The item's own field, as written; the field too.
      {"JobTitle=CompanyName", "", K::ItemField, "JobTitle", "CompanyName"},
      {" JobTitle = CompanyName", "", K::ItemField, " JobTitle ", " CompanyName"},
      // Method entries: "]" anywhere; brackets dropped, the name trimmed.
      {"FileAs=[ParentAndDefault]", "", K::Method, "FileAs", "ParentAndDefault", true},
      {"FileAs= [ParentAndDefault] ", "FullName", K::Method, "FileAs", "ParentAndDefault", true},
      {"FileAs=Parent]AndDefault", "", K::Method, "FileAs", "ParentAndDefault", true},
      {"FileAs=[ Parent ]", "", K::Method, "FileAs", " Parent ", true},
      // No "=", more than one, or a method entry without field or name.
      {"Subject", "", K::Skipped, "", ""},
      {"", "", K::Skipped, "", ""},
      {"A=B=C", "", K::Skipped, "", ""},
      {"Subject={a=b}", "", K::Skipped, "", ""},
      {"FileAs=[ParentAndDefault]=x", "", K::Skipped, "", ""},
      {"=[ParentAndDefault]", "", K::Skipped, "", ""},
      {"FileAs=  ]", "", K::Method, "FileAs", "", true},
      {"FileAs=   ", "CompanyName", K::Skipped, "", ""},
      {"=", "", K::ItemField, "", ""},
      {"A=", "", K::ItemField, "A", ""},
      {"=B", "", K::ItemField, "", "B"},
      {"==", "", K::Skipped, "", ""},
      {"A=B=", "", K::Skipped, "", ""},
      {"Subject=\t{Hello}", "", K::ItemField, "Subject", "\t{Hello}"},
      {"Subject=associated:", "", K::AssociatedField, "Subject", ""},
      {"Subject=associated", "", K::ItemField, "Subject", "associated"},
      {"FileAs=[[Parent]]", "", K::Method, "FileAs", "Parent", true},
  };
  ExpectAttributeEntries(cases);
}

TEST(FieldAttributeEntryTest, AChangedPropertySelectsTheValueEntriesThatMentionIt) {
  const std::vector<AttributeEntryCase> cases = {
      // Right of "=", left of it, in any case, as part of a longer name.
      {"JobTitle=CompanyName", "CompanyName", K::ItemField, "JobTitle", "CompanyName"},
      {"CompanyName=associated:Name", "companyname", K::AssociatedField, "CompanyName", "Name"},
      {"Subject={Acme CompanyName Ltd}", "COMPANYNAME", K::Literal, "Subject", "Acme CompanyName Ltd"},
      {"BusinessCompanyNameX=Subject", "CompanyName", K::ItemField, "BusinessCompanyNameX", "Subject"},
      {"JobTitle=CompanyName", "Name", K::ItemField, "JobTitle", "CompanyName"},
      // An entry that does not mention it is read as a method entry.
      {"Subject=FullName", "CompanyName", K::Method, "Subject", "FullName"},
      {"Subject={Fixed}", "CompanyName", K::Method, "Subject", "{Fixed}"},
      {"Subject=ParentAndDefault", "FullName", K::Method, "Subject", "ParentAndDefault"},
      // Method entries stay method entries whatever the property.
      {"FileAs=[ParentAndDefault]", "FileAs", K::Method, "FileAs", "ParentAndDefault", true},
      // At either end of the entry, or longer than it, or one letter off.
      {"A=B", "b", K::ItemField, "A", "B"},
      {"a=B", "A", K::ItemField, "a", "B"},
      {"A=B", "A=B", K::ItemField, "A", "B"},
      {"A=B", "A=BC", K::Method, "A", "B"},
      {"Subject=FullName", "FullNameX", K::Method, "Subject", "FullName"},
      {"Subject=FullName", "FullNamf", K::Method, "Subject", "FullName"},
      {"Subject=FullName", "ubject=f", K::ItemField, "Subject", "FullName"},
      // Letters beyond ASCII fold as VB folds them.
      {"Gr\xC3\xB6\xC3\x9F" "e=Subject", "GR\xC3\x96\xC3\x9F" "E", K::ItemField, "Gr\xC3\xB6\xC3\x9F" "e", "Subject"},
      {"Gr\xC3\xB6\xC3\x9F" "e=Subject", "gr\xC3\xB6\xC3\x9F" "e", K::ItemField, "Gr\xC3\xB6\xC3\x9F" "e", "Subject"},
      {"Groesse=Subject", "GR\xC3\x96\xC3\x9F" "E", K::Method, "Groesse", "Subject"},
      {"\xC3\x84rger=Subject", "\xC3\xA4RGER", K::ItemField, "\xC3\x84rger", "Subject"},
  };
  ExpectAttributeEntries(cases);
}

TEST(FieldAttributeEntryTest, OnlyTheFieldAttributeMethodsAreAllowed) {
  for (const char* allowed : {"ParentAndDefault", "parentanddefault", "PARENTANDDEFAULT"}) {
    EXPECT_TRUE(IsFieldAttributeMethod(allowed)) << allowed;
  }
  for (const char* refused : {"", " ParentAndDefault", "ParentAndDefault ", "DeleteItems", "SetFieldAttributes",
                              "ExecuteScript", "Shell", "ParentAndDefaults", "{Fixed}"}) {
    EXPECT_FALSE(IsFieldAttributeMethod(refused)) << refused;
  }
}

}  // namespace
}  // namespace qv::links
