// The mail linking and filing of a started session on the shipped default
// folder set: a received mail linked to the contacts of its addresses (or
// marked as handled), a linked mail filed once in "E-Mail" by the filing
// modes, the classes and sensitivities that are never filed, a sent mail
// filed in the folder chosen for it, and the session's operation marker,
// which each run leaves as it found it.
#include <gtest/gtest.h>

#include "addin/session/tests/mail_linking_fixture.h"

namespace qv::session {
namespace {

using test::MailLinkingSessionTest;
using test::MailRecipientRow;

// LinkIncomingEmail's gates, one mail a row.
struct IncomingLinkRow {
  // Becomes the last part of the gtest name through the lambda at the end of the table, so it has
  // to be unique there and made of letters and digits.
  const char* name;
  // Copied into gsLinkIncomingEMail. With "on receipt" a plain mail from a known contact is
  // linked; with "No" the same mail gets no link but is still marked as handled.
  const char* mode;
  // Passed as the second argument of LinkIncomingEmail. In the table true gets a mail past its
  // earlier mark and past the inbox gate, but not past the quota warning class.
  bool manual;
  // How the mail differs from a plain received mail from a known contact.
  enum class Mail { Plain, UnknownSender, Marked, QuotaWarning, OutsideInbox, NoRecipients, NoRecipientsNoSender } mail;
  // True stands for exactly one link, to Carla Customer, the one contact the test creates; false
  // stands for no link at all.
  bool linked;
  // Mileage afterwards.
  const char* mark;
};

// Takes WithParamInterface rather than TestWithParam, because the session fixture is already a
// gtest Test and a second Test base would clash with it.
class IncomingLinkingTest : public MailLinkingSessionTest, public ::testing::WithParamInterface<IncomingLinkRow> {};

TEST_P(IncomingLinkingTest, LinksOrMarksTheMailAsItsModeAndStateSay) {
  const IncomingLinkRow& row = GetParam();
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  Loaded().gsLinkIncomingEMail = row.mode;
  using M = IncomingLinkRow::Mail;
  // The recipient Alice has no contact in this test, so a link can come only from the sender's
  // address. That makes the sender the deciding value: a known address, an unknown one or none.
  const std::string sender = row.mail == M::UnknownSender          ? "nobody@nowhere.test"
                             : row.mail == M::NoRecipientsNoSender ? ""
                                                                   : "carla@customer.test";
  std::vector<MailRecipientRow> recipients{{"Alice Example", "alice@quorvel.test"}};
  if (row.mail == M::NoRecipients || row.mail == M::NoRecipientsNoSender) recipients.clear();
  // Each special row changes one thing only: OutsideInbox stores the same mail in Drafts, and
  // QuotaWarning keeps it in the Inbox with another message class. A wrong result then points at
  // that one gate.
  Variant mail = row.mail == M::OutsideInbox
                     ? StoredMail(mapi::DefaultFolder::Drafts, "Order", "Carla", sender, recipients)
                 : row.mail == M::QuotaWarning
                     ? StoredMail(mapi::DefaultFolder::Inbox, "Order", "Carla", sender, recipients,
                                  mail::kStorageQuotaWarning)
                     : ReceivedMail("Order", sender, recipients);
  // The mark is written and saved before the run, so that the later check of Saved looks at what
  // the linking did and not at a change left pending by this setup.
  if (row.mail == M::Marked) {
    LetMember(mail, "Mileage", Variant("Quorvel"));
    CallMember(mail, "Save");
  }
  State().ActivityState = Variant("VC Open");
  // False means that the linking was not stopped, not that nothing was linked: rows with and
  // without a link both expect it. True is the answer to a cancel, as
  // ACancelWhileLinkingIsClearedAndReported shows.
  EXPECT_FALSE(Linking().LinkIncomingEmail(mail, row.manual));
  EXPECT_EQ(State().ActivityState.ToString(), "VC Open") << "the routing's marker stays";
  const std::vector<std::string> expected =
      row.linked ? std::vector<std::string>{"Carla Customer"} : std::vector<std::string>{};
  EXPECT_EQ(LinkedNames(mail), expected);
  // Mark and link are independent. A linked mail that had no mark stays blank, a mail left
  // unlinked ends with "Quorvel", and a marked mail linked on request keeps the mark it had.
  EXPECT_EQ(GetMember(mail, "Mileage").ToString(), row.mark);
  EXPECT_TRUE(GetMember(mail, "Saved").ToBool());
  if (row.linked) {
    const Variant stored = CallMember(GetMember(mail, "UserProperties"), "Find", {Variant("qvLinks")});
    ASSERT_TRUE(stored.HoldsObject()) << "the link fields are written";
    // The contact is looked up again by its address, and its search key has to occur somewhere
    // within the text of qvLinks. The position and whatever surrounds the key are left open.
    EXPECT_NE(GetMember(stored, "Value").ToString().find(
                  CallMember(clientObject, "GetSearchKey",
                             {CallMember(clientObject, "FindContactByEMailAddress",
                                         {Variant("carla@customer.test"), Variant("Contacts")})})
                      .ToString()),
              std::string::npos);
  }
  // No row may show a message box, not even those run on request, since the linking has nothing to
  // ask the user here.
  EXPECT_TRUE(env.User().Boxes().empty());
}

using IncomingMailKind = IncomingLinkRow::Mail;
// Several rows work as pairs that differ in one value. MarkedIsSkipped and MarkedLinkedOnRequest
// differ only in the request, as do the two OutsideInbox rows; NoRecipients and
// NoRecipientsNoSender show that an empty recipient list alone does not prevent the link to the
// sender.
INSTANTIATE_TEST_SUITE_P(
    Gates, IncomingLinkingTest,
    ::testing::Values(IncomingLinkRow{"ReceivedFromAContact", "on receipt", false, IncomingMailKind::Plain, true, ""},
                      IncomingLinkRow{"OffStillMarks", "No", false, IncomingMailKind::Plain, false, "Quorvel"},
                      IncomingLinkRow{"UnknownSenderIsMarked", "on receipt", false, IncomingMailKind::UnknownSender, false, "Quorvel"},
                      IncomingLinkRow{"MarkedIsSkipped", "on receipt", false, IncomingMailKind::Marked, false, "Quorvel"},
                      IncomingLinkRow{"MarkedLinkedOnRequest", "on receipt", true, IncomingMailKind::Marked, true, "Quorvel"},
                      IncomingLinkRow{"QuotaWarningNeverLinked", "on receipt", true, IncomingMailKind::QuotaWarning, false, "Quorvel"},
                      IncomingLinkRow{"OutsideInboxSkipped", "on receipt", false, IncomingMailKind::OutsideInbox, false, "Quorvel"},
                      IncomingLinkRow{"OutsideInboxLinkedOnRequest", "on receipt", true, IncomingMailKind::OutsideInbox, true, ""},
                      IncomingLinkRow{"SenderOnly", "on receipt", false, IncomingMailKind::NoRecipients, true, ""},
                      IncomingLinkRow{"NoRecipientsNoSender", "on receipt", false, IncomingMailKind::NoRecipientsNoSender, false,
                                  "Quorvel"}),
    [](const ::testing::TestParamInfo<IncomingLinkRow>& param_info) { return std::string(param_info.param.name); });

TEST_F(MailLinkingSessionTest, FindRecipientsLinksEachContactAndUserOnceAndClearsTheCancel) {
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  Contact("Contacts", "Dan Dealer", "dan@dealer.test");
  Contact("Users", "Alice Example", "alice@quorvel.test");
  // Five addresses lead to three links. The sender and "Carla again" differ only in case and are
  // one contact, Dan and Alice add one each, and Stranger matches nobody. Alice, a user, is linked
  // here because customers are found beside her; users alone follow the rule tested in
  // UsersAloneAreLinkedOnlyAsResolveExchangeUsersSays.
  const Variant mail = ReceivedMail("Quote", "CARLA@customer.test",
                                    {{"Alice Example", "alice@quorvel.test"},
                                     {"Dan Dealer", "dan@dealer.test"},
                                     {"Carla again", "carla@customer.test"},
                                     {"Stranger", "stranger@nowhere.test"}});
  EXPECT_EQ(Linking().FindRecipients(mail), 3);
  std::vector<std::string> names = LinkedNames(mail);
  // Sorted before comparing, so that the test fixes which entries are linked and not the order in
  // which the links were made.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alice Example", "Carla Customer", "Dan Dealer"}));
  EXPECT_TRUE(GetMember(mail, "Saved").ToBool());
  // The result counts the links made by this call, not those the mail has: three links are present
  // and the second run still answers 0.
  EXPECT_EQ(Linking().FindRecipients(mail), 0) << "links already made are not made again";
  EXPECT_FALSE(Status().bCancelProcess);
  EXPECT_FALSE(Status().bStatusFormLoaded) << "the status window it loaded is unloaded";

  // A cancel stops the matching before the next address, and is cleared.
  const Variant other = ReceivedMail("Other", "dan@dealer.test");
  Status().bCancelProcess = true;
  // Dan is a known contact, so without the cancel this would answer 1. The 0 can therefore come
  // only from the flag set before the call.
  EXPECT_EQ(Linking().FindRecipients(other), 0);
  EXPECT_FALSE(Status().bCancelProcess);
  EXPECT_TRUE(LinkedNames(other).empty());
}

// An address holding an apostrophe is found like any other and hides no
// other address of the mail; a crafted "address" meant to widen a filter is
// no address and finds nothing.
TEST_F(MailLinkingSessionTest, FindRecipientsTakesAddressesAsTheyAreAndSearchesOnlyAddresses) {
  // In a filter that puts its text between single quotes, the apostrophe of this address would end
  // the text early. Two links are expected, which shows both that Pat is found and that the search
  // for Dan is not spoiled by the address before it.
  Contact("Contacts", "Pat O'Neil", "o'neil@example.com");
  Contact("Contacts", "Dan Dealer", "dan@dealer.test");
  // Eve is not an addressee of the first mail. She is here for the loop below, where two of the
  // texts contain her address: a search that picked it out of the longer text would link her.
  Contact("Contacts", "Eve Else", "eve@else.test");
  const Variant mail = ReceivedMail("Apostrophe", "o'neil@example.com", {{"Dan Dealer", "dan@dealer.test"}});
  EXPECT_EQ(Linking().FindRecipients(mail), 2);
  std::vector<std::string> names = LinkedNames(mail);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Dan Dealer", "Pat O'Neil"}));

  for (const std::string crafted : {"x' OR [Email1Address] <> '", "eve@else.test OR x", "a@b.test, eve@else.test"}) {
    SCOPED_TRACE(crafted);
    // The text is used both as sender and as recipient, so that neither way into the search is
    // left untested.
    const Variant attack = ReceivedMail("Crafted", crafted, {{"Crafted", crafted}});
    EXPECT_EQ(Linking().FindRecipients(attack), 0);
    EXPECT_TRUE(LinkedNames(attack).empty()) << "no contact is linked by a crafted address";
  }
}

// The one the mail was sent on behalf of is a sender too.
TEST_F(MailLinkingSessionTest, FindRecipientsLinksTheOneAMailWasSentOnBehalfOf) {
  // Neither the assistant nor Alice has an entry in this test. The single link can thus come only
  // from the last argument of StoredMail, the address the mail was sent on behalf of.
  Contact("Contacts", "Sal Sales", "sales@customer.test");
  const Variant mail = StoredMail(mapi::DefaultFolder::Inbox, "On behalf", "Ann Assistant", "assistant@customer.test",
                                  {{"Alice Example", "alice@quorvel.test"}}, "IPM.Note", "sales@customer.test");
  EXPECT_EQ(Linking().FindRecipients(mail), 1);
  EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Sal Sales"});
}

// Mail among colleagues is no customer's mail: users alone are linked only
// while "Resolve Exchange Users" is on and two or more are found.
TEST_F(MailLinkingSessionTest, UsersAloneAreLinkedOnlyAsResolveExchangeUsersSays) {
  Contact("Users", "Alice Example", "alice@quorvel.test");
  Contact("Users", "Bob Example", "bob@quorvel.test");
  const struct {
    const char* what;
    bool resolve;
    std::vector<MailRecipientRow> recipients;
    std::int32_t links;
  } cases[] = {
      {"one user, off", false, {{"Alice Example", "alice@quorvel.test"}}, 0},
      {"two users, off", false, {{"Alice Example", "alice@quorvel.test"}, {"Bob Example", "bob@quorvel.test"}}, 0},
      {"one user, on", true, {{"Alice Example", "alice@quorvel.test"}}, 0},
      {"two users, on", true, {{"Alice Example", "alice@quorvel.test"}, {"Bob Example", "bob@quorvel.test"}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew on each pass, because the loaded parameters live as long as the test and the value
    // of the previous case would otherwise carry over.
    Loaded().held["Resolve Exchange Users"] = Variant(c.resolve);
    // The sender matches no entry, so no case has a customer in it and the number of users found
    // decides alone. One user gives 0 links with the option on as well as off; two users give 2
    // with it on and 0 with it off.
    const Variant mail = ReceivedMail(c.what, "someone@nowhere.test", c.recipients);
    EXPECT_EQ(Linking().FindRecipients(mail), c.links);
    EXPECT_EQ(LinkedNames(mail).size(), static_cast<std::size_t>(c.links));
  }
}

// A Cancel while the found entries are linked ends the linking; the flag is
// cleared all the same, so the next long operation does not stop at once,
// and the caller learns of the stop.
TEST_F(MailLinkingSessionTest, ACancelWhileLinkingIsClearedAndReported) {
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  Contact("Contacts", "Dan Dealer", "dan@dealer.test");
  const Variant mail = ReceivedMail("Cancelled", "carla@customer.test", {{"Dan Dealer", "dan@dealer.test"}});
  // The user presses Cancel once the first link is made.
  EXPECT_TRUE(CancelledWhen([&] { return GetMember(GetMember(mail, "Links"), "Count").ToLong() >= 1; },
                            [&] { EXPECT_TRUE(Linking().LinkIncomingEmail(mail, true)) << "the stop is answered"; }));
  EXPECT_FALSE(Status().bCancelProcess) << "and the flag is cleared";
  // Both addresses have a contact, so a full run would make two links. Carla alone remains: the
  // sender is linked first, the cancel arrives after that link, and Dan is never reached. A stop
  // does not undo what was done.
  EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Carla Customer"}) << "the link made stays";
}

// The forms' scripts keep the address cache through ClientObject: an item
// added is found by its address without a search (here its stored address
// has changed since, so only the cache knows it), and a clearing forgets it.
TEST_F(MailLinkingSessionTest, ClientObjectAddsAnItemToTheAddressCacheAndClearsIt) {
  // The cache is used only while this option is on, so it has to be set before the item is added.
  Loaded().held["Cache Contact E-Mail Addresses"] = Variant(true);
  const Variant zed = Contact("Contacts", "Zed Cached", "zed@cached.test");
  CallMember(clientObject, "AddCachedItem", {zed});
  LetMember(zed, "Email1Address", Variant("zed@elsewhere.test"));
  // The new address must be stored. While the folder still held the old one, a plain search would
  // find the contact too and the lookup would prove nothing about the cache.
  CallMember(zed, "Save");
  // The same lookup runs before and after the clearing, so the clearing is the only difference
  // between the two results.
  auto lookup = [&] {
    return CallMember(clientObject, "FindContactByEMailAddress", {Variant("zed@cached.test"), Variant("Contacts")});
  };
  const Variant cached = lookup();
  ASSERT_TRUE(cached.HoldsObject()) << "found by the cache";
  EXPECT_EQ(GetMember(cached, "FullName").ToString(), "Zed Cached");
  CallMember(clientObject, "ClearCachedItems", {});
  EXPECT_FALSE(lookup().HoldsObject()) << "the cleared cache knows the old address no more";
}

// CopyEmailToPublicFolder by filing mode, one linked mail a row.
struct MailFilingRow {
  const char* name;
  // Copied into gsCopyToEMailFolder. As the table shows, "yes" and "always" file without a
  // question, "prompt" leaves it to the answer, and "no", "false" and an empty text file nothing.
  const char* mode;
  // The answer to the question (0: no question is expected).
  std::int32_t answer;
  // Whether one copy is expected. A row with false ends after the first run, since there is no
  // earlier copy whose replacement could be checked.
  bool filed;
};

class MailFilingModeTest : public MailLinkingSessionTest, public ::testing::WithParamInterface<MailFilingRow> {};

TEST_P(MailFilingModeTest, FilesALinkedMailOnceAsTheModeSays) {
  const MailFilingRow& row = GetParam();
  const Variant mail = LinkedMail("Contract");
  Loaded().gsCopyToEMailFolder = row.mode;
  if (row.answer != 0) {
    // The expected question is registered before the filing runs, as the box comes up in the
    // middle of that call. The date goes through FilingDateText, so the wording is compared
    // without fixing a date format in the test.
    env.User()
        .ExpectBoxContaining("Do you wish to copy the message received on [" +
                             mail::FilingDateText(GetMember(mail, "ReceivedTime").ToDate()) +
                             "] with Subject [Contract] from [Sender of Contract] to the Quorvel E-Mail Folder?")
        .Answer(row.answer);
  }
  State().ActivityState = Variant("ImportMDB");
  Filing().CopyEmailToPublicFolder(mail);
  EXPECT_EQ(State().ActivityState.ToString(), "ImportMDB") << "the enclosing marker is put back";
  std::vector<Variant> copies = FiledCopies("Contract");
  ASSERT_EQ(copies.size(), row.filed ? 1u : 0u);
  if (!row.filed) {
    // BillingInformation holds the EntryID of the filed copy. Empty therefore means that the mail
    // names no copy, which has to agree with the folder being without one.
    EXPECT_EQ(GetMember(mail, "BillingInformation").ToString(), "");
    return;
  }
  // Kept as text before the second run, because that run replaces the copy and its id could not be
  // read from the item afterwards.
  const std::string firstCopy = GetMember(copies[0], "EntryID").ToString();
  EXPECT_EQ(GetMember(mail, "BillingInformation").ToString(), firstCopy);
  // The copy must carry the links themselves as well as the qvLinks field checked next; a copy
  // with only one of the two would not match a linked mail.
  EXPECT_EQ(LinkedNames(copies[0]), std::vector<std::string>{"Carla Linked"});
  EXPECT_FALSE(GetMember(CallMember(GetMember(copies[0], "UserProperties"), "Find", {Variant("qvLinks")}), "Value")
                   .ToString()
                   .empty());
  EXPECT_FALSE(Status().bStatusFormLoaded);

  // Filed again: the earlier copy gives way to the new one.
  if (row.answer != 0) env.User().ExpectBoxContaining("Do you wish to copy").Answer(row.answer);
  Filing().CopyEmailToPublicFolder(mail);
  copies = FiledCopies("Contract");
  ASSERT_EQ(copies.size(), 1u);
  // One copy with a different EntryID means that the old one was replaced, not kept or doubled.
  // The mail has to follow: its BillingInformation always names the copy now in the folder, or the
  // next filing could not find the one to replace.
  EXPECT_NE(GetMember(copies[0], "EntryID").ToString(), firstCopy);
  EXPECT_EQ(GetMember(mail, "BillingInformation").ToString(), GetMember(copies[0], "EntryID").ToString());
}

// An answer of 0 marks the rows in which no box may appear. The two prompt rows share one mode and
// differ only in the answer: 6 leads to a copy, 7 to none.
INSTANTIATE_TEST_SUITE_P(Modes, MailFilingModeTest,
                         ::testing::Values(MailFilingRow{"PromptYes", "prompt", 6, true},
                                           MailFilingRow{"PromptNo", "prompt", 7, false},
                                           MailFilingRow{"Yes", "yes", 0, true},
                                           MailFilingRow{"Always", "always", 0, true},
                                           MailFilingRow{"No", "no", 0, false},
                                           MailFilingRow{"False", "false", 0, false},
                                           MailFilingRow{"Empty", "", 0, false}),
                         [](const ::testing::TestParamInfo<MailFilingRow>& param_info) { return std::string(param_info.param.name); });

// Mail that is never filed, whatever the mode.
struct MailNotFiledRow {
  const char* name;
  // A list of message classes separated by commas. An empty list excludes nothing, so the rows
  // that use it test the sensitivity or the missing link instead.
  const char* exclusions;
  const char* messageClass;
  std::int32_t sensitivity;
  bool linked;
};

class MailNotFiledTest : public MailLinkingSessionTest, public ::testing::WithParamInterface<MailNotFiledRow> {};

TEST_P(MailNotFiledTest, StaysOutOfTheEMailFolder) {
  const MailNotFiledRow& row = GetParam();
  Contact("Contacts", "Carla Linked", "carla@customer.test");
  Variant mail = StoredMail(mapi::DefaultFolder::Inbox, "Private", "Carla", "carla@customer.test",
                            {{"Alice Example", "alice@quorvel.test"}}, row.messageClass);
  if (row.linked) {
    // Linked first and asserted, because an unlinked mail is not filed either, as the NotLinked
    // row shows. Without the link the other rows would pass for the wrong reason.
    ASSERT_EQ(Linking().FindRecipients(mail), 1);
  }
  // Changed without a save, so the filing meets a mail with a pending change. The check of Saved
  // at the end relies on that: only the filing can have stored it.
  LetMember(mail, "Sensitivity", Variant::Long(row.sensitivity));
  CallMember(clientObject, "GetParameter",
             {Variant("E-Mail Message Class Exclusions"), Variant(std::string(row.exclusions)), Variant(true)});
  // The mode that files without asking, so that the mode itself cannot be what keeps the mail out.
  Loaded().gsCopyToEMailFolder = "always";
  Filing().CopyEmailToPublicFolder(mail);
  EXPECT_TRUE(FiledCopies("Private").empty());
  if (row.sensitivity != 0) {
    EXPECT_TRUE(GetMember(mail, "Saved").ToBool()) << "its changes are saved";
  }
}

// ExcludedAfterABlank covers the blank after a comma: "IPM.Note.Secure, IPM.Note" split at the
// comma gives " IPM.Note", which equals the class of the mail only once the blank is dropped.
INSTANTIATE_TEST_SUITE_P(
    Kept, MailNotFiledTest,
    ::testing::Values(MailNotFiledRow{"ExcludedClass", "IPM.Note.Secure,IPM.Note.Custom", "IPM.Note.Custom", 0, true},
                      MailNotFiledRow{"ExcludedAfterABlank", "IPM.Note.Secure, IPM.Note", "IPM.Note", 0, true},
                      MailNotFiledRow{"Private", "", "IPM.Note", 2, true},
                      MailNotFiledRow{"Confidential", "", "IPM.Note", 3, true},
                      MailNotFiledRow{"NotLinked", "", "IPM.Note", 0, false}),
    [](const ::testing::TestParamInfo<MailNotFiledRow>& param_info) { return std::string(param_info.param.name); });

// The counterpart of the excluded rows, with the same mode and the same way of setting the list. A
// list that is merely not empty must not stop the filing; only an entry for the mail's own class
// does.
TEST_F(MailLinkingSessionTest, AnExclusionListNamingOtherClassesFilesTheMail) {
  const Variant mail = LinkedMail("Listed");
  CallMember(clientObject, "GetParameter",
             {Variant("E-Mail Message Class Exclusions"), Variant("IPM.Note.Secure, IPM.Note.Other"), Variant(true)});
  Loaded().gsCopyToEMailFolder = "always";
  Filing().CopyEmailToPublicFolder(mail);
  EXPECT_EQ(FiledCopies("Listed").size(), 1u);
}

// A BillingInformation names the earlier copy; for a mail to several
// colleagues it was deleted without any check.
TEST_F(MailLinkingSessionTest, ABillingInformationNamingAnItemElsewhereDeletesNothing) {
  // Both kinds of mail are run because the removal of an earlier copy is decided differently for
  // them: one mail has several colleagues as recipients, the other does not.
  for (const bool colleagues : {false, true}) {
    const std::string subject = colleagues ? "Forged to colleagues" : "Forged";
    const Variant mail = colleagues ? ColleaguesMail(subject) : LinkedMail(subject);
    // Makes sure that each pass really has the kind of mail it is meant for; otherwise both could
    // take the same path unnoticed.
    ASSERT_EQ(Linking().MultipleInternalRecipients(mail), colleagues);
    const Variant victim = Contact("Contacts", "Victor Victim", "victor@customer.test");
    const std::string victimId = GetMember(victim, "EntryID").ToString();
    LetMember(mail, "BillingInformation", Variant(victimId));
    CallMember(mail, "Save");
    Loaded().gsCopyToEMailFolder = "always";
    Filing().CopyEmailToPublicFolder(mail);
    // A BillingInformation that names no copy in the folder must not block the filing either: the
    // new copy is still made.
    EXPECT_EQ(FiledCopies(subject).size(), 1u);
    const Variant again = CallMember(clientObject, "GetItemFromID", {Variant(victimId)});
    ASSERT_TRUE(again.HoldsObject()) << subject;
    // Being found by its id is not enough, as an item moved elsewhere might still be found. The
    // parent folder shows that the contact is where it was.
    EXPECT_EQ(GetMember(GetMember(again, "Parent"), "Name").ToString(), "Contacts") << subject;
  }
}

TEST_F(MailLinkingSessionTest, WithSeveralColleaguesAsRecipientsTheCopyAnotherOneFiledGivesWay) {
  // The same message as another recipient filed it: the same conversation
  // index; and another message of the folder.
  const std::vector<std::uint8_t> conversation{0x01, 0xD9, 0x22, 0x33, 0x44, 0x55};
  // Both messages are put straight into the folder, without the session's filing. The mail's
  // BillingInformation knows neither of them, so the conversation index is the only tie by which
  // the right one can be found.
  mapi::FolderPtr eMail = set.Folder("E-Mail");
  mapi::MessagePtr theirs = mapi::testing::AddMessage(*eMail, "Shared");
  theirs->Set(mapi::tags::PR_CONVERSATION_INDEX, mapi::PropValue::Binary(conversation));
  theirs->SaveChanges(true);
  mapi::MessagePtr other = mapi::testing::AddMessage(*eMail, "Shared");
  // Same subject and same first two bytes, 0x01 and 0xD9, but another index. It would be removed
  // as well if the match went by subject or by the start of the index.
  other->Set(mapi::tags::PR_CONVERSATION_INDEX, mapi::PropValue::Binary({0x01, 0xD9, 0x99}));
  other->SaveChanges(true);
  ASSERT_EQ(FiledCopies("Shared").size(), 2u);

  Contact("Users", "Alice Example", "alice@quorvel.test");
  const Variant mail = ColleaguesMail("Shared");
  mapi::MessageOf(mail)->Set(mapi::tags::PR_CONVERSATION_INDEX, mapi::PropValue::Binary(conversation));
  CallMember(mail, "Save");
  ASSERT_TRUE(Linking().MultipleInternalRecipients(mail));
  Loaded().gsCopyToEMailFolder = "always";
  Filing().CopyEmailToPublicFolder(mail);
  const std::vector<Variant> copies = FiledCopies("Shared");
  // Two before, one removed and one added leave two again. The number alone would also fit a run
  // that did nothing, hence the comparison of the ids below.
  ASSERT_EQ(copies.size(), 2u) << "the other recipient's copy gave way to this one";
  std::vector<std::string> ids;
  for (const Variant& copy : copies) ids.push_back(GetMember(copy, "EntryID").ToString());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), mapi::ToHex(theirs->EntryId())), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), mapi::ToHex(other->EntryId())), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), GetMember(mail, "BillingInformation").ToString()), 1);
}

