/*
 * Finds or makes the user's personal folder, and brings a personal folders file into the profile
 * as the source of the session's root. The ini check leads to the attach step, which compares
 * CDO's store list before and after the add to learn which store is new, so the CDO session has to
 * be renewed in between. Steps run in their own Try, and a failed one leaves Nothing or an empty
 * value for the next step to test.
 */
#include "addin/stores/personal_store.h"

#include <set>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/environment.h"
#include "platform/windows/file_system.h"
#include "platform/windows/settings.h"

namespace qv::stores {

namespace {

constexpr const char* kPersonalModule = "modQVL";
// Outlook's folder type of a folder of mail items, and the default Inbox.
constexpr std::int32_t kPersonalMailFolderType = 6;
constexpr std::int32_t kPersonalInboxNumber = 6;

// Every occurrence replaced, again and again until none is left.
std::string PersonalReplaceAll(std::string text, const std::string& find, const std::string& with) {
  // An empty text or search text gives an empty result. The loop ends only if `with` does not
  // contain `find`: four backslashes become two, then one, and the search stops.
  if (text.empty() || find.empty()) return {};
  while (text.find(find) != std::string::npos) text = vb::Replace(text, find, with);
  return text;
}

}  // namespace

Variant PersonalStore::NameSpace() { return CallMember(objects_.Application, "GetNamespace", {Variant("MAPI")}); }

void PersonalStore::SetupPersonalStore() {
  modQVL::TraceScope trace(tracer_, kPersonalModule, "SetupPersonalStore");
  FolderClassPtr cls;
  // Registered before the folder is looked for, so the class exists even when no folder can be
  // had. If the add raises, `cls` stays null, hence the tests of it below.
  Try([&] { cls = folders_.Add(kPersonalFolderName); });

  Variant parent = Variant::Nothing();
  Try([&] { parent = GetMember(CallMember(NameSpace(), "GetDefaultFolder", {Variant::Long(kPersonalInboxNumber)}),
                               "Parent"); });
  Variant folder = Variant::Nothing();
  if (parent.HoldsObject()) {
    Variant subfolders = Variant::Nothing();
    Try([&] { subfolders = GetMember(parent, "Folders"); });
    // Looking up a missing name raises; the Try leaves Nothing, and that leads to the Add below.
    Try([&] { folder = CallMember(subfolders, "Item", {Variant(kPersonalFolderName)}); });
    if (!folder.HoldsObject()) {
      folder = Variant::Nothing();
      Try([&] {
        folder = CallMember(subfolders, "Add", {Variant(kPersonalFolderName), Variant::Long(kPersonalMailFolderType)});
      });
    }
    if (folder.HoldsObject()) {
      Variant marker = Variant::Nothing();
      Try([&] { marker = rootTest_.FindMessageBySubjectAndType(folder, "", kFolderLocationClass, false, false, ""); });
      if (!marker.HoldsObject()) {
        Try([&] {
          Variant wrapper(CreateObject("Redemption.MAPIFolder"));
          LetMember(wrapper, "Item", folder);
          Variant message = CallMember(GetMember(wrapper, "HiddenItems"), "Add", {Variant(kFolderLocationClass)});
          LetMember(message, "Subject", Variant(kPersonalFolderName));
          CallMember(message, "Save");
        });
        // In a Try of its own, so the list is saved even when writing the folder-location message
        // failed.
        Try([&] { recentItems_.SaveRecentFiles(); });
      }
      if (cls) Try([&] { cls->SetFolder(folder); });
    }
  }
  // Asks the class and not the local `folder`, so the fallback also covers a SetFolder that
  // raised.
  if (cls && !ValueOr([&] { return cls->Folder(); }, Variant::Nothing()).HoldsObject()) {
    Try([&] { cls->SetFolder(folders_.GetFolderByAlias("System")); });
  }
}

bool PersonalStore::PersonalStoreFileEnabled() {
  const std::string ini = (win::ProgramFolder() / kPersonalStoreSwitchFile).string();
  if (!win::FileSystem::FileExists(ini)) return false;
  // A saved root takes precedence over the ini, whose text is not even read then.
  if (!win::CurrentSettings().GetSetting("Quorvel", "Startup", "RootFolder").empty()) return false;
  // "PstFile = True" becomes "pstfile=true" here, and the pattern finds it anywhere in the text.
  const std::string text = PersonalReplaceAll(vb::LCase(win::FileSystem::ReadAllText(ini)), " ", "");
  if (!vb::Like(text, "*pstfile=true*")) return false;
  return AttachPersonalStoreFile("");
}

void PersonalStore::RenewCdoSession() {
  // The session's clsCDO logs off and on again, so that CDO sees the store
  // the profile has gained.
  auto cdo = CdoOf(objects_);
  // Logoff and Logon are guarded separately: a failed logoff must not keep the session from
  // logging on again.
  if (cdo) Try([&] { cdo->Logoff(); });
  modQVL::DoEvents(tracer_);
  if (cdo) Try([&] { cdo->Logon(); });
  modQVL::DoEvents(tracer_);
}

bool PersonalStore::AttachPersonalStoreFile(const std::string& given) {
  std::string path = given.empty() ? (win::ProgramFolder().string() + "\\" + kPersonalStoreFile) : given;
  path = PersonalReplaceAll(path, "\\\\", "\\");
  if (!win::FileSystem::FileExists(path)) return false;

  // The store IDs before the add. A store whose ID is not in this set afterwards is taken as the
  // added one; if there is none, the result is False.
  std::set<std::string> known;
  Try([&] {
    Variant stores = GetMember(CdoSession(objects_), "InfoStores");
    const long count = GetMember(stores, "Count").ToLong();
    for (long i = 1; i <= count; ++i)
      known.insert(GetMember(CallMember(stores, "Item", {Variant::Long(static_cast<std::int32_t>(i))}), "ID").ToString());
  });

  if (!Try([&] { CallMember(NameSpace(), "AddStore", {Variant(win::FileSystem::NativePath(path).string())}); }))
    return false;
  RenewCdoSession();

  Variant added = Variant::Nothing();
  Try([&] {
    // The collection is fetched again, since the one read above belongs to the session before its
    // renewal.
    Variant stores = GetMember(CdoSession(objects_), "InfoStores");
    const long count = GetMember(stores, "Count").ToLong();
    for (long i = 1; i <= count; ++i) {
      Variant store = CallMember(stores, "Item", {Variant::Long(static_cast<std::int32_t>(i))});
      if (!known.count(GetMember(store, "ID").ToString())) {
        added = store;
        return;
      }
    }
  });
  if (!added.HoldsObject()) return false;

  Variant top = Variant::Nothing();
  Variant candidate = Variant::Nothing();
  Try([&] {
    top = GetMember(added, "RootFolder");
    Variant subfolders = GetMember(top, "Folders");
    const long count = GetMember(subfolders, "Count").ToLong();
    // Three subfolders give the second, a single one the first. Without a usable candidate the
    // root test below is not asked and the file is removed.
    candidate = CallMember(subfolders, "Item", {Variant::Long(count > 1 ? 2 : 1)});
  });

  bool isRoot = false;
  Try([&] { isRoot = candidate.HoldsObject() && rootTest_.ValidQuorvelRootFolder(candidate); });
  if (isRoot) {
    // The session root is a client folder, so the CDO candidate is reopened by its IDs through the
    // NameSpace. If that fails, control falls through to the removal.
    const bool set = Try([&] {
      root_.SetQuorvelFolder(CallMember(NameSpace(), "GetFolderFromID",
                                        {GetMember(candidate, "ID"), GetMember(candidate, "StoreID")}));
    });
    if (set) return true;
  }
  Try([&] {
    // RemoveStore wants the client's folder object, so the CDO top folder is reopened the same
    // way.
    Variant outlookTop = CallMember(NameSpace(), "GetFolderFromID", {GetMember(top, "ID"), GetMember(top, "StoreID")});
    CallMember(NameSpace(), "RemoveStore", {outlookTop});
  });
  RenewCdoSession();
  return false;
}

}  // namespace qv::stores
