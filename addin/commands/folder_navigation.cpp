/*
 * Moves an explorer window by setting its CurrentFolder, either to the resolved root or to the
 * folder whose EntryID the tested tag carries. Lookups that fail become Nothing, and the next step
 * decides whether to try elsewhere or stop.
 */
#include "addin/commands/folder_navigation.h"

#include "addin/runtime/tag_parser.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"

namespace qv::commands {

namespace {

constexpr std::int32_t kNavigationInbox = 6;

// storeOf is a folder of the store to search, needed only for its StoreID. A missing storeOf or an
// id unknown there gives Nothing, so the caller can try another store.
Variant NavigationFolderIn(FolderNavigationSession& session, const std::string& entryId, const Variant& storeOf) {
  return ValueOr(
      [&] { return session.FolderFromId(entryId, GetMember(storeOf, "StoreID").ToString()); }, Variant::Nothing());
}

}  // namespace

void ActiveQuorvelFolderCommand::Run(DispatchClick&) {
  const Variant root = ValueOr([&] { return session_.ResolveFolder(session_.RootFolder()); }, Variant::Nothing());
  Try([&] { Target(session_.FirstExplorer()).Set("CurrentFolder", root); });
}

void GoToFolderCommand::Run(DispatchClick& dispatch) {
  // A tag "QV GOTO=00A1" gives the EntryID "00A1".
  const std::string entryId = ValueOr(
      [&] { return modQVL::GetValueFromDelim(n_.tracer, n_.boxes, dispatch.testedTag, "QV GOTO").ToString(); },
      std::string());
  if (entryId.empty()) return;
  Variant folder = NavigationFolderIn(n_.session, entryId, ValueOr([&] { return n_.session.RootFolder(); },
                                                                   Variant::Nothing()));
  if (!folder.HoldsObject()) {
    folder = NavigationFolderIn(n_.session, entryId,
                                ValueOr([&] { return n_.session.DefaultFolder(kNavigationInbox); }, Variant::Nothing()));
  }
  if (!folder.HoldsObject()) return;
  // If resolving fails, or the synchronised state cannot be read, the folder found above is kept.
  const Variant resolved = ValueOr([&] { return n_.session.ResolveFolder(folder); }, Variant::Nothing());
  // A cached copy never synchronised holds nothing yet: the online folder
  // is shown instead.
  if (resolved.HoldsObject() && ValueOr([&] { return n_.session.IsFolderSynchronized(resolved); }, false)) {
    folder = resolved;
  }
  Try([&] { Target(n_.session.ActiveExplorer()).Set("CurrentFolder", folder); });
}

}  // namespace qv::commands
