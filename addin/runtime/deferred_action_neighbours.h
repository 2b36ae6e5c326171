#pragma once
// What the deferred actions of clsTimer need of the parts of the add-in above
// the runtime: recipient resolution of the mail linking, the changed flag of
// the item-window routing, typed keystrokes (clsKeyBoard), the default
// printer (the common dialog), an item found by its EntryID (the links) and the folder directory (the Contacts
// folder). Each part implements its interface; the add-in's session joins them for the timers.
#include <string>

#include "addin/runtime/client_folders.h"
#include "addin/runtime/item_lookup.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "platform/automation/variant.h"

namespace qv::runtime {

class Recipients {
 public:
  virtual ~Recipients() = default;
  // The recipient a name or address resolves to (with `resolve`, resolved
  // against the address book first), or Nothing. May raise.
  virtual Variant ResolveRecipient(const std::string& nameOrAddress, bool resolve) = 0;
};

class ItemChanges {
 public:
  virtual ~ItemChanges() = default;
  // The open wrapper of the item (or the wrapper itself) is no longer
  // marked changed. May raise.
  virtual void ClearItemChanged(const Variant& itemOrWrapper) = 0;
};

class Keystrokes {
 public:
  virtual ~Keystrokes() = default;
  // Types the characters into the window that has the keyboard focus, with
  // Shift and Ctrl held as asked.
  virtual void SendKeys(const std::string& keys, bool useShift, bool useCtrl) = 0;
};

class DefaultPrinter {
 public:
  virtual ~DefaultPrinter() = default;
  // Makes the printer the system's default; True when it now reads back as
  // the default.
  virtual bool SetSystemDefaultPrinter(const std::string& printer) = 0;
};

// Everything a timer's deferred actions reach, joined once by the session.
struct DeferredActionNeighbours {
  SessionObjects& objects;
  SessionState& state;
  Recipients& recipients;
  ItemChanges& itemChanges;
  Keystrokes& keystrokes;
  DefaultPrinter& printer;
  // The contact and the item a deferred action opens, by EntryID.
  ItemLookup& items;
  ClientFolders& folders;
};

}  // namespace qv::runtime
