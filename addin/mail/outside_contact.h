#pragma once
// Message files into a folder of the set (ImportMsgIntoFolder) and the
// capture of an outside contact (AddToQVContacts): the client's standard
// contact, opened from a read mail, offered to the set's Contacts with the
// set's contact form - imported whole when it has an address, else made
// (or an existing one opened) from the name and the mail's addresses by the
// deferred-action timer.
#include <string>

#include "addin/mail/mail_linking_neighbours.h"
#include "addin/runtime/deferred_action_neighbours.h"
#include "addin/runtime/timer_registry.h"

namespace qv::mail {

struct ImportResult {
  // The new item, opened again by its EntryID; Nothing on failure.
  Variant item = Variant::Nothing();
  // Why it failed (the item made for it was removed again); "" on success.
  std::string failure;
};

struct OutsideContactNeighbours {
  const MailLinkingNeighbours& mail;
  runtime::Recipients& recipients;
  modTimer::TimerModule& timers;
  runtime::DeferredActionNeighbours& deferredActions;
};

class OutsideContacts {
 public:
  explicit OutsideContacts(const OutsideContactNeighbours& neighbours) : n_(neighbours) {}

  // ImportMsgIntoFolder(file, alias): a new item of the alias's folder
  // ("Personal Contacts": the user's Contacts; "" or "E-Mail": Deleted
  // Items as "IPM.Note") with the folder's class, filled from the program's
  // message file. A file that cannot be imported removes the item made and
  // says so; the file is the caller's.
  ImportResult ImportMsgIntoFolder(const std::string& file, const std::string& alias);

  // AddToQVContacts(inspector): True when the capture is arranged (the
  // deferred-action timer holds it, not started yet). Never raises.
  bool AddToQVContacts(const Variant& inspector);

 private:
  bool Stop(const char* procedure);
  std::string FindAddress(const Variant& sourceMail, const std::string& fullName);

  OutsideContactNeighbours n_;
};

}  // namespace qv::mail
