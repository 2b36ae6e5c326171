#pragma once
// "New Message to Contact(s)" of an item window's own bar: a new mail
// addressed to the contacts selected on the window's tab page, linked to
// each of them and to their primary items, opened with its names checked by
// the mail window's own Check Names. With nothing selected the window's
// built-in New Message to Contact runs instead.
//
// No keystrokes: a key sent to "the active window" reaches whatever window
// is active at that moment, another program's or a box.
#include <cstdint>
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/commands/reply_commands.h"

namespace qv::commands {

// What the command asks of the session beyond the tab page.
class NewMessageSession {
 public:
  virtual ~NewMessageSession() = default;
  // ClientObject.GetViewControlItems(view, no item, False, True): a
  // Collection of the selected items.
  virtual Variant ViewControlItems(const Variant& viewControl) = 0;
  // The alias of the folder the tab page shows (GetAliasByFolder).
  virtual std::string TabFolderAlias(const Variant& tabPages) = 0;
  // ClientObject.SafeItem(item, False).
  virtual Variant SafeItem(const Variant& item) = 0;
  // FindContactByEMailAddress(address, alias); Nothing when none.
  virtual Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) = 0;
  // ClientObject.AddLink and AddPrimaryLinks: `to` gets the links.
  virtual void AddLink(const Variant& to, const Variant& from) = 0;
  virtual void AddPrimaryLinks(const Variant& to, const Variant& from) = 0;
  // Application.CreateItem(olMailItem).
  virtual Variant NewMail() = 0;
  // The client's active item window; Nothing without one.
  virtual Variant ActiveInspector() = 0;
};

// The built-in controls the command runs: the item window's New Message to
// Contact and the mail window's Check Names.
inline constexpr std::int32_t kNewMessageToContactId = 1757;
inline constexpr std::int32_t kCheckNamesId = 361;

// The address as the To line takes it: every "SMTP:" removed, in any case.
std::string WithoutSmtpPrefix(const std::string& address);

// Row 56 of the chain, its last: the chain leaves after it.
class NewMessageToContacts final : public ChainCommand {
 public:
  NewMessageToContacts(TabPageCommandSession& pages, NewMessageSession& session) : pages_(pages), session_(session) {}
  void Run(DispatchClick& dispatch) override;

 private:
  void RunBuiltIn(const Variant& owner);

  TabPageCommandSession& pages_;
  NewMessageSession& session_;
};

}  // namespace qv::commands
