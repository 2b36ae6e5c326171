// The matching of a mail's addresses in a started session on the shipped
// default folder set: the uncached addresses searched in batches of ten
// recipient positions, each address field on its own from four waiting
// addresses, every value quoted; an item found twice linked once; the linked
// items' addresses cached so that the next mail needs no search; and the new
// contact offered for an unknown sender from the mail window's "Link to
// Quorvel".
#include <gtest/gtest.h>

#include "addin/session/tests/mail_linking_fixture.h"

#include <algorithm>
#include <cstdio>

#include "platform/outlook/constants.h"
#include "platform/windows/message_box.h"

namespace qv::session {
namespace {

using test::MailLinkingSessionTest;
using test::MailRecipientRow;

class RecipientResolutionTest : public MailLinkingSessionTest {
 protected:
  static std::string Numbered(const char* pattern, int i) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, i);
    return text;
  }
  const mail::RecipientSearchRecord& Searched() { return Linking().LastSearch(); }
  std::vector<std::string> Filters(int batch, const std::string& alias) {
    std::vector<std::string> filters;
    for (const auto& s : Searched().sweeps) {
      if (s.batch == batch && s.alias == alias) filters.push_back(s.filter);
    }
    return filters;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// 25 recipients none of whom is cached: three batches, after the 10th, the
// 20th and the 25th position, each holding the addresses gathered since the
// one before (the sender's with the first).
TEST_F(RecipientResolutionTest, TwentyFiveUncachedRecipientsAreSearchedInThreeBatches) {
  std::vector<MailRecipientRow> recipients;
  for (int i = 0; i < 25; ++i) {
    const std::string address = Numbered("c%02d@batch.test", i);
    Contact("Contacts", Numbered("Contact %02d", i), address);
    recipients.push_back({Numbered("Contact %02d", i), address});
  }
  const Variant mail = ReceivedMail("Batches", "nobody@nowhere.test", recipients);
  EXPECT_EQ(Linking().FindRecipients(mail), 25);
  EXPECT_EQ(LinkedNames(mail).size(), 25u);
  EXPECT_EQ(Searched().batches, 3);
  const struct {
    int batch;
    int first;
    int last;
  } batches[] = {{1, 0, 9}, {2, 10, 19}, {3, 20, 24}};
  for (const auto& b : batches) {
    SCOPED_TRACE(b.batch);
    const std::vector<std::string> filters = Filters(b.batch, "Contacts");
    ASSERT_EQ(filters.size(), 3u) << "four or more waiting: one search for each address field";
    EXPECT_TRUE(Has(filters[0], "[Email1Address] = '" + Numbered("c%02d@batch.test", b.first) + "'"));
    EXPECT_TRUE(Has(filters[1], "[Email2Address] = '" + Numbered("c%02d@batch.test", b.last) + "'"));
    EXPECT_FALSE(Has(filters[2], Numbered("c%02d@batch.test", b.last + 1)));
    EXPECT_FALSE(Has(filters[0], Numbered("c%02d@batch.test", b.first - 1)));
    EXPECT_EQ(Has(filters[0], "nobody@nowhere.test"), b.batch == 1);
    const std::vector<std::string> users = Filters(b.batch, "Users");
    ASSERT_EQ(users.size(), 1u) << "the users' folder once, every field in one search";
    EXPECT_TRUE(Has(users[0], "[Email3Address] = '" + Numbered("c%02d@batch.test", b.last) + "'"));
  }
}

// A Cancel during the search stops it: no further batch is searched, what
// was found so far is linked, the flag is cleared and the stop reported.
TEST_F(RecipientResolutionTest, ACancelDuringTheSearchLinksWhatWasFound) {
  std::vector<MailRecipientRow> recipients;
  for (int i = 0; i < 25; ++i) {
    const std::string address = Numbered("s%02d@stop.test", i);
    Contact("Contacts", Numbered("Stop %02d", i), address);
    recipients.push_back({Numbered("Stop %02d", i), address});
  }
  const Variant mail = ReceivedMail("Stopped", "nobody@nowhere.test", recipients);
  // The user presses Cancel once the first search has begun.
  EXPECT_TRUE(CancelledWhen([&] { return !Searched().sweeps.empty(); },
                            [&] { EXPECT_TRUE(Linking().LinkIncomingEmail(mail, true)) << "the stop is answered"; }));
  EXPECT_FALSE(Status().bCancelProcess) << "and the flag is cleared";
  EXPECT_EQ(Searched().batches, 1);
  const std::size_t linked = LinkedNames(mail).size();
  EXPECT_GE(linked, 1u) << "what was found is linked";
  EXPECT_LT(linked, 25u);
}

// The user's own address finds the user's entry without a search; the user
// alone is no one to link a mail to, whatever "Resolve Exchange Users" says.
TEST_F(RecipientResolutionTest, TheCurrentUserAloneIsNotLinked) {
  Contact("Users", "Alice Example", "alice@quorvel.test");
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  const struct {
    const char* what;
    bool resolve;
    const char* sender;
    std::int32_t links;
  } cases[] = {
      {"a stranger to the user, off", false, "stranger@nowhere.test", 0},
      {"a stranger to the user, on", true, "stranger@nowhere.test", 0},
      {"a customer to the user", false, "carla@customer.test", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded().held["Resolve Exchange Users"] = Variant(c.resolve);
    const Variant mail = ReceivedMail(c.what, c.sender, {{"Alice Example", "alice@quorvel.test"}});
    EXPECT_EQ(Linking().FindRecipients(mail), c.links);
    EXPECT_EQ(LinkedNames(mail).size(), static_cast<std::size_t>(c.links));
    for (const std::string& filter : Filters(1, "Users")) EXPECT_FALSE(Has(filter, "alice@quorvel.test")) << filter;
  }
}

// How many addresses wait decides the searches: fewer than four, one search
// of the contacts with every field; four or more, one for each field; the
// users' folder once, with every field. An Exchange address is searched
// among the users only (while "Resolve Exchange Users" is off). A last
// recipient without an address still lets the others be searched.
TEST_F(RecipientResolutionTest, TheWaitingAddressesDecideTheSearches) {
  Contact("Contacts", "Sam Second", "sam@second.test");
  const std::string exchange = "/o=Quorvel/ou=Site/cn=Recipients/cn=zed";
  const struct {
    const char* what;
    std::vector<MailRecipientRow> recipients;
    std::size_t contactSearches;
  } cases[] = {
      {"three waiting", {{"A", "a@one.test"}, {"Sam", "sam@second.test"}}, 1},
      {"a blank last", {{"Sam", "sam@second.test"}, {"Nobody", ""}}, 1},
      {"five waiting and an Exchange one",
       {{"A", "a@one.test"}, {"B", "b@one.test"}, {"Sam", "sam@second.test"}, {"C", "c@one.test"}, {"zed", exchange, "EX"}},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant mail = ReceivedMail(c.what, "nobody@nowhere.test", c.recipients);
    EXPECT_EQ(Linking().FindRecipients(mail), 1) << "Sam is found";
    EXPECT_EQ(Searched().batches, 1);
    const std::vector<std::string> contacts = Filters(1, "Contacts");
    EXPECT_EQ(contacts.size(), c.contactSearches);
    for (const std::string& filter : contacts) EXPECT_FALSE(Has(filter, exchange)) << filter;
    const std::vector<std::string> users = Filters(1, "Users");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_TRUE(Has(users[0], "[Email1Address] = 'sam@second.test'")) << users[0];
    EXPECT_TRUE(Has(users[0], "[Email3Address] = 'nobody@nowhere.test'")) << users[0];
    EXPECT_EQ(Has(users[0], "[Email2Address] = '" + exchange + "'"), c.recipients.size() == 5) << users[0];
  }
}

// Every value is quoted: an apostrophe is part of the address it is in, and
// the address is found; it hides no other address of the same search.
TEST_F(RecipientResolutionTest, AnApostropheIsQuotedAndHidesNoOtherAddress) {
  Contact("Contacts", "Pat O'Neil", "o'neil@example.com");
  Contact("Contacts", "Dan Dealer", "dan@dealer.test");
  const Variant mail = ReceivedMail("Quoted", "o'neil@example.com", {{"Dan Dealer", "dan@dealer.test"}});
  EXPECT_EQ(Linking().FindRecipients(mail), 2);
  ASSERT_EQ(Filters(1, "Contacts").size(), 1u);
  EXPECT_TRUE(Has(Filters(1, "Contacts")[0], "[Email1Address] = 'o''neil@example.com' OR ")) << Filters(1, "Contacts")[0];
  // A crafted "address" is no address: not searched at all.
  const Variant attack = ReceivedMail("Crafted", "x' OR [Email1Address] <> '", {{"Crafted", "x' OR [Email1Address] <> '"}});
  EXPECT_EQ(Linking().FindRecipients(attack), 0);
  EXPECT_TRUE(Searched().sweeps.empty());
}

// One contact found by two of its addresses (two searches of its fields)
// stands twice in what was found and is linked once.
TEST_F(RecipientResolutionTest, AnItemFoundTwiceIsLinkedOnce) {
  const Variant tess = Contact("Contacts", "Tess Twice", "tess@one.test");
  LetMember(tess, "Email2Address", Variant("tess@two.test"));
  CallMember(tess, "Save");
  const Variant mail = ReceivedMail("Twice", "tess@one.test",
                                    {{"Tess", "tess@two.test"}, {"A", "a@one.test"}, {"B", "b@one.test"}, {"C", "c@one.test"}});
  EXPECT_EQ(Linking().FindRecipients(mail), 1);
  EXPECT_EQ(LinkedNames(mail), std::vector<std::string>{"Tess Twice"});
  EXPECT_EQ(Filters(1, "Contacts").size(), 3u) << "found by the first and by the second field's search";
}

// With the address cache on, the addresses of every item linked are cached:
// the next mail from the same people finds them without any search.
TEST_F(RecipientResolutionTest, TheLinkedItemsAddressesAreCachedSoTheNextMailNeedsNoSearch) {
  Loaded().held["Cache Contact E-Mail Addresses"] = Variant(true);
  const Variant kim = Contact("Contacts", "Kim Known", "kim@known.test");
  LetMember(kim, "Email3Address", Variant("kim@home.test"));
  CallMember(kim, "Save");
  Contact("Contacts", "Lou Listed", "lou@listed.test");
  const Variant first = ReceivedMail("First", "kim@known.test", {{"Lou", "lou@listed.test"}});
  EXPECT_EQ(Linking().FindRecipients(first), 2);
  EXPECT_FALSE(Searched().sweeps.empty());

  const Variant next = ReceivedMail("Next", "kim@home.test", {{"Lou", "lou@listed.test"}});
  EXPECT_EQ(Linking().FindRecipients(next), 2);
  EXPECT_EQ(Searched().batches, 0) << "every address came from the cache";
  std::vector<std::string> names = LinkedNames(next);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Kim Known", "Lou Listed"}));
}

// A mail that links a contact already: only the others are linked and
// counted, each linked item stands once among its links, and every item it
// links afterwards - the one linked before it was addressed to, and one it
// was not addressed to - has its addresses cached for the next mail.
TEST_F(RecipientResolutionTest, AMailLinkingAContactAlreadyGetsTheOthersAndCachesEveryLinkedItem) {
  Loaded().held["Cache Contact E-Mail Addresses"] = Variant(true);
  const Variant carla = Contact("Contacts", "Carla Customer", "carla@customer.test");
  const Variant eve = Contact("Contacts", "Eve Earlier", "eve@earlier.test");
  Contact("Contacts", "Dan Dealer", "dan@dealer.test");
  const Variant mail = ReceivedMail("Again", "carla@customer.test", {{"Dan Dealer", "dan@dealer.test"}});
  CallMember(GetMember(mail, "Links"), "Add", {carla});
  CallMember(GetMember(mail, "Links"), "Add", {eve});
  CallMember(mail, "Save");

  EXPECT_EQ(Linking().FindRecipients(mail), 1) << "Dan alone is linked here";
  const std::vector<std::string> names = LinkedNames(mail);
  for (const char* name : {"Carla Customer", "Dan Dealer", "Eve Earlier"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }

  const struct {
    const char* address;
    const char* name;
  } next[] = {{"carla@customer.test", "Carla Customer"},
              {"eve@earlier.test", "Eve Earlier"},
              {"dan@dealer.test", "Dan Dealer"}};
  for (const auto& n : next) {
    SCOPED_TRACE(n.address);
    const Variant later = ReceivedMail("Later", n.address, {});
    EXPECT_EQ(Linking().FindRecipients(later), 1);
    EXPECT_EQ(Searched().batches, 0) << "found in the cache";
    EXPECT_EQ(LinkedNames(later), std::vector<std::string>{n.name});
  }
}

// The offer of a new contact for an unknown sender comes only from the open
// mail's "Link to Quorvel" (the clicked control as the command dispatcher
// gives it), for an Internet address the set does not know.
TEST_F(RecipientResolutionTest, ANewContactIsOfferedOnlyFromTheMailWindowsLinkButtonForAnUnknownSender) {
  Contact("Contacts", "Carla Customer", "carla@customer.test");
  const struct {
    const char* what;
    const char* control;  // the clicked control's tag; "" none
    bool open;
    const char* sender;
    bool offered;
  } cases[] = {
      {"unknown sender, Link to Quorvel", "Link to Quorvel", true, "stranger@nowhere.test", true},
      {"no click (a timer)", "", true, "stranger@nowhere.test", false},
      {"another button", "Create Quorvel Contact", true, "stranger@nowhere.test", false},
      {"mail not open", "Link to Quorvel", false, "stranger@nowhere.test", false},
      {"known sender", "Link to Quorvel", true, "carla@customer.test", false},
      {"no domain", "Link to Quorvel", true, "someone@localhost", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Variant mail = StoredMail(mapi::DefaultFolder::Inbox, c.what, "Sid Sender", c.sender,
                                    {{"Alice Example", "alice@quorvel.test"}});
    Variant control = Variant::Nothing();
    if (c.open) {
      CallMember(mail, "Display");
      if (*c.control) {
        const Variant bars = GetMember(CallMember(Variant(ObjectPtr(client->App())), "ActiveInspector"), "CommandBars");
        control = CallMember(bars, "FindControl", {Variant(), Variant(), Variant(std::string(c.control))});
        ASSERT_TRUE(control.HoldsObject()) << c.control;
      }
    }
    connect.Session()->Objects().General->CommandBarCtrl = control;
    if (c.offered) env.User().ExpectBoxContaining("cannot be found in Quorvel.").Answer(win::answer::No);
    const std::size_t before = env.User().Boxes().size();
    Linking().LinkIncomingEmail(mail, true);
    EXPECT_EQ(Searched().offered, c.offered);
    ASSERT_EQ(env.User().Boxes().size() - before, c.offered ? 1u : 0u);
    if (c.offered) {
      EXPECT_EQ(env.User().BoxTexts().back(),
                "Sender [Sid Sender] cannot be found in Quorvel. Add this Contact to your Quorvel Contacts Folder?");
    }
    connect.Session()->Objects().General->CommandBarCtrl = Variant::Nothing();
    if (c.open) CallMember(mail, "Close", {Variant::Long(outlook::olDiscard)});
  }
}

// Yes to the offer opens the sender's new contact in its window, named
// after the sender and tied to the mail, through the session's own capture.
TEST_F(RecipientResolutionTest, YesToTheOfferOpensTheSendersNewContact) {
  const Variant mail = StoredMail(mapi::DefaultFolder::Inbox, "Offer accepted", "Sid Sender", "sid@stranger.test",
                                  {{"Alice Example", "alice@quorvel.test"}});
  CallMember(mail, "Display");
  const Variant bars = GetMember(CallMember(Variant(ObjectPtr(client->App())), "ActiveInspector"), "CommandBars");
  connect.Session()->Objects().General->CommandBarCtrl =
      CallMember(bars, "FindControl", {Variant(), Variant(), Variant(std::string("Link to Quorvel"))});
  env.User().ExpectBoxContaining("cannot be found in Quorvel.").Answer(win::answer::Yes);
  Linking().LinkIncomingEmail(mail, true);
  connect.Session()->Objects().General->CommandBarCtrl = Variant::Nothing();
  EXPECT_TRUE(Searched().offered);
  const Variant shown = GetMember(CallMember(Variant(ObjectPtr(client->App())), "ActiveInspector"), "CurrentItem");
  ASSERT_TRUE(shown.HoldsObject());
  EXPECT_EQ(GetMember(shown, "Class").ToLong(), outlook::olContact);
  EXPECT_EQ(GetMember(shown, "FullName").ToString(), "Sid Sender");
  EXPECT_EQ(GetMember(shown, "Email1Address").ToString(), "sid@stranger.test");
  EXPECT_EQ(GetMember(shown, "User1").ToString(),
            GetMember(mail, "EntryID").ToString() + ";" + GetMember(GetMember(mail, "Parent"), "StoreID").ToString());
  CallMember(shown, "Close", {Variant::Long(outlook::olDiscard)});
  CallMember(mail, "Close", {Variant::Long(outlook::olDiscard)});
}

}  // namespace
}  // namespace qv::session
