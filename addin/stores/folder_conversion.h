#pragma once
// Folders and messages between the client's object model and CDO: a
// dependable EntryID for any object, the CDO form of a client folder or item
// and back, whether two objects are the same folder or item, a mailbox's
// default folder for a store, and whether a folder can still be opened. The
// folder set doubles as the conversions' cache: a folder class keeps both
// its client folder and its CDO folder. Every member traces its entry and
// exit (module "modQVL"), passes over a step that fails and answers Nothing
// or the empty text; none shows a box.
#include <cstdint>
#include <string>

#include "addin/stores/store_classification.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/variant.h"

namespace qv::stores {

class FolderConversion {
 public:
  FolderConversion(StoreContext& context, StoreClassification& classes) : ctx_(context), classes_(classes) {}

  // The object's MAPI entry ID (0x0FFF0102) as hexadecimal text, read
  // through its safe item (a client item or folder), itself (a CDO message)
  // or a SafeMailItem bound to it; with the root in a personal folders file
  // an ID shorter than 50 characters gives way to the client's EntryID.
  // With the parameter "Use Standard Outlook ID" the object's own EntryID
  // (a CDO message's ID). Empty when nothing can be read.
  std::string SafeEntryID(const Variant& object);
  // The CDO folder of a client folder: its folder class's CDO folder when
  // the class has one for that folder, else the CDO session's GetFolder
  // (`session` Nothing means clsCDO's session, written back). After the
  // start-up a mailbox folder of no folder class gets a temporary class
  // "[<name>]" keeping both forms. A call made while one runs goes straight
  // to CDO.
  Variant OutlookFolder2MapiFolder(const Variant& folder, Variant& session);
  // The item's CDO message, opened by its SafeEntryID in the store ID (an
  // empty one becomes the item's folder's StoreID, written back).
  Variant OutlookMessage2MapiMessage(const Variant& item, std::string& storeId);
  // The client folder of a CDO folder: after the start-up, for a folder of
  // the root's store, the folder of the class whose FolderID is its entry
  // ID; else the NameSpace's GetFolderFromID.
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder);
  // Whether two objects, of any face, are the same folder or item: by ID in
  // a personal folders file, else by search key (two CDO folders whose keys
  // differ by their client folders' EntryIDs). Keys that cannot be read
  // match nothing.
  bool IsSameFolderOrItem(const Variant& first, const Variant& second);
  // The CDO form of the default folder of that client number in the store:
  // the user's own (in CDO's numbering), or, for another user's mailbox,
  // that owner's shared default folder when it is the folder given.
  Variant GetDefaultFolderFromFolder(const Variant& store, const Variant& folder, std::int32_t number);
  // The folder when its entry ID can still be read through Redemption, else
  // Nothing.
  Variant ValidMAPIfolder(const Variant& folder);

 private:
  std::string KeyText(const Variant& object);

  StoreContext& ctx_;
  StoreClassification& classes_;
  bool converting_ = false;
};

}  // namespace qv::stores
