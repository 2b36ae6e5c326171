#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/outlook/view_columns.h"

namespace qv::outlook {
namespace {

std::string ColumnsText(const std::vector<ViewColumn>& columns) {
  std::string out;
  for (const auto& c : columns) out += c.heading + "=" + c.field + ";";
  return out;
}

TEST(ViewColumns, AViewsXmlListsItsColumnsByHeadingAndField) {
  struct Case {
    const char* xml;
    const char* columns;
  };
  const Case cases[] = {
      // Known schema names become the object model's fields.
      {"<view type=\"table\"><column><heading>Full Name</heading><prop>urn:schemas:contacts:cn</prop></column>"
       "<column><heading>Company</heading><prop>urn:schemas:contacts:o</prop></column></view>",
       "Full Name=FullName;Company=CompanyName;"},
      // A user property by its named-property path; blanks around the text do not count.
      {"<view><column><heading> Status </heading><prop>\n"
       "http://schemas.microsoft.com/mapi/string/{00020329-0000-0000-C000-000000000046}/qvStatus </prop></column></view>",
       "Status=qvStatus;"},
      // The row's link and check box have no heading: not shown.
      {"<view><column><name>HREF</name><prop>DAV:href</prop><checkbox>1</checkbox></column>"
       "<column><heading>Subject</heading><prop>urn:schemas:httpmail:subject</prop></column></view>",
       "Subject=Subject;"},
      // An unknown schema name: the heading names the field.
      {"<view><column><heading>Mileage</heading><prop>urn:example:odd</prop></column></view>", "Mileage=Mileage;"},
      // A user property path without a name is no user property.
      {"<view><column><heading>Odd</heading><prop>http://schemas.microsoft.com/mapi/string/{0002}/</prop></column></view>",
       "Odd=Odd;"},
      // Nothing readable: no columns.
      {"", ""},
      {"<view", ""},
      {"<notaview><column><heading>X</heading></column></notaview>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ColumnsText(ColumnsOfViewXml(c.xml)), c.columns) << c.xml;
}

TEST(ViewColumns, ReadingStopsAtTheColumnLimit) {
  std::string xml = "<view>";
  for (std::size_t i = 0; i < kMaxViewColumns + 5; ++i) {
    xml += "<column><heading>C" + std::to_string(i) + "</heading><prop>x</prop></column>";
  }
  xml += "</view>";
  const auto columns = ColumnsOfViewXml(xml);
  ASSERT_EQ(columns.size(), kMaxViewColumns);
  EXPECT_EQ(columns.back().heading, "C" + std::to_string(kMaxViewColumns - 1));
}

TEST(ViewColumns, ViewsWithoutColumnsShowTheirKindsColumns) {
  ViewData phoneList{"Phone List", 0, 0, "<view type=\"table\"><viewname>Phone List</viewname></view>", true};
  EXPECT_EQ(ColumnsText(ColumnsOfView(phoneList, "IPF.Contact")).substr(0, 48),
            "Full Name=FullName;Company=CompanyName;File As=F");
  ViewData byCompany{"By Company", 0, 0, "", true};
  EXPECT_EQ(ColumnsOfView(byCompany, "IPF.Contact").front().field, "CompanyName");
  ViewData messages{"Messages", 0, 0, "", true};
  EXPECT_EQ(ColumnsText(ColumnsOfView(messages, "IPF.Note")),
            "Importance=Importance;From=SenderName;Subject=Subject;Received=ReceivedTime;Size=Size;");
  EXPECT_EQ(ColumnsOfView(ViewData{}, "IPF.Task")[2].field, "DueDate");
  EXPECT_EQ(ColumnsOfView(ViewData{}, "IPF.Journal")[0].field, "Type");
  // A custom view's own columns win over its kind's.
  ViewData custom{"Mine", 0, 0, "<view><column><heading>E-mail</heading><prop>urn:schemas:contacts:email1</prop></column></view>",
                  false};
  EXPECT_EQ(ColumnsText(ColumnsOfView(custom, "IPF.Contact")), "E-mail=Email1Address;");
}

}  // namespace
}  // namespace qv::outlook
