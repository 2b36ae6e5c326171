// Rows read straight from the text must read as the XML parser reads them:
// every document is read both ways and the two compared, whichever way the
// direct reading went (read, or given up for the parser).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ado/errors.h"
#include "platform/ado/recordset.h"
#include "platform/ado/rowset_xml.h"
#include "platform/ado/test_support/people.h"
#include "platform/ado/test_support/test_util.h"
#include "platform/automation/error.h"

namespace qv::ado {
namespace {

// Reads small recordset documents twice, once directly from the text where possible and once with
// the parser alone, and expects the same rowset or the same error from both. The cases share one
// schema of three nullable columns, a (int), b and c (string), to which DirectDocument adds the
// data part and the closing tag. ReadsAlikeBothWays makes the comparison and returns whether the
// rows really came from the text, so one table of cases expects true and the other false. The
// remaining tests set pending insertions against plain rows and run the same check over sample
// files and a table saved by the recordset itself.
constexpr const char* kDirectHead =
    "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
    " xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\r\n"
    "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>"
    "<s:AttributeType name='a' rs:number='1' rs:nullable='true'><s:datatype dt:type='int'/></s:AttributeType>"
    "<s:AttributeType name='b' rs:number='2' rs:nullable='true'><s:datatype dt:type='string'/></s:AttributeType>"
    "<s:AttributeType name='c' rs:number='3' rs:nullable='true'><s:datatype dt:type='string'/></s:AttributeType>"
    "</s:ElementType></s:Schema>\r\n";

// A document of the head above with `data` for its rs:data element.
std::string DirectDocument(const std::string& data) { return kDirectHead + data + "\r\n</xml>\r\n"; }

// The outcome of one reading, kept as data so that two failures compare as easily as two
// successes. A reading that raises leaves rowset empty and fills error; one that succeeds does the
// reverse.
struct DirectReading {
  std::optional<ParsedRowset> rowset;
  std::string error;  // the error's number and description
};

// Catches AutomationError alone: an exception of another type is no accepted outcome of a reading,
// so it escapes and fails the test.
DirectReading ReadDirectCase(const std::string& xml, RowsetReading how) {
  DirectReading out;
  try {
    out.rowset = ParseOwnedRowsetXml(xml, "string", how);
  } catch (const AutomationError& e) {
    // Number and description are joined, so a difference in either one shows when the two readings
    // are compared.
    out.error = std::to_string(e.Number()) + " " + e.Description();
  }
  return out;
}

// Reads `xml` both ways, expects the same outcome, and tells whether the
// rows were read straight from the text.
bool ReadsAlikeBothWays(const std::string& xml) {
  // Both readings get the same text and differ just in the `how` argument, so a difference in
  // outcome can come from nothing but the route taken.
  DirectReading direct = ReadDirectCase(xml, RowsetReading::FromTextWherePossible);
  DirectReading parsed = ReadDirectCase(xml, RowsetReading::ParserOnly);
  EXPECT_EQ(direct.error, parsed.error);
  // Catches the case where one route accepts a document that the other refuses, before the early
  // return below hides it.
  EXPECT_EQ(direct.rowset.has_value(), parsed.rowset.has_value());
  // With a rowset missing there is nothing left to compare. A document refused by both routes with
  // the same error therefore passes the checks above and returns false, which is why malformed
  // documents can stand in the table that expects false.
  if (!direct.rowset || !parsed.rowset) return false;
  // RowsetDifference answers with text, and the empty string means no difference; on a failure the
  // test output shows what it found.
  EXPECT_EQ(RowsetDifference(*direct.rowset, *parsed.rowset), "");
  // Guards the comparison itself: if the parser-only reading had also taken its rows from the
  // text, the two would agree without proving anything.
  EXPECT_FALSE(parsed.rowset->readFromText);
  return direct.rowset->readFromText;
}

// A case passes when the outcomes match and readFromText is set, so a silent fall back to the
// parser fails here even though the values would be right. The table gives no expected values
// because the parser's reading is the measure. In the references case, for example, &#65; and
// &#x42; are the decimal and hexadecimal forms of A and B, and &#x1F600; takes four bytes in
// UTF-8.
TEST(RowsetXmlDirect, RowsAsAdoWritesThemAreReadFromTheTextAsTheParserReadsThem) {
  const struct {
    const char* what;
    // Just the rs:data element; DirectDocument puts the schema before it and the end tag after it.
    // It is a std::string because the long-values case is put together at run time: 5000 x, an
    // entity, then 100 y, so a reference has to be resolved deep inside a value.
    std::string data;
  } cases[] = {
      {"plain rows", "<rs:data>\r\n\t<z:row a='1' b='one' c='uno'/>\r\n\t<z:row a='2' b='two' c='dos'/>\r\n</rs:data>"},
      {"no rows", "<rs:data>\r\n</rs:data>"},
      {"entities and references",
       "<rs:data><z:row b='&lt;&gt;&amp;&quot;&apos;' c='&#65;&#x42;&#xe9;&#233;&#x1F600;&#10;&#13;&#9;'/></rs:data>"},
      {"double quotes and blanks around =", "<rs:data><z:row a = \"3\"  b=\"it's\"\tc\n=\n'x'  /></rs:data>"},
      {"tabs and line feeds in values read as blanks", "<rs:data><z:row b='a\tb\nc' c='\t'/></rs:data>"},
      {"missing, undeclared, repeated and reordered attributes",
       "<rs:data><z:row c='3' x='?' a='1'/><z:row/><z:row b='first' b='second'/><z:row b='' c=''/></rs:data>"},
      {"non-ASCII text and > in values", "<rs:data><z:row b='fran\xC3\xA7" "ais > \xE4\xB8\xAD' c='&#x10FFFF;'/></rs:data>"},
      {"values ending on a quote of the other kind", "<rs:data><z:row b='\"' c=\"'\"/></rs:data>"},
      {"long values", "<rs:data><z:row b='" + std::string(5000, 'x') + "&amp;" + std::string(100, 'y') + "'/></rs:data>"},
      {"rows pending insertion", "<rs:data><z:row a='1'/><rs:insert><z:row a='2'/></rs:insert></rs:data>"},
      {"rows pending insertion as the writer lays them out",
       "<rs:data>\r\n\t<z:row a='1' b='one'/>\r\n\t<rs:insert>\r\n\t\t<z:row a='2' b='two'/>\r\n"
       "\t\t<z:row c='&amp;' a='3'/>\r\n\t</rs:insert>\r\n</rs:data>"},
      {"sections of pending rows with plain rows between them",
       "<rs:data><rs:insert><z:row a='1'/></rs:insert><z:row a='2'/><rs:insert><z:row a='3'/><z:row/></rs:insert>"
       "</rs:data>"},
      {"empty sections, blanks in their tags", "<rs:data><rs:insert></rs:insert><rs:insert >\n</rs:insert\t></rs:data>"},
  };
  for (const auto& c : cases) {
    // The checks that can fail sit inside ReadsAlikeBothWays, where the reported line is the same
    // for all cases; the trace adds which case was running.
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(ReadsAlikeBothWays(DirectDocument(c.data)));
  }
}

// Two kinds of document stand here: well-formed ones that the direct reading gives up, such as a
// comment between rows, and faulty ones, such as an unclosed value, where both routes must raise
// the same number and description. Either way the result is false, and the checks in
// ReadsAlikeBothWays still demand equal outcomes.
TEST(RowsetXmlDirect, AnythingElseIsLeftToTheParser) {
  const struct {
    const char* what;
    // A whole document, unlike the table above, because some cases alter the schema, drop the end
    // tag or put text before the root element. The schema fault replaces the 13 characters of
    // dt:type='int' with the same text less its closing quote, which leaves that attribute open.
    std::string xml;
  } cases[] = {
      {"a carriage return in a value", DirectDocument("<rs:data><z:row b='a\r\nb'/></rs:data>")},
      {"a comment between rows", DirectDocument("<rs:data><z:row a='1'/><!-- x --><z:row a='2'/></rs:data>")},
      {"pending deletions", DirectDocument("<rs:data><z:row a='1'/><rs:delete><z:row a='2'/></rs:delete></rs:data>")},
      {"a pending change",
       DirectDocument("<rs:data><rs:update><rs:original><z:row a='1'/></rs:original><z:row a='2'/></rs:update>"
                      "</rs:data>")},
      {"a section of pending rows with attributes",
       DirectDocument("<rs:data><rs:insert id='1'><z:row a='2'/></rs:insert></rs:data>")},
      {"a section declaring the row namespace again",
       DirectDocument("<rs:data><rs:insert xmlns:z='x'><z:row a='2'/></rs:insert></rs:data>")},
      {"a section inside a section",
       DirectDocument("<rs:data><rs:insert><rs:insert><z:row a='2'/></rs:insert></rs:insert></rs:data>")},
      {"a section left open", DirectDocument("<rs:data><rs:insert><z:row a='2'/></rs:data>")},
      {"an end tag without its start", DirectDocument("<rs:data><z:row a='2'/></rs:insert></rs:data>")},
      {"a section ended by another name", DirectDocument("<rs:data><rs:insert><z:row a='2'/></rs:delete></rs:data>")},
      {"an empty section element", DirectDocument("<rs:data><rs:insert/><z:row a='2'/></rs:data>")},
      {"a section in another namespace", DirectDocument("<rs:data><z:insert><z:row a='2'/></z:insert></rs:data>")},
      {"an element that is no row in a section",
       DirectDocument("<rs:data><rs:insert><z:other a='2'/></rs:insert></rs:data>")},
      {"a namespace declared on a row", DirectDocument("<rs:data><z:row xmlns:q='x' a='1'/></rs:data>")},
      {"the row namespace declared again", DirectDocument("<rs:data><z:row xmlns='x' a='1'/></rs:data>")},
      {"an entity XML does not define", DirectDocument("<rs:data><z:row b='&nbsp;'/></rs:data>")},
      {"an ampersand alone", DirectDocument("<rs:data><z:row b='a & b'/></rs:data>")},
      {"a reference to character 0", DirectDocument("<rs:data><z:row b='&#0;'/></rs:data>")},
      {"a reference past Unicode", DirectDocument("<rs:data><z:row b='&#x110000;'/></rs:data>")},
      {"a reference to a surrogate", DirectDocument("<rs:data><z:row b='&#xD800;'/></rs:data>")},
      {"a < in a value", DirectDocument("<rs:data><z:row b='a<b'/></rs:data>")},
      {"attributes not set apart", DirectDocument("<rs:data><z:row a='1'b='2'/></rs:data>")},
      {"an attribute without a value", DirectDocument("<rs:data><z:row a/></rs:data>")},
      {"an unquoted value", DirectDocument("<rs:data><z:row a=1/></rs:data>")},
      {"an unclosed value", DirectDocument("<rs:data><z:row a='1/></rs:data>")},
      {"a row with content", DirectDocument("<rs:data><z:row a='1'></z:row></rs:data>")},
      {"text between rows", DirectDocument("<rs:data>text<z:row a='1'/></rs:data>")},
      {"an element that is no row", DirectDocument("<rs:data><z:row a='1'/><z:other a='2'/></rs:data>")},
      {"a row in another namespace", DirectDocument("<rs:data><s:row a='1'/></rs:data>")},
      {"a name outside ASCII", DirectDocument("<rs:data><z:row \xC3\xA9='1'/></rs:data>")},
      {"an empty data element", DirectDocument("<rs:data/>")},
      {"a data element with attributes", DirectDocument("<rs:data id='1'><z:row a='1'/></rs:data>")},
      {"a value that does not fit its type", DirectDocument("<rs:data><z:row a='one'/></rs:data>")},
      {"a fault after the rows", DirectDocument("<rs:data><z:row a='1'/></rs:data><oops>")},
      {"a fault in the schema", std::string(kDirectHead).replace(std::string(kDirectHead).find("dt:type='int'"), 13, "dt:type='int") +
                                    "<rs:data><z:row a='1'/></rs:data></xml>"},
      {"the data element's text inside a comment",
       std::string(kDirectHead) + "<!-- <rs:data> --><rs:data><z:row a='1'/></rs:data></xml>"},
      {"no end tag", std::string(kDirectHead) + "<rs:data><z:row a='1'/>"},
      {"the end tag's text inside a value", DirectDocument("<rs:data><z:row b='</rs:data>'/></rs:data>")},
      {"the end tag's text in a comment after the data",
       DirectDocument("<rs:data><z:row a='1'/></rs:data><!-- </rs:data> -->")},
      {"a second data element", DirectDocument("<rs:data><z:row a='1'/></rs:data><rs:data><z:row a='2'/></rs:data>")},
      {"a DOCTYPE", "<!DOCTYPE xml>" + DirectDocument("<rs:data><z:row a='1'/></rs:data>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ReadsAlikeBothWays(c.xml));
  }
}

// Rows pending insertion are read as the same rows written plain, only
// their state differs, however their attributes are written.
TEST(RowsetXmlDirect, PendingInsertionsReadAsThePlainRowsOfTheSameValues) {
  // Five rows: one complete, one reordered with an undeclared attribute, one empty, one with
  // references and one that repeats an attribute. The same string goes into both documents, so
  // their values cannot drift apart when a row is edited.
  const std::string rows =
      "<z:row a='1' b='one' c='uno'/><z:row c='3' x='?' a='7'/><z:row/>"
      "<z:row b='&lt;&amp;&#xe9;' c=''/><z:row b='first' b='second'/>";
  const std::string plain = DirectDocument("<rs:data><z:row a='0' b='before'/>" + rows + "</rs:data>");
  const std::string pending =
      DirectDocument("<rs:data><z:row a='0' b='before'/><rs:insert>" + rows + "</rs:insert></rs:data>");
  // Runs through both routes, since the rule concerns what a pending insertion means and not how
  // the text is read.
  for (RowsetReading how : {RowsetReading::FromTextWherePossible, RowsetReading::ParserOnly}) {
    ParsedRowset asPlain = ParseOwnedRowsetXml(plain, "string", how);
    ParsedRowset asPending = ParseOwnedRowsetXml(pending, "string", how);
    // The leading row plus the five shared ones. This and the next check are assertions because
    // the loop indexes both row lists by the same i.
    ASSERT_EQ(asPlain.rows.size(), 6u);
    ASSERT_EQ(asPending.rows.size(), asPlain.rows.size());
    for (std::size_t i = 0; i < asPlain.rows.size(); ++i) {
      EXPECT_EQ(asPending.rows[i].values.All(), asPlain.rows[i].values.All()) << "row " << i;
      // Row 0 stands before rs:insert in the pending document and must stay Unmodified; rows 1 to
      // 5 come from the section and must be New. A section that marked rows outside itself would
      // fail at row 0.
      EXPECT_EQ(asPending.rows[i].state, i == 0 ? RowState::Unmodified : RowState::New) << "row " << i;
    }
  }
}

TEST(RowsetXmlDirect, SavedTablesAreReadFromTheText) {
  // What the recordset writes is what the direct reading is for: the
  // samples of the tests' data, and a table saved again.
  for (const char* file : {"all_types.xml", "shippers.xml", "aliased_columns.xml"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(ReadsAlikeBothWays(testing::ReadFile(testing::DataFile(file))));
  }
  // This one holds pending insertions, as the product saves its tables.
  EXPECT_TRUE(ReadsAlikeBothWays(testing::ReadFile(testing::DataFile("translation_table.xml"))));
  auto people = testing::People();
  // Accepts the rows, so that they are saved plain under rs:data and not as pending insertions.
  people->UpdateBatch();
  EXPECT_TRUE(ReadsAlikeBothWays(people->SaveToString()));
  // A UTF-8 byte order mark is read past; UTF-16 is left to the parser.
  EXPECT_TRUE(ReadsAlikeBothWays("\xEF\xBB\xBF" + people->SaveToString()));
  // Pending changes make the parser read the document.
  people->MoveFirst();
  // The row was accepted by UpdateBatch before, so deleting it leaves a pending deletion. That is
  // saved in an rs:delete section, which the direct reading leaves to the parser, as the table of
  // the test above shows.
  people->Delete();
  EXPECT_FALSE(ReadsAlikeBothWays(people->SaveToString()));
}

}  // namespace
}  // namespace qv::ado
