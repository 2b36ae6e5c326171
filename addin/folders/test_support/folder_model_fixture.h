#pragma once
// The folder model's tests: a store session (the store builder's profile,
// the client, clsCDO) with the folder-class services over fakes of what the
// folder classes ask of the store session and of the folder directory.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "addin/folders/folder_class.h"
#include "addin/folders/folder_model.h"
#include "addin/runtime/field_prefix.h"
#include "addin/runtime/open_items.h"
#include "addin/stores/test_support/status_cancel_fake.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/mapi/folder.h"

namespace qv::folders::test {

// The user-property prefix, "qv" unless a test sets another.
class FixedPrefix : public runtime::FieldPrefix {
 public:
  std::string prefix = "qv";
  std::string Prefix() override { return prefix; }
};

// The conversion of a CDO folder to its client folder (through the client's
// NameSpace by the folder's ID) and folder paths (the client folder's
// FolderPath), unless a test replaces them; calls counted.
class FolderSourceFake : public StoreFolderAccess {
 public:
  explicit FolderSourceFake(const runtime::SessionObjects& objects) : objects_(objects) {}
  std::function<Variant(const Variant&)> convert;
  std::function<std::string(const Variant&)> path;
  int calls = 0;
  int pathCalls = 0;
  Variant MapiFolder2OutlookFolder(const Variant& cdoFolder) override;
  // The CDO session's GetFolder(EntryID, StoreID).
  Variant OutlookFolder2MapiFolder(const Variant& folder) override;
  // GetFolder(EntryID, StoreID) of the session given, a Nothing one first
  // becoming clsCDO's.
  Variant OutlookFolder2MapiFolderIn(const Variant& folder, Variant& session) override;
  std::string GetFolderPath(const Variant& folder) override;
  // Nothing unless a test gives `byPath`.
  std::function<Variant(const std::string&)> byPath;
  std::vector<std::string> pathsAsked;
  Variant GetFolderByPath(const std::string& path) override;
  // The same EntryID (a CDO folder's ID), unless a test gives `same`.
  std::function<bool(const Variant&, const Variant&)> same;
  bool IsSameFolderOrItem(const Variant& first, const Variant& second) override;

 private:
  const runtime::SessionObjects& objects_;
};

// The directory lookups a class makes for its parent: answers from maps the
// test fills (folders matched by EntryID); calls counted by name.
class LookupsFake : public FolderLookups {
 public:
  std::map<std::string, Variant> folderByAlias;
  std::map<std::string, std::string> aliasByFolderId;
  std::map<std::string, Variant> parentByFolderId;
  std::map<std::string, int> calls;
  Variant GetFolderByAlias(const std::string& alias) override;
  std::string GetAliasByFolder(const Variant& folder) override;
  Variant GetParentFolderByFolder(const Variant& folder) override;
};

// The open item wrappers: the one a test sets, for every item.
class OpenWrappersFake : public runtime::OpenItems {
 public:
  Variant wrapper = Variant::Nothing();
  Variant WrapperOf(const Variant&, bool&) override { return wrapper; }
};

class FolderModelTest : public stores::test::StoreSessionTest {
 protected:
  FixedPrefix prefix;
  FolderSourceFake conversions{objects};
  LookupsFake lookups;
  FolderClassServices services{tracer, objects, boxes, prefix, conversions, lookups};
  // What a whole folder model asks beyond the classes' services: the
  // store classification and loaded parameters of the store session.
  OpenWrappersFake wrappers;
  FolderLookupNeighbours neighbours{classes, loaded, wrappers};
  std::shared_ptr<clsFolder> NewClass(const std::string& alias = {});

 public:
  // The EntryID of a client or CDO folder (empty for Nothing).
  static std::string IdOf(const Variant& folder);
};

// A cancel flag no test raises, for long operations run to the end.
using NeverCancelled = stores::test::CancelFlagFake;

// Registers a new class of the model under its alias, holding the folder's
// EntryID and StoreID when a folder is given.
FolderClassPtr PutClass(FolderModel& model, const std::string& alias, const mapi::FolderPtr& folder);

}  // namespace qv::folders::test
