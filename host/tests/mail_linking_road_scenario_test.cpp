// The road of received mail through the program, on the shipped default
// folder set, as the example scripts docs/examples/mail-linking-road.txt and
// mail-linking-road-restart.txt walk it on a virtual clock: mail delivered
// from message files waits in the Inbox until the mail timer links it and
// files its copy; a stranger's mail is only marked; an apostrophe in an
// address is no obstacle; the next start finds a known sender through the
// stored address cache; sent mail is linked and filed by its own timer; and
// the question before the linking can be snoozed.
#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "testing/source_tree.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;
using test::RoadScriptPlace;

// How many links a mail's "qvLinks" holds besides its own key (the first).
std::size_t LinkedKeys(const std::string& printed) {
  std::size_t n = 0;
  for (char c : printed) n += c == ';' ? 1 : 0;
  return n == 0 ? 0 : n - 1;
}

TEST_F(ItemEventScenario, TheExampleMailRoadLinksReceivedAndSentMailThroughTheTimers) {
  onVirtualClock = true;
  RoadScriptPlace place;
  const std::string road = qv::testing::SourceText("docs/examples/mail-linking-road.txt");
  ASSERT_FALSE(road.empty());
  auto r = Run(road);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;

  // Delivered from the message file, the mail waits unlinked until the
  // timer's tick.
  EXPECT_TRUE(Has(r.out, "received: Order 42 from Bea Link, 1 attachment")) << r.out;
  EXPECT_EQ(test::PrintedAfter(r.out, "items", 2), "1. MailItem  Order 42  unread\n") << r.out;
  EXPECT_TRUE(InOrder(r.trace, {"ThisOutlookSession oInboxItems_ItemAdd Initialize", "modQuorvel LinkIncomingMail Initialize",
                                "modQVL FindRecipients Initialize", "modQVL CopyEmailToPublicFolder Initialize"}));
  // Linked to Bea, filed in E-Mail, and its BillingInformation names the copy.
  const std::string order = test::PrintedAfter(r.out, "fields", 1);
  EXPECT_EQ(LinkedKeys(order.substr(order.find("qvLinks = "))), 3u) << order;
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(1).Name"), "= Bea Link\n");
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(2).Item.CompanyName"),
            "= Link Ltd\n")
      << "her company, her primary link";
  EXPECT_EQ(test::PrintedAfter(r.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(3).Name"),
            "= Quorvel User\n");
  EXPECT_TRUE(Has(order, "BillingInformation = 00000000")) << order;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "items", 3), "1. MailItem  Order 42")) << r.out;
  // The stranger's mail: no link, marked as handled.
  EXPECT_EQ(test::PrintedAfter(r.out, "get Mileage"), "Mileage = Quorvel\n");
  EXPECT_EQ(LinkedKeys(test::PrintedAfter(r.out, "get qvLinks", 1)), 0u) << r.out;
  // Pat's mail, whose address holds an apostrophe, is linked and filed.
  EXPECT_EQ(LinkedKeys(test::PrintedAfter(r.out, "get qvLinks", 2)), 2u) << "Pat and the user:\n" << r.out;

  // The default window's close saved the address cache.
  EXPECT_TRUE(InOrder(r.trace, {"modQVL SaveRecentFiles Initialize", "modCache SaveCacheFiles Initialize",
                                "modCache SaveCacheFiles Terminate"}));

  auto again = Run(qv::testing::SourceText("docs/examples/mail-linking-road-restart.txt"));
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_FALSE(Has(again.err, "error:")) << again.err;
  // The start loaded the stored cache after the recent-items list, and Bea's
  // mail found her by it: no folder search inside the lookup.
  EXPECT_TRUE(InOrder(again.trace, {"modQVL LoadRecentFiles Initialize", "modCache LoadCacheFiles Initialize"}));
  EXPECT_NE(std::find(r.trace.begin(), r.trace.end(), "modQVL FindRecipients-Search Initialize"), r.trace.end())
      << "the first mail from Bea was searched for";
  const auto lookup = std::find(again.trace.begin(), again.trace.end(), "modQVL FindRecipients Initialize");
  ASSERT_NE(lookup, again.trace.end());
  const auto lookupEnd = std::find(lookup, again.trace.end(), "modQVL FindRecipients Terminate");
  ASSERT_NE(lookupEnd, again.trace.end());
  EXPECT_EQ(std::count(lookup, lookupEnd, "modQVL FindRecipients-Search Initialize"), 0)
      << "the cached addresses need no folder search";
  // The users' links look the user up by address: the cache answers.
  const auto userLookup = std::find(lookup, lookupEnd, "ClientObject FindContactByEmailAddress Initialize");
  const auto userLookupEnd = std::find(userLookup, lookupEnd, "ClientObject FindContactByEmailAddress Terminate");
  EXPECT_EQ(std::count(userLookup, userLookupEnd, "modQVL FindMessageByKeyField Initialize"), 0)
      << "the cached address needs no search";
  EXPECT_EQ(LinkedKeys(test::PrintedAfter(again.out, "get qvLinks", 1)), 3u) << again.out;
  // The sent mail: linked and filed by the sent-mail timer.
  EXPECT_EQ(LinkedKeys(test::PrintedAfter(again.out, "get qvLinks", 2)), 3u)
      << "Bea, her company and the user (the users' links of the mail):\n" << again.out;
  EXPECT_EQ(test::PrintedAfter(again.out, "eval Application.ActiveInspector.CurrentItem.Links.Item(3).Name"),
            "= Quorvel User\n")
      << "the users' links follow the mail's first link";
  const std::string filed = test::PrintedAfter(again.out, "items", 3);
  EXPECT_TRUE(Has(filed, "2. MailItem  An apostrophe in my address")) << filed;
  EXPECT_TRUE(Has(filed, "4. MailItem  Your order 42")) << filed;
  // The question: snoozed, asked again at the next quiet tick, answered Yes.
  const std::string question = "There are Mail Item(s) waiting to be processed by Quorvel. Link these items now?";
  EXPECT_FALSE(Has(test::PrintedAfter(again.out, "wait 2", 1), question)) << "asked only once the parameter is on";
  EXPECT_TRUE(Has(test::PrintedAfter(again.out, "wait 2", 3), question)) << again.out;
  EXPECT_TRUE(Has(test::PrintedAfter(again.out, "wait 10"), question)) << again.out;
  EXPECT_EQ(LinkedKeys(test::PrintedAfter(again.out, "get qvLinks", 3)), 3u) << again.out;
}

}  // namespace
}  // namespace qv::host
