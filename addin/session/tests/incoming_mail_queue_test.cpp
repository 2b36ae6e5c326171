// The incoming-mail queue over a store session: which new Inbox mail is
// queued, and the mail timer on the virtual clock with the user answering
// its question (Yes, No, Snooze), idle or busy, another operation's status
// window up, a queued mail open in a window, the unread scan, and a Cancel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "addin/session/incoming_mail_queue.h"
#include "addin/session/tests/mail_timer_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/item.h"

namespace qv::session {
namespace {

// Writes down each mail it is asked to link ("<subject>" with "!" when
// forced); a test says which subject the user cancels at.
class IncomingLinkerFake : public IncomingMailLinker {
 public:
  // Filled in call order, and with the mail being cancelled included, so a test can check both the
  // order of linking and where a round stopped.
  std::vector<std::string> linked;
  std::string cancelAt;
  // Runs after the mail is written down but before the result is given, so a test can make
  // something happen in the middle of the queue's round.
  std::function<void(const Variant&)> during;
  // Returns false only for the subject in `cancelAt`, and reports the cancel through `cancelled`
  // when the caller passes a pointer.
  bool LinkIncomingMail(const Variant& mail, bool force, bool noFiling, bool* cancelled) override {
    EXPECT_FALSE(noFiling);
    const std::string subject = GetMember(mail, "Subject").ToString();
    linked.push_back(subject + (force ? "!" : ""));
    if (during) during(mail);
    if (cancelled) *cancelled = subject == cancelAt;
    return subject != cancelAt;
  }
};

using Linked = std::vector<std::string>;

// Each test lets mail arrive, moves the clock with `Tick` (milliseconds) and reads the outcome
// from three places: `linker` for what was handed over, `entries` for the ids still waiting, and
// the queue's `MailTimer()`, which is null when nothing is pending.
class IncomingMailQueueTest : public test::MailTimerTest {
 protected:
  void SetUp() override {
    MailTimerTest::SetUp();
    loaded.gsLinkIncomingEMail = "On Receipt";
    // Mail that arrives before the session has started is not queued, so every test but the
    // "before the start" case needs this.
    objects.SessionStarted = true;
  }
  void TearDown() override {
    // The queue goes first, while everything the base fixture set up is still there.
    queue.reset();
    MailTimerTest::TearDown();
  }

  // A mail in the Inbox, received `daysAgo` calendar days before today at
  // the time of day `at` (a fraction of a day).
  Variant InboxMail(const std::string& subject, int daysAgo = 0, double at = 0.5,
                    const std::string& messageClass = "IPM.Note") {
    // Only puts the mail in the store; the queue hears of it when a test calls `ItemAdd`. Without
    // that call it is mail that came in without its event, which the unread scan test relies on.
    auto folder = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
    auto message = mapi::testing::AddMessage(*folder, subject);
    const double today = std::floor(vb::Today().serial);
    // Whole days count from midnight today, so `daysAgo` 1 with `at` 0.9993 gives yesterday at
    // about 23:59, however late the test runs.
    message->Set(mapi::tags::PR_MESSAGE_DELIVERY_TIME, mapi::PropValue::Systime(Date{today - daysAgo + at}));
    message->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(messageClass));
    // No flags means the read flag is off too, so the mail counts as unread.
    message->Set(mapi::tags::PR_MESSAGE_FLAGS, mapi::PropValue::Long(0));
    message->SaveChanges();
    return Variant(client->WrapMessage(message));
  }
  // Each a little after the one before, as mail arrives.
  Variant Arrives(const std::string& subject) {
    // 0.0001 of a day is 8.64 seconds: the first mail is received just after 12:00:08, the next
    // just after 12:00:17. The sum carries on through a whole test, so no two arrivals share a
    // time.
    arrival += 0.0001;
    Variant mail = InboxMail(subject, 0, arrival);
    queue->ItemAdd(mail);
    return mail;
  }
  void Prompting(bool on) { loaded.held[kIncomingPromptParameter] = Variant(on); }

