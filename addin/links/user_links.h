#pragma once
// The links between items and the system's users: each user has one entry,
// a contact-type item in the folder the system folder aliases name for
// "Users". GetUserObjectByName finds an entry by one of its fields,
// GetCurrentUser tells who runs the client (by name, or as the entry), and
// LinkUsers links an item to the entry of the user it belongs to: a task's
// owners, the owner of the mailbox that holds an appointment, otherwise the
// current user. An item opened in a wrapper is joined to the entry by an
// association (CreateAssociationItem); a bare item gets a direct link.
// LinkRecipients links an item directly to the entries of the users among
// its recipients, matched by address.
#include <optional>
#include <string>
#include <vector>

#include "addin/inspectors/association_neighbours.h"
#include "addin/inspectors/item_linking.h"
#include "addin/inspectors/user_name_stamp.h"
#include "addin/links/entry_ids.h"
#include "addin/links/system_links.h"
#include "addin/parameters/folder_language_neighbours.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/folder_aliases.h"
#include "addin/runtime/item_fields.h"
#include "addin/runtime/item_identity.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"

namespace qv::links {

// The field that names a user's entry.
inline constexpr const char* kUserNameField = "FullName";
// The key of the users' folder among the system folder aliases; the contact
// lookup by address is asked with the same text as the folder alias.
inline constexpr const char* kUsersFolderKey = "Users";
// The wrapper's mode word while the users are linked: the shared
// property-change handler stands back from the changes the links make.
inline constexpr const char* kUserLinkEventMode = "Send";

// The Users folder (the folder set and the system folder aliases as
// loaded).
class UserFolders {
 public:
  virtual ~UserFolders() = default;
  // SystemFolderAliases("Users"); raises when the loaded map has no entry.
  virtual std::string UsersAlias() = 0;
  // colFolders.Item(alias).Folder: the client folder of the class registered
  // under the alias; Nothing when there is no class or no folder.
  virtual Variant ClassFolder(const std::string& alias) = 0;
};

// The contact lookup: a contact or user found by address or by a property.
class UserEntryLookup {
 public:
  virtual ~UserEntryLookup() = default;
  // ClientObject.FindContactByEMailAddress: the item, or Nothing.
  virtual Variant FindContactByEMailAddress(const std::string& address, const std::string& folderAlias) = 0;
  // ClientObject.FindContactByProperty: the item, or Nothing.
  virtual Variant FindContactByProperty(const std::string& property, const std::string& value,
                                        const std::string& alias) = 0;
};

// The mail linking's GetTaskOwner: the owner text Outlook keeps on a task
// (several names separated by ";"), "" when it has none.
class TaskOwners {
 public:
  virtual ~TaskOwners() = default;
  virtual std::string GetTaskOwner(const Variant& item) = 0;
};

// Whether items of a folder link their users: the parameters "Link Users to
// {E-Mail}" and "Link Users to {Appointments}" as the parameter load read
// them, and "Link Users to {<alias>}" read now (created True when missing).
class UserLinkSwitches {
 public:
  virtual ~UserLinkSwitches() = default;
  virtual bool LinkUsersToEMail() = 0;
  virtual bool LinkUsersToAppointments() = 0;
  virtual bool LinkUsersTo(const std::string& alias) = 0;
  // Whether items link the users among their recipients: "Link Recipients
  // to {Appointments}" as loaded, and "Link Recipients to {<the alias in the
  // user's language>}" read now (default False, created only for "Tasks").
  virtual bool LinkRecipientsToAppointments() = 0;
  virtual bool LinkRecipientsTo(const std::string& alias) = 0;
};

// The store session: an object's information store and a mailbox owner's
// display name.
class UserStores {
 public:
  virtual ~UserStores() = default;
  // GetInfoStoreFromObject: the CDO info store, Nothing when none.
  virtual Variant InfoStoreOf(const Variant& object) = 0;
  // GetStoreOwnerName: "" when no owner is found.
  virtual std::string StoreOwnerName(const std::string& storeId) = 0;
};

// The client's current user (Redemption's SafeCurrentUser: Name, Address).
class CurrentUserSource {
 public:
  virtual ~CurrentUserSource() = default;
  // Raises when the object cannot be made.
  virtual Variant SafeCurrentUser() = 0;
};

// LinkUsers as the item-event handlers ask it.
class UsersLinker {
 public:
  virtual ~UsersLinker() = default;
  virtual void LinkUsers(const Variant& itemOrWrapper, bool forceLink) = 0;
  virtual void LinkRecipients(const Variant& wrapper) = 0;
};

struct UserLinkNeighbours {
  UserFolders& folders;
  // The folder model's GetAliasByFolder.
  runtime::FolderAliases& aliases;
  UserEntryLookup& lookup;
  TaskOwners& owners;
  inspectors::AssociationItems& associations;
  UserLinkSwitches& switches;
  // Whether an item links another (LinkExistsByID), and a direct link
  // (AddLink).
  inspectors::ItemLinking& links;
  UserStores& stores;
  // SafeEntryID: "" for an object without EntryID.
  EntryIds& entryIds;
  CurrentUserSource& currentUser;
  // GetUserSMTPAddress.
  parameters::UserAddress& smtp;
  // Safe items.
  runtime::ItemIdentity& identity;
  // PropertyExists.
  runtime::ItemFields& fields;
  // The global ClientObject (whose instance keeps the current user's cache),
  // clsGeneral (root folder, store location) and the client's Application.
  const runtime::SessionObjects& objects;
  runtime::MessageBoxes& boxes;
  modQVL::ExecutionLog& tracer;
};

// What GetCurrentUser remembers from call to call, per ClientObject
// instance: the EntryID of the entry last found, the StoreID of its folder,
// and the root folder's EntryID at the first call.
struct CurrentUserCache {
  std::string userEntryId;
  std::string userStoreId;
  std::string rootEntryId;
};

class UserLinks : public UsersLinker, public inspectors::CurrentUserNames {
 public:
  explicit UserLinks(const UserLinkNeighbours& neighbours) : n_(neighbours) {}

