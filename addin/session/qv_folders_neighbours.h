#pragma once
// What the session folder object (clsQvFolders) asks of its neighbours
// beyond the store session's own services: the root-folder discovery, the
// first load of the system parameters, the folder set's lookups, the
// session hub's close, and the handlers of the Items events it follows.
// The add-in's session answers each with the real part (or, for a part not
// built yet, the least the folder object asks); a test hands in fakes.
#include <string>

#include "platform/automation/variant.h"

namespace qv::session {

// The root-folder discovery (stores::RootDiscovery::SetupQvSubFolders).
class RootFolderDiscovery {
 public:
  virtual ~RootFolderDiscovery() = default;
  virtual bool SetupQvSubFolders() = 0;
};

// The parameter loader's first load of the session (Parameters(True)).
class SystemParameterLoad {
 public:
  virtual ~SystemParameterLoad() = default;
  virtual void LoadStartupParameters() = 0;
};

// The folder set's lookups as the folder object uses them.
class QvFolderSet {
 public:
  virtual ~QvFolderSet() = default;
  // Whether the set has a folder class of that alias
  // (GetFolderClassByAlias(alias, "", Nothing, True) gives one).
  virtual bool HasFolderClass(const std::string& alias) = 0;
  // colFolders(alias).Folder, the client folder of the class.
  virtual Variant ClassFolder(const std::string& alias) = 0;
  // ClientObject.GetFolderByAlias(alias).
  virtual Variant GetFolderByAlias(const std::string& alias) = 0;
  // SystemFolderAliases(key): the alias of a system folder; raises for a
  // missing key.
  virtual std::string SystemFolderAlias(const std::string& key) = 0;
};

// The store session's answers the folder object uses.
class QvFolderStores {
 public:
  virtual ~QvFolderStores() = default;
  // clsCDO.Session, clsCDO.OnLine, clsCDO.InfoStore.
  virtual Variant CdoSession() = 0;
  virtual bool OnLine() = 0;
  virtual std::string CdoInfoStore() = 0;
  virtual bool IsMailboxStore(const Variant& object) = 0;
  virtual bool IsPublicStore(const Variant& object) = 0;
  virtual bool IsPSTstore(const Variant& object) = 0;
  // The first folder of that name below the CDO folders (any case).
  virtual Variant FindCDOFolderByName(const std::string& name, const Variant& cdoFolders) = 0;
  virtual Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) = 0;
};

// The session hub's close after a start that could not be rescued: closes
// the session (CloseQV) and drops the global ClientObject and the hub.
class SessionHubClose {
 public:
  virtual ~SessionHubClose() = default;
  virtual void CloseAfterFailedStart() = 0;
};

// The handlers of the Items events the folder object follows: new items of
// the "Field Changes" folder, of Documents, of Deleted Items and Sent Items,
// and changed items of the personal Calendar and Tasks. Each receives the
// item the event carries.
class FolderItemEvents {
 public:
  virtual ~FolderItemEvents() = default;
  virtual void DocumentAdded(const Variant& item) = 0;
  virtual void FieldChangeAdded(const Variant& item) = 0;
  virtual void PersonalAppointmentChanged(const Variant& item) = 0;
  virtual void PersonalTaskChanged(const Variant& item) = 0;
  virtual void DeletedItemAdded(const Variant& item) = 0;
  virtual void SentItemAdded(const Variant& item) = 0;
  // The change handlers of the personal Calendar and Tasks for the item the
  // NameSpace finds by these IDs (clsQvFolders' public
  // PersonalAppointmentItems_ItemChange and PersonalTaskItems_ItemChange).
  virtual void PersonalAppointmentChangedById(const std::string& entryId, const std::string& storeId) = 0;
  virtual void PersonalTaskChangedById(const std::string& entryId, const std::string& storeId) = 0;
};

}  // namespace qv::session
