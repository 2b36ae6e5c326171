// The sent-mail queue over a store session: what each mode of "Link
// Outgoing E-Mail" does with a new sent mail, and the mail timer on the
// virtual clock with the user answering its prompt (Yes, No, Snooze).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "addin/session/sent_mail_queue.h"
#include "addin/session/tests/mail_timer_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/vbruntime.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/item.h"

namespace qv::session {
namespace {

// Writes down what the queue asks of the mail linking ("file:<subject>" ...);
// the tests say whether a mail has system links or an SMTP recipient, and
// what happens while a call runs.
class SentMailLinkingFake : public SentMailLinking {
 public:
  std::vector<std::string> calls;
  // By default a mail has no system links but does have an SMTP recipient. A test that changes
  // neither therefore sends mail that concerns the system through `smtp` alone, and the mode in
  // force decides what happens to it.
  std::function<bool(const Variant&)> systemLinks = [](const Variant&) { return false; };
  std::function<bool(const Variant&)> smtp = [](const Variant&) { return true; };
  // Runs inside a noted call, with the session's state as the queue left it at that moment. Tests
  // use it to read the activity mode, to send another mail in mid-call or to raise an error.
  std::function<void(const std::string& what, const Variant& item)> during;

  bool HasSystemLinks(const Variant& item, bool flag) override {
    // The queue must pass false here in every test, so a wrong flag fails whichever test happens
    // to ask, without a test of its own.
    EXPECT_FALSE(flag) << "links into Users count";
    return systemLinks(item);
  }
  bool HasSMTPAddress(const Variant& mail) override { return smtp(mail); }
  void FileSentMessage(const Variant& mail) override { Note("file", mail); }
  void LinkOutgoingEmail(const Variant& mail) override { Note("link", mail); }
  void CopyEmailToPublicFolder(const Variant& mail) override { Note("copy", mail); }

 private:
  void Note(const std::string& what, const Variant& item) {
    // The entry is written before `during` runs, so a call that raises still shows in `calls`.
    // FailuresAndVanishedMailAreSteppedOverOneByOne relies on this when it expects "link:fails".
    calls.push_back(what + ":" + GetMember(item, "Subject").ToString());
    if (during) during(what, item);
  }
};

class SentMailQueueTest : public test::MailTimerTest {
 protected:
  void SetUp() override {
    MailTimerTest::SetUp();
    // The queue already exists by now, built by its member initialiser. The mode therefore has to
    // be read when a mail arrives and not when the queue is made; tests that change the mode in
    // their body rely on the same.
    loaded.gsLinkOutgoingEMail = "On Send";
  }
  void TearDown() override {
    // A queue that was snoozed or held back still has a running timer, so it is dropped before the
    // base fixture is taken down.
    queue.reset();
    MailTimerTest::TearDown();
  }

  // A mail in the mailbox's Sent Items, sent `daysAgo` days before today.
  Variant SentMail(const std::string& subject, int daysAgo = 0) {
    auto folder = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::SentItems);
    auto message = mapi::testing::AddMessage(*folder, subject);
    const double today = std::floor(vb::Today().serial);
    // A serial counts days, so adding 0.5 gives noon. If today is 45000, a mail of 7 days ago gets
    // 44993.5. Noon keeps well clear of midnight, so rounding in the time conversion cannot move
    // the mail to a neighbouring day.
    message->Set(mapi::tags::PR_CLIENT_SUBMIT_TIME, mapi::PropValue::Systime(Date{today - daysAgo + 0.5}));
    message->SaveChanges();
    return Variant(client->WrapMessage(message));
  }
  void Prompting(bool on) { loaded.held["Prompt to Link Outgoing E-Mail"] = Variant(on); }

