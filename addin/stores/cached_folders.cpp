/*
 * Chooses between a public folder and its cached copy, in both directions. ResolveFolder turns an
 * EntryID into a folder, hands back folders outside a public store, and then either asks for the
 * online form or tries the possible cached copies one by one. GetPublicFolder goes the other way,
 * from a copy to the online folder, by the online entry ID read through Redemption. Both depend on
 * the client's connection mode.
 */
#include "addin/stores/cached_folders.h"

#include "addin/runtime/trace_execution.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/try.h"
#include "platform/automation/vbruntime.h"

namespace qv::stores {

namespace {

constexpr std::int32_t kCachedOnline = 800;
constexpr std::int32_t kCachedDisconnectedMode = 400;

// The client's ExchangeConnectionMode, or -1 when it has none.
std::int32_t CachedConnectionMode(const Variant& nameSpace) {
  // The value -1 equals neither mode constant, so with an unknown mode ResolveFolder goes on to
  // look for a cached copy and GetPublicFolder still tries the online folder.
  if (!nameSpace.HoldsObject() || !HasMember(nameSpace, "ExchangeConnectionMode")) return -1;
  return ValueOr([&] { return GetMember(nameSpace, "ExchangeConnectionMode").ToLong(); }, -1);
}

}  // namespace

std::string CachedCopyId(const std::string& entryId, int n) {
  // The shortest usable ID has 42 leading characters, the replaced one and the last three, 46 in
  // all.
  if (entryId.size() < 46) return {};
  // The length is kept for a one-digit n: with 140 characters, 42 are copied, one is replaced, 94
  // are copied from index 43, and three are new.
  return entryId.substr(0, 42) + "8" + entryId.substr(43, entryId.size() - 3 - 43) + std::to_string(n) + "00";
}

Variant CachedFolders::ResolveFolder(const Variant& given) {
  Variant nameSpace = ValueOr([&] { return NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  Variant folder = given;
  if (!given.IsObject()) {
    // An EntryID in the root's store.
    folder = Variant::Nothing();
    Try([&] {
      std::string rootStore = GetMember(QuorvelFolderOf(ctx_.objects), "StoreID").ToString();
      folder = CallMember(nameSpace, "GetFolderFromID", {Variant(given.ToString()), Variant(rootStore)});
    });
    if (!folder.HoldsObject()) return Variant::Nothing();
  }
  if (!folder.HoldsObject() || !classes_.IsPublicStore(folder)) return folder;

  const std::string version = ValueOr([&] { return GetMember(ctx_.objects.Application, "Version").ToString(); },
                                      std::string());
  // A version that cannot be read is empty and matches neither pattern, so the connection mode
  // decides instead.
  if ((vb::Like(version, "9*") || vb::Like(version, "10*")) && vb::InStr(SetupAsOf(ctx_.objects), "Online") > 0) {
    return classes_.IsCachedPublicFolder(folder) ? TryGetPublicFolder(folder) : folder;
  }
  if (CachedConnectionMode(nameSpace) == kCachedOnline) return folder;

  // Cached or offline work: the folder's synchronised cached copy.
  std::string entryId, storeId;
  // CDO calls its folder type Folder and the identifier ID, where the client's own object model
  // has EntryID.
  const bool cdoFolder = folder.AsObject()->TypeName() == "Folder";
  Try([&] { entryId = GetMember(folder, cdoFolder ? "ID" : "EntryID").ToString(); });
  Try([&] { storeId = GetMember(folder, "StoreID").ToString(); });
  if (storeId.empty()) Try([&] { storeId = GetMember(QuorvelFolderOf(ctx_.objects), "StoreID").ToString(); });
  const std::string key = ValueOr([&] { return ctx_.identity.SearchKey(folder); }, std::string());
  Variant accepted = Variant::Nothing();
  // An empty key skips the search, because two unreadable keys would otherwise compare as equal.
  for (int n = 0; n <= 9 && !accepted.HoldsObject() && !key.empty(); ++n) {
    const std::string candidateId = CachedCopyId(entryId, n);
    if (candidateId.empty()) break;
    Variant candidate = Variant::Nothing();
    Try([&] {
      Args args{Variant(candidateId)};
      if (!storeId.empty()) args.push_back(Variant(storeId));
      candidate = CallMember(nameSpace, "GetFolderFromID", std::move(args));
    });
    if (!candidate.HoldsObject()) continue;
    std::string path;
    if (vb::Like(version, "9*") && !HasMember(candidate, "FolderPath")) path = paths_.BuildFolderPath(candidate);
    else Try([&] { path = GetMember(candidate, "FolderPath").ToString(); });
    // Opening the candidate proves little, so its path is followed back to a folder whose search
    // key must match the original's. The candidate is then kept, not the folder found at the path.
    Variant atPath = paths_.GetFolderByPath(path);
    if (!atPath.HoldsObject()) continue;
    // Keys that cannot be read lead back to nothing.
    if (ValueOr([&] { return ctx_.identity.SearchKey(atPath); }, std::string()) == key) accepted = candidate;
  }
  if (!accepted.HoldsObject()) return folder;
  // A copy that is not synchronised is not worked in; the given folder is used instead.
  return classes_.IsFolderSynchronized(accepted) ? accepted : folder;
}

Variant CachedFolders::GetPublicFolder(const Variant& folder) {
  modQVL::TraceScope trace(ctx_.tracer, "modQVL", "GetPublicFolder", folder);
  if (!classes_.IsPublicStore(folder)) return Variant::Nothing();
  std::string online;
  Try([&] { online = RedemptionFolderHex(ctx_.objects, folder, tag::kOnlineEntryId); });
  if (online.empty()) return folder;
  Variant nameSpace = ValueOr([&] { return NameSpaceOf(ctx_.objects); }, Variant::Nothing());
  Variant opened = Variant::Nothing();
  // While disconnected the online folder is not even tried, and the given folder is returned
  // below.
  if (CachedConnectionMode(nameSpace) != kCachedDisconnectedMode) {
    Try([&] { opened = CallMember(nameSpace, "GetFolderFromID", {Variant(online), GetMember(folder, "StoreID")}); });
  }
  return opened.HoldsObject() ? opened : folder;
}

Variant CachedFolders::TryGetPublicFolder(const Variant& folder) {
  return ValueOr([&] { return GetPublicFolder(folder); }, Variant::Nothing());
}

}  // namespace qv::stores
