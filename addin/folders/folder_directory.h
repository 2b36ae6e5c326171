#pragma once
// The folder directory: the lookups that start from an alias or an
// association pair - the folder class, its client folder and its path -
// the folders of the set in alias order, the client's default folders by
// English name and the CDO folder that holds a message. Every lookup works
// on the session's folder set; none raises to its caller.
#include <string>
#include <utility>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_collection.h"
#include "addin/runtime/client_folders.h"
#include "addin/runtime/execution_log.h"
#include "addin/runtime/message_boxes.h"
#include "addin/runtime/session_objects.h"
#include "platform/automation/variant.h"

namespace qv::folders {

class FolderModel;

class FolderDirectory : public runtime::ClientFolders {
 public:
  explicit FolderDirectory(FolderModel& model);

  // runtime::ClientFolders: GetFolderByAlias of one alias, and
  // OutlookFolder2MapiFolder in the add-in's CDO session.
  Variant FolderByAlias(const std::string& alias) override { return GetFolderByAlias(alias); }
  Variant CdoFolderOf(const Variant& folder) override {
    Variant session = Variant::Nothing();
    return OutlookFolder2MapiFolder(folder, session);
  }

  // The class of an alias or of an association pair, in this order: none
  // for an empty first alias; the class under the first alias (any case)
  // when it has associations; with one alias, the class under it, else the
  // first class whose alias equals it exactly; "User Teams" taken as
  // "Teams"; "System X" (any case) as the class under "X"; with two
  // aliases, the first class whose two associations are the two aliases in
  // either order (letter case must match); once, for a single alias "A to B
  // Association", the pair Plural(A), Plural(B). The class found has its
  // client folder opened once (a failure is ignored).
  FolderClassPtr GetFolderClassByAlias(const std::string& alias1, const std::string& alias2 = {});
  // The client folder of that class; Nothing without one or while the
  // session has no ClientObject.
  Variant GetFolderByAlias(const std::string& alias1, const std::string& alias2 = {});
  // The class's FolderPath, worked out by the store session and stored when
  // it is empty; empty without a class or while the session has no
  // ClientObject.
  std::string GetFolderPathByAlias(const std::string& alias1, const std::string& alias2 = {});
  // The client folders of the set in alias order (letter case ignored,
  // equal aliases in set order), each with its alias; classes whose folder
  // cannot be opened are left out.
  std::vector<std::pair<std::string, Variant>> FoldersInAliasOrder();
  // The client's default folder by English name ("inbox", "sent items" ...,
  // any case), or its CDO folder; Nothing for any other name.
  Variant GetDefaultFolder(const std::string& folderName, bool asMapiFolder = false);
  // The CDO folder holding a CDO message (by its parent entry ID) or a
  // client item (by its Parent); Nothing when it cannot be opened.
  Variant GetFolderByMessage(const Variant& message);

  // The folder set itself (colFolders), or with `foldersOnly` a Collection
  // of the client folders keyed by alias, in alias order (a second alias
  // that differs from one before only in letter case is left out); Nothing
  // while the session has no ClientObject.
  Variant GetFolders(bool foldersOnly = false);
  // clsGeneral.QuorvelFolder, the session's root folder; a failure reaches
  // the caller.
  Variant QuorvelFolder();
  // The CDO folder of a client folder, after clsCDO.OnLine has refreshed
  // the store location, opened in `session` (Nothing: the add-in's CDO
  // session, written back); Nothing when it cannot be had.
  Variant OutlookFolder2MapiFolder(const Variant& folder, Variant& session);
  // The server holding the root folder's replica (its PR_REPLICA_SERVER);
  // empty when it cannot be read.
  std::string GetExchangeServer();
  // The names of the public folders store, of the top of its public tree
  // and of its Favorites folder (looked up once when still unknown); empty
  // without a public store or before the logon.
  std::string PublicFoldersPath();
  std::string AllPublicFoldersPath();
  std::string FavoritesFoldersPath();

 private:
  FolderClassPtr FindByAlias(const std::string& givenAlias1, const std::string& givenAlias2);
  FolderClassPtr PairClass(const std::string& alias1, const std::string& alias2);
  bool SessionHasClientObject() const;

  FolderModel& model_;
};

// The classes ordered by alias (letter case ignored; equal aliases keep
// their order).
std::vector<FolderClassPtr> SortFoldersClass(modQVL::ExecutionLog& tracer, std::vector<FolderClassPtr> classes);

}  // namespace qv::folders
