/*
 * Connects the add-in to MAPI through CDO and Redemption and keeps track of whether the client
 * works online. Logon attaches the session, checks the Redemption version, hands CDO's MAPI object
 * to Redemption, then scans the stores and sets the first online status. Later calls to OnLine
 * refresh that status and write it to the shared setup text. The session, the online flag and the
 * store names found by the scan are kept in the object. The free functions at the end publish the
 * object in the session objects and look it up there.
 */
#include "addin/stores/cls_cdo.h"

#include <sstream>
#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "addin/stores/store_classification.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv {

namespace {

constexpr const char* kCdoModule = "clsCDO";
constexpr std::int32_t kCdoCachedOffline = 200;
constexpr std::int32_t kCdoCachedDisconnected = 400;

// Each part counts up to its first character that is no digit, so 7b gives 7 and a part without
// leading digits gives 0.
std::vector<long> CdoVersionParts(const std::string& version) {
  std::vector<long> parts;
  for (const std::string& part : vb::Split(version, ".")) {
    long n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') break;
      n = n * 10 + (c - '0');
      if (n > 1000000000L) break;
    }
    parts.push_back(n);
  }
  return parts;
}

}  // namespace

namespace stores {

bool VersionOlder(const std::string& version, const std::string& than) {
  std::vector<long> a = CdoVersionParts(version), b = CdoVersionParts(than);
  // Padding with zeros makes 5.7 and 5.7.0 equal. The parts are compared as numbers, so 5.10 is
  // newer than 5.9, which a comparison of texts would get wrong.
  const std::size_t n = std::max(a.size(), b.size());
  a.resize(n, 0);
  b.resize(n, 0);
  return a < b;
}

}  // namespace stores

// Construction attaches nothing; the MAPI session comes with Logon.
clsCDO::clsCDO(stores::StoreContext& context, stores::StoreClassification& classes)
    : ctx_(context), classes_(classes) {
  modQVL::TraceExecution(ctx_.tracer, kCdoModule, "Class_Initialize", modQVL::kInitialize);
  modQVL::TraceExecution(ctx_.tracer, kCdoModule, "Class_Initialize", modQVL::kTerminate);
}

clsCDO::~clsCDO() {
  modQVL::TraceExecution(ctx_.tracer, kCdoModule, "Class_Terminate", modQVL::kInitialize);
  // Ends a session that the owner did not log off. After an earlier Logoff this does nothing,
  // since session_ is then Nothing.
  Logoff();
  modQVL::TraceExecution(ctx_.tracer, kCdoModule, "Class_Terminate", modQVL::kTerminate);
}

