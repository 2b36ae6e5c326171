#pragma once
// The session's answers to what the appointment wrappers ask
// (addin/items/appointment_item_neighbours.h): the links' contact linking,
// user links and link-field rebuild, item field access and the folder
// model's naming fields, the profile's stores with the folder rights, the
// loaded parameters and the language.
#include <string>

#include "addin/folders/folder_model.h"
#include "addin/folders/folder_rights.h"
#include "addin/items/appointment_item_neighbours.h"
#include "addin/links/contact_linking.h"
#include "addin/links/link_list_rebuild.h"
#include "addin/links/parent_default_fields.h"
#include "addin/links/user_links.h"
#include "addin/parameters/language_session.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/folder_alias.h"
#include "addin/stores/session_root.h"

namespace qv::session {

class SessionAppointmentLinks : public items::AppointmentLinks {
 public:
  SessionAppointmentLinks(links::UsersLinker& users, links::LinkListRebuild& rebuild, runtime::ItemIdentity& identity)
      : users_(users), rebuild_(rebuild), identity_(identity) {}
  void LinkRecipients(const Variant& wrapper) override { users_.LinkRecipients(wrapper); }
  void LinkUsers(const Variant& wrapperOrItem, bool forceLink) override { users_.LinkUsers(wrapperOrItem, forceLink); }
  bool UpdateQvLinks(const Variant& item, bool noSave, bool force) override {
    return rebuild_.UpdateQvLinks(item, noSave, force);
  }
  std::string SearchKey(const Variant& item) override { return identity_.SearchKey(item); }

 private:
  links::UsersLinker& users_;
  links::LinkListRebuild& rebuild_;
  runtime::ItemIdentity& identity_;
};

class SessionAppointmentFields : public items::AppointmentFields {
 public:
  SessionAppointmentFields(runtime::ItemFields& fields, links::DisplayValues& displayValues)
      : fields_(fields), displayValues_(displayValues) {}
  std::string FieldValue(const Variant& item, const std::string& name) override;
  void WriteUserProperty(const Variant& item, const std::string& name, const std::string& value) override;
  std::string DefaultFieldValue(const Variant& item, const std::string& alias) override;

 private:
  runtime::ItemFields& fields_;
  links::DisplayValues& displayValues_;
};

// The root folder's store and the user's own Calendar, from the session's
// client; a tagged item only from the profile's stores and only with the
// right to read its folder.
class SessionAppointmentStores : public items::AppointmentStores {
 public:
  SessionAppointmentStores(const runtime::SessionObjects& objects, stores::SessionRoot& root,
                           folders::FolderRights& rights, stores::FolderHelpers& helpers)
      : objects_(objects), root_(root), rights_(rights), helpers_(helpers) {}
  Variant TaggedItem(const std::string& entryId) override;
  Variant NewPersonalAppointment() override;

 private:
  Variant MapiNamespace();
  const runtime::SessionObjects& objects_;
  stores::SessionRoot& root_;
  folders::FolderRights& rights_;
  stores::FolderHelpers& helpers_;
};

class SessionAppointmentSettings : public items::AppointmentSettings {
 public:
  SessionAppointmentSettings(const parameters::LoadedParameters& loaded, modLanguage::LanguageSession& language)
      : loaded_(loaded), language_(language) {}
  bool SubjectDefaultAsName() override { return loaded_.Flag("Appointment Subject Default as Name"); }
  std::string CurrentLanguage() override { return language_.CurrentLanguage(); }

 private:
  const parameters::LoadedParameters& loaded_;
  modLanguage::LanguageSession& language_;
};

}  // namespace qv::session
