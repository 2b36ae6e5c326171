#pragma once
// What the contact wrapper's own behaviour asks of its neighbours: the
// folder model (the field that names a folder's items), the parameters, the
// client's contact name parser, the form's design mode, the current user's
// entry, the link-field rebuild, the association items, item field access
// and the form's script at the close. The session answers each.
#include <optional>
#include <string>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/inspector_wrapper_neighbours.h"
#include "addin/links/association_item_neighbours.h"
#include "addin/runtime/message_boxes.h"
#include "platform/automation/variant.h"

namespace qv::items {

// GetFolderClassByAlias(alias).DefaultField: the field that names the items
// of the folder of that alias; nullopt when the folder set has no class of
// that alias.
class ContactFolderClasses {
 public:
  virtual ~ContactFolderClasses() = default;
  virtual std::optional<std::string> DefaultField(const std::string& alias) = 0;
};

// The system parameters the contact reads.
class ContactParameters {
 public:
  virtual ~ContactParameters() = default;
  // "Default FileAs Action", as the parameters were last loaded (False when
  // missing).
  virtual bool DefaultFileAsAction() = 0;
  // "Link Users to {<alias>}" (False when missing; not created).
  virtual bool LinkUsersTo(const std::string& alias) = 0;
};

// ClientObject.FormInDesignMode(item).
class ContactFormDesign {
 public:
  virtual ~ContactFormDesign() = default;
  virtual bool FormInDesignMode(const Variant& item) = 0;
};

// ClientObject.GetCurrentUser(ReturnAsObject True): the current user's entry
// in the Users folder; Nothing or Empty when none is found.
class ContactCurrentUser {
 public:
  virtual ~ContactCurrentUser() = default;
  virtual Variant CurrentUserEntry() = 0;
};

// FormFieldValue(item, "<prefix>Links"): the link list stored on the item.
class ContactStoredLinks {
 public:
  virtual ~ContactStoredLinks() = default;
  virtual std::string StoredLinks(const Variant& item) = 0;
};

// The contact form's own script as the window closes: its function
// "After_Item_Close" with the contact and whether the user chose to save.
class ContactCloseScript {
 public:
  enum class Outcome { Missing, Ran, Failed };
  virtual ~ContactCloseScript() = default;
  // Missing: the form has no such function, or the contact carries a form
  // of its own (a one-off form), whose script is not run. Ran: `result` is
  // what the function returned. Failed: the failure was shown.
  virtual Outcome AfterItemClose(const Variant& item, bool save, Variant& result) = 0;
};

struct ContactItemNeighbours {
  ContactFolderClasses& folderClasses;
  ContactParameters& parameters;
  inspectors::ContactNameParser& nameParser;
  ContactFormDesign& design;
  ContactCurrentUser& currentUser;
  // UpdateQvLinks.
  links::AssociationLinkFields& linkFields;
  // CreateAssociationItem.
  inspectors::AssociationItems& associations;
  ContactStoredLinks& storedLinks;
  ContactCloseScript& closeScript;
  runtime::MessageBoxes& boxes;
};

}  // namespace qv::items
