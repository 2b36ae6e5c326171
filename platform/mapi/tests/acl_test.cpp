// A folder's access list: kept in the folder, read back, the rights of a
// user worked out from it, and the creator a new message records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::mapi {
namespace {

using testing::StoreBuilder;

// Gives each test freshly built stores, a folder without an access list and the entry ids of three
// users. Members are initialised in the order they are declared, so f has to stay first: the
// others are read from it. Alice is the profile's current user; bob and carol come from its
// address book.
class FolderAclTest : public ::testing::Test {
 protected:
  testing::StoreFixture f = StoreBuilder().Build();
  FolderPtr folder = f.System("Companies");
  Bytes alice = f.profile->CurrentUser().EntryId();
  Bytes bob = f.profile->Book().Resolve("bob").EntryId();
  Bytes carol = f.profile->Book().Resolve("carol").EntryId();
};

// Having no list differs from having an empty one: ReadAcl still returns a single default entry,
// while HasAcl tells that nothing is stored. Neither alice nor bob is named in it, so both get the
// default's rights.
TEST_F(FolderAclTest, AFolderWithoutAListGrantsEveryoneTheOwnersRole) {
  EXPECT_FALSE(HasAcl(*folder));
  auto acl = ReadAcl(*folder);
  ASSERT_EQ(acl.size(), 1u);
  EXPECT_EQ(acl[0].memberId, kAclDefaultMember);
  EXPECT_TRUE(acl[0].memberEntryId.empty());
  EXPECT_EQ(RightsOf(*folder, alice), rights::RoleOwner);
  EXPECT_EQ(RightsOf(*folder, bob), rights::RoleOwner);
}

// Named members are written with id 0 and come back with positive ids of their own, while the
// default and anonymous members keep their fixed ids.
TEST_F(FolderAclTest, AWrittenListIsKeptInTheFolderAndReadBackInOrder) {
  WriteAcl(*folder, {{kAclDefaultMember, {}, "Default", rights::ReadAny | rights::Visible},
                     {kAclAnonymousMember, {}, "Anonymous", rights::None},
                     {0, bob, "Bob Builder", rights::RoleOwner},
                     {0, alice, "Alice Example", rights::ReadAny | rights::Create | rights::EditOwned}});
  ASSERT_TRUE(HasAcl(*folder));
  // Read through the store again, as another session would.
  FolderPtr again = f.publicStore->OpenFolder(folder->EntryId());
  auto acl = ReadAcl(*again);
  ASSERT_EQ(acl.size(), 4u);
  EXPECT_EQ(acl[0].memberId, kAclDefaultMember);
  EXPECT_EQ(acl[1].memberId, kAclAnonymousMember);
  EXPECT_EQ(acl[2].memberEntryId, bob);
  EXPECT_EQ(acl[2].memberName, "Bob Builder");
  EXPECT_EQ(acl[3].rights, rights::ReadAny | rights::Create | rights::EditOwned);
  EXPECT_GT(acl[2].memberId, 0);
  EXPECT_GT(acl[3].memberId, 0);
  EXPECT_NE(acl[2].memberId, acl[3].memberId);
}

// The second write gives carol id 0 again and moves her to the front, yet she keeps her id, since
// members are matched by entry id. A newcomer gets a number above hers instead of one freed by a
// removed member: were bob 1 and carol 2, alice would get at least 3.
TEST_F(FolderAclTest, MemberIdsStayWithTheirMembersAcrossWrites) {
  WriteAcl(*folder, {{0, bob, "Bob", rights::ReadAny}, {0, carol, "Carol", rights::ReadAny}});
  const std::int64_t carolId = ReadAcl(*folder)[1].memberId;
  WriteAcl(*folder, {{0, carol, "Carol", rights::All}, {0, alice, "Alice", rights::ReadAny}});
  auto acl = ReadAcl(*folder);
  EXPECT_EQ(acl[0].memberId, carolId);
  EXPECT_GT(acl[1].memberId, carolId);
}

// One mix of entries and the rights alice should get from it; `what` is printed when the case
// fails.
struct AclRightsCase {
  const char* what;
  bool aliceListed;
  bool defaultListed;
  std::int32_t expected;
};

class FolderRightsOfTest : public FolderAclTest, public ::testing::WithParamInterface<AclRightsCase> {};

// Bob's and the anonymous entry are in the list in every case, with wide rights that must not
// reach alice. With neither flag set the list is just those two, and she gets None. With both set,
// her entry comes after the default's and is still the one used, so the first entry that could
// apply doesn't decide.
TEST_P(FolderRightsOfTest, TheUsersOwnEntryElseTheDefaultElseNothing) {
  const auto& c = GetParam();
  std::vector<AclEntry> acl = {{0, bob, "Bob", rights::RoleOwner}};
  if (c.defaultListed) acl.push_back({kAclDefaultMember, {}, "Default", rights::ReadAny});
  if (c.aliceListed) acl.push_back({0, alice, "Alice", rights::ReadAny | rights::Create});
  acl.push_back({kAclAnonymousMember, {}, "Anonymous", rights::All});
  WriteAcl(*folder, acl);
  EXPECT_EQ(RightsOf(*folder, alice), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Members, FolderRightsOfTest,
    ::testing::Values(AclRightsCase{"own entry wins over default", true, true, rights::ReadAny | rights::Create},
                      AclRightsCase{"own entry without default", true, false, rights::ReadAny | rights::Create},
                      AclRightsCase{"default only", false, true, rights::ReadAny},
                      AclRightsCase{"neither: no rights, anonymous is not the user", false, false, rights::None}));

// The anonymous entry has an empty entry id too and stands first here. Comparing ids alone would
// match it to the empty user and give RoleOwner; the expected answer is the default's Visible.
// This calls the RightsOf that takes a list, so no folder is involved.
TEST_F(FolderAclTest, AnEmptyUserIdIsNobodysAndGetsTheDefaultRights) {
  const std::vector<AclEntry> acl = {{kAclAnonymousMember, {}, "Anonymous", rights::RoleOwner},
                                     {kAclDefaultMember, {}, "Default", rights::Visible}};
  EXPECT_EQ(RightsOf(acl, Bytes{}), rights::Visible);
}

TEST_F(FolderAclTest, AMemberListedTwiceIsRefusedAndTheListKept) {
  WriteAcl(*folder, {{0, bob, "Bob", rights::ReadAny}});
  // The raw stored bytes are compared, not the decoded entries, to show that a refused write
  // leaves the property exactly as it was.
  const Bytes kept = folder->GetOrThrow(tags::PR_ACL_DATA).Bin();
  // Two kinds of duplicate: the same entry id under different names, and the default member, which
  // has no entry id and is recognised by its member id.
  for (const std::vector<AclEntry>& bad :
       {std::vector<AclEntry>{{0, carol, "Carol", 1}, {0, carol, "Carol again", 2}},
        std::vector<AclEntry>{{kAclDefaultMember, {}, "Default", 1}, {kAclDefaultMember, {}, "Default", 2}}}) {
    auto error = CaughtError([&] { WriteAcl(*folder, bad); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), err::INVALID_PARAMETER);
    EXPECT_EQ(folder->GetOrThrow(tags::PR_ACL_DATA).Bin(), kept);
  }
}

TEST_F(FolderAclTest, UnknownRightsBitsAreDropped) {
  // Of the bits in 0xFFFF0001 only ReadAny is left after the write. The literal is too large for
  // an int32, and braces refuse a narrowing conversion, hence the cast.
  WriteAcl(*folder, {{kAclDefaultMember, {}, "Default", static_cast<std::int32_t>(0xFFFF0001)}});
  EXPECT_EQ(ReadAcl(*folder)[0].rights, rights::ReadAny);
}

// A stored list whose default is None shuts alice out. Clearing removes the list itself, so the
// folder is back to the state in which everyone has the owner's role.
TEST_F(FolderAclTest, ClearingTheListGrantsEveryRightAgain) {
  WriteAcl(*folder, {{kAclDefaultMember, {}, "Default", rights::None}});
  EXPECT_EQ(RightsOf(*folder, alice), rights::None);
  ClearAcl(*folder);
  EXPECT_EQ(RightsOf(*folder, alice), rights::RoleOwner);
}

// The good list makes bob an owner, so a decoder that put up with the damage could hand him those
// rights. The cases are no bytes at all, the first four bytes alone, one byte missing, one byte
// too many, an unknown version and too large a count. The empty value matters most: a property
// that is present but empty must not be taken for a missing list, which grants RoleOwner.
TEST_F(FolderAclTest, ADamagedListRaisesCorruptDataRatherThanGrantingAnything) {
  Bytes good = EncodeAcl({{0, bob, "Bob", rights::RoleOwner}});
  for (Bytes bad : {Bytes{}, Bytes{'Q', 'A', 'C', 'L'}, Bytes(good.begin(), good.end() - 1),
                    [&] {
                      Bytes b = good;
                      b.push_back(0);
                      return b;
                    }(),
                    [&] {
                      Bytes b = good;
                      b[4] = 9;  // an unknown layout version
                      return b;
                    }(),
                    [&] {
                      Bytes b = good;
                      b[5] = 0xFF;  // more entries than the bytes hold
                      return b;
                    }()}) {
    // Sets the property directly, since WriteAcl would only store a well-formed list.
    folder->Set(tags::PR_ACL_DATA, PropValue::Binary(bad));
    auto error = CaughtError([&] { RightsOf(*folder, bob); });
    ASSERT_TRUE(error) << bad.size();
    EXPECT_EQ(error->Number(), err::CORRUPT_DATA);
  }
}

// What a caller keeps of a list (a user's rights) holds while the list's
// mark does: every change of the list, through this store object or another
// connection to the file, gives a new mark at once; what leaves the list as
// it was (the same list written again, messages saved in the folder) keeps
// the mark.
TEST(AclChangeMarkTest, MovesWithEveryChangeOfTheListHereOrElsewhereAndOnlyThen) {
  // Declared before the stores so that it is destroyed after them, when both connections have let
  // go of the file.
  testing::TempDir dir;
  const std::string path = dir.File("marks.qvstore");
  StorePtr here = Store::Create(path, StoreKind::PersonalFile);
  // A second connection needs a real file: another ":memory:" store would be a separate database.
  StorePtr elsewhere = Store::Open(path);
  FolderPtr mine = here->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr theirs = elsewhere->GetDefaultFolder(DefaultFolder::Contacts);
  // An invented entry id that needs no address book, as members are matched by their bytes.
  const Bytes bob = {0x00, 0x00, 0x00, 0x00, 0xB0, 0xB0};
  const std::vector<AclEntry> readers = {{kAclDefaultMember, {}, "Default", rights::ReadAny}};
  const std::vector<AclEntry> writers = {{kAclDefaultMember, {}, "Default", rights::ReadAny | rights::Create},
                                         {0, bob, "Bob", rights::RoleOwner}};
  // The cases run in order on one list, and each builds on the state the last one left. Writing
  // `writers` elsewhere moves the mark the first time and not the second, because by then the list
  // already holds it. Adding, removing or reordering a case can therefore change what the later
  // ones should expect.
  struct Case {
    const char* name;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"a list written here", [&] { WriteAcl(*mine, readers); }, true},
      {"another list written elsewhere", [&] { WriteAcl(*theirs, writers); }, true},
      {"the same list written again elsewhere", [&] { WriteAcl(*theirs, writers); }, false},
      {"a message saved here", [&] { testing::AddMessage(*mine, "saved here"); }, false},
      {"a message saved elsewhere", [&] { testing::AddMessage(*theirs, "saved elsewhere"); }, false},
      {"a right taken away here", [&] { WriteAcl(*mine, readers); }, true},
      {"the list cleared elsewhere", [&] { ClearAcl(*theirs); }, true},
      {"nothing", [] {}, false},
      {"a list written elsewhere again", [&] { WriteAcl(*theirs, readers); }, true},
      {"the list cleared here", [&] { ClearAcl(*mine); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both marks are read through `mine`, even when the change is made through `theirs`, so a mark
    // cached by this connection and not refreshed would fail the cases made elsewhere.
    const AclChangeMark before = AclMarkOf(*mine);
    const std::int32_t rightsBefore = RightsOf(*mine, bob);
    c.change();
    const AclChangeMark after = AclMarkOf(*mine);
    // Checks both directions: a change that leaves the mark alone fails, and so does a mark that
    // moves without a change.
    EXPECT_EQ(after != before, c.moves);
    EXPECT_EQ(after, AclMarkOf(*theirs)) << "both connections read the same list";
    EXPECT_EQ(after.kept, HasAcl(*mine));
    // An equal mark is a promise that the rights worked out from it hold.
    if (after == before) {
      EXPECT_EQ(RightsOf(*mine, bob), rightsBefore);
    }
  }
}

// The creator is taken from the profile's current user at the first save. Bob's own message at the
// end shows that the switch of user took effect, so the first message keeping alice is not just a
// user that never changed.
TEST_F(FolderAclTest, ANewMessageRecordsTheProfilesUserAsItsCreator) {
  MessagePtr m = folder->CreateMessage();
  m->SaveChanges();
  EXPECT_EQ(m->GetOrThrow(tags::PR_CREATOR_ENTRYID).Bin(), alice);
  EXPECT_EQ(m->GetOrThrow(tags::PR_CREATOR_NAME).Str(), f.profile->CurrentUser().name);
  // A later save by another user keeps the creator.
  f.profile->SetCurrentUser(f.profile->Book().Resolve("bob"));
  m->Set(tags::PR_SUBJECT, PropValue::String("changed"));
  m->SaveChanges();
  EXPECT_EQ(m->GetOrThrow(tags::PR_CREATOR_ENTRYID).Bin(), alice);
  MessagePtr byBob = folder->CreateMessage();
  byBob->SaveChanges();
  EXPECT_EQ(byBob->GetOrThrow(tags::PR_CREATOR_ENTRYID).Bin(), bob);
}

// Alice is the current user here, so a save that filled in the creator regardless would replace
// carol with her.
TEST_F(FolderAclTest, AMessageNamingItsCreatorKeepsIt) {
  MessagePtr m = folder->CreateMessage();
  m->Set(tags::PR_CREATOR_ENTRYID, PropValue::Binary(carol));
  m->SaveChanges();
  EXPECT_EQ(m->GetOrThrow(tags::PR_CREATOR_ENTRYID).Bin(), carol);
}

}  // namespace
}  // namespace qv::mapi
