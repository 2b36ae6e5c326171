// The rights questions: answered from the folder class's clsPermissions,
// filled from the folder's access list for the session's current user, and
// a member's entry of the list (ClientObject.Permissions).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "addin/folders/client_folder_rights.h"
#include "addin/folders/folder_rights.h"
#include "addin/folders/test_support/folder_model_fixture.h"
#include "addin/parameters/client_object.h"
#include "addin/parameters/test_support/parameter_test_support.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/acl.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::folders::test {
namespace {

namespace acl = mapi::rights;

// The classes of folders, by the folder's EntryID.
class RightsClassesFake : public RightsFolderClasses {
 public:
  // The keys are the hexadecimal EntryIDs as mapi::ToHex writes them; an entry put in under
  // another spelling would not be found, and its folder would count as having no class.
  std::map<std::string, FolderClassPtr> byId;
  FolderClassPtr ClassOfFolder(const Variant& folder) override {
    auto it = byId.find(FolderModelTest::IdOf(folder));
    return it == byId.end() ? nullptr : it->second;
  }
};

class FolderRightsTest : public FolderModelTest {
 protected:
  void SetUp() override {
    FolderModelTest::SetUp();
    LogOn();
    folder = store.System("Companies");
    companies = NewClass("Companies");
    // Ties the class to the folder, so the rights read for Companies land in `companies` and can
    // be inspected there.
    classes.byId[mapi::ToHex(folder->EntryId())] = companies;
  }
  mapi::Bytes Member(const char* who) { return store.profile->Book().Resolve(who).EntryId(); }
  // This is whoever is the current user at the moment of the call. While another user is set,
  // Grant would write that user's id under Alice's name, so the user has to be put back before
  // granting.
  mapi::Bytes Alice() { return store.profile->CurrentUser().EntryId(); }
  // The folder's list: Bob owns it, the Default member and Alice get what the test says.
  void Grant(std::int32_t alice, std::int32_t others = acl::None) {
    // The whole list is written anew each time. `others` counts only for users the list does not
    // name, so it does not add to what Alice or Bob get.
    mapi::WriteAcl(*folder, {{mapi::kAclDefaultMember, {}, "Default", others},
                             {0, Member("bob"), "Bob Builder", acl::RoleOwner},
                             {0, Alice(), "Alice Example", alice}});
  }
  // A saved item of the folder created by that user.
  Variant ItemBy(const char* who, const std::string& subject) {
    const mapi::AddressEntry alice = store.profile->CurrentUser();
    // The creator of an item is the user who is current when it is saved. The switch therefore
    // surrounds the save, and Alice is put back before returning so that the questions are asked
    // as her.
    store.profile->SetCurrentUser(store.profile->Book().Resolve(who));
    Variant item = SavedItem(folder, subject, "IPM.Contact");
    store.profile->SetCurrentUser(alice);
    return item;
  }
  // Fetches the same item through the CDO session by its EntryID and store id, to ask a question
  // about both forms. The item must be saved, since it is found by its id.
  Variant CdoMessageOf(const Variant& item) {
    return CallMember(stores::CdoSession(objects), "GetMessage",
                      {GetMember(item, "EntryID"), GetMember(GetMember(item, "Parent"), "StoreID")});
  }
  std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    std::string text = env.Folder().Read("program/Quorvel.log");
    // Each turn takes the text up to the next line end and steps over its two characters. Text
    // after the last line end is dropped: "a\r\nb" gives only "a", so a half-written line is not
    // taken for a whole one.
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  mapi::FolderPtr folder;
  FolderClassPtr companies;
  RightsClassesFake classes;
  // Declared after `classes`, which it is built on.
  FolderRights rights{tracer, objects, classes};
};

struct RightsRoleCase {
  const char* role;
  // The mask written for Alice, or -1 to write no list at all.
  std::int32_t alice;
  bool create;
  // The answer for the folder as a whole. It can be True while `deleteOthers` is False, because
  // the right to delete one's own items is enough for it.
  bool remove;
  bool modifyOwn;
  bool modifyOthers;
  bool deleteOwn;
  bool deleteOthers;
};

class FolderRightsRoleTest : public FolderRightsTest, public ::testing::WithParamInterface<RightsRoleCase> {};

TEST_P(FolderRightsRoleTest, TheAnswersFollowTheCurrentUsersRole) {
  const auto& c = GetParam();
  // Both items are saved before the list is written, so the role under test plays no part in
  // making them.
  Variant own = ItemBy("alice", "mine");
  Variant bobs = ItemBy("bob", "bob's");
  if (c.alice >= 0) Grant(c.alice);
  Variant clientFolder = OutlookFolder(folder);
  EXPECT_EQ(rights.MessageCanCreate(clientFolder), c.create) << c.role;
  EXPECT_EQ(rights.MessageCanCreate(CdoFolder(folder)), c.create) << c.role << " (CDO folder)";
  EXPECT_EQ(rights.MessageCanDelete(clientFolder), c.remove) << c.role;
  EXPECT_EQ(rights.MessageCanModify(own), c.modifyOwn) << c.role;
  EXPECT_EQ(rights.MessageCanModify(CdoMessageOf(own)), c.modifyOwn) << c.role << " (CDO message)";
  EXPECT_EQ(rights.MessageCanModify(bobs), c.modifyOthers) << c.role;
  EXPECT_EQ(rights.MessageCanDeleteItem(own), c.deleteOwn) << c.role;
  EXPECT_EQ(rights.MessageCanDeleteItem(CdoMessageOf(own)), c.deleteOwn) << c.role << " (CDO message)";
  EXPECT_EQ(rights.MessageCanDeleteItem(bobs), c.deleteOthers) << c.role;
  EXPECT_EQ(rights.MessageCanDeleteItem(CdoMessageOf(bobs)), c.deleteOthers) << c.role << " (CDO message)";
  // The item is added but not saved, so it has no creator to compare with the user. The question
  // is then whether an item may be created: a contributor gets False for an own saved item but
  // True for this one.
  Variant fresh = CallMember(GetMember(clientFolder, "Items"), "Add");
  EXPECT_EQ(rights.MessageCanModify(fresh), c.create) << c.role << ": a new item is created by its save";
}

// The author row shows the difference between owned and any: with EditOwned and DeleteOwned,
// Alice's item may be changed and deleted while Bob's may not, and deleting in the folder is still
// answered with True.
INSTANTIATE_TEST_SUITE_P(
    Roles, FolderRightsRoleTest,
    ::testing::Values(
        // A folder whose store keeps no list: its owner's rights.
        RightsRoleCase{"no list", -1, true, true, true, true, true, true},
        RightsRoleCase{"owner", acl::RoleOwner, true, true, true, true, true, true},
        RightsRoleCase{"editor", 0x47B, true, true, true, true, true, true},
        RightsRoleCase{"author", acl::ReadAny | acl::Create | acl::EditOwned | acl::DeleteOwned | acl::Visible, true,
                       true, true, false, true, false},
        RightsRoleCase{"contributor", acl::Create | acl::Visible, true, false, false, false, false, false},
        RightsRoleCase{"reviewer (read only)", acl::ReadAny | acl::Visible, false, false, false, false, false, false},
        RightsRoleCase{"none", acl::None, false, false, false, false, false, false}));

TEST_F(FolderRightsTest, TheClassKeepsTheRightsReadForItsFolder) {
  // Every right named here must show up as True in the class below and each one left out as False,
  // so a mixed-up pair such as EditOwn and EditAll is noticed.
  Grant(acl::ReadAny | acl::Create | acl::EditOwned | acl::DeleteOwned | acl::Visible | acl::Contact);
  EXPECT_TRUE(rights.MessageCanCreate(OutlookFolder(folder)));
  // The reference is taken after the question, because asking it is what fills the permissions of
  // the class.
  const clsPermissions& p = companies->Permissions();
  EXPECT_TRUE(p.ReadItems);
  EXPECT_TRUE(p.FolderVisible);
  EXPECT_FALSE(p.FolderOwner);
  EXPECT_TRUE(p.FolderContact);
  EXPECT_TRUE(p.EditOwn);
  EXPECT_FALSE(p.EditAll);
  EXPECT_TRUE(p.DeleteOwn);
  EXPECT_FALSE(p.DeleteAll);
  EXPECT_FALSE(p.CreateSubFolders);
  EXPECT_TRUE(p.CreateItems);
  // A change of the list is seen on the next question.
  Grant(acl::ReadAny);
  // Nothing is reset by hand between the two grants. The answer and the rights kept in the class
  // both have to follow the new list, and a right that went away must be cleared and not only new
  // ones added.
  EXPECT_FALSE(rights.MessageCanCreate(OutlookFolder(folder)));
  EXPECT_FALSE(companies->Permissions().CreateItems);
  EXPECT_TRUE(companies->Permissions().ReadItems);
}

TEST_F(FolderRightsTest, TheDefaultEntryAnswersForAUserTheListDoesNotName) {
  // Alice is left out of the list, so the Default entry decides. It grants Create and nothing
  // else, hence True for creating and False for deleting.
  mapi::WriteAcl(*folder, {{mapi::kAclDefaultMember, {}, "Default", acl::Create},
                           {0, Member("bob"), "Bob Builder", acl::RoleOwner}});
  EXPECT_TRUE(rights.MessageCanCreate(OutlookFolder(folder)));
  EXPECT_FALSE(rights.MessageCanDelete(OutlookFolder(folder)));
}

// The rights read are kept while the folder's list and the user are the
// same: with the ACL component taken away a kept answer still answers,
// while a change of the list or another current user reads them again,
// which without the component grants nothing. (A change of the list by
// another session moves the list's mark too: mapi's AclChangeMarkTest.)
TEST_F(FolderRightsTest, KeptRightsHoldOnlyWhileTheListAndTheUserAreTheSame) {
  const mapi::AddressEntry alice = store.profile->CurrentUser();
  struct Case {
    const char* name;
    // Runs between the first question, which fills the kept rights, and the second, which either
    // uses them or reads again.
    std::function<void()> change;
    // True where the change must make the kept rights invalid. The second reading then fails for
    // want of the component, so the expected answer is the opposite of this flag.
    bool readAgain;
  } cases[] = {
      {"nothing changed", [] {}, false},
      {"the same list written again", [&] { Grant(acl::Create); }, false},
      {"an item saved in the folder", [&] { SavedItem(folder, "Kept", "IPM.Contact"); }, false},
      {"a right taken away", [&] { Grant(acl::ReadAny); }, true},
      {"the list cleared", [&] { mapi::ClearAcl(*folder); }, true},
      {"another current user", [&] { store.profile->SetCurrentUser(store.profile->Book().Resolve("bob")); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case leaves Bob as the current user, and Grant writes the entry of whoever is
    // current, so Alice has to be back before it is called.
    store.profile->SetCurrentUser(alice);
    Grant(acl::Create);
    // This reading needs the component and must succeed; without a kept True the second question
    // would prove nothing.
    ASSERT_TRUE(rights.MessageCanCreate(OutlookFolder(folder)));
    c.change();
    // Lives for one turn of the loop, so the component is there again for the first question of
    // the next case.
    ScopedProgId noComponent("MSExchange.ACLObject", nullptr);
    // A cleared list would normally give the rights of the owner, and Bob owns the folder by the
    // list, so a successful reading would say True in both cases. The False shows that the kept
    // rights were dropped and the new reading failed.
    EXPECT_EQ(rights.MessageCanCreate(OutlookFolder(folder)), !c.readAgain);
    EXPECT_EQ(companies->Permissions().CreateItems, !c.readAgain);
  }
  store.profile->SetCurrentUser(alice);
}

TEST_F(FolderRightsTest, WhatCannotBeReadGrantsNothing) {
  // Alice owns the folder by the list, so each False before the list is cleared comes from
  // something that could not be read and not from a missing right.
  Grant(acl::RoleOwner);
  {
    ScopedProgId noComponent("MSExchange.ACLObject", nullptr);
    // Nothing has been asked before this, so no kept answer can hide the missing component.
    EXPECT_FALSE(rights.MessageCanCreate(OutlookFolder(folder))) << "no ACL component";
    EXPECT_FALSE(companies->Permissions().CreateItems);
  }
  folder->Set(mapi::tags::PR_ACL_DATA, mapi::PropValue::Binary({'Q', 'A', 'C', 'L', 1, 9}));
  EXPECT_FALSE(rights.MessageCanDelete(OutlookFolder(folder))) << "a damaged list";
  // Nothing and plain text are answered with False instead of raising an error, so callers may ask
  // without testing the value first.
  EXPECT_FALSE(rights.MessageCanCreate(Variant::Nothing()));
  EXPECT_FALSE(rights.MessageCanModify(Variant::Nothing()));
  EXPECT_FALSE(rights.MessageCanCreate(Variant("not a folder")));
  // Removes the damaged list. A folder without a list grants everything to its owner, so the False
  // below can only be due to the lost session.
  mapi::ClearAcl(*folder);
  // Stays last, because later questions would fail for want of the session whatever the list says.
  cdo->Logoff();
  EXPECT_FALSE(rights.MessageCanCreate(OutlookFolder(folder))) << "no CDO session";
}

TEST_F(FolderRightsTest, TheRightsAreTheSessionUsersWhateverAddressEntryTheCallerPasses) {
  // Alice may only read while Bob owns the folder, so if the address entry passed in were used,
  // the answers would turn to True.
  Grant(acl::ReadAny | acl::Visible);
  parameters::test::SessionParts parts;
  ClientFolderRights members(rights);
  parameters::test::HandMembers(parts.client, members);
  Variant client(ObjectPtr(ClientObject::Create(parts.client)));
  Variant bob = CallMember(stores::CdoSession(objects), "GetAddressEntry", {Variant(mapi::ToHex(Member("bob")))});
  // The arguments are kept in a variable so that a call which replaced the address entry by
  // reference would be noticed when it is read back afterwards.
  Args args = {OutlookFolder(folder), bob};
  EXPECT_FALSE(Target(client).Call("MessageCanCreate", args).ToBool());
  EXPECT_FALSE(Target(client).Call("MessageCanDelete", args).ToBool());
  EXPECT_EQ(GetMember(args[1], "Name").ToString(), "Bob Builder") << "the argument is left as passed";
  EXPECT_FALSE(CallMember(client, "MessageCanCreate", {OutlookFolder(folder)}).ToBool());
  // The item is made as Bob, but ItemBy puts Alice back before the question runs, so it is asked
  // about somebody else's item.
  EXPECT_FALSE(CallMember(client, "MessageCanModify", {ItemBy("bob", "Bob's")}).ToBool());
}

TEST_F(FolderRightsTest, PermissionsGivesTheEntryOfTheRecipient) {
  Grant(acl::ReadAny | acl::Visible, acl::Visible);
  Variant cdoFolder = CdoFolder(folder);
  // Nothing as the recipient asks for the current user's own entry.
  Variant mine = rights.Permissions(Variant::Nothing(), cdoFolder);
  ASSERT_TRUE(mine.IsObject() && !mine.IsNothing());
  EXPECT_EQ(GetMember(mine, "Rights").ToLong(), acl::ReadAny | acl::Visible);
  Variant utils = stores::MAPIUtils(objects);
  Variant bob = CallMember(utils, "CreateRecipient", {Variant("bob")});
  // The recipient is made from a bare name and must be resolved before its address entry can be
  // asked for.
  CallMember(bob, "Resolve");
  Variant bobs = rights.Permissions(GetMember(bob, "AddressEntry"), cdoFolder);
  ASSERT_TRUE(bobs.IsObject() && !bobs.IsNothing());
  EXPECT_EQ(GetMember(bobs, "Rights").ToLong(), acl::RoleOwner);
  EXPECT_EQ(GetMember(bobs, "ID").ToString(), mapi::ToHex(Member("bob")));
  // Carol is in the address book but not in the list; a recipient the
  // address book does not know finds nothing either.
  Variant carol = CallMember(stores::CdoSession(objects), "GetAddressEntry", {Variant(mapi::ToHex(Member("carol")))});
  // The Default entry grants Visible here, yet it is not given for Carol. Unlike the rights
  // questions, this one answers only for a member the list names.
  EXPECT_TRUE(rights.Permissions(carol, cdoFolder).IsNothing());
  auto stranger = runtime::test::FakeObject::Make("AddressEntry");
  stranger->With("EntryID", Variant("00000000DEADBEEF"));
  EXPECT_TRUE(rights.Permissions(Variant(ObjectPtr(stranger)), cdoFolder).IsNothing());
  EXPECT_TRUE(rights.Permissions(Variant::Nothing(), Variant::Nothing()).IsNothing());
}

TEST_F(FolderRightsTest, PermissionsFindsNothingInAListThatNamesNoAddressBookEntry) {
  // Without a kept list the folder shows only the Default entry.
  EXPECT_TRUE(rights.Permissions(Variant::Nothing(), CdoFolder(folder)).IsNothing());
  // Even a Default entry with the full owner role does not stand for the current user here:
  // neither entry carries an EntryID that could match.
  mapi::WriteAcl(*folder, {{mapi::kAclDefaultMember, {}, "Default", acl::RoleOwner},
                           {mapi::kAclAnonymousMember, {}, "Anonymous", acl::ReadAny}});
  EXPECT_TRUE(rights.Permissions(Variant::Nothing(), CdoFolder(folder)).IsNothing());
  ScopedProgId noComponent("MSExchange.ACLObject", nullptr);
  // The list now names Alice, so an entry would be found if it could be read; the Nothing comes
  // from the missing component.
  Grant(acl::RoleOwner);
  EXPECT_TRUE(rights.Permissions(Variant::Nothing(), CdoFolder(folder)).IsNothing()) << "no ACL component";
  // None of these failures may be shown to the user; the caller learns of them only by the
  // Nothing.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderRightsTest, EachQuestionIsTraced) {
  tracer.LoggingOn = true;
  rights.MessageCanCreate(OutlookFolder(folder));
  rights.MessageCanDelete(OutlookFolder(folder));
  // The last two calls get Nothing on purpose: a question that gives up early must still write
  // both its start and its end.
  rights.MessageCanModify(Variant::Nothing());
  rights.Permissions(Variant::Nothing(), Variant::Nothing());
  std::vector<std::string> procedures;
  for (const std::string& line : TraceLines()) {
    if (line.find("ClientObject") == std::string::npos) continue;
    // The step is the last field of the tab-separated line. If a line held no tab, npos + 1 would
    // wrap to 0 and the whole line would be taken.
    const std::string step = line.substr(line.rfind('\t') + 1);
    for (const char* name : {"MessageCanCreate", "MessageCanDelete", "MessageCanModify", "Permissions"}) {
      // The leading tab ties the name to the start of a field, but not to its end, so
      // "MessageCanDelete" would also match a longer name that begins with it. The inner
      // parentheses make a std::string first, since two character pointers cannot be added.
      if (line.find(std::string("\t") + name) != std::string::npos) procedures.push_back(name + (" " + step));
    }
  }
  // The whole sequence is compared, so a missing end, a doubled line or two questions running into
  // each other would all fail.
  EXPECT_EQ(procedures, (std::vector<std::string>{"MessageCanCreate Initialize", "MessageCanCreate Terminate",
                                                  "MessageCanDelete Initialize", "MessageCanDelete Terminate",
                                                  "MessageCanModify Initialize", "MessageCanModify Terminate",
                                                  "Permissions Initialize", "Permissions Terminate"}));
}

}  // namespace
}  // namespace qv::folders::test
