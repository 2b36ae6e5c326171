#pragma once
// Mail linked on request (ClientObject.LinkMailItems): one mail item or CDO
// message, or every member of a collection (a selection, a folder's items),
// handed to the mail linking as a received mail is linked, now, however the
// incoming-mail mode times the linking (a mode that switches linking off
// still does). A CDO message goes as its client item.
#include <cstdint>

#include "addin/links/association_item_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The mail linking's LinkIncomingMail(mail, force, linkItemsOnly): with
// `force` it links the mail now, whatever the mode's timing, and with
// `linkItemsOnly` it files no copy in the public e-mail folder.
class IncomingMailLinks {
 public:
  virtual ~IncomingMailLinks() = default;
  virtual void LinkIncomingMail(const Variant& mail, bool force, bool linkItemsOnly) = 0;
};

struct MailItemLinkNeighbours {
  IncomingMailLinks& mail;
  // The client item of a CDO message.
  MessageItems& items;
  // The global ClientObject: nothing is linked while the add-in does not run.
  const runtime::SessionObjects& objects;
  modQVL::ExecutionLog& tracer;
};

class MailItemLinks {
 public:
  explicit MailItemLinks(const MailItemLinkNeighbours& neighbours) : n_(neighbours) {}

  // LinkMailItems: a "Message" or an object whose type name ends in "Item"
  // is linked alone; anything else is read as a collection (Count, Item(i)
  // from 1), every position to its Count, however many. An empty position,
  // a member that cannot be read or converted, and a failing link are passed
  // over and the next member is linked. Answers how many members reached
  // the mail linking (and did not fail there).
  std::int32_t LinkMailItems(const Variant& items, bool linkItemsOnly);

 private:
  bool LinkOne(const Variant& member, bool linkItemsOnly);

  MailItemLinkNeighbours n_;
};

}  // namespace qv::links