  // GetUserObjectByName: the first entry of the Users folder whose field
  // equals the name; Nothing for an empty name and when none does. The field
  // must be one a filter of the folder knows, and the name goes into the
  // filter quoted. A failure (no Users folder, an unknown field) is shown as
  // the standard error ("GetUserObjectByName - ...") and gives Nothing.
  Variant GetUserObjectByName(const std::string& name, const std::string& field = kUserNameField);

  // GetCurrentUser: Empty while the add-in does not run (no global
  // ClientObject); without `asObject` the user's name; with it the user's
  // entry (by SMTP address, then the user's address - in an offline Exchange
  // set-up by the address alone -, by full name when no SMTP address is
  // known), Nothing when no lookup finds one, Empty when neither an address
  // nor a name is known. The entry found is remembered in `cache`, and a
  // second call gives it without a lookup while it lies in the root folder's
  // store (never in a personal-folders set-up). Every step that fails is
  // passed over; it never raises. `lastError`, when given, receives the
  // last failure passed over.
  Variant GetCurrentUser(bool asObject, CurrentUserCache& cache,
                         std::optional<AutomationError>* lastError = nullptr);
  // The same with the cache of the session's global ClientObject.
  Variant GetCurrentUser(bool asObject, std::optional<AutomationError>* lastError = nullptr);
  // The current user's name as text.
  std::string CurrentUserName() override;

  // LinkUsers: links an item wrapper's item to its users' entries through
  // associations, or a bare item directly to the current user's entry. A
  // wrapper's EventManager reads "Send" meanwhile and gets its value back on
  // every way out. A failure ends the call silently.
  void LinkUsers(const Variant& itemOrWrapper, bool forceLink) override;

  // LinkRecipients: links a wrapper's item to the users among its
  // recipients - each recipient's entry found by its address in the Users
  // folder, never by its display name (an outsider may carry a user's name)
  // - that it does not link yet, once each. Only for an item that has Outlook links and
  // whose folder's switch is on. A failure is shown as the standard error
  // ("LinkRecipients - ...") and ends the call.
  void LinkRecipients(const Variant& wrapper) override;

 private:
  void LinkBareItem(const Variant& item);
  void LinkWrapperItem(const Variant& wrapper, bool forceLink);
  bool LinksUsersOf(const std::string& alias, const Variant& item);
  Variant OwnerEntry(const Variant& item, std::vector<std::string>& ownerNames);
  Variant AppointmentOwnerEntry(const Variant& item);
  // The current user's entry for LinkUsers; false when the client's guard
  // refused it (the security message was shown) and the call must stop.
  bool CurrentUserEntry(Variant& entry);
  void Associate(const Variant& item, const Variant& entry, bool save);
  void AssociateUsers(const Variant& item, const Variant& entry, const std::vector<std::string>& ownerNames,
                      bool forceLink);
  bool LinksRecipientsOf(const std::string& alias);
  Variant RecipientEntry(const Variant& recipient, const std::string& usersAlias);
  template <class Step>
  Variant LookUpEntry(const Variant& user, const std::string& smtp, const std::string& location, Step& step);

  UserLinkNeighbours n_;
};

}  // namespace qv::links
