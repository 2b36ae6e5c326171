// Internet message files as mail programs and hostile senders write them,
// read for `receive`: the seeds of the fuzz target are the mail files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/message_file.h"
#include "platform/automation/object.h"
#include "platform/automation/vbruntime.h"
#include "testing/source_tree.h"
#include "testing/temp_folder.h"

namespace qv::host {
namespace {

// Gives the path of a seed in the fuzz corpus, read in place and not copied. Editing or renaming a
// seed therefore changes what these tests see.
std::string MailFile(const std::string& name) {
  return qv::testing::SourcePath("fuzz/corpus/message_file/" + name);
}

// Copies byte for byte with no charset decoding, zero bytes included, so a comparison with a
// literal is exact.
std::string Text(const mapi::Bytes& b) { return std::string(b.begin(), b.end()); }

// Drops the display names but keeps order and duplicates, so one vector comparison checks the
// count, the order and each address.
std::vector<std::string> Addresses(const std::vector<MailAddress>& list) {
  std::vector<std::string> out;
  for (const auto& a : list) out.push_back(a.address);
  return out;
}

TEST(MessageFile, AMailProgramsMultipartMailArrivesWhole) {
  const MessageFile m = ReadMessageFile(MailFile("order-multipart-alternative.eml"));
  EXPECT_EQ(m.from.name, "Bea Link");
  EXPECT_EQ(m.from.address, "bea@example.com");
  EXPECT_EQ(m.sender.address, "bea@example.com") << "no Sender: the author sent it";
  EXPECT_EQ(Addresses(m.to), (std::vector<std::string>{"user@localhost", "cy@example.org"}));
  // Fatal on a mismatch, because the next line indexes the first entry.
  ASSERT_EQ(m.cc.size(), 1u);
  EXPECT_EQ(m.cc[0].name, "J\xC3\xBCrgen M\xC3\xBCller") << "an encoded word, decoded";
  EXPECT_EQ(m.subject, "Order n\xC2\xB0 42");
  // An empty optional must not be dereferenced below, so the test stops here without a date. Only
  // year and month are compared after it; a shifted day or hour would go unnoticed.
  ASSERT_TRUE(m.sent.has_value());
  EXPECT_EQ(vb::Year(*m.sent), 2024);
  EXPECT_EQ(vb::Month(*m.sent), 3);
  // The plain part was Latin-1 and quoted-printable: it arrives as UTF-8.
  EXPECT_NE(m.plainBody.find("M\xC3\xBCller is attached"), std::string::npos) << m.plainBody;
  EXPECT_NE(m.htmlBody.find("<p>Hello,</p>"), std::string::npos) << m.htmlBody;
  ASSERT_EQ(m.attachments.size(), 2u);
  EXPECT_EQ(m.attachments[0].name, "Bestellung n\xC2\xB0 42.pdf") << "an encoded name";
  EXPECT_EQ(m.attachments[0].mimeType, "application/pdf");
  // The eight characters of "%PDF-1.4" are all that is compared; the rest of the decoded file is
  // not checked.
  EXPECT_EQ(Text(m.attachments[0].data).substr(0, 8), "%PDF-1.4") << "base64 undone";
  EXPECT_EQ(m.attachments[1].name, "Preisliste f\xC3\xBCr M\xC3\xBC" "ller.txt") << "an RFC 2231 name in two pieces";
  EXPECT_EQ(Text(m.attachments[1].data), "Preise: 10 EUR\n");
}

TEST(MessageFile, HeadersAsTheyCome) {
  struct Case {
    const char* file;
    const char* from;
    const char* sender;
    std::vector<std::string> to;
    // Whether a date was read at all; its value is not compared in this table.
    bool dated;
  };
  // Only the first row has an author (sales@) and a sender (ann@) that differ; in the others both
  // fields give the same address.
  const Case cases[] = {
      {"sent-on-behalf.eml", "sales@example.com", "ann@example.com", {"user@localhost"}, true},
      {"apostrophe-sender.eml", "o'neil@example.com", "o'neil@example.com", {"user@localhost"}, false},
      {"crafted-address.eml", "x'OR@example.com", "x'OR@example.com", {"user@localhost"}, false},
      // A group stands for its members; an empty group for none.
      {"address-groups.eml", "group-sender@example.com", "group-sender@example.com",
       {"a@example.com", "b@example.com"}, false},
      // A date that does not read is no date; a charset no one knows keeps the text.
      {"bad-charset-and-date.eml", "a@example.com", "a@example.com", {"user@localhost"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const MessageFile m = ReadMessageFile(MailFile(c.file));
    EXPECT_EQ(m.from.address, c.from);
    EXPECT_EQ(m.sender.address, c.sender);
    EXPECT_EQ(Addresses(m.to), c.to);
    EXPECT_EQ(m.sent.has_value(), c.dated);
  }
  // The display name comes back with its apostrophes and brackets unescaped, so code that puts it
  // into a search filter has to do its own quoting.
  EXPECT_EQ(ReadMessageFile(MailFile("crafted-address.eml")).from.name, "x' OR [Email1Address] <> '");
}

TEST(MessageFile, HostileAttachmentsKeepTheirNamesAndNothingBreaks) {
  const MessageFile m = ReadMessageFile(MailFile("hostile-attachment-names.eml"));
  EXPECT_EQ(m.plainBody.substr(0, 4), "body");
  std::vector<std::string> names;
  for (const auto& a : m.attachments) names.push_back(a.name);
  // Guards the indexing of names and of m.attachments below, both of which have this length.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "../../etc/passwd") << "kept as it came: whoever saves it must not trust it";
  EXPECT_FALSE(names[1].empty());
  EXPECT_EQ(names[2], "forwarded.eml");
  // A forwarded mail stays one attachment holding its own text as bytes.
  EXPECT_NE(Text(m.attachments[2].data).find("inner body"), std::string::npos);
}

// Reaching the limit is not an error: the outer subject is still read, while the text of the deep
// part turns up neither in the plain body nor as an attachment.
TEST(MessageFile, PartsNestedPastTheLimitAreNotRead) {
  const MessageFile m = ReadMessageFile(MailFile("deep-nesting.eml"));
  EXPECT_EQ(m.subject, "deep");
  EXPECT_EQ(m.plainBody.find("inner"), std::string::npos);
  EXPECT_TRUE(m.attachments.empty());
}

TEST(MessageFile, WhatIsNoMessageIsAnErrorNamingTheFile) {
  qv::testing::TempFolder folder{"message-files"};
  const std::string empty = folder.Write("empty.eml", "").string();
  const std::string text = MailFile("not-a-message.txt");
  // Four ways to fail: a text that is no message, an empty file, a folder in place of a file, and
  // a path that does not exist.
  for (const std::string& path : {text, empty, folder.Path().string(), folder.Path().string() + "/none.eml"}) {
    SCOPED_TRACE(path);
    try {
      ReadMessageFile(path);
      // Reached only when nothing was thrown. It is not fatal, so the remaining paths are still
      // tried.
      ADD_FAILURE() << "read as a message";
    } catch (const AutomationError& e) {
      // The description must hold the path exactly as it was passed in.
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
    }
  }
}

// A bare address leaves the name empty, with or without angle brackets. Quotes around a name are
// removed and a comma inside them does not split it: "Link, Bea" stays one name.
TEST(MessageFile, AnAddressAsAPersonTypesIt) {
  struct Case {
    const char* typed;
    const char* name;
    const char* address;
  };
  const Case cases[] = {
      {"Bea Link <bea@example.com>", "Bea Link", "bea@example.com"},
      {"bea@example.com", "", "bea@example.com"},
      {"<o'neil@example.com>", "", "o'neil@example.com"},
      {"\"Link, Bea\" <bea@example.com>", "Link, Bea", "bea@example.com"},
  };
  for (const auto& c : cases) {
    const MailAddress a = ParseMailAddress(c.typed);
    EXPECT_EQ(a.name, c.name) << c.typed;
    EXPECT_EQ(a.address, c.address) << c.typed;
  }
}

}  // namespace
}  // namespace qv::host