TEST_F(MailLinkingSessionTest, AFolderWhoseRightsRefuseNewItemsGetsNoCopy) {
  const Variant mail = LinkedMail("Refused");
  // The access list now has a single entry, the default member with the rights to read and see the
  // folder. The right to create items is missing, and no other entry grants it.
  mapi::WriteAcl(*set.Folder("E-Mail"),
                 {{mapi::kAclDefaultMember, {}, "Default", mapi::rights::ReadAny | mapi::rights::Visible}});
  Loaded().gsCopyToEMailFolder = "always";
  Filing().CopyEmailToPublicFolder(mail);
  EXPECT_TRUE(FiledCopies("Refused").empty());
  EXPECT_EQ(GetMember(mail, "BillingInformation").ToString(), "");

  const Variant sent = StoredMail(mapi::DefaultFolder::SentItems, "Refused sent", "Alice Example",
                                  "alice@quorvel.test", {{"Carla Linked", "carla@customer.test"}});
  // The folder chosen for a sent mail travels in this user property as an EntryID. Pointing it at
  // the same restricted folder takes the second way of filing, FileSentMessage, through the same
  // refusal.
  CallMember(GetMember(sent, "UserProperties"), "Add", {Variant(mail::kSaveSentMessageFolderField), Variant::Long(1)});
  LetMember(CallMember(GetMember(sent, "UserProperties"), "Find", {Variant(mail::kSaveSentMessageFolderField)}),
            "Value", GetMember(Folder("E-Mail"), "EntryID"));
  CallMember(sent, "Save");
  Filing().FileSentMessage(sent);
  EXPECT_TRUE(FiledCopies("Refused sent").empty());
}

