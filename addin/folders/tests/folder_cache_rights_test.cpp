/*
 * Checks who may write the shared folder cache, with fakes for what is known of the workstation
 * and for the rights on a folder. A root in a personal folders file is enough by itself; otherwise
 * the workstation must be an administrator's and the user must own the root folder. A missing root
 * or rights that cannot be read mean no.
 */
#include "addin/folders/folder_cache_rights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/folders/tests/folder_table_fixture.h"
#include "platform/automation/error.h"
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

// The rights the test gives; the folders asked about are noted.
class RightsSourceFake : public FolderRightsSource {
 public:
  bool owner = false;
  bool raises = false;
  std::vector<std::string> asked;
  clsPermissions ReadRights(const Variant& folder) override {
    // Noted before the throw, so a read that fails still shows which folder was asked about.
    asked.push_back(GetMember(folder, "EntryID").ToString());
    if (raises) throw AutomationError(0x80040111, "ACL", "The access list cannot be read");
    clsPermissions rights;
    rights.FolderOwner = owner;
    // Edit rights are given in every answer, so only the ownership can make the difference between
    // the cases.
    rights.EditAll = true;
    return rights;
  }
};

class FolderCacheRightsTest : public FolderTableTest {
 protected:
  NotesFake notes;
  RightsSourceFake folderRights;
  // Declared last because members are built in order and the check is given the two fakes above.
  FolderCacheRightsCheck check{objects, notes, folderRights};
};

TEST_F(FolderCacheRightsTest, OnlyTheOwnerOfTheRootOnAnAdministratorsWorkstationOrAPersonalFile) {
  struct RightsCase {
    const char* what;
    bool personalFile;
    bool propertyPage;
    bool owner;
    bool raises;
    bool allowed;
  };
  // The last case has an administrator's workstation and an owner, so only the failed read can
  // refuse it; the error must not leave the check.
  const std::vector<RightsCase> cases = {
      {"personal folders file", true, false, false, false, true},
      {"no administrator's workstation, though the owner", false, false, true, false, false},
      {"administrator's workstation, user owns the root", false, true, true, false, true},
      {"administrator's workstation, user may only edit", false, true, false, false, false},
      {"the rights cannot be read", false, true, true, true, false},
  };
  const Variant root = UseRoot();
  for (const RightsCase& c : cases) {
    notes.personalFile = c.personalFile;
    notes.propertyPage = c.propertyPage;
    folderRights.owner = c.owner;
    folderRights.raises = c.raises;
    EXPECT_EQ(check.MayWriteFolderCache(), c.allowed) << c.what;
  }
  ASSERT_FALSE(folderRights.asked.empty());
  EXPECT_EQ(folderRights.asked.back(), GetMember(root, "EntryID").ToString()) << "the rights on the root folder";
}

TEST_F(FolderCacheRightsTest, WithoutARootNobodyWritesTheSharedCache) {
  // Workstation and ownership both speak for the user, and UseRoot is not called, so the missing
  // root alone decides, before any rights are read.
  notes.propertyPage = true;
  folderRights.owner = true;
  EXPECT_FALSE(check.MayWriteFolderCache());
  EXPECT_TRUE(folderRights.asked.empty());
}

}  // namespace
}  // namespace qv::folders::test
