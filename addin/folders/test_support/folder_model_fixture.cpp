#include "addin/folders/test_support/folder_model_fixture.h"

#include "addin/stores/cls_cdo.h"
#include "addin/stores/session_reads.h"
#include "platform/automation/object.h"
#include "platform/mapi/propvalue.h"

namespace qv::folders::test {

Variant FolderSourceFake::MapiFolder2OutlookFolder(const Variant& cdoFolder) {
  // Counted before the replacement is tried, so calls answered by a test's own function count too.
  ++calls;
  if (convert) return convert(cdoFolder);
  return CallMember(stores::NameSpaceOf(objects_), "GetFolderFromID",
                    {GetMember(cdoFolder, "ID"), GetMember(cdoFolder, "StoreID")});
}

Variant FolderSourceFake::OutlookFolder2MapiFolder(const Variant& folder) {
  return CallMember(stores::CdoSession(objects_), "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
}

Variant FolderSourceFake::OutlookFolder2MapiFolderIn(const Variant& folder, Variant& session) {
  // The session is filled in by reference, so a caller that passes the same variable again reuses
  // it.
  if (!session.IsObject() || session.IsNothing()) session = stores::CdoSession(objects_);
  return CallMember(session, "GetFolder", {GetMember(folder, "EntryID"), GetMember(folder, "StoreID")});
}

std::string FolderSourceFake::GetFolderPath(const Variant& folder) {
  ++pathCalls;
  if (path) return path(folder);
  return GetMember(folder, "FolderPath").ToString();
}

Variant FolderSourceFake::GetFolderByPath(const std::string& p) {
  // The path is recorded even when no `byPath` is given and the answer is Nothing.
  pathsAsked.push_back(p);
  return byPath ? byPath(p) : Variant::Nothing();
}

bool FolderSourceFake::IsSameFolderOrItem(const Variant& first, const Variant& second) {
  if (same) return same(first, second);
  const std::string id = FolderModelTest::IdOf(first);
  // Folders without an ID are never the same, so two Nothings compare as different.
  return !id.empty() && id == FolderModelTest::IdOf(second);
}

Variant LookupsFake::GetFolderByAlias(const std::string& alias) {
  ++calls["GetFolderByAlias"];
  auto it = folderByAlias.find(alias);
  return it == folderByAlias.end() ? Variant::Nothing() : it->second;
}

std::string LookupsFake::GetAliasByFolder(const Variant& folder) {
  ++calls["GetAliasByFolder"];
  // Nothing has the empty ID, so it finds an alias only if the test put one under the empty key.
  auto it = aliasByFolderId.find(FolderModelTest::IdOf(folder));
  return it == aliasByFolderId.end() ? std::string() : it->second;
}

Variant LookupsFake::GetParentFolderByFolder(const Variant& folder) {
  ++calls["GetParentFolderByFolder"];
  auto it = parentByFolderId.find(FolderModelTest::IdOf(folder));
  return it == parentByFolderId.end() ? Variant::Nothing() : it->second;
}

// The class is made over the fixture's services and registered in no folder set, unlike one from
// PutClass.
std::shared_ptr<clsFolder> FolderModelTest::NewClass(const std::string& alias) {
  auto cls = std::make_shared<clsFolder>(services);
  cls->SetFolderAlias(alias);
  return cls;
}

std::string FolderModelTest::IdOf(const Variant& folder) {
  if (!folder.IsObject() || folder.IsNothing()) return {};
  // A CDO folder has the type name "Folder" and keeps its identifier in ID; other objects are
  // asked for EntryID.
  return GetMember(folder, TypeNameOf(folder) == "Folder" ? "ID" : "EntryID").ToString();
}

FolderClassPtr PutClass(FolderModel& model, const std::string& alias, const mapi::FolderPtr& folder) {
  FolderClassPtr cls = model.NewFolderClass();
  cls->SetFolderAlias(alias);
  if (folder) {
    // The binary entry IDs are stored as hex text; without a folder both IDs stay as the new class
    // has them.
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
  }
  return model.Folders().add(cls, alias);
}

}  // namespace qv::folders::test
