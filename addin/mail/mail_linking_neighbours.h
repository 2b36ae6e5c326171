#pragma once
// What linking and filing mail asks of the parts around it: the loaded
// parameters, the contact lookup and links of subsystem 8, the store
// session's folders and stores, the incoming-mail queue and the attachment
// mover. The add-in's session answers each; a test hands in its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/inspectors/item_linking.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/open_items.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/session_state.h"
#include "addin/runtime/status_window.h"
#include "addin/runtime/translator.h"
#include "addin/stores/message_search.h"
#include "addin/stores/status_cancel.h"
#include "addin/stores/value_cache.h"
#include "platform/automation/variant.h"

namespace qv::mail {

// The parameters as the loader read them.
class MailLinkingParameters {
 public:
  virtual ~MailLinkingParameters() = default;
  // "Link Incoming E-Mail", "Link Outgoing E-Mail" and "Copy Linked E-Mail
  // to E-Mail Folder", lower-cased.
  virtual std::string LinkIncomingMode() = 0;
  virtual std::string LinkOutgoingMode() = 0;
  virtual std::string FilingMode() = 0;
  // "Resolve Exchange Users": True only when the value is True.
  virtual bool ResolveExchangeUsers() = 0;
  // "E-Mail Message Class Exclusions" (made empty when missing).
  virtual std::string MessageClassExclusions() = 0;
  // The alias the system folder aliases give the users' folder ("Users").
  virtual std::string UsersAlias() = 0;
};

// The contacts and users of an address and the links' rebuild and search
// (linking itself is inspectors::ItemLinking).
class MailContactLinks {
 public:
  virtual ~MailContactLinks() = default;
  // FindContactByEMailAddress(address, alias): the contact or user entry
  // of the folder of the alias with that address; Nothing when none.
  virtual Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) = 0;
  // HasSystemLinks(item, skipUsers): an Outlook link of the item points
  // into a folder of the set (alias not empty, not beginning with "[");
  // with `skipUsers` links into the users' folder do not count.
  virtual bool HasSystemLinks(const Variant& item, bool skipUsers) = 0;
  // ClientObject.WriteQuorvelLinks: the item's link fields rebuilt from its
  // links, and the item saved.
  virtual void WriteQuorvelLinks(const Variant& item) = 0;
  // FindItemsByProperty(tag, value, folder, True): the client items of the
  // folder whose property of that tag equals the value.
  virtual std::vector<Variant> FindItemsByProperty(std::int32_t tag, const Variant& value, const Variant& folder) = 0;
};

// The store session's folders and stores.
class MailStores {
 public:
  virtual ~MailStores() = default;
  // IsPersonalFolder(item, type): the item lies directly in the user's
  // default folder of that client number (6 Inbox, 16 Drafts).
  virtual bool IsPersonalFolder(const Variant& item, std::int32_t folderType) = 0;
  // ClientObject.GetInfoStoreFromID: the CDO InfoStore; Nothing.
  virtual Variant InfoStoreFromID(const std::string& storeId) = 0;
  // ClientObject.GetFolderByAlias: the client folder; Nothing.
  virtual Variant FolderByAlias(const std::string& alias) = 0;
  // ClientObject.GetFolderAliasByItem: "" outside the folder set.
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  // Around the links of one mail, which move no item and change no folder
  // set: FolderAliasByItem may answer an item with the alias an earlier
  // item of its folder got, for as long as the holder lives. Null when
  // nothing is held.
  virtual std::shared_ptr<void> HoldItemAliases() { return nullptr; }
  // clsCDO.OnLine.
  virtual bool WorksOnline() = 0;
  virtual bool IsCachedPublicFolder(const Variant& folder) = 0;
  virtual bool IsFolderSynchronized(const Variant& folder) = 0;
  // The online public folder a cached copy stands for.
  virtual Variant GetPublicFolder(const Variant& folder) = 0;
  // MessageCanCreate(folder): the current user may create items in the
  // folder, from its access list.
  virtual bool CanCreateItemsIn(const Variant& folder) = 0;
  // ClientObject.OutlookItem2MAPIMessage(item, ""): the item's CDO message;
  // Nothing.
  virtual Variant CdoMessageOf(const Variant& item) = 0;
};

// The incoming-mail queue of the mail timer.
class IncomingMailQueue {
 public:
  virtual ~IncomingMailQueue() = default;
  // Takes the mail of that EntryID out of the queue, if it waits there.
  virtual void ForgetQueuedMail(const std::string& entryId) = 0;
};

// The attachment mover (RemoveAttachments).
class MailAttachments {
 public:
  virtual ~MailAttachments() = default;
  // Moves the mail's attachments into the document store as its
  // parameters ask; the mail item to go on with.
  virtual Variant RemoveAttachments(const Variant& mail) = 0;
};

struct MailLinkingNeighbours {
  modQVL::ExecutionLog& tracer;
  // The client's Application (its NameSpace), clsGeneral's root folder and
  // the program-wide MAPIUtils.
  const runtime::SessionObjects& objects;
  // ActivityState: the operation marker.
  runtime::SessionState& state;
  MailLinkingParameters& parameters;
  MailContactLinks& links;
  // A contact or user linked into a mail unless it is linked already
  // (LinkExistsByID, AddLink: an Outlook link and, when no window has the
  // mail open, the key fields; nothing is saved).
  inspectors::ItemLinking& linking;
  MailStores& stores;
  // The key-field search: a filed copy found by its search key.
  stores::MessageSearch& search;
  // Safe items and search keys.
  runtime::ItemIdentity& identity;
  // The mail's fields: its link list and the folder a sent mail is filed in.
  runtime::ItemFields& fields;
  // The wrapper a mail is open in.
  runtime::OpenItems& openItems;
  // The owner names of other stores, by store ID.
  stores::SessionValueCache& values;
  IncomingMailQueue& queue;
  MailAttachments& attachments;
  runtime::StatusWindow& status;
  stores::StatusCancel& cancel;
  runtime::Translator& translator;
  runtime::MessageBoxes& boxes;
};

}  // namespace qv::mail
