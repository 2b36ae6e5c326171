// The owner right that a change of the whole folder set asks for: the first
// folder of the ones it changes that the current user does not own, read
// from each folder's access list, never from who the caller says he is.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addin/folders/folder_owner_check.h"
#include "addin/folders/folder_rights.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

namespace ownerAcl = mapi::rights;

// No folder has a class here, so the owner answers have to come from the access list of the folder
// alone, with no class to keep rights in.
class OwnerCheckClasses : public RightsFolderClasses {
 public:
  FolderClassPtr ClassOfFolder(const Variant&) override { return nullptr; }
};

class FolderOwnerCheckTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
  }
  // The folder's list: Bob owns it; the current user gets `rights`.
  void GiveCurrentUser(const mapi::FolderPtr& folder, std::int32_t granted) {
    // The Default entry gets no right, so whatever the check finds for the current user comes from
    // that user's own entry and not from the one for everybody else.
    mapi::WriteAcl(*folder, {{mapi::kAclDefaultMember, {}, "Default", ownerAcl::None},
                             {0, store.profile->Book().Resolve("bob").EntryId(), "Bob Builder", ownerAcl::RoleOwner},
                             {0, store.profile->CurrentUser().EntryId(), "Alice Example", granted}});
  }
  FolderClassPtr ClassOf(const std::string& alias, const mapi::FolderPtr& folder) {
    // With a null folder the class keeps only its alias and gets neither id, which is the class
    // the check has to pass over.
    FolderClassPtr cls = NewClass(alias);
    if (folder) {
      cls->SetFolderID(mapi::ToHex(folder->EntryId()));
      cls->SetStoreID(mapi::ToHex(folder->GetStore()->EntryId()));
    }
    return cls;
  }

  // Members are initialised in the order they are declared: `rights` is built on `classes` and
  // `check` on `rights`, so this order must stay.
  OwnerCheckClasses classes;
  FolderRights rights{tracer, objects, classes};
  FolderOwnerCheck check{rights};
};

// A mask that grants something but is still expected to fail the owner test, so having some rights
// is not taken for owning the folder.
constexpr std::int32_t kEditorNotOwner = 0x47B;

struct OwnerCheckCase {
  const char* what;
  // The current user's rights on Companies and Contacts (-1: no list, the
  // store's owner).
  std::int32_t companies;
  std::int32_t contacts;
  // The folder answered: "" (none), "Companies" or "Contacts".
  const char* firstNotOwned;
};

class FolderOwnerCheckCases : public FolderOwnerCheckTest, public ::testing::WithParamInterface<OwnerCheckCase> {};

TEST_P(FolderOwnerCheckCases, TheFirstFolderNotOwnedIsAnswered) {
  const OwnerCheckCase& c = GetParam();
  const mapi::FolderPtr companies = store.System("Companies");
  const mapi::FolderPtr contacts = store.System("Contacts");
  // A negative value skips the write and leaves the folder without a list. The value for no rights
  // must not be negative, or the "no right on either" case would turn into the "no lists" case.
  if (c.companies >= 0) GiveCurrentUser(companies, c.companies);
  if (c.contacts >= 0) GiveCurrentUser(contacts, c.contacts);

  // The folders are mixed on purpose: an Outlook folder, Nothing and a CDO folder. For "an editor
  // of the second" the owned Companies and the Nothing are both passed, and Contacts is answered.
  const Variant first = check.FirstNotOwned({OutlookFolder(companies), Variant::Nothing(), CdoFolder(contacts)});
  EXPECT_EQ(first.HoldsObject() ? OwnerCheckFolderName(first) : std::string(), c.firstNotOwned) << c.what;

  // A class without a folder is passed over wherever it stands.
  const FolderClassPtr cls =
      check.FirstClassNotOwned({ClassOf("Nowhere", nullptr), ClassOf("Companies", companies), nullptr,
                                ClassOf("Contacts", contacts)});
  // A null class stands for "all owned" and is compared as the empty alias, so one expected value
  // serves both forms of the question.
  EXPECT_EQ(cls ? cls->FolderAlias() : std::string(), c.firstNotOwned) << c.what;
}

// The last case shows that the owner bit decides and not the whole owner role: Owner with Visible
// on Companies is enough, and Contacts without a list counts as owned, so nothing is answered.
INSTANTIATE_TEST_SUITE_P(
    Rights, FolderOwnerCheckCases,
    ::testing::Values(OwnerCheckCase{"no lists: the store's owner owns both", -1, -1, ""},
                      OwnerCheckCase{"owner of both", ownerAcl::RoleOwner, ownerAcl::RoleOwner, ""},
                      OwnerCheckCase{"an editor of the first", kEditorNotOwner, ownerAcl::RoleOwner, "Companies"},
                      OwnerCheckCase{"an editor of the second", ownerAcl::RoleOwner, kEditorNotOwner, "Contacts"},
                      OwnerCheckCase{"no right on either: the first", ownerAcl::None, ownerAcl::None, "Companies"},
                      OwnerCheckCase{"the owner bit alone", ownerAcl::Owner | ownerAcl::Visible, -1, ""}));

TEST_F(FolderOwnerCheckTest, AFolderWhoseRightsCannotBeReadIsNotOwned) {
  const mapi::FolderPtr companies = store.System("Companies");
  // The user is made a full owner first, so an answer of Companies can only come from the failed
  // reading.
  GiveCurrentUser(companies, ownerAcl::RoleOwner);
  {
    // The component is taken away for this block only. It is back before the damaged list is
    // tried, so each failure is tested by itself.
    ScopedProgId noComponent("MSExchange.ACLObject", nullptr);
    EXPECT_EQ(OwnerCheckFolderName(check.FirstNotOwned({OutlookFolder(companies)})), "Companies")
        << "no ACL component";
  }
  companies->Set(mapi::tags::PR_ACL_DATA, mapi::PropValue::Binary({'Q', 'A', 'C', 'L', 1, 9}));
  EXPECT_EQ(OwnerCheckFolderName(check.FirstNotOwned({OutlookFolder(companies)})), "Companies") << "a damaged list";
}

TEST(FolderOwnerMessage, NamesTheFolderAsAPlaceholder) {
  const std::string text = NotOwnerMessage("Contacts");
  EXPECT_NE(text.find("You are not an owner of the folder {Contacts}."), std::string::npos) << text;
  EXPECT_NE(text.find("Nothing has been changed."), std::string::npos) << text;
}

}  // namespace
}  // namespace qv::folders::test
