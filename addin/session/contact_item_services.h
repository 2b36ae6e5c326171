/*
 * Declares small adapters, one for each neighbour interface of the contact item class, and the
 * struct that builds them together with that class. ContactItemSessionParts brings the session's
 * services in, SessionContactItems makes the adapters from them and then hands the adapters, with
 * the services that need none, to behaviour. Calls then run from behaviour through an adapter to
 * the session service. The services are held by reference, so they have to outlive these objects.
 */
#pragma once
// The contact wrapper's own behaviour as the session makes it: the folder
// model's default field, the loaded and stored parameters, the client's
// name parser, the form's design mode (from the window's toolbar), the
// current user's entry and the links' rebuild and association items.
#include <optional>
#include <string>

#include "addin/controls/form_script.h"
#include "addin/folders/folder_model.h"
#include "addin/items/contact_item_class.h"
#include "addin/items/contact_item_neighbours.h"
#include "addin/parameters/parameter_loader.h"
#include "addin/parameters/parameter_store.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/session_objects.h"

namespace qv::session {

// Declared only, as a reference needs no more; code that reaches into the links has to include
// their own header, as the .cpp does.
struct SessionUserLinks;

class SessionContactFolderClasses : public items::ContactFolderClasses {
 public:
  explicit SessionContactFolderClasses(folders::FolderModel& model) : model_(model) {}
  std::optional<std::string> DefaultField(const std::string& alias) override;

 private:
  folders::FolderModel& model_;
};

// Two sources are asked: loaded_ for the fixed flag, parameters_ for the parameter whose name is
// made from an alias.
class SessionContactParameters : public items::ContactParameters {
 public:
  SessionContactParameters(parameters::LoadedParameters& loaded, parameters::ParameterSession& parameters)
      : loaded_(loaded), parameters_(parameters) {}
  bool DefaultFileAsAction() override;
  bool LinkUsersTo(const std::string& alias) override;

 private:
  parameters::LoadedParameters& loaded_;
  parameters::ParameterSession& parameters_;
};

class SessionContactFormDesign : public items::ContactFormDesign {
 public:
  explicit SessionContactFormDesign(const runtime::SessionObjects& objects) : objects_(objects) {}
  bool FormInDesignMode(const Variant& item) override;

 private:
  const runtime::SessionObjects& objects_;
};

// Reached once the session runs (the user links are made after the item
// wrappers).
class SessionContactCurrentUser : public items::ContactCurrentUser {
 public:
  explicit SessionContactCurrentUser(SessionUserLinks& users) : users_(users) {}
  Variant CurrentUserEntry() override;

 private:
  SessionUserLinks& users_;
};

class SessionContactStoredLinks : public items::ContactStoredLinks {
 public:
  SessionContactStoredLinks(runtime::ItemFields& fields, runtime::FieldPrefix& prefix)
      : fields_(fields), prefix_(prefix) {}
  std::string StoredLinks(const Variant& item) override;

 private:
  runtime::ItemFields& fields_;
  runtime::FieldPrefix& prefix_;
};

// The contact form's "After_Item_Close", run as the form scripts run one
// function of a form's script (addin/controls).
class SessionContactCloseScript : public items::ContactCloseScript {
 public:
  SessionContactCloseScript(const runtime::SessionObjects& objects, runtime::MessageBoxes& boxes)
      : scripts_(objects, boxes) {}
  Outcome AfterItemClose(const Variant& item, bool save, Variant& result) override;

 private:
  controls::FormScriptRunner scripts_;
};

// Only references are carried here. The struct itself may be a temporary, since the adapters bind
// to the services and not to it.
struct ContactItemSessionParts {
  folders::FolderModel& folderModel;
  parameters::LoadedParameters& loaded;
  parameters::ParameterSession& parameters;
  inspectors::ContactNameParser& nameParser;
  const runtime::SessionObjects& objects;
  SessionUserLinks& users;
  links::AssociationLinkFields& linkFields;
  inspectors::AssociationItems& associations;
  runtime::ItemFields& fields;
  runtime::FieldPrefix& prefix;
  runtime::MessageBoxes& boxes;
};

// Members are made in the order they are declared, whatever the order of the initialiser list. The
// adapters therefore have to stay above behaviour, which is built from them; moved below it, they
// would be handed over before they are made.
struct SessionContactItems {
  explicit SessionContactItems(const ContactItemSessionParts& parts)
      : folderClasses(parts.folderModel),
        parameters(parts.loaded, parts.parameters),
        design(parts.objects),
        currentUser(parts.users),
        storedLinks(parts.fields, parts.prefix),
        closeScript(parts.objects, parts.boxes),
        behaviour({folderClasses, parameters, parts.nameParser, design, currentUser, parts.linkFields,
                   parts.associations, storedLinks, closeScript, parts.boxes}) {}
  // No copies: the adapters in behaviour belong to this object, and a copied behaviour would go on
  // using the adapters of the object it came from.
  SessionContactItems(const SessionContactItems&) = delete;
  SessionContactItems& operator=(const SessionContactItems&) = delete;

  SessionContactFolderClasses folderClasses;
  SessionContactParameters parameters;
  SessionContactFormDesign design;
  SessionContactCurrentUser currentUser;
  SessionContactStoredLinks storedLinks;
  SessionContactCloseScript closeScript;
  // Kept last, so that it is made after the adapters and destroyed before them.
  items::ContactItemClass behaviour;
};

}  // namespace qv::session