TEST_F(MailLinkingSessionTest, AMailWithoutASearchKeyIsStillAskedAbout) {
  const Variant mail = LinkedMail("Keyless");
  mapi::MessageOf(mail)->DeleteProp(mapi::tags::PR_SEARCH_KEY);
  mapi::MessageOf(mail)->SaveChanges(true);
  // Confirms that the session too sees an empty key; if it still got one from somewhere, the test
  // would not reach the case it is about.
  ASSERT_EQ(CallMember(clientObject, "GetSearchKey", {mail}).ToString(), "");
  Loaded().gsCopyToEMailFolder = "prompt";
  // The point is that the question comes at all. Answer 7 declines, so the mail stays unfiled and
  // the last check holds only the refusal.
  env.User().ExpectBoxContaining("with Subject [Keyless]").Answer(7);
  Filing().CopyEmailToPublicFolder(mail);
  EXPECT_TRUE(FiledCopies("Keyless").empty());
}

TEST_F(MailLinkingSessionTest, ADraftOpenInItsWindowIsFiledOnlyOnceTheWindowIsClosed) {
  Contact("Contacts", "Carla Linked", "carla@customer.test");
  const Variant draft = StoredMail(mapi::DefaultFolder::Drafts, "Draft", "Alice Example", "alice@quorvel.test",
                                   {{"Carla Linked", "carla@customer.test"}});
  // The draft has to be linked, or the filing would pass it over for that reason and the open
  // window would not be tested.
  ASSERT_EQ(Linking().FindRecipients(draft), 1);
  Loaded().gsCopyToEMailFolder = "always";
  CallMember(draft, "Display");
  Filing().CopyEmailToPublicFolder(draft);
  EXPECT_TRUE(FiledCopies("Draft").empty()) << "still being written";
  CallMember(draft, "Close", {Variant::Long(outlook::olDiscard)});
  // The same call with the same mail and mode as before; only the window has gone. The first
  // refusal was therefore a matter of the moment and left nothing behind that blocks a later
  // filing.
  Filing().CopyEmailToPublicFolder(draft);
  EXPECT_EQ(FiledCopies("Draft").size(), 1u);
}

