#pragma once
// clsCDO: the add-in's CDO 1.21 session beside the mail client's own. Its
// logon opens "MAPI.Session" on the profile the client has open, makes the
// program-wide MAPIUtils of Outlook Redemption on that same MAPI session,
// and records the names of the Exchange public-folder store; it keeps the
// flag that says whether the add-in works online. The session's start-up
// makes the one instance and keeps it among the session's objects (`CDO`),
// where every other part reads it.
#include <memory>
#include <string>

#include "addin/runtime/addin_objects.h"
#include "addin/runtime/session_objects.h"
#include "addin/stores/store_neighbours.h"
#include "platform/automation/object.h"

namespace qv {

namespace stores {
class StoreClassification;
}

class clsCDO : public Object, public runtime::CdoState {
 public:
  clsCDO(stores::StoreContext& context, stores::StoreClassification& classes);
  // Class_Terminate: logs off, errors passed over.
  ~clsCDO() override;
  clsCDO(const clsCDO&) = delete;
  clsCDO& operator=(const clsCDO&) = delete;

  std::string TypeName() const override { return "clsCDO"; }
  const MemberTable& Members() const override;

  // Opens the CDO session (no profile dialog, attached to the client's MAPI
  // session), reads the current user's name, makes the program-wide
  // MAPIUtils and binds it to the session, reads the public-store names and
  // the first online state. False after a box when CDO cannot be had
  // ("Error loading CDO Library", or under client versions 10 and 11 the
  // security-package message) or when Redemption is older than 3.4.0.325.
  bool Logon();
  // Logs the session off and releases it; the online flag, user, store, the
  // public-store names and the MAPIUtils stay. Failures are passed over.
  void Logoff();
  // Recomputes the online flag from the client's NameSpace (Offline,
  // ExchangeConnectionMode) and rewrites clsGeneral's store location
  // ("Exch-Online" / "Exch-Offline"); with the root in a personal folders
  // file, or before clsGeneral exists, the flag is returned unchanged.
  bool OnLine() override;
  // Reads the three public-store names again, walking the profile's stores;
  // a store after the public store that cannot be read is reported while
  // online, and with `warnOffline` also while offline.
  void InitialiseMAPIStores() { InitialiseMAPIStores(false); }
  void InitialiseMAPIStores(bool warnOffline);

  Variant Session() const override { return session_; }
  bool Active() const { return session_.HoldsObject(); }
  // The program-wide MAPIUtils, Nothing before the first logon.
  const Variant& MAPIUtils() const { return mapiUtils_; }
  const Variant* HeldMAPIUtils() const override { return &mapiUtils_; }
  const std::string& CurrentUser() const { return currentUser_; }
  void SetCurrentUser(std::string user) { currentUser_ = std::move(user); }
  // The StoreID of the store that holds the root folder.
  const std::string& InfoStore() const { return infoStore_; }
  void SetInfoStore(std::string storeId) { infoStore_ = std::move(storeId); }
  // The online flag as last computed, without computing it again.
  bool StoredOnline() const { return online_; }

  const std::string& PublicStoreName() const { return publicStoreName_; }
  const std::string& AllPublicFoldersName() const { return allPublicFoldersName_; }
  const std::string& PublicFavoritesName() const { return publicFavoritesName_; }
  // The folder directory looks the Favorites name up when it is unknown.
  void SetPublicFavoritesName(std::string name) { publicFavoritesName_ = std::move(name); }

 private:
  void SetOnlineStatus();
  void LogonFailed(const AutomationError& error);

  stores::StoreContext& ctx_;
  stores::StoreClassification& classes_;
  Variant session_ = Variant::Nothing();
  Variant mapiUtils_ = Variant::Nothing();
  bool online_ = false;
  std::string currentUser_;
  std::string infoStore_;
  std::string publicStoreName_;
  std::string allPublicFoldersName_;
  std::string publicFavoritesName_;
};

namespace stores {

// The oldest Redemption the add-in runs with.
inline constexpr const char* kRequiredRedemption = "3.4.0.325";
// Whether a dotted version text is older than another (parts compared as
// numbers, missing parts as 0).
bool VersionOlder(const std::string& version, const std::string& than);

// Makes the session's one clsCDO and keeps it among the session's objects.
std::shared_ptr<clsCDO> CreateCDO(StoreContext& context, StoreClassification& classes);
// The clsCDO among the session's objects, or nullptr.
std::shared_ptr<clsCDO> CdoOf(const runtime::SessionObjects& objects);
// clsCDO.Session and the program-wide MAPIUtils (Nothing without a logon).
Variant CdoSession(const runtime::SessionObjects& objects);
Variant MAPIUtils(const runtime::SessionObjects& objects);
// The MAPIUtils the session holds (an object, not Nothing), looked at in
// place, or null: the question the tracer asks after every traced call,
// answered without copying the clsCDO or the MAPIUtils, and inline: a round
// of work on an item window makes a thousand traced calls.
inline Object* HeldMAPIUtilsObject(const runtime::SessionObjects& objects) {
  const Variant* utils = objects.CDO ? objects.CDO->HeldMAPIUtils() : nullptr;
  return utils != nullptr && utils->IsObject() ? utils->AsObject().get() : nullptr;
}
inline bool HoldsMAPIUtils(const runtime::SessionObjects& objects) { return HeldMAPIUtilsObject(objects) != nullptr; }

}  // namespace stores

}  // namespace qv
