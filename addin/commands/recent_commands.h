#pragma once
// The explorer toolbar's recent-items commands: the guard of the buttons
// whose Tags end in " recent" (rows 20 to 23 of the chain), "Open Recent",
// "Email Recent" and "Clear Recent". "Open Recent" and "Email Recent" are
// registered with the "Recent" box as their owner, so the entry they act on
// is the box's Text.
#include <cstdint>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::commands {

inline constexpr const char* kClearRecentQuestion = "Are you sure you wish to clear all Recent Items?";

// The recent item the last "Email Recent" addressed a mail to. The routing
// of the new mail's window lets go of it once it has run, so that no
// command keeps an item of the store alive past the window's opening.
class HeldRecentItem {
 public:
  void Hold(const Variant& item) { item_ = item; }
  void Release() { item_ = Variant::Nothing(); }
  const Variant& Item() const { return item_; }

 private:
  Variant item_ = Variant::Nothing();
};

// What the recent-items commands ask of the session.
class RecentCommandsSession {
 public:
  virtual ~RecentCommandsSession() = default;
  // The client's active explorer window.
  virtual Variant ActiveExplorer() = 0;
  // The first listed item whose name is the text; Nothing when none.
  virtual Variant ItemFromRecent(const std::string& text) = 0;
  // ClientObject.SafeItem.
  virtual Variant SafeItem(const Variant& item) = 0;
  // A new item of the client's default Outbox.
  virtual Variant NewOutboxItem() = 0;
  // The SMTP address of a (safe) contact.
  virtual std::string SmtpAddress(const Variant& contact) = 0;
  // The parameter "Link Outgoing E-Mail", lower-cased.
  virtual std::string LinkOutgoingEMail() = 0;
  virtual void AddLink(const Variant& item, const Variant& linked) = 0;
  // The window of a new item shows its links again (the property change
  // "Links" of its wrapper), when it has one.
  virtual void LinksChanged(const Variant& item) = 0;
  virtual void ClearItemChanged(const Variant& item) = 0;
  // The rows of the recent-items list; 0 without a list.
  virtual std::int32_t RecentCount() = 0;
  // The control of the active explorer's bars with that Tag, or Nothing.
  virtual Variant ActiveExplorerControl(const std::string& tag) = 0;
  // A new empty list, stored for the set in use and loaded again.
  virtual void ClearRecentList() = 0;
};

struct RecentCommandsNeighbours {
  runtime::MessageBoxes& boxes;
  RecentCommandsSession& session;
  HeldRecentItem& held;
};

// Row 20: a click on the recent-items buttons of an explorer window that
// is not the active one leaves the chain; the chain goes on otherwise.
class RecentGuard final : public ChainCommand {
 public:
  explicit RecentGuard(RecentCommandsSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  RecentCommandsSession& session_;
};

// Row 21: the item the box shows opens in its window. An item in Deleted
// Items stays shut; an entry whose item is gone empties the box's text.
class OpenRecent final : public ChainCommand {
 public:
  explicit OpenRecent(RecentCommandsSession& session) : session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  RecentCommandsSession& session_;
};

// Row 22: a new mail to the item the box shows, addressed to its e-mail
// address when it has one and linked to it unless "Link Outgoing E-Mail"
// is "no", "false" or "manual".
class EmailRecent final : public ChainCommand {
 public:
  explicit EmailRecent(const RecentCommandsNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  RecentCommandsNeighbours n_;
};

// Row 23: after the user agrees, the box and the stored list are emptied.
// An empty list asks nothing.
class ClearRecent final : public ChainCommand {
 public:
  explicit ClearRecent(const RecentCommandsNeighbours& neighbours) : n_(neighbours) {}
  void Run(DispatchClick& dispatch) override;

 private:
  RecentCommandsNeighbours n_;
};

}  // namespace qv::commands
