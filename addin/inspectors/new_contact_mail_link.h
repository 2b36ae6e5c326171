#pragma once
// The last step of a contact made from an e-mail: once the contact has been
// saved, the e-mail named in its User1 field is linked to it. The contact
// capture writes "<EntryID of the e-mail>;<StoreID of its folder>" into
// User1; it is emptied once the link is made.
#include <vector>

#include "addin/inspectors/item_linking.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::mod2007 {

// The users the e-mail is linked to (ClientObject's LinkUsers); the contact
// and its primary items are linked through inspectors::ItemLinking.
class MailContactLinks {
 public:
  virtual ~MailContactLinks() = default;
  // LinkUsers: the mail is linked to the "Users" entries of its people as the
  // parameter of its folder asks (ForceLink False).
  virtual void LinkUsers(const Variant& mail) = 0;
};

// The explorer windows' wrappers (clsExplorer, with GetExplorerObject), in
// the order they were registered: the shell's explorer list.
class ExplorerWrappers {
 public:
  virtual ~ExplorerWrappers() = default;
  // The explorer list (a Collection), Nothing while there is none.
  virtual Variant ExplorerList() = 0;
};

// The guarded message pump (modQVL.DoEvents): other events of the client may
// run in it.
class LinkMessagePump {
 public:
  virtual ~LinkMessagePump() = default;
  virtual void DoEvents() = 0;
};

struct NewContactMailLinkNeighbours {
  // The client's Application: its NameSpace finds the e-mail.
  runtime::SessionObjects& objects;
  ExplorerWrappers& explorers;
  LinkMessagePump& pump;
  MailContactLinks& links;
  // The contact (the item linked from) goes into the mail's links, and the
  // mail is linked to every primary item of the contact.
  inspectors::ItemLinking& linking;
};

class NewContactMailLink {
 public:
  explicit NewContactMailLink(const NewContactMailLinkNeighbours& neighbours) : n_(neighbours) {}

  // LinkMailToNewContact(contact): for a stored contact whose User1 names an
  // e-mail ("<EntryID>;<StoreID>") that can be found and is a mail
  // ("IPM.Note*"): closes the explorer window that was registered while this
  // ran (a window some event in between opened for it; never a window that
  // was open before), links the contact into the e-mail (AddLink), links
  // the e-mail to the contact's primary items and to its users, saves the
  // e-mail when the links changed it and then empties User1 and saves the
  // contact. Anything else - no contact, a new one, an empty User1, a User1
  // without ";", an e-mail that is gone, a link that could not be made or
  // stored - leaves the contact as it is (the next close tries again).
  // Messages are pumped once before each step; every other step that fails
  // is skipped; nothing is reported.
  void LinkMailToNewContact(const Variant& contact);

 private:
  std::vector<Variant> ExplorerWrappersNow();
  void CloseExplorerOpenedMeanwhile(const std::vector<Variant>& before);

  NewContactMailLinkNeighbours n_;
};

}  // namespace qv::mod2007