TEST_F(MailLinkingSessionTest, ASentMailLinkedOnlyOutsideTheSystemIsNotLinkedAgain) {
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  // A personal contact of the user's own Contacts folder, outside the set.
  const Variant personal = CallMember(
      GetMember(CallMember(CallMember(client->App(), "GetNamespace", {Variant("MAPI")}), "GetDefaultFolder",
                           {Variant::Long(outlook::olFolderContacts)}),
                "Items"),
      "Add", {});
  LetMember(personal, "FullName", Variant("Carla at Home"));
  CallMember(personal, "Save");
  const Variant mail = StoredMail(mapi::DefaultFolder::SentItems, "Private offer", "Alice Example",
                                  "alice@quorvel.test", {{"Carla Customer", "carla@customer.test"}});
  // The mail now has a link, though to a contact outside the folder set. The recipient's address
  // does match Carla Customer, so a new search would add her; the expected list shows that one
  // existing link is enough to prevent it.
  CallMember(GetMember(mail, "Links"), "Add", {personal});
  CallMember(mail, "Save");
  Loaded().gsLinkOutgoingEMail = "on send";
  Linking().LinkOutgoingEmail(mail);
  EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Carla at Home"});
}

TEST_F(MailLinkingSessionTest, AnUnsavedMailWithoutRecipientsLeavesNoCopyBehind) {
  const Variant space = CallMember(client->App(), "GetNamespace", {Variant("MAPI")});
  auto count = [&](std::int32_t folder) {
    return GetMember(GetMember(CallMember(space, "GetDefaultFolder", {Variant::Long(folder)}), "Items"), "Count")
        .ToLong();
  };
  // Both folders are counted beforehand and compared afterwards, so the test does not depend on
  // how many items they hold at the start.
  const long drafts = count(outlook::olFolderDrafts);
  const long deleted = count(outlook::olFolderDeletedItems);
  const Variant mail = CallMember(client->App(), "CreateItem", {Variant::Long(0)});
  LetMember(mail, "Subject", Variant("Unsent"));
  Loaded().gsLinkOutgoingEMail = "on send";
  Linking().LinkOutgoingEmail(mail);
  // Reading the recipients by way of a temporary saved copy would show up here: in Drafts if the
  // copy stayed, in Deleted Items if it was thrown away.
  EXPECT_EQ(count(outlook::olFolderDrafts), drafts);
  EXPECT_EQ(count(outlook::olFolderDeletedItems), deleted);
  EXPECT_EQ(GetMember(mail, "EntryID").ToString(), "") << "the mail itself stays unsaved";
  EXPECT_TRUE(LinkedNames(mail).empty());

  // Its recipients are read as they stand.
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  // Added without a save, so the address exists only in the open mail. The second run has to read
  // it from there to find Carla.
  CallMember(GetMember(mail, "Recipients"), "Add", {Variant("carla@customer.test")});
  Linking().LinkOutgoingEmail(mail);
  EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Carla Customer"});
  EXPECT_EQ(count(outlook::olFolderDeletedItems), deleted);
}

