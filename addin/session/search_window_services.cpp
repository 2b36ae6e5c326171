#include "addin/session/search_window_services.h"

#include "platform/automation/collection.h"
#include "platform/automation/error.h"

namespace qv::session {

namespace {

[[noreturn]] void SearchBarsMissing() {
  Raise(err::ObjectNotSet, "Quorvel", "The item windows' command-bar builders are not built yet");
}

}  // namespace

Variant SessionSearchWindowFolders::GetFolderByAlias(const std::string& alias) {
  return model_.Directory().GetFolderByAlias(alias);
}

Variant SessionSearchWindowFolders::ClassFolder(const std::string& alias) {
  folders::FolderClassPtr folderClass = model_.FolderClassByKey(alias);
  if (!folderClass) Raise(err::InvalidCall, "colFolders", "The folder set has no class \"" + alias + "\"");
  return folderClass->Folder();
}

Variant SessionSearchWindowFolders::GetFolderClassByAlias(const std::string& alias) {
  folders::FolderClassPtr folderClass = model_.Directory().GetFolderClassByAlias(alias);
  return folderClass ? Variant(ObjectPtr(folderClass)) : Variant::Nothing();
}

bool SessionSearchWindowFolders::SearchPersonalItems(bool fallback) {
  const Variant value = parameters_.GetParameter(kSearchPersonalItems, Variant(fallback), false);
  return value.IsEmpty() || value.IsNull() ? fallback : value.ToBool();
}

Variant SessionSearchExplorerList::LastExplorerWrapper() {
  if (!shell_.ExplorerListExists()) Raise(err::ObjectNotSet, "Quorvel", "There is no explorer list");
  const Variant count = GetMember(shell_.ExplorerList, "Count");
  return CallMember(shell_.ExplorerList, "Item", Args{count});
}

Variant SearchWindowBarsNotBuilt::AddCaptionButton(const Variant&, const Variant&, const std::string&,
                                                   const std::string&, const std::string&) {
  SearchBarsMissing();
}

Variant SearchWindowBarsNotBuilt::SetupDefaultLinksCommandBar(const Variant&, Variant&, Variant&, Variant&) {
  SearchBarsMissing();
}

Variant SearchWindowBarsNotBuilt::SetupEmailCommandBar(const Variant&, Variant&, Variant&) { SearchBarsMissing(); }

}  // namespace qv::session
