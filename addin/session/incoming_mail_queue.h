#pragma once
// The incoming-mail queue: what happens to each new mail in the default
// Inbox (oInboxItems_ItemAdd), and the mail timer that links the queued mail
// a little later (oMailTimer_Timer). The parameter "Link Incoming E-Mail"
// (lower-cased) picks the way: an "on receipt" mode queues the mail for the
// timer (1000 ms for exactly "on receipt", else 5000 ms; "on receipt delay"
// waits a minute and for an idle user); any other mode hands it to
// LinkIncomingMail, which links nothing then. Mail received two or more
// calendar days ago, voice mail and other classes than "IPM.Note*" are left
// as they came; nothing is queued before the session has started.
//
// The queue is a list of EntryIDs (each once) that exists while the mail
// timer does; the mail linking takes a mail opened in a window out of it
// (ForgetQueuedMail). A tick that finds the status window loaded (another
// operation runs) keeps the queue and the timer and tries again at the next
// tick, as the sent-mail queue does.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addin/mail/incoming_mail_link.h"
#include "addin/mail/mail_linking_neighbours.h"
#include "addin/session/hub_neighbours.h"
#include "addin/session/mail_timer_queue.h"

namespace qv::session {

// The queued EntryIDs, made before the mail linking that asks to forget one
// and the timer that works them off. No queue (nullopt) while no timer runs.
class IncomingMailEntries : public mail::IncomingMailQueue {
 public:
  void ForgetQueuedMail(const std::string& entryId) override;
  bool Exists() const { return ids_.has_value(); }
  const std::vector<std::string>& Ids() const { return ids_ ? *ids_ : none_; }
  IncomingMailEntries() = default;
  void Start() { ids_.emplace(); }
  void Drop() { ids_.reset(); }
  // False when the id waits already (or there is no queue).
  bool Add(const std::string& entryId);
  bool Contains(const std::string& entryId) const;
  // Takes these out (a copy: not the queue's own list).
  void Remove(std::vector<std::string> handled);

 private:
  std::optional<std::vector<std::string>> ids_;
  std::vector<std::string> none_;
};

// LinkIncomingMail of one queued mail (mail::IncomingMailLink).
class IncomingMailLinker {
 public:
  virtual ~IncomingMailLinker() = default;
  virtual bool LinkIncomingMail(const Variant& mail, bool force, bool noFiling, bool* cancelled) = 0;
};

class SessionIncomingMailLinker : public IncomingMailLinker {
 public:
  explicit SessionIncomingMailLinker(mail::IncomingMailLink& link) : link_(link) {}
  bool LinkIncomingMail(const Variant& mail, bool force, bool noFiling, bool* cancelled) override {
    return link_.LinkIncomingMail(mail, force, noFiling, cancelled);
  }

 private:
  mail::IncomingMailLink& link_;
};

struct IncomingMailQueueNeighbours {
  // ActivityState is "MessageBox" while a box is up and "MailTimer Linking"
  // while the timer links a mail; the parameters are "Link Incoming E-Mail"
  // and "Prompt to Link Incoming E-Mail"; the objects also say whether the
  // session has started.
  MailTimerNeighbours timer;
  IncomingMailLinker& link;
  IncomingMailEntries& entries;
};

inline constexpr const char* kIncomingPromptParameter = "Prompt to Link Incoming E-Mail";
// What "on receipt delay" lets pass before its first prompt.
inline constexpr std::int32_t kOnReceiptDelay = 60000;
inline constexpr std::int32_t kOnReceiptInterval = 1000;
inline constexpr std::int32_t kIncomingDelayedInterval = 5000;

class IncomingMailQueue final : public InboxMail, public MailTimerQueue {
 public:
  explicit IncomingMailQueue(const IncomingMailQueueNeighbours& neighbours);
  ~IncomingMailQueue() override;

  // oInboxItems_ItemAdd. Every error is passed over.
  void ItemAdd(const Variant& item) override;

 private:
  bool HasQueue() const override { return n_.entries.Exists(); }
  bool QueueEmpty() const override { return n_.entries.Ids().empty(); }
  void StartQueue() override { n_.entries.Start(); }
  void DropQueue() override { n_.entries.Drop(); }
  std::string Mode() const override;
  // The question waits while a message box is up.
  bool MayAskNow() const override;
  TickStep PromptAndLink() override;
  void TakeItem(const Variant& item);
  Variant Inbox();
  Variant QueuedItem(const std::string& entryId);
  void UnreadScan();
  void LinkQueued();

  IncomingMailQueueNeighbours n_;
};

}  // namespace qv::session