// The session's Sent Items queue, in a mode that neither queues nor links:
// a sent mail is filed in the folder chosen for it, and, linked, in the
// E-Mail folder.
TEST_F(MailLinkingSessionTest, ASentMailReachesTheFilingThroughTheSentItemsQueue) {
  const Variant carla = Contact("Contacts", "Carla Customer", "carla@customer.test");
  Loaded().gsLinkOutgoingEMail = "file only";
  Loaded().gsCopyToEMailFolder = "always";
  const Variant mail = CallMember(client->App(), "CreateItem", {Variant::Long(0)});
  LetMember(mail, "Subject", Variant("Queued offer"));
  CallMember(GetMember(mail, "Recipients"), "Add", {Variant("carla@customer.test")});
  // The link is made by hand because the chosen mode makes none, and a mail without links would
  // not be filed in the E-Mail folder.
  CallMember(GetMember(mail, "Links"), "Add", {carla});
  CallMember(GetMember(mail, "UserProperties"), "Add", {Variant(mail::kSaveSentMessageFolderField), Variant::Long(1)});
  LetMember(CallMember(GetMember(mail, "UserProperties"), "Find", {Variant(mail::kSaveSentMessageFolderField)}),
            "Value", GetMember(Folder("Opportunities"), "EntryID"));
  // Nothing below calls the filing directly. Sending has to carry the mail through the queue to
  // both copies, and both are expected by the time this call returns.
  CallMember(mail, "Send");
  const std::vector<Variant> filed = FiledCopies("Queued offer");
  ASSERT_EQ(filed.size(), 1u);
  EXPECT_EQ(LinkedNames(filed[0]), std::vector<std::string>{"Carla Customer"});
  long inChosen = 0;
  const Variant items = GetMember(Folder("Opportunities"), "Items");
  for (long i = 1, n = GetMember(items, "Count").ToLong(); i <= n; ++i) {
    if (GetMember(CallMember(items, "Item", {Variant::Long(i)}), "Subject").ToString() == "Queued offer") ++inChosen;
  }
  EXPECT_EQ(inChosen, 1);
  // The test sets no marker of its own, so a run that puts back what it found must leave it empty.
  EXPECT_TRUE(State().ActivityState.IsEmpty());
}

