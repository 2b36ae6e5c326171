#include "addin/folders/folder_cache_rights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/tests/folder_table_fixture.h"
#include "platform/automation/object.h"

namespace qv::folders::test {
namespace {

class NotesFake : public WorkstationNotes {
 public:
  bool propertyPage = false;
  bool personalFile = false;
  bool PropertyPageFound() override { return propertyPage; }
  bool RootInPersonalFile() override { return personalFile; }
};

class FolderCacheRightsTest : public FolderTableTest {
 protected:
  NotesFake notes;
  FolderCacheRightsCheck check{objects, model, notes};
};

TEST_F(FolderCacheRightsTest, OnlyTheOwnerOfTheRootOnAnAdministratorsWorkstationOrAPersonalFile) {
  const Variant root = UseRoot();
  const std::string rootId = GetMember(root, "EntryID").ToString();
  struct RightsCase {
    const char* what;
    bool personalFile;
    bool propertyPage;
    const char* rootAlias;  // nullptr: no class for the root folder
    bool byId;
    bool owner;
    bool allowed;
  };
  const std::vector<RightsCase> cases = {
      {"personal folders file", true, false, nullptr, false, false, true},
      {"no administrator's workstation", false, false, kRootFolderAlias, true, true, false},
      {"administrator's workstation, user owns the root", false, true, "Root", true, true, true},
      {"the root class found by its alias", false, true, kRootFolderAlias, false, true, true},
      {"administrator's workstation, user does not own the root", false, true, kRootFolderAlias, true, false, false},
      {"no class for the root folder", false, true, nullptr, false, true, false},
  };
  for (const RightsCase& c : cases) {
    model.NewFolderSet();
    AddClass("Users", "00AB01")->Permissions().FolderOwner = true;
    if (c.rootAlias) AddClass(c.rootAlias, c.byId ? rootId : "")->Permissions().FolderOwner = c.owner;
    notes.personalFile = c.personalFile;
    notes.propertyPage = c.propertyPage;
    EXPECT_EQ(check.MayWriteFolderCache(), c.allowed) << c.what;
  }
}

}  // namespace
}  // namespace qv::folders::test
