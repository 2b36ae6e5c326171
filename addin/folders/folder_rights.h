#pragma once
// The rights questions the add-in asks before it lets the user edit an item,
// create items in a folder or delete items of a folder, and a member's entry
// in a folder's Exchange access list (ClientObject.Permissions).
//
// The questions are answered from the folder class's clsPermissions, which
// is filled, each time a question is asked, from the folder's access list
// read through the Exchange ACL component for the session's current user
// (clsCDO's CDO session): never from an identity the caller hands in. A
// folder whose rights cannot be read (no CDO session, no ACL component, a
// damaged list) grants nothing.
//
// The rights read are kept by folder, with the access list's change mark
// and the user they were read for: an item window asks the same folders'
// rights a dozen times, and the list seldom changes. A change of the list
// here or by another session, or another current user, reads them again.
#include <cstdint>
#include <map>
#include <string>

#include "addin/folders/folder_class.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"
#include "platform/mapi/acl.h"

namespace qv::folders {

// The class of a folder, when it has one (the lookups by folder).
class RightsFolderClasses {
 public:
  virtual ~RightsFolderClasses() = default;
  // nullptr when the folder belongs to no class. May raise.
  virtual FolderClassPtr ClassOfFolder(const Variant& folder) = 0;
};

class FolderModel;

// The classes of the folder model's lookups by folder (GetFolderClassByFolder).
class ModelRightsClasses : public RightsFolderClasses {
 public:
  explicit ModelRightsClasses(FolderModel& model) : model_(model) {}
  FolderClassPtr ClassOfFolder(const Variant& folder) override;

 private:
  FolderModel& model_;
};

// The rights bits of an access entry as the ten rights of clsPermissions.
clsPermissions PermissionsFromRights(std::int32_t rights);

class FolderRights {
 public:
  FolderRights(modQVL::ExecutionLog& tracer, runtime::SessionObjects& objects, RightsFolderClasses& classes);

  // The entry of the folder's access list whose member is the recipient (a
  // Redemption or CDO address entry; Missing or Nothing: the session's
  // current user), or Nothing: also without the ACL component, without a
  // CDO session, or for a recipient the address book does not know.
  Variant Permissions(const Variant& recipient, const Variant& cdoFolder);

  // Whether the current user may change the item (a client item or a CDO
  // message): "edit all" on its folder, or "edit own" for an item the user
  // created; an item not saved yet needs "create items".
  bool MessageCanModify(const Variant& message);
  // Whether the current user may create items in the folder (client or CDO).
  bool MessageCanCreate(const Variant& folder);
  // Whether the current user may delete items of the folder: "delete all"
  // or "delete own".
  bool MessageCanDelete(const Variant& folder);
  // Whether the current user may delete this item (a client item or a CDO
  // message): "delete all" on its folder, or "delete own" for an item the
  // user created.
  bool MessageCanDeleteItem(const Variant& message);

  // The current user's rights on the folder (client or CDO), read now; when
  // the folder has a class, they are stored in its Permissions() too. All
  // False when they cannot be read.
  clsPermissions ReadRights(const Variant& folder);

 private:
  // The CDO folder of a client or CDO folder; Nothing when none.
  Variant CdoFolderOf(const Variant& folder, const FolderClassPtr& cls);
  // The rights bits of the current user on a CDO folder; -1 when they
  // cannot be read. Kept (kept_) while they hold.
  std::int32_t CurrentUserRights(const Variant& cdoFolder);
  // The same read through the ACL component, nothing kept.
  std::int32_t ReadCurrentUserRights(const Variant& cdoFolder);
  // The CDO session's current user's entry ID (hex text); empty when none.
  std::string CurrentUserId();
  // The folder a client item or CDO message lies in; Nothing when none.
  Variant FolderOfMessage(const Variant& message);
  // Whether the saved message names the current user as its creator.
  bool CreatedByCurrentUser(const Variant& message);

  modQVL::ExecutionLog& tracer_;
  runtime::SessionObjects& objects_;
  RightsFolderClasses& classes_;

  // The rights read for a folder (by its EntryID): they hold while the
  // folder's access list keeps its mark and its store's user is the same.
  struct KeptRights {
    mapi::AclChangeMark mark;
    mapi::Bytes user;
    std::int32_t rights = 0;
  };
  std::map<std::string, KeptRights> kept_;
};

}  // namespace qv::folders
