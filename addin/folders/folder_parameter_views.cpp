/*
 * Answers questions about the folder set by asking the folder model, the store classification and
 * the folder resolution afresh at each call; no answer is kept here. Calls run inside ValueOr turn
 * a raised error into a fixed answer such as false, empty text or Nothing. The one real choice is
 * made in ParametersFolder, which weighs an online folder against its cached copy with
 * CachedCopyMatches before wrapping the winner.
 */
#include "addin/folders/folder_parameter_views.h"

#include <memory>

#include "addin/folders/stored_parameter_folder.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::folders {

namespace {

constexpr const char* kParametersAlias = "Parameters";
constexpr std::int32_t kViewsCreationTime = 0x30070040;
constexpr std::int32_t kViewsModificationTime = 0x30080040;

// Both folders have the time and it is the same; a time that cannot be
// read is no match.
bool ViewsSameTime(const Variant& first, const Variant& second, std::int32_t tag) {
  return Test([&] {
           Variant a = stores::RedemptionFolderField(first, tag);
           Variant b = stores::RedemptionFolderField(second, tag);
           if (a.IsEmpty() || a.IsNull() || b.IsEmpty() || b.IsNull()) return false;
           return Compare(a, b) == CompareResult::Equal;
         }) == Tri::True;
}

}  // namespace

FolderSetParameterViews::FolderSetParameterViews(FolderModel& model, stores::StoreClassification& classes,
                                                 ParameterFolderResolution& resolution,
                                                 runtime::ItemIdentity& identity)
    : model_(model), classes_(classes), resolution_(resolution), identity_(identity) {}

Variant FolderSetParameterViews::ParametersFolderObject() {
  return ValueOr([&] { return model_.Directory().GetFolderByAlias(kParametersAlias); }, Variant::Nothing());
}

// Every condition must hold, and a question that raises counts as a no. The modification time
// shows whether the copy lags: a copy changed at 10:00 against an online folder changed at 10:05
// is refused.
bool FolderSetParameterViews::CachedCopyMatches(const Variant& online, const Variant& copy) {
  if (!online.HoldsObject() || !copy.HoldsObject()) return false;
  if (!ValueOr([&] { return classes_.IsCachedPublicFolder(copy); }, false)) return false;
  if (!ValueOr([&] { return classes_.IsFolderSynchronized(copy); }, false)) return false;
  return ViewsSameTime(online, copy, kViewsCreationTime) && ViewsSameTime(online, copy, kViewsModificationTime);
}

parameters::ParameterFolderPtr FolderSetParameterViews::ParametersFolder() {
  Variant folder = ParametersFolderObject();
  if (!folder.HoldsObject()) return nullptr;
  Variant chosen = folder;
  // Only a location beginning with Exch has two candidates to weigh; elsewhere the folder found by
  // alias is used as it is.
  if (vb::Like(SetupAs(), "Exch*")) {
    const bool cached = ValueOr([&] { return classes_.IsCachedPublicFolder(folder); }, false);
    Variant online = folder;
    Variant copy = folder;
    // The folder found by alias may be either side of the pair, so the other side is looked up:
    // the online folder for a cached copy, the folder to work in for an online one.
    if (cached) {
      online = ValueOr([&] { return resolution_.GetPublicFolder(folder); }, Variant::Nothing());
    } else {
      copy = ValueOr([&] { return resolution_.ResolveFolder(folder); }, Variant::Nothing());
    }
    // If the online folder cannot be opened, the match fails and chosen becomes Nothing, so an
    // unverified cached copy is never read. If only the copy is missing, the online folder is
    // used.
    chosen = CachedCopyMatches(online, copy) ? copy : online;
  }
  if (!chosen.HoldsObject()) return nullptr;
  return std::make_shared<StoredParameterFolder>(chosen, identity_);
}

bool FolderSetParameterViews::OfflineInPublicStore() {
  std::shared_ptr<clsCDO> cdo = stores::CdoOf(model_.Services().objects);
  // An OnLine call that raises is taken as online, which makes the answer false.
  if (!cdo || ValueOr([&] { return cdo->OnLine(); }, true)) return false;
  return ValueOr([&] { return classes_.IsPublicStore(stores::QuorvelFolderOf(model_.Services().objects)); }, false);
}

std::string FolderSetParameterViews::SetupAs() {
  return ValueOr([&] { return stores::SetupAsOf(model_.Services().objects); }, std::string());
}

bool FolderSetParameterViews::ParametersFolderIsCachedCopy() {
  Variant folder = ParametersFolderObject();
  return folder.HoldsObject() && ValueOr([&] { return classes_.IsCachedPublicFolder(folder); }, false);
}

bool FolderSetParameterViews::RootInPersonalFile() {
  return ValueOr([&] { return classes_.IsPSTstore(stores::QuorvelFolderOf(model_.Services().objects)); }, false);
}

bool FolderSetParameterViews::FolderExists(const std::string& alias) {
  return ValueOr([&] { return model_.Directory().GetFolderByAlias(alias); }, Variant::Nothing()).HoldsObject();
}

bool FolderSetParameterViews::FolderClassExists(const std::string& alias) {
  return model_.Directory().GetFolderClassByAlias(alias) != nullptr;
}

std::vector<parameters::SetFolder> FolderSetParameterViews::Folders() {
  std::vector<parameters::SetFolder> folders;
  for (const FolderClassPtr& cls : model_.Folders().Classes()) {
    parameters::SetFolder entry;
    entry.alias = cls->FolderAlias();
    const std::string id = cls->FolderID();
    Variant resolved = Variant::Nothing();
    // An empty FolderID is not looked up. The class still gets its entry, with resolves false, so
    // the result has one entry for each class, in the order of the set.
    if (!id.empty()) resolved = ValueOr([&] { return resolution_.ResolveFolder(Variant(id)); }, Variant::Nothing());
    entry.resolves = resolved.HoldsObject();
    if (entry.resolves) {
      entry.defaultMessageClass =
          ValueOr([&] { return GetMember(resolved, "DefaultMessageClass").ToString(); }, std::string());
    }
    folders.push_back(std::move(entry));
  }
  return folders;
}

void FolderSetParameterViews::ForgetFolderPaths() {
  for (const FolderClassPtr& cls : model_.Folders().Classes()) cls->SetFolderPath({});
}

}  // namespace qv::folders
