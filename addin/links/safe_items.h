#pragma once
// ClientObject.SafeItem: the one place where safe items are made. A safe item
// reads and writes an item's guarded fields and raw MAPI properties without
// the mail client's guard asking the user.
#include <string>

#include "addin/runtime/execution_log.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The safe class ("SafeContactItem", "MAPIFolder" ...) that fits the object,
// tested in a fixed order (mail, contact, post, journal, task, appointment,
// meeting, folder, document); the empty text for any other object (a CDO
// message, a safe item, a distribution list, Nothing ...).
std::string SafeItemClassFor(const Variant& object);

// A new safe item of the fitting class bound to the item; Nothing when no
// class fits or it cannot be made. With `save` True the mail client is first
// made to commit the item's data, so that the safe item reads what the user
// sees:
// - a mail item is forwarded (the forward is dropped), with " " as its
//   subject for that moment when it has none;
// - a contact has " " put into an empty Subject and FileAs for a moment;
// - any other item (and an object that only calls itself a mail item or a
//   contact) is written out through the safe item into a message file of a
//   private temporary folder, which is removed at once.
// Each step that fails is passed over; nothing is reported, nothing raises.
Variant SafeItem(modQVL::ExecutionLog& tracer, const Variant& item, bool& save);

}  // namespace qv::links
