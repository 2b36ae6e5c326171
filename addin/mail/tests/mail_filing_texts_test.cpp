// The texts and class tests of the filing of linked mail: the date as the
// texts give it, the question and status lines of a sent and a received
// mail, the recipients' names, the exclusion list and the mode words that
// switch a procedure off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/mail/mail_filing_texts.h"
#include "platform/automation/vbruntime.h"

namespace qv::mail {
namespace {

// Checks the plain functions behind the filing of mail, each against fixed texts or a small table,
// with no client or store involved. The date, subject and names are made into text first and then
// set into the sentences by MakeFilingTexts, so the tests follow the same parts separately.
TEST(MailFilingTextsTest, TheDateGivesWeekdayDayMonthYearAndTwelveHourTime) {
  struct Row {
    int year, month, day, hour, minute;
    const char* text;
  };
  for (const Row& row : {Row{2024, 3, 15, 15, 14, "Fri 15 March 2024 03:14PM"},
                         Row{2026, 12, 14, 0, 5, "Mon 14 December 2026 12:05AM"},
                         Row{2026, 1, 4, 12, 0, "Sun 04 January 2026 12:00PM"}}) {
    // A date serial counts days and the time is a fraction of one, so their sum is the moment:
    // 15:14 adds about 0.635 to the day. The rows cover the turns of the twelve-hour clock, with
    // 0:05 as 12:05AM and 12:00 as 12:00PM.
    const Date date{vb::DateSerial(row.year, row.month, row.day).serial +
                    vb::TimeSerial(row.hour, row.minute, 0).serial};
    EXPECT_EQ(FilingDateText(date), row.text);
  }
}

TEST(MailFilingTextsTest, SentAndReceivedMailReadTheirOwnWay) {
  const FilingTexts received = MakeFilingTexts(false, "D", "S", "N");
  EXPECT_EQ(received.question,
            "Do you wish to copy the message received on [{D}] with Subject [{S}] from [{N}] to the Quorvel E-Mail "
            "Folder?");
  EXPECT_EQ(received.searching, "Searching Quorvel for the message received on [{D}] with Subject [{S}] from [{N}]...");
  EXPECT_EQ(received.removing,
            "Removing the message received on [{D}] with Subject [{S}] from [{N}] from the Quorvel E-Mail Folder...");
  EXPECT_EQ(received.copying,
            "Copying the message received on [{D}] with Subject [{S}] from [{N}] to the Quorvel E-Mail Folder...");
  // For sent mail the last argument holds recipients, so the wording changes from received and
  // from to sent and to.
  const FilingTexts sent = MakeFilingTexts(true, "D", "S", "R1;R2;");
  EXPECT_EQ(sent.question,
            "Do you wish to copy the message sent on [{D}] with Subject [{S}] to [{R1;R2;}] to the Quorvel E-Mail "
            "Folder?");
  EXPECT_EQ(sent.copying,
            "Copying the message sent on [{D}] with Subject [{S}] to [{R1;R2;}] to the Quorvel E-Mail Folder...");
}

TEST(MailFilingTextsTest, TheRecipientsTextNamesTheFirstTwo) {
  EXPECT_EQ(RecipientNamesText({}), "");
  EXPECT_EQ(RecipientNamesText({"Ann"}), "Ann;");
  // Cid is dropped without any sign of it, and each name kept ends in a semicolon, the last one
  // too.
  EXPECT_EQ(RecipientNamesText({"Ann", "Bob", "Cid"}), "Ann;Bob;");
}

TEST(MailFilingTextsTest, TheExclusionListKeepsOnlyTheClassesItNames) {
  struct Row {
    const char* list;
    const char* messageClass;
    bool excluded;
  };
  // Entries are compared whole, without regard to case or outer spaces, so IPM.Note and
  // IPM.Note.Secure do not exclude each other. IPM.Post is not excluded even when listed, and
  // empty entries between commas match nothing.
  for (const Row& row : {Row{"", "IPM.Note", false}, Row{"IPM.Note", "IPM.Note", true},
                         Row{"IPM.Note", "ipm.note", true}, Row{"IPM.Note.Secure,IPM.Note", "IPM.Note", true},
                         Row{"IPM.Note.Secure, IPM.Note", "IPM.Note", true}, Row{" IPM.Note ,", "IPM.Note", true},
                         Row{"IPM.Note.Secure", "IPM.Note", false}, Row{"IPM.Note", "IPM.Note.Secure", false},
                         Row{"IPM.Post", "IPM.Post", false}, Row{",,", "IPM.Note", false}}) {
    EXPECT_EQ(ExcludedMessageClass(row.list, row.messageClass), row.excluded)
        << "\"" << row.list << "\" / " << row.messageClass;
  }
}

TEST(MailFilingTextsTest, EmptyNoAndFalseSwitchAProcedureOff) {
  for (const char* off : {"", "no", "No", "FALSE", " no "}) EXPECT_TRUE(MailModeOff(off)) << off;
  // The whole word counts, not its beginning: nope starts with no and still leaves the procedure
  // on.
  for (const char* on : {"yes", "prompt", "on receipt", "manual", "nope"}) EXPECT_FALSE(MailModeOff(on)) << on;
}

}  // namespace
}  // namespace qv::mail
