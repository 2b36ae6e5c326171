// The separator, the web address and the company name read out of free
// text for a new contact: tables of texts as mail bodies bring them.
#include "addin/mail/contact_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::mail {
namespace {

TEST(ContactTextTest, TheSeparatorIsTheFirstCandidateTheTextHolds) {
  const struct {
    const char* text;
    const char* separator;
  } cases[] = {
      {"Phone: 555 0100", ":"},
      {"a=b; c", ";"},  // list order, not text order
      {"Web: http://www.example.com", ":"},
      {"Name Value", " "},
      {"letters", ""},
      {"", ""},
      {"back\\slash", "\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetSeparatorFromText(c.text), c.separator) << c.text;
}

// An address that ends the text used to give nothing.
TEST(ContactTextTest, TheWebAddressRunsToTheFirstCharacterThatCannotBePartOfIt) {
  const char* footer = "Incoming mail is certified Virus Free";
  const struct {
    std::string text;
    const char* address;
  } cases[] = {
      {"See www.example.com/shop for more", "www.example.com"},
      {"Visit WWW.Example.com today", "WWW.Example.com"},
      {"Our site: www.example.com", "www.example.com"},
      {"Our site: www.example.com\r\n", "www.example.com"},
      {"See http://example.com", "http:"},
      {"No address here", ""},
      {std::string("Incoming mail is certified Virus Free.\r\nwww.antivirus.example"), ""},
      {std::string("www.example.com\r\nIncoming mail is certified Virus Free."), "www.example.com"},
  };
  for (const auto& c : cases) EXPECT_EQ(GetWebAddressFromText(c.text, footer), c.address) << c.text;
}

// The last line of the text used to lose its last character.
TEST(ContactTextTest, TheCompanyIsTheShortLineOfALegalForm) {
  const std::string longLine(90, 'x');
  const struct {
    std::string text;
    const char* company;
  } cases[] = {
      {"Bea Link\r\nLink Ltd\r\nLeeds", "Link Ltd"},
      {"Bea Link\r\nLink Ltd", "Link Ltd"},
      {"Bea Link\nAcme Corporation", "Acme Corporation"},
      {"Widgets (Pty) Ltd\r\n", "Widgets (Pty) Ltd"},
      {"Acme Inc\r\nmore", "Acme Inc"},
      {longLine + " Ltd\r\n", ""},
      {"No company", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCompanyNameFromText(c.text), c.company) << c.text;
}

}  // namespace
}  // namespace qv::mail