  SentMailLinkingFake linking;
  // Members are initialised in the order they are declared: the neighbours refer to `linking`, and
  // the queue is built from the neighbours. Moving one of these three lines above another would
  // hand over something not yet constructed.
  SentMailQueueNeighbours neighbours{MailTimer(), linking};
  std::unique_ptr<SentMailQueue> queue = std::make_unique<SentMailQueue>(neighbours);
};

using SentCalls = std::vector<std::string>;

// The rows without links still concern the system through the default SMTP answer. The two
// "Manual" rows differ just in the links, which is what adds the copy; the "No" row has links as
// well and is still only filed. Mode names are matched without regard to case, as "on send" shows.
TEST_F(SentMailQueueTest, EachModeFilesQueuesOrCopiesAMailThatConcernsTheSystem) {
  const struct {
    const char* mode;
    bool systemLinks;
    SentCalls calls;
    std::int32_t interval;  // 0: no timer
  } cases[] = {
      {"No", true, {"file:m"}, 0},
      {"FALSE", true, {"file:m"}, 0},
      {"On Send", false, {}, kOnSendInterval},
      {"on send", false, {}, kOnSendInterval},
      {"On Send Delay", false, {}, kDelayedInterval},
      {"On Send After Review", false, {}, kDelayedInterval},
      {"Manual", false, {"file:m"}, 0},
      {"Manual", true, {"file:m", "copy:m"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.systemLinks ? " with links" : ""));
    // A fresh queue for each row, or the timer and queued mail of an "On Send" row would still be
    // there when a later row expects no timer.
    queue = std::make_unique<SentMailQueue>(neighbours);
    linking.calls.clear();
    loaded.gsLinkOutgoingEMail = c.mode;
    linking.systemLinks = [&](const Variant&) { return c.systemLinks; };
    Variant mail = SentMail("m");
    if (c.systemLinks) {
      // `systemLinks` is merely the fake's answer. The mail is given a real link too, so that its
      // own Links collection agrees with it.
      Variant contact = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts), "Ann", "IPM.Contact");
      CallMember(GetMember(mail, "Links"), "Add", {contact});
    }
    queue->SentItemAdded(mail);
    EXPECT_EQ(linking.calls, c.calls);
    if (c.interval == 0) {
      EXPECT_EQ(queue->MailTimer(), nullptr);
    } else {
      ASSERT_NE(queue->MailTimer(), nullptr);
      EXPECT_EQ(queue->MailTimer()->Interval(), c.interval);
      EXPECT_TRUE(queue->MailTimer()->Enabled());
      // The queue remembers a mail by its EntryID, not by the item object. That is how the same
      // mail can be recognised a second time and found missing after a delete.
      EXPECT_EQ(queue->Queued(), (std::vector<std::string>{GetMember(mail, "EntryID").ToString()}));
    }
  }
}

TEST_F(SentMailQueueTest, MailThatDoesNotConcernTheSystemIsOnlyFiledWhateverItsDate) {
  // With `systemLinks` false by default, this leaves the mail no reason to concern the system. It
  // is filed at once, although the mode is "On Send" and would queue a mail that does.
  linking.smtp = [](const Variant&) { return false; };
  for (int daysAgo : {0, 3}) {
    linking.calls.clear();
    queue->SentItemAdded(SentMail("private", daysAgo));
    EXPECT_EQ(linking.calls, SentCalls{"file:private"}) << daysAgo;
    EXPECT_EQ(queue->MailTimer(), nullptr);
  }
}

