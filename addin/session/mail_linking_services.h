#pragma once
// What the session makes the mail linking and filing with: the loaded
// parameters, the contact lookup and links, the store session's folders and
// stores, the incoming-mail queue's entries and the attachment mover (a
// port: the mover is made after the hub, addin/session/wiring/
// attachments_wiring.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/item_conversions.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/mail/mail_filing.h"
#include "addin/mail/mail_linking.h"
#include "addin/session/incoming_mail_queue.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/stores/folder_set_view.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/stores/message_search.h"
#include "addin/stores/store_classification.h"
#include "addin/stores/store_folders.h"

namespace qv::session {

class SessionMailLinkingParameters : public mail::MailLinkingParameters {
 public:
  SessionMailLinkingParameters(parameters::ParameterSession& parameters, const parameters::LoadedParameters& loaded)
      : parameters_(parameters), loaded_(loaded) {}
  std::string LinkIncomingMode() override { return loaded_.gsLinkIncomingEMail; }
  std::string LinkOutgoingMode() override { return loaded_.gsLinkOutgoingEMail; }
  std::string FilingMode() override { return loaded_.gsCopyToEMailFolder; }
  bool ResolveExchangeUsers() override { return loaded_.Flag("Resolve Exchange Users"); }
  std::string MessageClassExclusions() override;
  std::string UsersAlias() override;

 private:
  parameters::ParameterSession& parameters_;
  const parameters::LoadedParameters& loaded_;
};

class SessionMailRecipientLinks : public mail::MailContactLinks {
 public:
  SessionMailRecipientLinks(links::ContactLookup& lookup, links::LinkListRebuild& rebuild,
                            runtime::FolderAliases& aliases)
      : lookup_(lookup), rebuild_(rebuild), aliases_(aliases) {}
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    return lookup_.FindContactByEMailAddress(address, alias);
  }
  bool HasSystemLinks(const Variant& item, bool skipUsers) override;
  // Neither flag: the link fields are written, and the item saved, only when
  // the links changed them.
  void WriteQuorvelLinks(const Variant& item) override { rebuild_.UpdateQvLinks(item, false, false); }
  std::vector<Variant> FindItemsByProperty(std::int32_t tag, const Variant& value, const Variant& folder) override {
    return lookup_.FindItemsByProperty(Variant::Long(tag), value, folder, true, false, false);
  }

 private:
  links::ContactLookup& lookup_;
  links::LinkListRebuild& rebuild_;
  runtime::FolderAliases& aliases_;
};

class SessionMailStores : public mail::MailStores {
 public:
  SessionMailStores(const runtime::SessionObjects& objects, stores::StoreClassification& classes,
                    stores::StoreFolders& folders, stores::FolderSet& folderSet,
                    runtime::ItemFolderAliases& itemAliases, folders::FolderRights& rights,
                    links::ItemConversions& conversions)
      : objects_(objects), classes_(classes), folders_(folders), folderSet_(folderSet), itemAliases_(itemAliases),
        rights_(rights), conversions_(conversions) {}
  bool IsPersonalFolder(const Variant& item, std::int32_t folderType) override {
    return classes_.IsPersonalFolder(item, folderType);
  }
  Variant InfoStoreFromID(const std::string& storeId) override { return classes_.GetInfoStoreFromID(storeId); }
  Variant FolderByAlias(const std::string& alias) override { return folderSet_.GetFolderByAlias(alias); }
  std::string FolderAliasByItem(const Variant& item) override { return itemAliases_.GetFolderAliasByItem(item); }
  std::shared_ptr<void> HoldItemAliases() override { return std::make_shared<runtime::ItemAliasHold>(itemAliases_); }
  bool WorksOnline() override;
  bool IsCachedPublicFolder(const Variant& folder) override { return classes_.IsCachedPublicFolder(folder); }
  bool IsFolderSynchronized(const Variant& folder) override { return classes_.IsFolderSynchronized(folder); }
  Variant GetPublicFolder(const Variant& folder) override { return folders_.cached.GetPublicFolder(folder); }
  bool CanCreateItemsIn(const Variant& folder) override { return rights_.MessageCanCreate(folder); }
  Variant CdoMessageOf(const Variant& item) override;

 private:
  const runtime::SessionObjects& objects_;
  stores::StoreClassification& classes_;
  stores::StoreFolders& folders_;
  stores::FolderSet& folderSet_;
  runtime::ItemFolderAliases& itemAliases_;
  folders::FolderRights& rights_;
  links::ItemConversions& conversions_;
};

// The session's mail linking and filing with the neighbours they are made
// with, in the order made.
struct SessionMailLinking {
  struct Parts {
    modQVL::ExecutionLog& tracer;
    const runtime::SessionObjects& objects;
    runtime::SessionState& state;
    parameters::ParameterSession& parameters;
    const parameters::LoadedParameters& loaded;
    links::ContactLookup& lookup;
    inspectors::ItemLinking& linking;
    links::LinkListRebuild& rebuild;
    runtime::FolderAliases& aliases;
    runtime::ItemFolderAliases& itemAliases;
    stores::StoreClassification& classes;
    stores::StoreFolders& folders;
    stores::FolderSet& folderSet;
    stores::MessageSearch& search;
    folders::FolderRights& rights;
    runtime::ItemIdentity& identity;
    runtime::ItemFields& fields;
    runtime::OpenItems& openItems;
    stores::SessionValueCache& values;
    runtime::StatusWindow& status;
    stores::StatusCancel& cancel;
    runtime::Translator& translator;
    runtime::MessageBoxes& boxes;
    // ClientObject.OutlookItem2MAPIMessage.
    links::ItemConversions& conversions;
    // RemoveAttachments.
    mail::MailAttachments& attachments;
    // What the matching of the mail's addresses asks besides, and the
    // capture of a contact for an unknown sender.
    mail::RecipientSources& recipients;
    mail::ContactCapture& capture;
  };
  explicit SessionMailLinking(const Parts& p);
  SessionMailLinking(const SessionMailLinking&) = delete;
  SessionMailLinking& operator=(const SessionMailLinking&) = delete;

  SessionMailLinkingParameters parameters;
  SessionMailRecipientLinks links;
  SessionMailStores stores;
  // The incoming-mail queue's EntryIDs; its timer (IncomingMailQueue) is
  // made with the mail link afterwards.
  IncomingMailEntries queue;
  // What the linking, the filing and the attachment stripping are made with.
  mail::MailLinkingNeighbours neighbours;
  mail::MailLinking linking;
  mail::MailFiling filing;
};

}  // namespace qv::session
