// The ground of the tests of the aliases the folder lookups keep: a store
// file on disk, so that another connection (`theirs`) can write to it, with
// two folders the set claims (Leads, Prospects) and one it does not (Loose).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "addin/folders/folder_model.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/runtime/test_support/runtime_test_support.h"
#include "platform/automation/object.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/message.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {

// A change to the laid folders and the aliases the kept or held answers
// give after it, in the order the test lists its items.
struct FolderAliasChange {
  const char* what;
  std::function<void()> make;
  std::vector<std::string> expected;
};

class FolderAliasesTest : public FolderModelTest {
 protected:
  // The store file `fileName` in the test's folder, logged on, with the
  // three folders; the set claims none of them yet.
  void LayThreeFolders(const std::string& fileName) {
    laidStores = mapi::testing::StoreBuilder().StoreFileAt(dir.File(fileName)).Build();
    FolderModelTest::SetUp();
    LogOn();
    objects.ClientObject = Variant(ObjectPtr(runtime::test::FakeObject::Make("ClientObject")));
    general->With("QuorvelFolder", OutlookFolder(store.fileRoot));
    leads = store.fileRoot->CreateSubfolder("Leads");
    prospects = store.fileRoot->CreateSubfolder("Prospects");
    loose = store.fileRoot->CreateSubfolder("Loose");
  }
  // A folder class of `m` with that alias for the folder.
  static void Claim(FolderModel& m, const std::string& alias, const mapi::FolderPtr& folder) {
    FolderClassPtr cls = m.NewFolderClass();
    cls->SetFolderAlias(alias);
    cls->SetFolderID(mapi::ToHex(folder->EntryId()));
    cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    m.Folders().add(cls, alias);
  }
  // The message of that subject as `owner` reads it.
  static mapi::MessagePtr Named(mapi::Store& owner, const mapi::FolderPtr& folder, const std::string& subject) {
    for (const auto& m : owner.FolderById(folder->Id())->Messages()) {
      if (m->GetString(mapi::tags::PR_SUBJECT) == subject) return m;
    }
    return nullptr;
  }

  mapi::testing::TempDir dir;
  FolderModel model{tracer, objects, boxes, prefix, conversions, neighbours};
  mapi::FolderPtr leads, prospects, loose;
  mapi::StorePtr theirs;
};

}  // namespace qv::folders::test