TEST_F(MailLinkingSessionTest, AMailInTheEMailFolderIsNotFiledAgain) {
  const Variant mail = LinkedMail("Already");
  Loaded().gsCopyToEMailFolder = "always";
  Filing().CopyEmailToPublicFolder(mail);
  std::vector<Variant> copies = FiledCopies("Already");
  ASSERT_EQ(copies.size(), 1u);
  // The filed copy has links of its own, so the condition on links would let it through. It must
  // not lead to a second copy of itself in the folder.
  Filing().CopyEmailToPublicFolder(copies[0]);
  EXPECT_EQ(FiledCopies("Already").size(), 1u);
}

TEST_F(MailLinkingSessionTest, ASentMailIsFiledOnceInTheFolderChosenForIt) {
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  const Variant chosen = Folder("Opportunities");
  const Variant mail = StoredMail(mapi::DefaultFolder::SentItems, "Offer", "Alice Example", "alice@quorvel.test",
                                  {{"Carla Customer", "carla@customer.test"}});
  // Counts by subject and fetches Items again on each call, so that every count reflects the
  // folder as it is then. Item is indexed from 1, hence the loop from 1 to n inclusive.
  auto filedThere = [&] {
    long count = 0;
    const Variant items = GetMember(chosen, "Items");
    for (long i = 1, n = GetMember(items, "Count").ToLong(); i <= n; ++i) {
      if (GetMember(CallMember(items, "Item", {Variant::Long(i)}), "Subject").ToString() == "Offer") ++count;
    }
    return count;
  };
  Filing().FileSentMessage(mail);
  EXPECT_EQ(filedThere(), 0) << "no folder chosen: nothing filed";
  CallMember(GetMember(mail, "UserProperties"), "Add", {Variant(mail::kSaveSentMessageFolderField), Variant::Long(1)});
  LetMember(CallMember(GetMember(mail, "UserProperties"), "Find", {Variant(mail::kSaveSentMessageFolderField)}),
            "Value", GetMember(chosen, "EntryID"));
  // A linked mail carries the copy of its search key that the link rebuild
  // writes: the client's own search finds the filed copy by that copy.
  CallMember(GetMember(mail, "UserProperties"), "Add", {Variant("qvSearchKey"), Variant::Long(1)});
  LetMember(CallMember(GetMember(mail, "UserProperties"), "Find", {Variant("qvSearchKey")}), "Value",
            CallMember(clientObject, "GetSearchKey", {mail}));
  CallMember(mail, "Save");
  State().ActivityState = Variant("MailTimer Linking");
  Filing().FileSentMessage(mail);
  EXPECT_EQ(State().ActivityState.ToString(), "MailTimer Linking");
  EXPECT_EQ(filedThere(), 1);
  // Unlike CopyEmailToPublicFolder, which replaces its earlier copy, this filing makes no new one
  // when a copy is found. The count goes from 0 to 1 on the first run and stays there.
  Filing().FileSentMessage(mail);
  EXPECT_EQ(filedThere(), 1) << "a copy with the same search key is there already";
}

