#pragma once
// The session's answers to what the links to the users' entries ask
// (links::UserLinks): the folder set's Users folder and aliases, the contact
// lookup and the task owner, the parameters that switch the linking, the
// links' own AddLink and LinkExistsByID, the store session, Redemption's
// current user and GetUserSMTPAddress; and the user links themselves with
// ClientObject's members for them.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/user_name_stamp.h"
#include "addin/links/client_user_links.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/item_event_links.h"
#include "addin/links/user_links.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "addin/runtime/translator.h"
#include "addin/session/qv_folders_neighbours.h"
#include "addin/stores/folder_conversion.h"
#include "addin/stores/store_classification.h"

namespace qv::session {

// The Users folder through the session folder object's view of the folder
// set.
class SessionUserFolders : public links::UserFolders {
 public:
  explicit SessionUserFolders(QvFolderSet& folders) : folders_(folders) {}
  std::string UsersAlias() override { return folders_.SystemFolderAlias(links::kUsersFolderKey); }
  Variant ClassFolder(const std::string& alias) override { return folders_.ClassFolder(alias); }
 private:
  QvFolderSet& folders_;
};

// The links' contact lookup (a user's entry by address, or by property in
// the Users folder), and the mail linking's owner of a task.
class SessionUserLookup : public links::UserEntryLookup, public links::TaskOwners {
 public:
  SessionUserLookup(links::ContactLookup& lookup, const runtime::SessionObjects& objects)
      : lookup_(lookup), objects_(objects) {}
  Variant FindContactByEMailAddress(const std::string& address, const std::string& folderAlias) override;
  Variant FindContactByProperty(const std::string& property, const std::string& value,
                                const std::string& alias) override;
  std::string GetTaskOwner(const Variant& item) override;

 private:
  links::ContactLookup& lookup_;
  const runtime::SessionObjects& objects_;
};

// "Link Users to {E-Mail}" and "{Appointments}" as loaded, any other alias's
// switch read now (created True when missing); "Link Recipients to
// {Appointments}" as loaded, any other alias's switch read now under the
// alias in the user's language (default False, created only for "Tasks").
class SessionUserLinkSwitches : public links::UserLinkSwitches {
 public:
  SessionUserLinkSwitches(const parameters::LoadedParameters& loaded, parameters::ParameterSession& parameters,
                          runtime::Translator& translator)
      : loaded_(loaded), parameters_(parameters), translator_(translator) {}
  bool LinkUsersToEMail() override { return loaded_.Flag("Link Users to {E-Mail}"); }
  bool LinkUsersToAppointments() override { return loaded_.Flag("Link Users to {Appointments}"); }
  bool LinkUsersTo(const std::string& alias) override;
  bool LinkRecipientsToAppointments() override { return loaded_.Flag("Link Recipients to {Appointments}"); }
  bool LinkRecipientsTo(const std::string& alias) override;

 private:
  const parameters::LoadedParameters& loaded_;
  parameters::ParameterSession& parameters_;
  runtime::Translator& translator_;
};

// The store session's information stores and owners.
class SessionUserStores : public links::UserStores {
 public:
  explicit SessionUserStores(stores::StoreClassification& classes) : classes_(classes) {}
  Variant InfoStoreOf(const Variant& object) override { return classes_.GetInfoStoreFromObject(object); }
  std::string StoreOwnerName(const std::string& storeId) override;

 private:
  stores::StoreClassification& classes_;
};

// A new Redemption.SafeCurrentUser.
class SessionCurrentUser : public links::CurrentUserSource {
 public:
  Variant SafeCurrentUser() override;
};

struct UserLinkSessionParts {
  QvFolderSet& folderSet;
  runtime::FolderAliases& folderAliases;
  const parameters::LoadedParameters& loaded;
  parameters::ParameterSession& parameters;
  runtime::Translator& translator;
  inspectors::ItemLinking& linking;
  inspectors::AssociationItems& associations;
  links::ContactLookup& contactLookup;
  stores::StoreClassification& storeClasses;
  links::EntryIds& entryIds;
  parameters::UserAddress& smtp;
  runtime::ItemIdentity& identity;
  runtime::ItemFields& fields;
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// The user links and everything they are made with, in the order they are
// made; ClientObject has their members while this lives. The handlers made
// before it reach LinkUsers and the current user's name through it.
struct SessionUserLinks : links::UsersLinker, inspectors::CurrentUserNames {
  explicit SessionUserLinks(const UserLinkSessionParts& parts)
      : folders(parts.folderSet),
        lookup(parts.contactLookup, parts.objects),
        switches(parts.loaded, parts.parameters, parts.translator),
        stores(parts.storeClasses),
        users({folders, parts.folderAliases, lookup, lookup, parts.associations, switches, parts.linking, stores,
               parts.entryIds, currentUser,
               parts.smtp, parts.identity, parts.fields, parts.objects, parts.boxes, parts.tracer}),
        members(users) {}
  SessionUserLinks(const SessionUserLinks&) = delete;
  SessionUserLinks& operator=(const SessionUserLinks&) = delete;

  void LinkUsers(const Variant& itemOrWrapper, bool forceLink) override { users.LinkUsers(itemOrWrapper, forceLink); }
  void LinkRecipients(const Variant& wrapper) override { users.LinkRecipients(wrapper); }
  std::string CurrentUserName() override { return users.CurrentUserName(); }

  SessionUserFolders folders;
  SessionUserLookup lookup;
  SessionUserLinkSwitches switches;
  SessionUserStores stores;
  SessionCurrentUser currentUser;
  links::UserLinks users;
  links::ClientUserLinks members;
};

}  // namespace qv::session
