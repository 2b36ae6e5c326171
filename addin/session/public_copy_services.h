/*
 * Four adapters stand between the public-copy code and the session, each behind its own sync
 * interface: settings, people, links and folders. They hold nothing but references to the parts
 * given at construction, so those parts must outlive them. As no answer is kept, a change in a
 * part can show at the next call. The adapters add little beyond choosing parameter names,
 * defaults and the order of the linking steps.
 */
#pragma once
// The session's answers to what the public copies of personal appointments
// and tasks ask (addin/sync/public_copies.h): the parameters and the store
// location, the current user from the store session's MAPIUtils, the
// contact lookup, the links and the users' links, item field access, the
// folder set with the store classification and the folder rights.
#include <string>

#include "addin/folders/folder_rights.h"
#include "addin/inspectors/item_linking.h"
#include "addin/links/contact_lookup.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/user_links.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"
#include "addin/session/mail_linking_services.h"
#include "addin/stores/store_classification.h"
#include "addin/sync/public_copies.h"

namespace qv::session {

// Parameters are asked for by name at each call, while the users' alias comes from the set already
// loaded. Both switches take a folder alias, which decides the parameter name.
class SessionPublicCopySettings : public sync::PublicCopySettings {
 public:
  SessionPublicCopySettings(parameters::ParameterSession& parameters, const parameters::LoadedParameters& loaded,
                            const runtime::SessionObjects& objects, runtime::FieldPrefix& prefix)
      : parameters_(parameters), loaded_(loaded), objects_(objects), prefix_(prefix) {}
  // Falls back to false when the parameter cannot be read; LinkRecipients falls back to true, so
  // linking stays on unless it is switched off.
  bool CopyForUserOnly(const std::string& alias) override;
  bool LinkRecipients(const std::string& alias) override;
  // Gives "Users" itself when the loaded system aliases have no entry under that key.
  std::string UsersAlias() override;
  std::string StoreLocation() override;
  std::string FieldPrefix() override;

 private:
  parameters::ParameterSession& parameters_;
  const parameters::LoadedParameters& loaded_;
  const runtime::SessionObjects& objects_;
  runtime::FieldPrefix& prefix_;
};

// Nothing is cached: the user's name and address and the calendar's ID are read again through the
// session objects at every call.
class SessionPublicCopyPeople : public sync::PublicCopyPeople {
 public:
  explicit SessionPublicCopyPeople(const runtime::SessionObjects& objects) : objects_(objects) {}
  std::string CurrentUserName() override;
  std::string CurrentUserAddress() override;
  std::string SentRepresentingName(const Variant& safeItem) override;
  std::string TaskOwner(const Variant& safeItem) override;
  std::string DefaultCalendarId() override;

 private:
  const runtime::SessionObjects& objects_;
};

// Link runs three steps in turn: the link to the found item, the primary links, then the users'
// links. An error in one leaves the later ones undone, and nothing here takes back the earlier
// ones.
class SessionPublicCopyLinks : public sync::PublicCopyLinks {
 public:
  SessionPublicCopyLinks(links::ContactLookup& lookup, inspectors::ItemLinking& linking, links::UsersLinker& users,
                         SessionMailRecipientLinks& systemLinks, links::LinkListRebuild& rebuild,
                         runtime::ItemFields& fields)
      : lookup_(lookup), linking_(linking), users_(users), systemLinks_(systemLinks), rebuild_(rebuild),
        fields_(fields) {}
  Variant FindContactByEMailAddress(const std::string& address, const std::string& alias) override {
    return lookup_.FindContactByEMailAddress(address, alias);
  }
  void Link(const Variant& item, const Variant& found) override;
  bool HasSystemLinks(const Variant& item, bool skipUsers) override {
    return systemLinks_.HasSystemLinks(item, skipUsers);
  }
  void UpdateQvLinks(const Variant& item) override { rebuild_.UpdateQvLinks(item, false, false); }
  std::string FieldText(const Variant& item, const std::string& name) override;
  // The value goes out as a string Variant, so callers must turn dates and numbers into text
  // first.
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override {
    fields_.WriteUserProperty(item, name, Variant(value));
  }

 private:
  links::ContactLookup& lookup_;
  inspectors::ItemLinking& linking_;
  links::UsersLinker& users_;
  SessionMailRecipientLinks& systemLinks_;
  links::LinkListRebuild& rebuild_;
  runtime::ItemFields& fields_;
};

// The two directions of the alias lookup use different parts: the stores find a folder from its
// alias, and the folder aliases name a given folder.
class SessionPublicCopyFolders : public sync::PublicCopyFolders {
 public:
  SessionPublicCopyFolders(SessionMailStores& stores, runtime::FolderAliases& aliases,
                           stores::StoreClassification& classes, folders::FolderRights& rights)
      : stores_(stores), aliases_(aliases), classes_(classes), rights_(rights) {}
  Variant FolderByAlias(const std::string& alias) override { return stores_.FolderByAlias(alias); }
  std::string AliasOfFolder(const Variant& folder) override { return aliases_.GetAliasByFolder(folder); }
  bool IsPublicStore(const Variant& folder) override { return classes_.IsPublicStore(folder); }
  Variant PublicFolder(const Variant& folder) override { return stores_.GetPublicFolder(folder); }
  // The right is asked for the single item, not for its folder.
  bool MayDelete(const Variant& item) override { return rights_.MessageCanDeleteItem(item); }

 private:
  SessionMailStores& stores_;
  runtime::FolderAliases& aliases_;
  stores::StoreClassification& classes_;
  folders::FolderRights& rights_;
};

}  // namespace qv::session