// The copy is made in Sent Items and then moved: when the move fails (here
// the store refuses it), the copy is removed again instead of staying in
// Sent Items as a second sent mail.
TEST_F(MailLinkingSessionTest, ASentMailsCopyThatCannotMoveIsRemoved) {
  const Variant space = CallMember(client->App(), "GetNamespace", {Variant("MAPI")});
  // The target lies in the user's own mailbox, the store on which the fault hook is set below, so
  // that the hook sees the move.
  const Variant chosen =
      CallMember(GetMember(CallMember(space, "GetDefaultFolder", {Variant::Long(6)}), "Folders"), "Add",
                 {Variant("Filed here")});
  const Variant mail = StoredMail(mapi::DefaultFolder::SentItems, "Lost copy", "Alice Example", "alice@quorvel.test",
                                  {{"Carla Customer", "carla@customer.test"}});
  CallMember(GetMember(mail, "UserProperties"), "Add", {Variant(mail::kSaveSentMessageFolderField), Variant::Long(1)});
  LetMember(CallMember(GetMember(mail, "UserProperties"), "Find", {Variant(mail::kSaveSentMessageFolderField)}),
            "Value", GetMember(chosen, "EntryID"));
  CallMember(mail, "Save");
  int refused = 0;
  store.mailbox->SetFaultHook([&](std::string_view stage) {
    // Every move is counted but only the first fails, because the increment comes before the
    // comparison with 1. Later moves go through, so the clean-up is not hindered by the same
    // fault.
    if (stage == "message.move" && ++refused == 1) mapi::Fail(mapi::err::NO_ACCESS, "the folder refused the item");
  });
  Filing().FileSentMessage(mail);
  // Taken off before the folder is examined. The hook refers to the local counter, so it must not
  // outlive this test body.
  store.mailbox->SetFaultHook(nullptr);
  // Without a move attempt there would be one mail in Sent Items as well, and the final check
  // would pass though no copy had ever been made.
  ASSERT_GE(refused, 1) << "the move was tried";
  long inSent = 0;
  const Variant items = GetMember(CallMember(space, "GetDefaultFolder", {Variant::Long(5)}), "Items");
  for (long i = 1, n = GetMember(items, "Count").ToLong(); i <= n; ++i) {
    if (GetMember(CallMember(items, "Item", {Variant::Long(i)}), "Subject").ToString() == "Lost copy") ++inSent;
  }
  EXPECT_EQ(inSent, 1) << "only the sent mail itself";
}