// Each row switches on one reason with the others off, so a single reason is enough to queue a
// mail. The failing row shows that an error in a test counts as a yes: when in doubt the mail is
// queued.
TEST_F(SentMailQueueTest, EachTestMakesAMailConcernTheSystem) {
  const struct {
    const char* what;
    std::function<void(Variant&)> setUp;
  } cases[] = {
      {"categories", [](Variant& mail) { LetMember(mail, "Categories", Variant("Quorvel Mail")); }},
      {"system links", [this](Variant&) { linking.systemLinks = [](const Variant&) { return true; }; }},
      {"an SMTP recipient", [this](Variant&) { linking.smtp = [](const Variant&) { return true; }; }},
      {"a test that fails", [this](Variant&) { linking.smtp = [](const Variant&) -> bool { Raise(91); }; }},
      {"Resolve Exchange Users", [this](Variant&) { loaded.held["Resolve Exchange Users"] = Variant(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    queue = std::make_unique<SentMailQueue>(neighbours);
    // The rows change shared fakes and a held parameter, so these are put back before `setUp`
    // runs. Left as they were, the yes of "system links" would queue the mail of the later rows as
    // well.
    linking.systemLinks = [](const Variant&) { return false; };
    linking.smtp = [](const Variant&) { return false; };
    loaded.held.erase("Resolve Exchange Users");
    Variant mail = SentMail("m");
    c.setUp(mail);
    queue->SentItemAdded(mail);
    EXPECT_EQ(queue->Queued().size(), 1u);
  }
}

// The same mail sent today would be queued, since the default SMTP answer makes it concern the
// system. Seven days of age alone turn queueing into immediate filing.
TEST_F(SentMailQueueTest, OldMailThatConcernsTheSystemIsFiledButNotQueued) {
  queue->SentItemAdded(SentMail("last week", 7));
  EXPECT_EQ(linking.calls, SentCalls{"file:last week"});
  EXPECT_EQ(queue->MailTimer(), nullptr);
}

TEST_F(SentMailQueueTest, WhatIsNoSentMailOfItsOwnIsPassedOver) {
  const struct {
    const char* what;
    std::function<Variant()> item;
  } cases[] = {
      {"a mail being filed",
       [this] {
         state.ActivityState = Variant(kSentMailFilingMode);
         return SentMail("filed");
       }},
      {"an unsaved mail",
       [this] { return CallMember(GetMember(DefaultFolder(5), "Items"), "Add"); }},
      {"a post", [this] {
         return SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::SentItems), "post", "IPM.Post");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the item is made, because the first row's lambda sets the filing mode itself.
    // Were that mode left standing, the other two rows would be passed over on its account and
    // prove nothing about their items.
    state.ActivityState = Variant();
    queue->SentItemAdded(c.item());
    EXPECT_TRUE(linking.calls.empty());
    EXPECT_EQ(queue->MailTimer(), nullptr);
  }
}

// The set-up matches the "Manual" row with links in the first test, which does expect a copy. The
// sensitivity is the difference, so it is what holds the copy back while filing and saving go on.
TEST_F(SentMailQueueTest, APersonalMailOutsideTheQueueIsFiledAndSavedButNotCopied) {
  loaded.gsLinkOutgoingEMail = "Manual";
  linking.systemLinks = [](const Variant&) { return true; };
  Variant mail = SentMail("private");
  Variant contact = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts), "Ann", "IPM.Contact");
  CallMember(GetMember(mail, "Links"), "Add", {contact});
  LetMember(mail, "Sensitivity", Variant::Long(2));
  // The new link and the sensitivity leave the mail with unsaved changes. Without this check the
  // Saved test at the end could pass though the queue had saved nothing.
  ASSERT_FALSE(GetMember(mail, "Saved").ToBool());
  queue->SentItemAdded(mail);
  EXPECT_EQ(linking.calls, SentCalls{"file:private"});
  EXPECT_TRUE(GetMember(mail, "Saved").ToBool());
}

TEST_F(SentMailQueueTest, WithoutAPromptOnSendLinksAboutOneSecondLater) {
  Variant mail = SentMail("hello");
  queue->SentItemAdded(mail);
  queue->SentItemAdded(mail);
  EXPECT_EQ(queue->Queued().size(), 1u) << "a mail is queued once";
  // The second add came at the same virtual moment, so the interval still ends at 1000: nothing at
  // 999, the linking at 1000. Filing is put off too, for `calls` stays empty until the tick.
  Tick(999);
  EXPECT_TRUE(linking.calls.empty());
  Tick(1);
  EXPECT_EQ(linking.calls, (SentCalls{"file:hello", "link:hello"}));
  EXPECT_EQ(queue->MailTimer(), nullptr) << "the emptied queue ends the timer";
  EXPECT_EQ(queue->Elapsed(), 0);
  Tick(5000);
  EXPECT_EQ(linking.calls.size(), 2u);
}

TEST_F(SentMailQueueTest, EachQueuedMailPostponesTheTick) {
  queue->SentItemAdded(SentMail("one"));
  // The second mail restarts the interval. At 1200 ms the first has waited longer than a second
  // but the second only 600, so nothing runs; 400 more complete the second's 1000 and both go in
  // one tick, each filed and then linked in the order they came.
  Tick(600);
  queue->SentItemAdded(SentMail("two"));
  Tick(600);
  EXPECT_TRUE(linking.calls.empty());
  Tick(400);
  EXPECT_EQ(linking.calls, (SentCalls{"file:one", "link:one", "file:two", "link:two"}));
}

TEST_F(SentMailQueueTest, TheTimerLinksAsOperationOfItsOwnAndCopiesLinkedMail) {
  linking.systemLinks = [](const Variant&) { return true; };
  Variant mail = SentMail("linked");
  Variant contact = SavedItem(store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Contacts), "Ann", "IPM.Contact");
  CallMember(GetMember(mail, "Links"), "Add", {contact});
  // The queue holds an EntryID and not this object, so the link is written to the store before the
  // timer gets to the mail.
  CallMember(mail, "Save");
  std::vector<std::string> modes;
  linking.during = [&](const std::string& what, const Variant&) {
    modes.push_back(what + ":" + state.ActivityState.ToString());
  };
  queue->SentItemAdded(mail);
  Tick(1000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:linked", "link:linked", "copy:linked"}));
  // The filing is noted with an empty activity mode and the link and copy under the linking mode,
  // so the timer's operation begins after the mail has been filed.
  EXPECT_EQ(modes, (SentCalls{"file:", "link:MailTimer Linking", "copy:MailTimer Linking"}));
  EXPECT_TRUE(state.ActivityState.IsEmpty()) << "the operation ends with the linking";
}

// One box answers for both waiting mails. Yes files and links them, No still files them, and
// Snooze leaves them untouched in the queue. Snooze has to stay the last row, as the checks after
// the loop look at the queue it leaves.
TEST_F(SentMailQueueTest, TheUsersAnswerToThePromptDecides) {
  const struct {
    const char* answer;
    SentCalls calls;
    bool timerLeft;
  } cases[] = {
      {"&Yes", {"file:a", "link:a", "file:b", "link:b"}, false},
      {"&No", {"file:a", "file:b"}, false},
      {"&Snooze", {}, true},
  };
  Prompting(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    queue = std::make_unique<SentMailQueue>(neighbours);
    linking.calls.clear();
    queue->SentItemAdded(SentMail("a"));
    queue->SentItemAdded(SentMail("b"));
    env.User().ExpectBox(kMailWaitingPrompt).WithTitle(kMailProcessingTitle).Press(c.answer);
    Tick(1000);
    EXPECT_EQ(linking.calls, c.calls);
    EXPECT_EQ(queue->MailTimer() != nullptr, c.timerLeft);
    EXPECT_EQ(queue->Elapsed(), 0);
  }
  EXPECT_EQ(queue->Queued().size(), 2u) << "a snooze keeps the queue";
  // The mode is still "On Send", yet a snooze moves the timer from its short interval to the
  // delayed one.
  EXPECT_EQ(queue->MailTimer()->Interval(), kDelayedInterval);
  const auto& shown = env.User().Boxes().back();
  EXPECT_EQ(shown.request.style, kMailPromptStyle);
}

TEST_F(SentMailQueueTest, AfterASnoozeThePromptWaitsForAnIdleUser) {
  Prompting(true);
  queue->SentItemAdded(SentMail("later"));
  env.User().ExpectBox(kMailWaitingPrompt).Press("&Snooze");
  Tick(1000);
  ASSERT_EQ(queue->MailTimer()->Interval(), kDelayedInterval);
  // Cursor movement since the last tick is what marks the user as busy. That tick shows no box and
  // elapsed time stays at 0; the next, with the cursor at rest, asks again.
  MoveCursor();
  Tick(5000);
  EXPECT_TRUE(linking.calls.empty()) << "the user is busy: no prompt";
  EXPECT_EQ(queue->Elapsed(), 0);
  env.User().ExpectBox(kMailWaitingPrompt).Press("&Yes");
  Tick(5000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:later", "link:later"}));
  EXPECT_EQ(queue->MailTimer(), nullptr);
}

TEST_F(SentMailQueueTest, OnSendDelayLetsAMinutePassThenWaitsForAnIdleMoment) {
  loaded.gsLinkOutgoingEMail = "On Send Delay";
  queue->SentItemAdded(SentMail("slow"));
  // Eleven ticks of 5000 ms make 55000, one short of the minute. The cursor moves before each of
  // them, which does not matter yet: activity counts only once the minute is full.
  for (int i = 1; i < 12; ++i) {
    MoveCursor();
    Tick(kDelayedInterval);
  }
  EXPECT_EQ(queue->Elapsed(), 55000);
  EXPECT_TRUE(linking.calls.empty());
  MoveCursor();
  Tick(kDelayedInterval);
  EXPECT_TRUE(linking.calls.empty()) << "a busy user at the minute restarts it";
  EXPECT_EQ(queue->Elapsed(), 0);
  // After the restart the whole minute is waited out again: eleven idle ticks reach 55000 and do
  // nothing, the twelfth reaches 60000 and links.
  for (int i = 0; i < 11; ++i) Tick(kDelayedInterval);
  EXPECT_TRUE(linking.calls.empty());
  Tick(kDelayedInterval);
  EXPECT_EQ(linking.calls, (SentCalls{"file:slow", "link:slow"}));
}

TEST_F(SentMailQueueTest, ATickWhileTheStatusWindowIsLoadedKeepsTheQueueAndTriesAgain) {
  queue->SentItemAdded(SentMail("waiting"));
  // Loaded by hand, as if another operation were running. The ticks must neither work nor unload
  // the window, and the timer stays enabled so that a later tick finds the window gone.
  status.loaded = true;
  Tick(1000);
  EXPECT_TRUE(linking.calls.empty());
  EXPECT_EQ(queue->Queued().size(), 1u);
  ASSERT_NE(queue->MailTimer(), nullptr);
  EXPECT_TRUE(queue->MailTimer()->Enabled());
  EXPECT_TRUE(status.loaded) << "the window belongs to the operation that loaded it";
  Tick(1000);
  EXPECT_TRUE(linking.calls.empty());
  status.loaded = false;
  Tick(1000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:waiting", "link:waiting"}));
}

TEST_F(SentMailQueueTest, AProcessingPromptOnScreenHoldsTheQueue) {
  Prompting(true);
  queue->SentItemAdded(SentMail("held"));
  // "#32770" is the window class of a Windows dialog, so this stands for a processing prompt
  // already on screen. No box is expected for the coming tick; the queue has to wait instead of
  // asking twice.
  auto window = env.Windows().Create("#32770", kMailProcessingTitle);
  Tick(1000);
  EXPECT_TRUE(linking.calls.empty());
  EXPECT_EQ(queue->Queued().size(), 1u);
  env.Windows().Destroy(window);
  env.User().ExpectBox(kMailWaitingPrompt).Press("&Yes");
  Tick(1000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:held", "link:held"}));
}

TEST_F(SentMailQueueTest, AMailOpenInAWindowIsFiledButNotLinked) {
  Variant open = SentMail("open");
  queue->SentItemAdded(open);
  queue->SentItemAdded(SentMail("closed"));
  // Opened after it was queued, so it is the state at the tick that counts and not the one at
  // sending.
  CallMember(open, "Display");
  Tick(1000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:open", "file:closed", "link:closed"}));
  EXPECT_EQ(queue->MailTimer(), nullptr) << "it leaves the queue with the others";
}

TEST_F(SentMailQueueTest, FailuresAndVanishedMailAreSteppedOverOneByOne) {
  Variant gone = SentMail("gone");
  queue->SentItemAdded(gone);
  queue->SentItemAdded(SentMail("fails"));
  queue->SentItemAdded(SentMail("fine"));
  // Deleted while queued, the mail can no longer be found by its EntryID. It gets neither a filing
  // nor a link, and the two behind it still have their turn.
  CallMember(gone, "Delete");
  linking.during = [](const std::string& what, const Variant& item) {
    if (what == "link" && GetMember(item, "Subject").ToString() == "fails") Raise(5, "LinkOutgoingEmail");
  };
  Tick(1000);
  EXPECT_EQ(linking.calls, (SentCalls{"file:fails", "link:fails", "file:fine", "link:fine"}));
  EXPECT_EQ(queue->MailTimer(), nullptr);
}

TEST_F(SentMailQueueTest, MailSentWhileTheTimerLinksWaitsForTheNextTick) {
  const struct {
    const char* answer;  // nullptr: no prompt
    SentCalls first;
  } cases[] = {
      {nullptr, {"file:first", "link:first"}},
      {"&Yes", {"file:first", "link:first"}},
      {"&No", {"file:first"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no prompt");
    queue = std::make_unique<SentMailQueue>(neighbours);
    linking.calls.clear();
    Prompting(c.answer != nullptr);
    queue->SentItemAdded(SentMail("first"));
    bool sent = false;
    linking.during = [&](const std::string&, const Variant&) {
      // The fake calls this for the filing and again for the link. Without the guard two mails
      // would be sent in the rows that link, and the queue would hold two instead of one.
      if (sent) return;
      sent = true;
      queue->SentItemAdded(SentMail("second"));
    };
    if (c.answer) env.User().ExpectBox(kMailWaitingPrompt).Press(c.answer);
    Tick(1000);
    EXPECT_EQ(linking.calls, c.first);
    EXPECT_EQ(queue->Queued().size(), 1u) << "the mail sent meanwhile stays queued";
    ASSERT_NE(queue->MailTimer(), nullptr);
    // The callback refers to this round's local `sent`, so it is taken out before the round ends.
    linking.during = nullptr;
    linking.calls.clear();
    if (c.answer) env.User().ExpectBox(kMailWaitingPrompt).Press("&Yes");
    Tick(1000);
    EXPECT_EQ(linking.calls, (SentCalls{"file:second", "link:second"}));
    EXPECT_EQ(queue->MailTimer(), nullptr);
  }
}

// Mode "No" files at once, so no timer is involved. What decides is whether the window was loaded
// before the filing began: if so it stays, and if the filing loaded it, it is unloaded afterwards.
TEST_F(SentMailQueueTest, OnlyAStatusWindowItsOwnWorkLoadedIsUnloaded) {
  loaded.gsLinkOutgoingEMail = "No";
  status.loaded = true;
  queue->SentItemAdded(SentMail("while busy"));
  EXPECT_TRUE(status.loaded) << "another operation's window stays";
  status.loaded = false;
  linking.during = [this](const std::string&, const Variant&) { status.loaded = true; };
  queue->SentItemAdded(SentMail("loads it"));
  EXPECT_FALSE(status.loaded) << "the filing's own window goes";
}

TEST_F(SentMailQueueTest, ThePromptIsTranslated) {
  Prompting(true);
  translator.translate = [](const std::string& text) { return "T(" + text + ")"; };
  queue->SentItemAdded(SentMail("x"));
  // Title, text and button captions all go through the translator. The snooze is also recognised
  // by its translated caption, since the timer is still there after the tick.
  env.User().ExpectBox("T(There are Mail Item(s) waiting*").WithTitle("T(Quorvel Mail Processing)").Press("T(&Snooze)");
  Tick(1000);
  EXPECT_TRUE(linking.calls.empty());
  EXPECT_NE(queue->MailTimer(), nullptr);
}

}  // namespace
}  // namespace qv::session
