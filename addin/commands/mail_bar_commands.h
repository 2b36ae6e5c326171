#pragma once
// The small commands of an item window's mail bar ("Quorvel Mail") and of
// the buttons that carry the same Tags elsewhere: "Link to Quorvel" links
// the window's mail to the contacts and users of its addresses; "Refresh
// Contacts" / "Refresh Recipients" and "Load Recipients" fill the window's
// list of that Tag with the contacts linked to its item; "flag private"
// switches the item between private and normal; "Save Attachments" moves
// the mail's chosen attachments into the document store. ("Create Quorvel
// Contact" is the contact capture's.) Only "Save Attachments" leaves the
// dispatcher's chain, with CancelDefault True.
#include <string>

#include "addin/commands/dispatcher.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "platform/automation/variant.h"

namespace qv::commands {

// What the commands ask of the mail subsystem, the links and the form
// controls. Each may raise.
class MailBarServices {
 public:
  virtual ~MailBarServices() = default;
  // The item's EntryID ("" for an item never saved).
  virtual std::string SafeEntryID(const Variant& item) = 0;
  // LinkIncomingEmail(wrapper, True): linked also where the automatic
  // linking passes the mail over.
  virtual void LinkIncomingEmail(const Variant& itemWrapper) = 0;
  // LinkOutgoingEmail(item): its recipients, unless "Link Outgoing E-Mail"
  // says no.
  virtual void LinkOutgoingEmail(const Variant& item) = 0;
  // The control wrapper of that Tag among an item wrapper's Controls
  // (GetControlClassByTagAndType with any type); Nothing when none.
  virtual Variant ControlClassByTag(const Variant& controls, const std::string& tag) = 0;
  // GetPrimaryContactsFromItem(item, controlClass, "FullName", False): the
  // list filled with the contacts linked to the item, sorted by full name.
  virtual void FillPrimaryContacts(const Variant& item, const Variant& controlClass) = 0;
  // RemoveAttachments(item): the save-attachments dialog, then the chosen
  // attachments moved.
  virtual void RemoveAttachments(const Variant& item) = 0;
  // The guarded message pump.
  virtual void DoEvents() = 0;
};

// The Sensitivity values the flag switches between.
inline constexpr std::int32_t kSensitivityNormal = 0;
inline constexpr std::int32_t kSensitivityPrivate = 2;
// A command-bar button's State.
inline constexpr std::int32_t kButtonUp = 0;
inline constexpr std::int32_t kButtonDown = -1;

struct MailBarNeighbours {
  modQVL::ExecutionLog& tracer;
  runtime::StatusWindow& status;
  runtime::Translator& translator;
  MailBarServices& services;
};

// One object serves the family's rows; each row's command is one of its
// members (LinkToQuorvel() ...), registered by the session.
class MailBarCommands {
 public:
  explicit MailBarCommands(const MailBarNeighbours& neighbours) : n_(neighbours) {}

  void LinkToQuorvel(DispatchClick& dispatch);
  // "Refresh Contacts" / "Refresh Recipients": the list of that Tag.
  void RefreshList(DispatchClick& dispatch, const std::string& listTag);
  void FlagPrivate(DispatchClick& dispatch);
  void SaveAttachments(DispatchClick& dispatch);
  void LoadRecipients(DispatchClick& dispatch);

  // The rows' commands.
  class Row final : public ChainCommand {
   public:
    using Body = void (*)(MailBarCommands&, DispatchClick&);
    Row(MailBarCommands& owner, Body body) : owner_(owner), body_(body) {}
    void Run(DispatchClick& dispatch) override { body_(owner_, dispatch); }

   private:
    MailBarCommands& owner_;
    Body body_;
  };
  Row linkToQuorvel{*this, [](MailBarCommands& c, DispatchClick& d) { c.LinkToQuorvel(d); }};
  Row refreshContacts{*this, [](MailBarCommands& c, DispatchClick& d) { c.RefreshList(d, "Contacts"); }};
  Row refreshRecipients{*this, [](MailBarCommands& c, DispatchClick& d) { c.RefreshList(d, "Recipients"); }};
  Row flagPrivate{*this, [](MailBarCommands& c, DispatchClick& d) { c.FlagPrivate(d); }};
  Row saveAttachments{*this, [](MailBarCommands& c, DispatchClick& d) { c.SaveAttachments(d); }};
  Row loadRecipients{*this, [](MailBarCommands& c, DispatchClick& d) { c.LoadRecipients(d); }};

  // Registers each row's command with the dispatcher.
  void RegisterRows(GeneralDispatcher& dispatcher);

 private:
  MailBarNeighbours n_;
};

}  // namespace qv::commands
