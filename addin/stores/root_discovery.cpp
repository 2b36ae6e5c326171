/*
 * Settles which root folder the session works on, and answers which root a given folder belongs
 * to. The discovery loops: it obtains a candidate, makes it the session root and loads its folder
 * set, and starts over while that set looks like an unsynchronised cached copy; only then are the
 * settings saved and the active root set. The lookup goes from cheap to costly: the IDs of the
 * loaded set, then a walk down the folder's path, then a comparison of paths. Both rely on the
 * same session root and folder set, so the lookup's answers depend on what the discovery has
 * loaded.
 */
#include "addin/stores/root_discovery.h"

#include <vector>

#include "addin/runtime/message_pump.h"
#include "addin/runtime/show_message.h"
#include "addin/runtime/trace_execution.h"
#include "addin/stores/personal_store.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"
#include "platform/windows/message_box.h"

namespace qv::stores {

namespace {

constexpr const char* kDiscoveryModule = "modQVL";
constexpr const char* kDiscoveryProcedure = "SetupQvSubFolders";
// PR_COMMENT, which the client shows as the folder's description.
constexpr std::int32_t kDiscoveryCommentTag = 0x3004001E;

// A member that cannot be read counts as empty text, so callers need one test for both cases.
std::string DiscoveryText(const Variant& object, const char* member) {
  return ValueOr([&] { return GetMember(object, member).ToString(); }, std::string());
}

// Character 43 (1-based) of an EntryID's text.
bool DiscoveryCachedMark(const std::string& entryId) { return entryId.size() >= 43 && entryId[42] == '8'; }

std::string DiscoveryReplaceAll(std::string text, const std::string& find, const std::string& with) {
  // Ends only if `with` does not contain `find`; an empty argument gives an empty result.
  if (text.empty() || find.empty()) return {};
  while (text.find(find) != std::string::npos) text = vb::Replace(text, find, with);
  return text;
}

}  // namespace

std::string CachedCopyComparable(const std::string& id) {
  // 46 is the shortest length the cut below can take: it leaves 42 + 1 + 0 characters, while 45
  // would make the unsigned count wrap round. An ID of 140 characters gives 42 + 1 + 94 = 137.
  if (id.size() < 46) return id;
  return id.substr(0, 42) + "0" + id.substr(43, id.size() - 3 - 43);
}

void RootDiscovery::Pump() { modQVL::DoEvents(n_.tracer); }

void RootDiscovery::Status(const std::string& text) {
  // The pump after each text lets the window repaint before the next long step blocks the thread.
  modLanguage::SetStatusText(n_.status, n_.translator, text);
  Pump();
}

Variant RootDiscovery::NameSpace() {
  return CallMember(n_.objects.Application, "GetNamespace", {Variant("MAPI")});
}

bool RootDiscovery::SetupQvSubFolders() {
  modQVL::TraceScope trace(n_.tracer, kDiscoveryModule, kDiscoveryProcedure);
  // Only an AutomationError becomes a message and False; any other exception passes to the caller.
  try {
    return Discover();
  } catch (const AutomationError& e) {
    runtime::ShowStandardError(n_.boxes, kDiscoveryProcedure, e);
    return false;
  }
}

bool RootDiscovery::UnsynchronisedCachedRoot(const Variant& rootFolder) {
  // Only a definite True refuses the root. A check that fails with an error lets the root pass, so
  // the session start does not hang on it.
  return Test([&] {
           if (!HasMember(NameSpace(), "ExchangeConnectionMode")) return false;
           if (!DiscoveryCachedMark(DiscoveryText(rootFolder, "EntryID"))) return false;
           Variant users = n_.folders.GetFolderByAlias("Users");
           if (!users.HoldsObject() || !DiscoveryCachedMark(DiscoveryText(users, "EntryID"))) return false;
           Variant wrapper(CreateObject("Redemption.MAPIFolder"));
           LetMember(wrapper, "Item", users);
           // The folder itself is there but holds no hidden items: the tree has reached the cache
           // and the contents have not.
           return GetMember(GetMember(wrapper, "HiddenItems"), "Count").ToLong() == 0;
         }) == Tri::True;
}

bool RootDiscovery::Discover() {
  const auto cancelled = [&] { return ValueOr([&] { return n_.cancel.CancelRequested(); }, false); };

  // Steps that raise go to the handler until a root is taken; after a
  // refused unsynchronised root they are passed over.
  Variant pending = n_.startup.Switch2QvFolder();
  // A requested switch replaces the session root first, so it goes through the same validation as
  // a reopened one.
  if (pending.HoldsObject()) n_.root.SetQuorvelFolder(pending);
  Variant candidate = n_.conversions.ValidMAPIfolder(n_.root.QuorvelFolder());
  if (!n_.root.QuorvelFolder().HoldsObject()) Status("Searching for Quorvel Folders...");
  // A folder without a name or without the root marker is dropped without an error, which sends
  // the loop to the choice below.
  if (candidate.HoldsObject() &&
      (GetMember(candidate, "Name").ToString().empty() || !n_.stores.ValidQuorvelRootFolder(candidate))) {
    candidate = Variant::Nothing();
  }

  bool errorsSkipped = false;
  int unsynchronised = 0;
  for (;;) {
    if (!candidate.HoldsObject()) {
      bool stop = false;
      const auto choose = [&] {
        // A successful attach has already set the session root, so the candidate is read back from
        // there and the wizard is not shown.
        if (n_.stores.PersonalStoreFileEnabled()) {
          candidate = n_.conversions.ValidMAPIfolder(n_.root.QuorvelFolder());
          return;
        }
        Try([&] { n_.status.Hide(); });
        // Cleared before the wizard opens, so that closing it without a choice leaves Nothing and
        // not the earlier root.
        n_.root.SetQuorvelFolder(Variant::Nothing());
        n_.wizard.ShowModal();
        if (cancelled()) {
          // A return inside the lambda cannot leave Discover; `stop` carries the cancellation out.
          stop = true;
          return;
        }
        Variant chosen = n_.root.QuorvelFolder();
        if (chosen.HoldsObject() && !GetMember(chosen, "Name").ToString().empty()) {
          candidate = chosen;
          Try([&] { n_.status.ShowModeless(); });
        } else {
          candidate = Variant::Nothing();
        }
        Pump();
      };
      // In the first round an error here reaches the handler in SetupQvSubFolders. In later rounds
      // it is swallowed, and the test of `candidate` below decides.
      if (errorsSkipped) {
        Try(choose);
      } else {
        choose();
      }
      if (stop) return false;
    }
    if (!candidate.HoldsObject()) return false;

    // From here on errors are passed over statement by statement.
    if (!Try([&] { n_.root.SetQuorvelFolder(candidate); }))
      Raise(kUnableToSetRoot, kUnableToSetRootSource, kUnableToSetRootText);
    errorsSkipped = true;
    Try([&] { n_.startup.SetupQvLocation(); });
    if (cancelled()) return false;
    Status("Loading Folder List...");

    // The current set is put aside before loading, which lets the failure branch below put it
    // back.
    Try([&] { n_.loading.BeginNewSet(); });
    bool loaded = false;
    Try([&] { loaded = n_.loading.GetQuorvelFolders(); });
    if (!loaded) {
      // An initialize and a terminate entry in direct succession mark this exit in the execution
      // log.
      modQVL::TraceExecution(n_.tracer, kDiscoveryModule, "SetupQvSubFolders - Shut down.2", modQVL::kInitialize);
      modQVL::TraceExecution(n_.tracer, kDiscoveryModule, "SetupQvSubFolders - Shut down.2", modQVL::kTerminate);
      Try([&] { n_.loading.RestorePreviousSet(); });
      return false;
    }

    if (!UnsynchronisedCachedRoot(n_.root.QuorvelFolder())) break;
    runtime::ShowMessage(n_.boxes, kUnsynchronisedRootPrompt, win::mb::Exclamation);
    // Root, candidate and set are all dropped, so the next round starts at the choice.
    Try([&] { n_.root.SetQuorvelFolder(Variant::Nothing()); });
    candidate = Variant::Nothing();
    Try([&] { n_.loading.DropSet(); });
    // Choosing the same unsynchronised folder again would go round for
    // ever (and a personal store file would be added each time).
    if (++unsynchronised >= kMaxUnsynchronisedChoices) return false;
  }

  // The accounts alias: "Accounts" without a "Companies" folder (or when
  // the lookup fails); "Companies" only when none was set before.
  Variant companies = Variant::Nothing();
  if (!Try([&] { companies = n_.folders.GetFolderByAlias("Companies"); }) || !companies.HoldsObject()) {
    n_.values.AccountsAlias = "Accounts";
  } else if (n_.values.AccountsAlias.empty()) {
    n_.values.AccountsAlias = "Companies";
  }

  const Variant rootFolder = ValueOr([&] { return n_.root.QuorvelFolder(); }, Variant::Nothing());
  Try([&] { n_.stores.SetInfoStore(GetMember(rootFolder, "StoreID").ToString()); });
  // Saving waits until the loop has accepted a root, so a refused one never reaches the settings.
  // The switch request is cleared last and stays pending after an early return.
  Try([&] { n_.startup.SaveQuorvelSetup(); });
  Try([&] { n_.startup.SetActiveRoot(rootFolder); });
  Try([&] { n_.startup.ClearSwitch2QvFolder(); });

  // The folders' descriptions, once per folder set: while the root's
  // comment is empty, every folder of the set is described as "Quorvel".
  std::string comment;
  const bool read = Try([&] {
    Variant resolved = n_.conversions.ResolveFolder(candidate);
    bool save = false;
    Variant wrapper = n_.identity.SafeItem(resolved, save);
    comment = GetMember(wrapper, "Fields", {Variant::Long(kDiscoveryCommentTag)}).ToString();
  });
  // `read` tells an empty comment from one that could not be read; only the former starts the
  // update.
  if (read && comment.empty()) {
    Status("Updating Folder Structure...");
    std::vector<FolderClassPtr> classes;
    Try([&] { classes = n_.folders.Classes(); });
    for (const auto& cls : classes) {
      // The first folder that refuses the text ends the update, but the discovery still succeeds.
      if (!Try([&] { LetMember(cls->Folder(), "Description", Variant("Quorvel")); })) break;
    }
  }
  return true;
}

Variant RootDiscovery::GetQvRootFromSubFolder(const Variant& folder) {
  modQVL::TraceScope trace(n_.tracer, kDiscoveryModule, "GetQvRootFromSubFolder");
  return ValueOr([&] { return GetQVRootFolder(folder); }, Variant::Nothing());
}

Variant RootDiscovery::GetQVRootFolder(const Variant& given) {
  modQVL::TraceScope trace(n_.tracer, kDiscoveryModule, "GetQVRootFolder");
  if (!given.HoldsObject()) return Variant::Nothing();
  Variant folder = given;
  // A CDO folder is converted first, because the steps below read EntryID, which CDO names ID. If
  // the conversion fails, `folder` is Nothing and the guarded reads below fall back to their
  // defaults.
  if (TypeNameOf(given) == "Folder") {
    folder = Variant::Nothing();
    Try([&] { folder = n_.conversions.MapiFolder2OutlookFolder(given); });
  }
  const bool inPersonalFile = ValueOr([&] { return n_.stores.IsPSTstore(folder); }, false);
  const std::string entryId = DiscoveryText(folder, "EntryID");

  // Members of the loaded set need no store access.
  std::vector<FolderClassPtr> classes;
  Try([&] { classes = n_.folders.Classes(); });
  for (const auto& cls : classes) {
    bool match = false;
    Try([&] {
      // IDs are filled in on first use and kept in the class, which spares later lookups opening
      // the folder.
      if (cls->FolderID().empty()) {
        Variant own = cls->Folder();
        if (own.HoldsObject()) {
          cls->SetFolderID(GetMember(own, "EntryID").ToString());
          cls->SetStoreID(GetMember(own, "StoreID").ToString());
        }
      }
      const std::string id = cls->FolderID();
      // Two empty IDs would compare equal and make an unrelated folder a member of the set.
      if (id.empty() || entryId.empty()) return;
      // Outside store files, two IDs that differ only in character 43, such as "8" against "0",
      // still match.
      match = inPersonalFile ? id == entryId : CachedCopyComparable(id) == CachedCopyComparable(entryId);
    });
    if (match) return n_.root.QuorvelFolder();
  }

  if (ValueOr([&] { return n_.stores.IsMailboxStore(folder); }, false)) return Variant::Nothing();
  const std::string alias = ValueOr([&] { return n_.folders.GetAliasByFolder(folder); }, std::string());
  const std::string parentAlias = ValueOr([&] { return n_.folders.GetParentFolderAlias(folder); }, std::string());
  // With neither an alias of its own nor one from a parent the folder is no part of a folder set,
  // and the costly path walk is spared.
  if (alias.empty() && parentAlias.empty()) return Variant::Nothing();

  // The path walk from the store's top: the first folder below it that
  // holds a folder-location message.
  Variant reached = folder;
  std::string path = ValueOr([&] { return n_.conversions.GetFolderPath(folder); }, std::string());
  if (!path.empty()) {
    // "\\Public Folders\All Public Folders\Sales" gets a single leading backslash, so the split
    // yields one empty part, which is skipped. The next part is the store, taken from the
    // NameSpace; with these public names, Sales is the first folder searched for a folder-location
    // message.
    path = DiscoveryReplaceAll(path, "\\\\", "\\");
    const std::string publicStore = ValueOr([&] { return n_.stores.PublicStoreName(); }, std::string());
    const std::string allPublic = ValueOr([&] { return n_.stores.AllPublicFoldersName(); }, std::string());
    Variant current = Variant::Nothing();
    bool first = true;
    Variant found = Variant::Nothing();
    Try([&] {
      for (const std::string& part : vb::Split(path, "\\")) {
        if (part.empty()) continue;
        if (first) {
          current = CallMember(GetMember(NameSpace(), "Folders"), "Item", {Variant(part)});
          first = false;
          reached = current;
          continue;
        }
        current = CallMember(GetMember(current, "Folders"), "Item", {Variant(part)});
        // Keeps the deepest folder opened so far. If a later part cannot be opened, the walk ends
        // and the containment test uses this one.
        reached = current;
        const std::string name = GetMember(current, "Name").ToString();
        if (name == publicStore || name == allPublic) continue;
        // Asks for a hidden message as a CDO object. As the walk runs downwards, the outermost
        // folder with such a message wins over one nested in it.
        Variant location = n_.search.FindMessageByKeyField(kKeyMessageClass, kFolderLocationClass, current, false, true);
        if (location.HoldsObject()) {
          found = current;
          return;
        }
      }
    });
    if (found.HoldsObject()) return found;
  }

  // Containment: a folder whose path lies below the root's belongs to it.
  Variant rootFolder = Variant::Nothing();
  bool inside = false;
  const bool clean = Try([&] {
    rootFolder = n_.root.QuorvelFolder();
    std::string reachedPath = n_.conversions.GetFolderPath(reached);
    std::string rootPath;
    FolderClassPtr rootClass = n_.folders.GetFolderClassByFolder(rootFolder);
    if (rootClass) rootPath = rootClass->FolderPath();
    if (rootPath.empty()) {
      rootPath = n_.conversions.GetFolderPath(rootFolder);
      // Kept in the class, so the next lookup need not work the path out again.
      if (rootClass) rootClass->SetFolderPath(rootPath);
    }
    // Case is ignored. A root path "\\Public Folders\Sales" is found at position 1 of "\\Public
    // Folders\Sales\Users", so that folder gets the session's root.
    inside = vb::InStr(reachedPath, rootPath, vb::CompareMode::Text) > 0;
  });
  if (clean && inside) return rootFolder;
  return Variant::Nothing();
}

}  // namespace qv::stores
