#pragma once
// What the association items (ClientObject.CreateAssociationItem) and the
// direct linking of two items ask of the parts around the links: the folder
// model and the folder rights, the store session's folder helpers, the item
// wrappers' association defaults, the conversion of CDO messages, the form
// controls of an open window, the rebuild of an item's link fields and the
// session values they read. Each is the least they need; the session
// answers them, a test hands in fakes.
#include <string>

#include "platform/automation/variant.h"

namespace qv::links {

// The folder model as the association items read it beyond a class by
// alias (inspectors::FolderClassesByAlias): clsFolder objects are read by
// name (Associations, DefaultField, Folder, AllowLinks, ...).
class AssociationFolders {
 public:
  virtual ~AssociationFolders() = default;
  // ClientObject.GetFolderAliasByItem: empty when the item lies in no folder
  // of the set.
  virtual std::string FolderAliasByItem(const Variant& item) = 0;
  // ClientObject.GetFolderByAlias: the client folder of that class; Nothing
  // when there is none.
  virtual Variant FolderByAlias(const std::string& first, const std::string& second) = 0;
  // GetFolderClassByFolder(folder, NewClass False) (an item stands for its
  // folder); Nothing when the folder has no class.
  virtual Variant FolderClassByFolder(const Variant& folder) = 0;
  // GetFolderClassByItem; Nothing when there is none.
  virtual Variant FolderClassByItem(const Variant& item) = 0;
  // ClientObject.GetAliasByFolder; empty for a folder outside the set.
  virtual std::string AliasByFolder(const Variant& folder) = 0;
  // IsChildOfSystemRoot: the class of the folder (or of the item's folder)
  // has the set's root as its parent folder.
  virtual bool IsChildOfSystemRoot(const Variant& folderOrItem) = 0;
  // MessageCanCreate: the current user may create items in the folder (from
  // the folder's rights).
  virtual bool MessageCanCreate(const Variant& folder) = 0;
};

// The store session's folder helpers.
class AssociationStoreFolders {
 public:
  virtual ~AssociationStoreFolders() = default;
  // ResolveFolder: the folder to read and write (a public folder's cached
  // copy where one is in use).
  virtual Variant ResolveFolder(const Variant& folder) = 0;
  // The folder's posting-form class (PR_DEF_POST_MSGCLASS); empty when it
  // has none or it cannot be read.
  virtual std::string PostingFormClass(const Variant& folder) = 0;
};

// modQVL.AssociationDefaults of the item wrappers: gives the association
// item the default fields of its parent; False stops the association.
// Without `defaultFields` only the folder classes' default fields are left
// out (the caller copies the same fields afterwards).
class AssociationItemDefaults {
 public:
  virtual ~AssociationItemDefaults() = default;
  virtual bool AssociationDefaults(const Variant& associationItem, const std::string& associationAlias,
                                   const Variant& parent, bool defaultFields) = 0;
};

// ClientObject.MapiMessage2OutlookItem: the client item of a CDO message.
class MessageItems {
 public:
  virtual ~MessageItems() = default;
  virtual Variant MapiMessage2OutlookItem(const Variant& message) = 0;
};

// The form controls of an item's open window.
class AssociationWindowControls {
 public:
  virtual ~AssociationWindowControls() = default;
  // GetControlByName: the control of that name on the item's form pages, or
  // Nothing.
  virtual Variant GetControlByName(const Variant& item, const std::string& name) = 0;
  // GetControlByTag: the first control whose Tag in lower case is like
  // "*tag*" (useLike) or equals the tag; Nothing when none.
  virtual Variant GetControlByTag(const Variant& item, const std::string& tag, bool useLike) = 0;
  // GetControlClassByTagAndType: the control wrapper of the wrapper's
  // Controls whose type name is like type + "*" and whose control has the
  // tag; Nothing when none.
  virtual Variant GetControlClassByTagAndType(const Variant& controls, const std::string& tag,
                                              const std::string& type) = 0;
};

// The rebuild of an item's link fields.
class AssociationLinkFields {
 public:
  virtual ~AssociationLinkFields() = default;
  // UpdateQvLinks(item, noSave, force): rewrites the link list, the search
  // key and the store reference when they changed (always with `force`),
  // and saves the item unless `noSave`. True when it ran to the end.
  virtual bool UpdateQvLinks(const Variant& item, bool noSave, bool force) = 0;
};

// The session values the association items read.
class AssociationSettings {
 public:
  virtual ~AssociationSettings() = default;
  // The parameter "Allow Duplicate Associations" (True when not loaded).
  virtual bool AllowDuplicateAssociations() = 0;
  // The parameter "Log Field Changes" (False when not loaded).
  virtual bool LogFieldChanges() = 0;
  // AccountsAlias: "Companies", or "Accounts" in a set without a
  // "Companies" folder.
  virtual std::string AccountsAlias() = 0;
  // The mail client's version text ("9.0" for the 2000 client).
  virtual std::string ClientVersion() = 0;
};

}  // namespace qv::links
