/*
 * Turns a view into an ordered list of columns, each pairing a heading with a field name, and
 * gives the text of such a field for one item. ColumnsOfView tries the view's XML first, where
 * FieldOfProp maps each schema name to a field. When that yields no column it takes a fixed set,
 * chosen by the folder's container class and, for contacts, the view's name. The field names
 * produced here are what ShownFieldText looks up. Nothing is kept between calls.
 */
#include "platform/outlook/view_columns.h"

#include <pugixml.hpp>

#include "platform/automation/object.h"
#include "platform/outlook/catalogue.h"
#include "platform/outlook/item.h"
#include "platform/outlook/userprops.h"

namespace qv::outlook {

namespace {

struct SchemaField {
  const char* prop;
  const char* field;
};

// The schema names of the client's view XML for the fields its tables show.
constexpr SchemaField kViewSchemaFields[] = {
    {"urn:schemas:contacts:cn", "FullName"},
    {"urn:schemas:contacts:o", "CompanyName"},
    {"urn:schemas:contacts:fileas", "FileAs"},
    {"urn:schemas:contacts:officetelephonenumber", "BusinessTelephoneNumber"},
    {"urn:schemas:contacts:homePhone", "HomeTelephoneNumber"},
    {"http://schemas.microsoft.com/mapi/proptag/0x3a1c001f", "MobileTelephoneNumber"},
    {"urn:schemas:contacts:facsimiletelephonenumber", "BusinessFaxNumber"},
    {"urn:schemas:contacts:email1", "Email1Address"},
    {"urn:schemas:httpmail:subject", "Subject"},
    {"urn:schemas:httpmail:fromname", "SenderName"},
    {"urn:schemas:httpmail:datereceived", "ReceivedTime"},
    {"urn:schemas:calendar:dtstart", "Start"},
    {"urn:schemas:calendar:dtend", "End"},
    {"urn:schemas:calendar:location", "Location"},
    {"urn:schemas:httpmail:importance", "Importance"},
    {"urn:schemas-microsoft-com:office:office#Keywords", "Categories"},
    {"DAV:creationdate", "CreationTime"},
    {"DAV:getlastmodified", "LastModificationTime"},
};

// Ends at the opening brace, so the search for "}/" that starts behind it passes over what stands
// between the braces.
constexpr std::string_view kUserPropertyPrefix = "http://schemas.microsoft.com/mapi/string/{";

std::string ViewColumnsTrimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  // "  From\n" gives first 2 and last 5, so four characters from position 2 are kept: "From".
  return std::string(text.substr(first, last - first + 1));
}

std::string FieldOfProp(const std::string& prop, const std::string& heading) {
  if (prop.size() > kUserPropertyPrefix.size() && EqualsNoCase(prop.substr(0, kUserPropertyPrefix.size()), kUserPropertyPrefix)) {
    const auto close = prop.find("}/", kUserPropertyPrefix.size());
    // A prop that ends right at "}/" has no name; it goes on to the table and, matching nothing
    // there, gets the heading.
    if (close != std::string::npos && close + 2 < prop.size()) return prop.substr(close + 2);
  }
  for (const auto& known : kViewSchemaFields) {
    if (EqualsNoCase(prop, known.prop)) return known.field;
  }
  return heading;
}

std::vector<ViewColumn> StandardColumns(const std::string& viewName, const std::string& containerClass) {
  // A prefix test that minds case: "IPF.Contact.Team" counts as a contact folder, while
  // "ipf.contact" does not and gets the last set below.
  auto starts = [&](const char* p) { return containerClass.rfind(p, 0) == 0; };
  if (starts("IPF.Contact")) {
    if (EqualsNoCase(viewName, "By Company"))
      return {{"Company", "CompanyName"}, {"Full Name", "FullName"}, {"Job Title", "JobTitle"},
              {"Business Phone", "BusinessTelephoneNumber"}, {"E-mail", "Email1Address"}};
    return {{"Full Name", "FullName"},           {"Company", "CompanyName"},
            {"File As", "FileAs"},               {"Business Phone", "BusinessTelephoneNumber"},
            {"Business Fax", "BusinessFaxNumber"}, {"Home Phone", "HomeTelephoneNumber"},
            {"Mobile Phone", "MobileTelephoneNumber"}, {"E-mail", "Email1Address"},
            {"Categories", "Categories"}};
  }
  if (starts("IPF.Appointment"))
    return {{"Subject", "Subject"}, {"Location", "Location"}, {"Start", "Start"}, {"End", "End"},
            {"Categories", "Categories"}};
  if (starts("IPF.Task"))
    return {{"Subject", "Subject"}, {"Status", "Status"}, {"Due Date", "DueDate"}, {"% Complete", "PercentComplete"},
            {"Categories", "Categories"}};
  if (starts("IPF.Journal"))
    return {{"Entry Type", "Type"}, {"Subject", "Subject"}, {"Start", "Start"}, {"Duration", "Duration"},
            {"Contact", "ContactNames"}, {"Categories", "Categories"}};
  if (starts("IPF.StickyNote")) return {{"Subject", "Subject"}, {"Created", "CreationTime"}, {"Categories", "Categories"}};
  // Mail folders and any class not matched above, an empty one included, end here.
  return {{"Importance", "Importance"}, {"From", "SenderName"}, {"Subject", "Subject"}, {"Received", "ReceivedTime"},
          {"Size", "Size"}};
}

}  // namespace

std::vector<ViewColumn> ColumnsOfViewXml(std::string_view xml) {
  pugi::xml_document doc;
  // A failed parse answers the same empty list as XML without columns, so ColumnsOfView falls back
  // to the standard set in both cases.
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return {};
  std::vector<ViewColumn> out;
  for (const auto& column : doc.child("view").children("column")) {
    // Counts the columns kept, not the elements seen: one skipped for its empty heading takes no
    // place among the 64.
    if (out.size() == kMaxViewColumns) break;
    std::string heading = ViewColumnsTrimmed(column.child_value("heading"));
    std::string prop = ViewColumnsTrimmed(column.child_value("prop"));
    // The row's link and its check box carry no heading: nothing to show.
    if (heading.empty()) continue;
    out.push_back({heading, FieldOfProp(prop, heading)});
  }
  return out;
}

std::string ShownFieldText(Item& item, const std::string& field) {
  // A built-in field wins over a user property of the same name; which names are built in depends
  // on the item's kind and its session's Major().
  if (const auto* def = FindProperty(field, item.Kind(), item.S().Major())) {
    Variant value = item.ShownBuiltIn(*def);
    // Only a date is converted for this test; without it an unset date would show as the date
    // value that stands for none.
    if (value.IsDate() && IsNoDate(value.ToDate().serial)) return {};
    return value.Text();
  }
  if (auto property = item.UserProps()->Find(field)) return property->Value().Text();
  return {};
}

std::vector<ViewColumn> ColumnsOfView(const ViewData& view, const std::string& containerClass) {
  auto listed = ColumnsOfViewXml(view.xml);
  if (!listed.empty()) return listed;
  return StandardColumns(view.name, containerClass);
}

}  // namespace qv::outlook
