#pragma once
// The shared part of the task wrapper's Send event (modQVL's
// CommonSendEventHandler): the item is linked to the contacts of its
// recipients and to the product's users, as the parameters of its folder
// ask. The Send itself always goes on.
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::inspectors {

// The links' linking of an item wrapper's item (ClientObject.LinkRecipients
// and LinkUsers): to the contacts of its recipients when "Link Recipients to
// {<alias>}" asks, and to the "Users" entries of its owner, organiser and
// recipients when "Link Users to {<alias>}" asks or `force` is True.
class RecipientLinking {
 public:
  virtual ~RecipientLinking() = default;
  virtual void LinkRecipients(const Variant& wrapper) = 0;
  virtual void LinkUsers(const Variant& wrapper, bool force) = 0;
};

struct SendEventNeighbours {
  runtime::SessionObjects& objects;
  RecipientLinking& linking;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

class SendEventHandler {
 public:
  explicit SendEventHandler(const SendEventNeighbours& neighbours) : n_(neighbours) {}

  // While the client has an explorer window open: links the recipients,
  // then the users (not forced). The first failure is shown in the standard
  // form ("CommonSendEventHandler - ...") and ends the handler; without a
  // window nothing is linked.
  void CommonSendEventHandler(const Variant& wrapper);

 private:
  SendEventNeighbours n_;
};

}  // namespace qv::inspectors
