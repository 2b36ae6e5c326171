#pragma once
// Adding a contact of a system folder as a To recipient of an item
// (modQVL's AddContactRecipient): the post wrapper's Open, the contact links
// of a new appointment or task, and the item-window buttons use it. The
// item is not saved.
#include <string>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The mail linking's SMTP address (GetSMTPAddress) of a text, a CDO
// message, a client contact or a safe contact; the contact recipients ask it
// of a safe contact.
class SmtpAddresses {
 public:
  virtual ~SmtpAddresses() = default;
  virtual std::string GetSMTPAddress(const Variant& address) = 0;
};

struct ContactRecipientNeighbours {
  // The folder model's alias of the contact's folder.
  runtime::FolderAliases& folders;
  SmtpAddresses& addresses;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class ContactRecipients {
 public:
  explicit ContactRecipients(const ContactRecipientNeighbours& neighbours) : n_(neighbours) {}

  // When `contact` is a contact item ("ContactItem") whose safe contact
  // gives an e-mail address and which lies in a folder of the folder set:
  // its SMTP address becomes a To recipient of `item` (through the item's
  // safe mail item), and the item's recipients are resolved. A distribution
  // list or any other object, a contact without an address, one outside the
  // folder set, an address that comes out empty and an address the item has
  // as a recipient already (in any letter case) add nothing. A failure is
  // shown in the standard form ("AddContactRecipient - ...").
  void AddContactRecipient(const Variant& item, const Variant& contact);

 private:
  ContactRecipientNeighbours n_;
};

}  // namespace qv::inspectors