  IncomingLinkerFake linker;
  IncomingMailEntries entries;
  // Built from `linker` and `entries`, so it must be declared after them and before `queue`, which
  // is built from it.
  IncomingMailQueueNeighbours neighbours{MailTimer(), linker, entries};
  std::unique_ptr<IncomingMailQueue> queue = std::make_unique<IncomingMailQueue>(neighbours);
  double arrival = 0.5;
};

TEST_F(IncomingMailQueueTest, WhatArrivesIsQueuedByItsClassAgeAndTheMode) {
  const struct {
    const char* what;
    const char* mode;
    int daysAgo;
    double at;
    const char* messageClass;
    bool started;
    std::int32_t interval;  // 0: not queued
    // What the linker gets during `ItemAdd` itself, with no tick. The manual case expects "m"
    // without "!", so that hand-over is not forced, unlike the ones the timer makes.
    Linked linkedAtOnce;
  } cases[] = {
      {"a mail, on receipt", "On Receipt", 0, 0.5, "IPM.Note", true, kOnReceiptInterval, {}},
      {"a mail, on receipt delay", "On Receipt Delay", 0, 0.5, "IPM.Note", true, kIncomingDelayedInterval, {}},
      {"another on-receipt mode", "on receipt after review", 0, 0.5, "IPM.Note", true, kIncomingDelayedInterval, {}},
      {"yesterday 23:59", "On Receipt", 1, 0.9993, "IPM.Note", true, kOnReceiptInterval, {}},
      {"the day before yesterday", "On Receipt", 2, 0.9993, "IPM.Note", true, 0, {}},
      {"voice mail", "On Receipt", 0, 0.5, "IPM.Note.Microsoft.VOICEMAIL", true, 0, {}},
      {"a meeting request", "On Receipt", 0, 0.5, "IPM.Schedule.Meeting.Request", true, 0, {}},
      {"before the start", "On Receipt", 0, 0.5, "IPM.Note", false, 0, {}},
      {"manual: handed over, not queued", "Manual", 0, 0.5, "IPM.Note", true, 0, {"m"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // `entries` is shared by all cases and not cleared here; the expected lists hold only if
    // replacing the queue also empties it.
    queue = std::make_unique<IncomingMailQueue>(neighbours);
    linker.linked.clear();
    loaded.gsLinkIncomingEMail = c.mode;
    objects.SessionStarted = c.started;
    Variant mail = InboxMail("m", c.daysAgo, c.at, c.messageClass);
    queue->ItemAdd(mail);
    EXPECT_EQ(linker.linked, c.linkedAtOnce);
    if (c.interval == 0) {
      EXPECT_EQ(queue->MailTimer(), nullptr);
      EXPECT_TRUE(entries.Ids().empty());
    } else {
      ASSERT_NE(queue->MailTimer(), nullptr);
      EXPECT_EQ(queue->MailTimer()->Interval(), c.interval);
      EXPECT_TRUE(queue->MailTimer()->Enabled());
      EXPECT_EQ(entries.Ids(), (std::vector<std::string>{GetMember(mail, "EntryID").ToString()}));
    }
  }
}

TEST_F(IncomingMailQueueTest, OnReceiptLinksAboutOneSecondLaterEachMailOnce) {
  Variant mail = Arrives("hello");
  // `Arrives` has already announced this mail, so this is the same event a second time.
  queue->ItemAdd(mail);
  EXPECT_EQ(entries.Ids().size(), 1u) << "a mail is queued once";
  Tick(999);
  EXPECT_TRUE(linker.linked.empty());
  Tick(1);
  EXPECT_EQ(linker.linked, Linked{"hello!"});
  EXPECT_EQ(queue->MailTimer(), nullptr) << "the emptied queue ends the timer";
  EXPECT_FALSE(entries.Exists());
}

// The snooze case has to stay last: the checks after the loop work on the two mails and the timer
// it leaves behind.
TEST_F(IncomingMailQueueTest, TheUsersAnswerDecides) {
  const struct {
    const char* answer;
    Linked linked;
    bool timerLeft;
  } cases[] = {
      {"&Yes", {"a!", "b!"}, false},
      {"&No", {}, false},
      {"&Snooze", {}, true},
  };
  Prompting(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    queue = std::make_unique<IncomingMailQueue>(neighbours);
    linker.linked.clear();
    Arrives("a");
    Arrives("b");
    env.User().ExpectBox(kMailWaitingPrompt).WithTitle(kMailProcessingTitle).Press(c.answer);
    Tick(1000);
    EXPECT_EQ(linker.linked, c.linked);
    EXPECT_EQ(queue->MailTimer() != nullptr, c.timerLeft);
  }
  EXPECT_EQ(entries.Ids().size(), 2u) << "a snooze keeps the queue";
  EXPECT_EQ(queue->MailTimer()->Interval(), kIncomingDelayedInterval);
  EXPECT_EQ(env.User().Boxes().back().request.style, kMailPromptStyle);
  // After the snooze the question waits for an idle user, also "on receipt".
  MoveCursor();
  Tick(kIncomingDelayedInterval);
  EXPECT_TRUE(linker.linked.empty()) << "the user is busy: no question";
  env.User().ExpectBox(kMailWaitingPrompt).Press("&Yes");
  // The cursor has not moved since the last tick, so the user now counts as idle. One more
  // interval is enough; the twelve-tick wait of the delay mode does not apply here.
  Tick(kIncomingDelayedInterval);
  EXPECT_EQ(linker.linked, (Linked{"a!", "b!"}));
}

// At 5000 ms a tick, eleven ticks make 55000 and the twelfth completes the minute. The first round
// moves the cursor before each tick, so the twelfth finds a busy user and the count returns to 0.
// The second round is idle throughout, yet still links nothing until its own twelfth tick, so
// being idle does not shorten the wait.
TEST_F(IncomingMailQueueTest, OnReceiptDelayAsksAtTheTwelfthTickAtTheEarliest) {
  loaded.gsLinkIncomingEMail = "On Receipt Delay";
  Arrives("slow");
  for (int i = 1; i < 12; ++i) {
    MoveCursor();
    Tick(kIncomingDelayedInterval);
  }
  EXPECT_EQ(queue->Elapsed(), 55000);
  EXPECT_TRUE(linker.linked.empty());
  MoveCursor();
  Tick(kIncomingDelayedInterval);
  EXPECT_TRUE(linker.linked.empty()) << "a busy user at the minute starts it again";
  EXPECT_EQ(queue->Elapsed(), 0);
  for (int i = 0; i < 11; ++i) Tick(kIncomingDelayedInterval);
  EXPECT_TRUE(linker.linked.empty());
  Tick(kIncomingDelayedInterval);
  EXPECT_EQ(linker.linked, Linked{"slow!"});
}

// Mail that arrives while another operation shows the status window used to
// be dropped with the timer, never to be linked.
TEST_F(IncomingMailQueueTest, ATickWhileTheStatusWindowIsLoadedKeepsTheQueueAndTriesAgain) {
  Arrives("waiting");
  status.loaded = true;
  Tick(1000);
  EXPECT_TRUE(linker.linked.empty());
  EXPECT_EQ(entries.Ids().size(), 1u);
  ASSERT_NE(queue->MailTimer(), nullptr);
  EXPECT_TRUE(queue->MailTimer()->Enabled());
  status.loaded = false;
  // One more second is enough, so the held tick left the interval as it was.
  Tick(1000);
  EXPECT_EQ(linker.linked, Linked{"waiting!"});
}

// Two separate holds, one after the other: first the activity state, then a window of the standard
// dialog class "#32770" bearing the title of the mail question. Each must leave the mail queued.
TEST_F(IncomingMailQueueTest, AMessageBoxUpOrAProcessingQuestionOnScreenHoldsTheQueue) {
  Prompting(true);
  Arrives("held");
  state.ActivityState = Variant(runtime::kActivityMessageBox);
  Tick(1000);
  EXPECT_TRUE(linker.linked.empty());
  state.ActivityState = Variant();
  auto window = env.Windows().Create("#32770", kMailProcessingTitle);
  Tick(1000);
  EXPECT_TRUE(linker.linked.empty());
  EXPECT_EQ(entries.Ids().size(), 1u);
  // The window has to go before the next tick, or its title would hold the queue again and the
  // expected question would not come.
  env.Windows().Destroy(window);
  env.User().ExpectBox(kMailWaitingPrompt).Press("&Yes");
  Tick(1000);
  EXPECT_EQ(linker.linked, Linked{"held!"});
}

TEST_F(IncomingMailQueueTest, AQueuedMailOpenInAWindowIsLeftToIt) {
  Variant open = Arrives("open");
  Arrives("closed");
  CallMember(open, "Display");
  Tick(1000);
  // The open mail is passed over, not put off: it is neither linked nor kept for a later tick.
  EXPECT_EQ(linker.linked, Linked{"closed!"});
  EXPECT_EQ(queue->MailTimer(), nullptr) << "it leaves the queue with the others";
}

TEST_F(IncomingMailQueueTest, TheUnreadScanTakesNewerUnreadMailAlong) {
  Arrives("queued");
  // Unread mail that came in without its event, newer than the queued one;
  // and one the product keyed already, which stops the scan.
  Variant keyed = InboxMail("keyed", 0, 0.7);
  CallMember(GetMember(keyed, "UserProperties"), "Add", {Variant("qvSearchKey"), Variant::Long(1)});
  LetMember(CallMember(GetMember(keyed, "UserProperties"), "Find", {Variant("qvSearchKey")}), "Value", Variant("K"));
  // Stores the key with the mail; until then it is set only on this item object.
  CallMember(keyed, "Save");
  InboxMail("newest", 0, 0.9);
  InboxMail("older", 0, 0.1);
  Tick(1000);
  // Of the unannounced mails at 0.9, 0.7 and 0.1 of the day, only the one at 0.9 is linked. As the
  // keyed mail at 0.7 ends the scan, the scan must come from the newest end; "older" lies beyond
  // that mail and is also older than the queued one.
  EXPECT_EQ(linker.linked, (Linked{"queued!", "newest!"}));
}

TEST_F(IncomingMailQueueTest, ACancelStopsTheRound) {
  Arrives("one");
  Arrives("two");
  Arrives("three");
  linker.cancelAt = "two";
  Tick(1000);
  // "two" is listed because the linker notes a mail before it answers with the cancel; "three" is
  // never offered.
  EXPECT_EQ(linker.linked, (Linked{"one!", "two!"}));
  EXPECT_EQ(queue->MailTimer(), nullptr) << "the rest of the round went with it";
  // A longer wait shows that no later tick picks up "three".
  Tick(5000);
  EXPECT_EQ(linker.linked.size(), 2u);
}

TEST_F(IncomingMailQueueTest, MailArrivingWhileTheTimerLinksWaitsForTheNextTick) {
  Arrives("first");
  bool arrived = false;
  linker.during = [&](const Variant&) {
    // Lets the hook add one mail only; otherwise each linked mail would bring another.
    if (arrived) return;
    arrived = true;
    Arrives("second");
  };
  Tick(1000);
  // "second" is already in the Inbox, unread and newer than "first", yet the running round does
  // not take it along.
  EXPECT_EQ(linker.linked, Linked{"first!"});
  EXPECT_EQ(entries.Ids().size(), 1u);
  // The hook refers to the local `arrived`, and `linker` outlives this test body.
  linker.during = nullptr;
  Tick(1000);
  EXPECT_EQ(linker.linked, (Linked{"first!", "second!"}));
}

TEST_F(IncomingMailQueueTest, AMailOpenedInAWindowLeavesTheQueue) {
  Variant mail = Arrives("opened");
  // Removes the id through the shared `entries`, without telling the queue. The timer is still
  // running, so the next tick has to cope with an empty list and end the timer.
  entries.ForgetQueuedMail(GetMember(mail, "EntryID").ToString());
  EXPECT_TRUE(entries.Ids().empty());
  Tick(1000);
  EXPECT_TRUE(linker.linked.empty());
  EXPECT_EQ(queue->MailTimer(), nullptr);
}

}  // namespace
}  // namespace qv::session
