/*
 * Serves the explorer's recent-items box: opens the entry it shows, starts a mail to it or empties
 * the list, behind a guard for clicks from an inactive window. Opening and mailing both turn the
 * box's Text into an item through the session, and a session call that fails falls back to a
 * default or skips its step.
 */
#include "addin/commands/recent_commands.h"

#include "addin/commands/button_click.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/windows/message_box.h"

namespace qv::commands {

namespace {

constexpr const char* kRecentDeletedItems = "Deleted Items";

std::string RecentBoxText(const ButtonClick& click) {
  return ValueOr([&] { return GetMember(click.Owner(), "Text").ToString(); }, std::string());
}

// Holds takes a test that raises as true, so an item whose Parent cannot be read is treated as
// deleted and is neither opened nor mailed.
bool RecentInDeletedItems(const Variant& item) {
  return Holds([&] { return GetMember(GetMember(item, "Parent"), "Name").ToString() == kRecentDeletedItems; });
}

}  // namespace

// Windows are told apart by Caption. The chain is left only when both captions were read and
// differ; a failed read, or a bar outside an explorer, lets it go on.
void RecentGuard::Run(DispatchClick& dispatch) {
  // The box's bar, and the window that holds the bar.
  Variant window = Variant::Nothing();
  const bool read = Try([&] { window = GetMember(GetMember(dispatch.click.Owner(), "Parent"), "Parent"); });
  if (!read || !window.HoldsObject() || window.AsObject()->TypeName() != "Explorer") return;
  std::string shown;
  std::string active;
  if (!Try([&] {
        shown = GetMember(window, "Caption").ToString();
        active = GetMember(session_.ActiveExplorer(), "Caption").ToString();
      })) {
    return;
  }
  if (active != shown) dispatch.leave = true;
}

void OpenRecent::Run(DispatchClick& dispatch) {
  const ButtonClick& click = dispatch.click;
  const std::string text = RecentBoxText(click);
  if (text.empty()) return;
  const Variant item = ValueOr([&] { return session_.ItemFromRecent(text); }, Variant::Nothing());
  if (!item.HoldsObject()) {
    // The item is gone: the box no longer offers it.
    Try([&] { LetMember(click.Owner(), "Text", Variant(std::string())); });
    return;
  }
  if (RecentInDeletedItems(item)) return;
  Try([&] { CallMember(item, "Display"); });
}

void EmailRecent::Run(DispatchClick& dispatch) {
  const ButtonClick& click = dispatch.click;
  const std::string text = RecentBoxText(click);
  if (text.empty()) return;
  const Variant item = ValueOr([&] { return n_.session.ItemFromRecent(text); }, Variant::Nothing());
  if (!item.HoldsObject()) return;
  if (RecentInDeletedItems(item)) return;
  // Held before the mail is displayed, so the item is already in place when the new window is
  // routed.
  n_.held.Hold(item);
  const Variant safe = ValueOr([&] { return n_.session.SafeItem(item); }, Variant::Nothing());
  const Variant mail = ValueOr([&] { return n_.session.NewOutboxItem(); }, Variant::Nothing());
  if (!mail.HoldsObject()) return;
  const std::string address = ValueOr([&] { return GetMember(safe, "Email1Address").ToString(); }, std::string());
  if (!address.empty()) {
    // A recipient that cannot be added leaves the mail without it.
    Try([&] {
      const std::string smtp = n_.session.SmtpAddress(safe);
      const Variant recipients = GetMember(n_.session.SafeItem(mail), "Recipients");
      CallMember(recipients, "Add", {Variant(smtp)});
      CallMember(recipients, "ResolveAll");
    });
  }
  // A setting that cannot be read comes back empty, matches none of the three words, and the mail
  // is linked.
  const std::string linking = ValueOr([&] { return n_.session.LinkOutgoingEMail(); }, std::string());
  if (linking != "no" && linking != "false" && linking != "manual") {
    Try([&] { n_.session.AddLink(mail, item); });
  }
  Try([&] { CallMember(mail, "Display"); });
  // Comes after Display because the links are shown again in the mail's window, which must exist
  // by then.
  Try([&] { n_.session.LinksChanged(mail); });
  // Last, so that the recipient and link added above no longer count as changes to the mail.
  Try([&] { n_.session.ClearItemChanged(mail); });
}

void ClearRecent::Run(DispatchClick&) {
  if (ValueOr([&] { return n_.session.RecentCount(); }, 0) < 1) return;
  const Variant clear = ValueOr([&] { return n_.session.ActiveExplorerControl("Clear Recent"); }, Variant::Nothing());
  if (!clear.HoldsObject()) return;
  std::string title = "Quorvel";
  const std::int32_t answer =
      n_.boxes.Show(kClearRecentQuestion, win::mb::YesNo | win::mb::Question | win::mb::DefaultButton2, title);
  if (answer != win::answer::Yes) return;
  const Variant box = ValueOr([&] { return n_.session.ActiveExplorerControl("Recent"); }, Variant::Nothing());
  if (box.HoldsObject()) Try([&] { CallMember(box, "Clear"); });
  // The stored list is cleared even when the box was not found or could not be emptied.
  Try([&] { n_.session.ClearRecentList(); });
}

}  // namespace qv::commands
