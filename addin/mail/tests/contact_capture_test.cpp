// What a labelled line of a mail body may fill: the label table, word by
// word, and the rule that keeps a body off the fields that tie a contact to
// others.
#include "addin/mail/contact_capture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace qv::mail {
namespace {

TEST(ContactCaptureRulesTest, EveryWordOfTheLabelTableGivesTheFieldOfItsRowInAnyCase) {
  struct Row {
    std::vector<const char*> words;
    const char* field;
  };
  const Row rows[] = {
      {{"emailaddr", "email", "e-mail", "emailaddress", "email address"}, "-"},
      {{"url", "web", "webaddress", "web address", "www", "webpage", "web page", "http://www", "homepage", "home page"},
       "WebPage"},
      {{"phone", "tel", "telephone", "telw", "tel(w)", "bus no", "business no", "business tel", "busno", "businessno",
        "businesstel", "business number", "businessnumber"},
       "BusinessTelephoneNumber"},
      {{"fax", "fax no", "faxno", "fax number", "fax nr", "faxnumber"}, "BusinessFaxNumber"},
      {{"state", "province", "region", "area"}, "BusinessAddressState"},
      {{"city", "town", "village"}, "BusinessAddressCity"},
      {{"address", "bus address", "busaddress", "business add", "businessadd", "businessaddress", "business address"},
       "BusinessAddress"},
      {{"zip", "postal", "postal code", "postalcode"}, "BusinessAddressPostalCode"},
      {{"country"}, "BusinessAddressCountry"},
      {{"address1", "add1", "address 1", "address l1", "address line 1"}, "BusinessAddressStreet"},
      {{"address2", "add2", "address 2", "address l2", "address line 2"}, "+BusinessAddressStreet"},
      {{"cell", "mobile"}, "MobileTelephoneNumber"},
      {{"contacttitle", "contact title"}, "JobTitle"},
      {{"company", "companyname", "account", "businessname", "business name", "company name", "account name",
        "business"},
       "CompanyName"},
      {{"first name", "firstname", "name", "contact", "contact name", "contactname"}, "FirstName"},
      {{"last name", "lastname", "surname", "names"}, "LastName"},
      {{"id", "customer id", "customerid", "customer number", "customer no", "customer nr", "customerno"},
       "CustomerID"},
  };
  for (const auto& row : rows) {
    for (const char* word : row.words) {
      EXPECT_EQ(LabelTableField(word), row.field) << word;
      std::string upper = word;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(LabelTableField(upper), row.field) << upper;
    }
  }
  // Taken unchanged: blanks round a label are part of it.
  for (const char* other : {"", " phone", "phone ", "telephone number", "e mail", "surnames"}) {
    EXPECT_EQ(LabelTableField(other), "") << other;
  }
}

TEST(ContactCaptureRulesTest, ABodyReachesTheFieldsAPersonTypesAndNoneThatTieTheContactToOthers) {
  struct Case {
    const char* name;
    const char* standard;  // the field a line of that name sets by name
    bool userField;        // a user field of that name may be written
  };
  const Case cases[] = {
      {"JobTitle", "JobTitle", true},
      {"jobtitle", "JobTitle", true},
      {"BusinessTelephoneNumber", "BusinessTelephoneNumber", true},
      {"Email1Address", "Email1Address", true},
      {"WebPage", "WebPage", true},
      {"qvStatus", "", true},
      {"Shoe Size", "", true},
      // The product's own link, key, EntryID and recordset fields.
      {"qvLinks", "", false},
      {"qvSearchKey", "", false},
      {"qvParentSearchKey", "", false},
      {"qvPrimaryCompanyEntryID", "", false},
      {"qvPrimaryContact", "", false},
      {"qvAssociatedEntity", "", false},
      {"qvStoreID", "", false},
      {"qvRS", "", false},
      {"qvLinksRS", "", false},
      {"qvCustomers", "", true},
      {"qvUsers", "", false},
      {"qvXML", "", false},
      // The client's own state and the capture's link to the mail. A name
      // that is a member of the item (Subject, Email1AddressType) passes the
      // rule of names but the capture asks the item itself (the session's
      // tests show it refused).
      {"MessageClass", "", false},
      {"User1", "", false},
      {"User2", "", true},
      {"Email1EntryID", "", false},
      {"Email1AddressType", "", true},
      {"EntryID", "", false},
      {"Subject", "", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContactFieldRule::StandardField(c.name), c.standard) << c.name;
    EXPECT_EQ(ContactFieldRule::UserFieldAllowed(c.name), c.userField) << c.name;
  }
}

}  // namespace
}  // namespace qv::mail