// Runs in stages and stops at the first that fails, with a message box and False. After a failure
// session_ may still hold an object, which Logoff or the destructor releases.
bool clsCDO::Logon() {
  modQVL::TraceScope trace(ctx_.tracer, kCdoModule, "Logon");
  AutomationError error(0, {}, {});
  // The CDO session, attached to the client's MAPI session without a
  // profile dialog, and the current user's name.
  if (!Try([&] {
        session_ = Variant(GetObject("", "MAPI.Session"));
        CallMember(session_, "Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
        Variant user(CreateObject("Redemption.SafeCurrentUser"));
        currentUser_ = GetMember(user, "Name").ToString();
      },
           &error)) {
    LogonFailed(error);
    return false;
  }
  // A failure here is not reported at once: the version stays empty and the version check below is
  // passed over.
  Try([&] { mapiUtils_ = Variant(CreateObject("Redemption.MAPIUtils")); });
  std::string version;
  Try([&] { version = GetMember(mapiUtils_, "Version").ToString(); });
  if (!version.empty() && stores::VersionOlder(version, stores::kRequiredRedemption)) {
    std::string title = runtime::kProductTitle;
    ctx_.boxes.Show(std::string("The Version of Redemption required to run Quorvel must be {") +
                        stores::kRequiredRedemption + "} or later. The currently installed Version of Redemption is {" +
                        version + "}. Please contact your System Administrator.",
                    16, title);
    return false;
  }
  if (!Try([&] {
        // Every Redemption call works on the MAPI session CDO and the client
        // share.
        LetMember(mapiUtils_, "MAPIOBJECT", GetMember(session_, "MAPIOBJECT"));
        modQVL::DoEvents(ctx_.tracer);
        // The stores come first because SetOnlineStatus looks up the public store by the name this
        // scan finds.
        InitialiseMAPIStores();
        SetOnlineStatus();
      },
           &error)) {
    LogonFailed(error);
    return false;
  }
  return true;
}

// Client versions 10 and 11 get the message about the security package. Any other version, and one
// that cannot be read, gets the general message about the CDO library.
void clsCDO::LogonFailed(const AutomationError& error) {
  std::string version;
  Try([&] { version = GetMember(ctx_.objects.Application, "Version").ToString(); });
  if (vb::Like(version, "10.*") || vb::Like(version, "11.*")) {
    std::string title = runtime::kProductTitle;
    ctx_.boxes.Show(error.Description() +
                        "\nQuorvel requires the Outlook Security Features Administrative Package to be installed.\n"
                        "Please contact your Administrator. Quorvel will be shut down.",
                    16, title);
  } else {
    std::string title = "Creating CDO";
    ctx_.boxes.Show(error.Description() + "\nError loading CDO Library", 48, title);
  }
}

void clsCDO::Logoff() {
  if (session_.HoldsObject()) Try([&] { CallMember(session_, "Logoff"); });
  // The reference is dropped even when the Logoff call fails, so the object does not hold on to a
  // dead session.
  session_ = Variant::Nothing();
}

// This is more than a getter: it refreshes online_, may rewrite the setup text and may show a
// warning. Without the general object, with a root in a PST store, or without the client's Offline
// property, it returns the remembered status unchanged.
bool clsCDO::OnLine() {
  if (!stores::GeneralExists(ctx_.objects)) return online_;
  Variant root = stores::QuorvelFolderOf(ctx_.objects);
  if (root.HoldsObject() && classes_.IsPSTstore(root)) return online_;
  Variant nameSpace = ValueOr([&] { return stores::NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  if (!nameSpace.HoldsObject() || !qv::HasMember(nameSpace, "Offline")) return online_;
  bool offline = false;
  const bool offlineRead = Try([&] { offline = GetMember(nameSpace, "Offline").ToBool(); });
  // Here online_ still holds the previous answer, so the warning appears on the change from online
  // to offline and not on each later call. The test must therefore stay ahead of the assignment
  // below.
  if (offlineRead && offline && online_ && !classes_.IsFolderSynchronized(root)) {
    std::string title = runtime::kProductTitle;
    ctx_.boxes.Show(
        "Quorvel is unable to continue working Offline. Your folders have not been synchronized. Please change back "
        "to Online mode and ensure that all your folders synchronize. Should you continue working Offline, Quorvel "
        "may fail!",
        48, title);
  }
  // A failed read keeps the previous status instead of guessing one.
  if (offlineRead) online_ = !offline;
  if (stores::GeneralExists(ctx_.objects)) {
    if (qv::HasMember(nameSpace, "ExchangeConnectionMode")) {
      std::int32_t mode = 0;
      Try([&] { mode = GetMember(nameSpace, "ExchangeConnectionMode").ToLong(); });
      // Modes 200 and 400 count as offline even if the Offline property says otherwise. Other
      // modes leave online_ as the property set it.
      if (mode == kCdoCachedOffline || mode == kCdoCachedDisconnected) {
        Try([&] { stores::SetSetupAs(ctx_.objects, "Exch-Offline"); });
        online_ = false;
      } else {
        Try([&] { stores::SetSetupAs(ctx_.objects, "Exch-Online"); });
      }
    } else {
      Try([&] { stores::SetSetupAs(ctx_.objects, online_ ? "Exch-Online" : "Exch-Offline"); });
    }
  }
  return online_;
}

void clsCDO::SetOnlineStatus() {
  modQVL::TraceScope trace(ctx_.tracer, kCdoModule, "SetOnlineStatus");
  Variant publicStore = Variant::Nothing();
  Try([&] { publicStore = GetMember(session_, "InfoStores", {Variant(publicStoreName_)}); });
  Variant nameSpace = ValueOr([&] { return stores::NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  if (nameSpace.HoldsObject() && qv::HasMember(nameSpace, "Offline")) {
    std::int32_t mode = 0;
    const bool hasMode = qv::HasMember(nameSpace, "ExchangeConnectionMode") &&
                         Try([&] { mode = GetMember(nameSpace, "ExchangeConnectionMode").ToLong(); });
    // Disconnected mode overrides the Offline property; when that property cannot be read, online_
    // keeps its value.
    if (hasMode && mode == kCdoCachedDisconnected) online_ = false;
    else Try([&] { online_ = !GetMember(nameSpace, "Offline").ToBool(); });
  } else {
    // Starting from True means that a missing public store or an unreadable field counts as
    // offline.
    bool offline = true;
    Try([&] { offline = stores::FieldValue(publicStore, stores::tag::kStoreOffline).ToBool(); });
    online_ = !offline;
  }
}

// Works in two phases over one loop: it looks for the public store, then probes the stores that
// follow it. Stores listed before the public store are passed over without a probe. The names are
// cleared first so that a repeated scan does not keep old ones.
void clsCDO::InitialiseMAPIStores(bool warnOffline) {
  publicStoreName_.clear();
  allPublicFoldersName_.clear();
  publicFavoritesName_.clear();
  Variant stores = Variant::Nothing();
  std::int32_t count = 0;
  Try([&] {
    stores = GetMember(session_, "InfoStores");
    count = GetMember(stores, "Count").ToLong();
  });
  bool reporting = false;
  // CDO collections count from 1. A store that cannot be fetched is skipped without a message.
  for (std::int32_t i = 1; i <= count; ++i) {
    modQVL::DoEvents(ctx_.tracer);
    Variant store = Variant::Nothing();
    if (!Try([&] { store = CallMember(stores, "Item", {Variant::Long(i)}); })) continue;
    // The empty name doubles as the sign that the public store is still to be found, so if the
    // tree's name cannot be read, the next store is examined in the same way.
    if (allPublicFoldersName_.empty()) {
      std::string publicId;
      Try([&] { publicId = stores::FieldValue(store, stores::tag::kPublicFoldersEntryId).ToString(); });
      if (publicId.empty()) continue;
      // This is the public store: its public-folder tree and favorites.
      Variant tree = Variant::Nothing();
      Try([&] {
        tree = CallMember(stores::NameSpaceOf(ctx_.objects), "GetFolderFromID",
                          {Variant(publicId), GetMember(store, "ID")});
      });
      Variant top = Variant::Nothing();
      std::int32_t topCount = 0;
      // The top folders are read even when the tree has opened, because the search for the
      // favorites needs them too.
      Try([&] {
        top = GetMember(GetMember(store, "RootFolder"), "Folders");
        topCount = GetMember(top, "Count").ToLong();
      });
      // When the client could not open the tree by its ID, the same folder is looked for among the
      // store's top folders through CDO.
      if (!tree.HoldsObject()) {
        for (std::int32_t k = 1; k <= topCount && !tree.HoldsObject(); ++k) {
          Try([&] {
            Variant folder = CallMember(top, "Item", {Variant::Long(k)});
            if (GetMember(folder, "ID").ToString() == publicId) tree = folder;
          });
        }
      }
      Try([&] { allPublicFoldersName_ = GetMember(tree, "Name").ToString(); });
      Try([&] { publicStoreName_ = GetMember(store, "Name").ToString(); });
      // The favorites folder is taken to be the first top folder whose ID is not that of the
      // public tree. A folder that cannot be read is passed over.
      for (std::int32_t k = 1; k <= topCount; ++k) {
        bool found = false;
        Try([&] {
          Variant folder = CallMember(top, "Item", {Variant::Long(k)});
          if (GetMember(folder, "ID").ToString() != publicId) {
            publicFavoritesName_ = GetMember(folder, "Name").ToString();
            found = true;
          }
        });
        if (found) break;
      }
      continue;
    }
    // Every store after the public store is probed: its name and the count
    // of its fields.
    std::string name;
    const bool named = Try([&] { name = GetMember(store, "Name").ToString(); });
    // The count itself is not used; reading it shows whether the store answers.
    const bool probed = named && Try([&] { GetMember(GetMember(store, "Fields"), "Count"); });
    if (probed) continue;
    // Failures while offline stay silent unless warnOffline is set. Once one has been reported,
    // the later ones are too, without asking OnLine again, which could show a box of its own.
    if (!reporting && !warnOffline && !OnLine()) continue;
    reporting = true;
    std::string title = runtime::kProductTitle;
    ctx_.boxes.Show((named ? "Quorvel was unable to initialize the MAPI Store {" + name + "}. "
                           : std::string("Quorvel was unable to initialize the MAPI Stores. ")) +
                        "Quorvel may not function correctly and you may find some operations extremely slow. Please "
                        "contact your Exchange Administrator for assistance.",
                    48, title);
  }
}

const MemberTable& clsCDO::Members() const {
  // The table is built on the first call and shared by all instances, so its functions take the
  // object as an argument and capture nothing.
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<clsCDO>("Logon", [](clsCDO& c, Args& a) {
      ArgCount(a, 0, 0, "Logon");
      return Variant(c.Logon());
    });
    t.Method<clsCDO>("Logoff", [](clsCDO& c, Args& a) {
      ArgCount(a, 0, 0, "Logoff");
      c.Logoff();
      return Variant();
    });
    t.Property<clsCDO>("OnLine", [](clsCDO& c) { return Variant(c.OnLine()); });
    t.ObjectProperty<clsCDO>("Session", [](clsCDO& c) { return c.Session(); });
    t.Property<clsCDO>("Active", [](clsCDO& c) { return Variant(c.Active()); });
    t.ObjectProperty<clsCDO>("MAPIUtils", [](clsCDO& c) { return c.MAPIUtils(); });
    // CurrentUser and InfoStore are given a setter as well; the other properties are registered
    // with a getter alone.
    t.Property<clsCDO>(
        "CurrentUser", [](clsCDO& c) { return Variant(c.CurrentUser()); },
        [](clsCDO& c, const Variant& v) { c.SetCurrentUser(v.ToString()); });
    t.Property<clsCDO>(
        "InfoStore", [](clsCDO& c) { return Variant(c.InfoStore()); },
        [](clsCDO& c, const Variant& v) { c.SetInfoStore(v.ToString()); });
    return t;
  }();
  return table;
}

namespace stores {

std::shared_ptr<clsCDO> CreateCDO(StoreContext& context, StoreClassification& classes) {
  auto cdo = std::make_shared<clsCDO>(context, classes);
  // Storing the object here is what lets the lookups below find it. Logon is left to the caller.
  context.objects.CDO = cdo;
  return cdo;
}

std::shared_ptr<clsCDO> CdoOf(const runtime::SessionObjects& objects) {
  // The result is null both when no CDO object is set and when the one set is of another class.
  return std::dynamic_pointer_cast<clsCDO>(objects.CDO);
}

Variant CdoSession(const runtime::SessionObjects& objects) {
  // This asks through the type held in the session objects, so it also works for an object that
  // CdoOf would not return.
  return objects.CDO ? objects.CDO->Session() : Variant::Nothing();
}

Variant MAPIUtils(const runtime::SessionObjects& objects) {
  auto cdo = CdoOf(objects);
  // MAPIUtils is reached through clsCDO itself, hence the cast; an object of another class gives
  // Nothing.
  return cdo ? cdo->MAPIUtils() : Variant::Nothing();
}

}  // namespace stores

}  // namespace qv
