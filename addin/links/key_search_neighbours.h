#pragma once
// What the key-field search asks of the session: where the root lives and
// which client runs (they choose the way of searching), the folder and item
// conversions between the client and CDO, the one-time folder sort, an
// item's link list and a folder's hidden items. The session wires one
// (SessionKeySearchNeighbours); a test changes what it needs to.
#include <string>

#include "platform/automation/variant.h"

namespace qv::links {

class KeySearchNeighbours {
 public:
  virtual ~KeySearchNeighbours() = default;

  // clsGeneral's store location ("Exch-Online", "PST-Offline" ...); the
  // client's Version ("11.0"); the current user-interface language.
  virtual std::string StoreLocation() = 0;
  virtual std::string OutlookVersion() = 0;
  virtual std::string InterfaceLanguage() = 0;
  // Whether the start-up has finished giving the first explorer its menus.
  virtual bool SessionStarted() = 0;
  // Whether the explorer list holds at least one window (the search reports
  // its failures only then).
  virtual bool ExplorerWindowsFollowed() = 0;

  // Whether the folder lies in an Exchange mailbox store.
  virtual bool IsMailboxStore(const Variant& folder) = 0;
  virtual Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) = 0;
  virtual Variant OutlookFolder2MapiFolder(const Variant& folder) = 0;
  // The CDO message of a client item, and the client item of a CDO message.
  virtual Variant OutlookItem2MAPIMessage(const Variant& item) = 0;
  virtual Variant MapiMessage2OutlookItem(const Variant& message) = 0;
  // Has the client sort the folder's items by the field (builds its index).
  virtual void SortFolderBy(const Variant& folder, const std::string& field) = 0;
  // The item's "qvLinks" as FormFieldValue reads it (MAPI fallback on).
  virtual Variant LinkListOf(const Variant& item) = 0;
  // The hidden items of a folder through a Redemption MAPIFolder bound to
  // it; raises what reading them raises.
  virtual Variant HiddenItemsOf(const Variant& folder) = 0;

  // clsCDO's session, the client's MAPI NameSpace and the program-wide
  // MAPIUtils.
  virtual Variant CdoSession() = 0;
  virtual Variant NameSpace() = 0;
  virtual Variant MAPIUtils() = 0;
};

}  // namespace qv::links