// LinkOutgoingEmail, one sent mail a row: to a contact by an Internet
// address, or to a colleague of the organisation (an Exchange entry of the
// address book, resolved).
struct OutgoingLinkRow {
  const char* name;
  const char* mode;
  // True addresses the mail to "alice", a name to be resolved in the address book, instead of to
  // an Internet address that can be compared as it stands.
  bool toColleague;
  bool resolveExchangeUsers;
  // The entries linked, sorted: the sender's too (the user's own entry).
  std::vector<std::string> linked;
};

class OutgoingLinkingTest : public MailLinkingSessionTest, public ::testing::WithParamInterface<OutgoingLinkRow> {};

TEST_P(OutgoingLinkingTest, LinksASentMailToTheContactsOfItsRecipients) {
  const OutgoingLinkRow& row = GetParam();
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  // Both entries exist in each row, so an empty result cannot come from a missing contact. Alice
  // is also the sender of every mail here.
  Contact("Users", "Alice Example", "alice@quorvel.test");
  Loaded().gsLinkOutgoingEMail = row.mode;
  Loaded().held["Resolve Exchange Users"] = Variant(row.resolveExchangeUsers);
  const Variant mail =
      StoredMail(mapi::DefaultFolder::SentItems, "Offer", "Alice Example", "alice@quorvel.test",
                 {row.toColleague ? MailRecipientRow{"Alice Example", "alice"}
                                  : MailRecipientRow{"Carla Customer", "carla@customer.test"}});
  if (row.toColleague) {
    // The wrapper gives access to the recipients only after its Item is set to the mail, so the
    // order of these steps matters.
    const Variant safe(CreateObject("Redemption.SafeMailItem"));
    LetMember(safe, "Item", mail);
    ASSERT_TRUE(CallMember(GetMember(safe, "Recipients"), "ResolveAll").ToBool());
    // Confirms that resolving gave the recipient an address entry. Otherwise the row would test an
    // unresolved name, which finds nobody anyway, and its empty result would say nothing.
    ASSERT_EQ(GetMember(CallMember(GetMember(safe, "Recipients"), "Item", {Variant::Long(1)}), "AddressEntry")
                  .IsObject(),
              true);
    CallMember(mail, "Save");
  }
  Linking().LinkOutgoingEmail(mail);
  std::vector<std::string> names = LinkedNames(mail);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, row.linked);
}

// In OnSendInternet Carla makes it a customer's mail, so the sender Alice is linked beside her
// even with the option off. In the colleague rows sender and recipient are the same Alice: two
// addresses but one user, and so below the two that are needed.
INSTANTIATE_TEST_SUITE_P(Modes, OutgoingLinkingTest,
                         ::testing::Values(
                             OutgoingLinkRow{"OnSendInternet", "on send", false, false, {"Alice Example", "Carla Customer"}},
                             OutgoingLinkRow{"Off", "no", false, false, {}},
                             OutgoingLinkRow{"ColleagueOnly", "on send", true, false, {}},
                             // One user alone is no customer's mail, whatever
                             // "Resolve Exchange Users" says (two or more are linked
                             // with it on: UsersAloneAreLinkedOnlyAsResolveExchangeUsersSays).
                             OutgoingLinkRow{"ColleagueResolved", "on send", true, true, {}}),
                         [](const ::testing::TestParamInfo<OutgoingLinkRow>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace qv::session
