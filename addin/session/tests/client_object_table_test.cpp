// ClientObject as the wired session makes it: every name of its interface
// answers with the number of arguments the interface declares, the members
// not built yet say so, and the table is the session's own - an instance
// kept after its session ends raises 91, and one session's end leaves
// another's instances alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addin/parameters/client_object.h"
#include "addin/parameters/client_object_members.h"
#include "addin/session/addin_session.h"
#include "addin/session/tests/addin_session_fixture.h"
#include "addin/session/tests/started_session_fixture.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/session.h"

namespace qv::session {
namespace {

// The members of _ClientObject with the fewest and the most arguments each
// takes, as the interface declares them.
struct TableDeclaredMember {
  const char* name;
  std::size_t min;
  std::size_t max;
};

constexpr TableDeclaredMember kTableDeclared[] = {
      {"AddFolderClass", 1, 1}, {"AddPrimaryLinks", 2, 2}, {"GetDefaultFolder", 1, 2},
      {"GetFolderAliasByItem", 1, 1}, {"GetLinkItemByIndex", 2, 2}, {"GetParentFolderAlias", 1, 1},
      {"GetParentFolderByFolder", 1, 1}, {"MapiMessage2OutlookItem", 1, 1}, {"LinkUsers", 1, 2},
      {"QuorvelFolder", 0, 0}, {"GetUserObjectByName", 1, 2}, {"CreateNewItem", 1, 2},
      {"FillPickListFromFolder", 2, 6}, {"FillPickList", 2, 4}, {"CreateAssociationItem", 2, 8},
      {"FindContactByProperty", 2, 4}, {"FindContactByEMailAddress", 1, 2}, {"GetFolderByAlias", 1, 2},
      {"GetFolderByMessage", 1, 1}, {"GetFolderClassByAlias", 1, 4}, {"CreateCompanyFromContact", 1, 2},
      {"GetPrimaryKeys", 1, 1}, {"PickListExistsByName", 1, 1}, {"RestoreFolderDefaults", 0, 2},
      {"GetFolderPathByAlias", 1, 2}, {"GetFolderPathByItem", 1, 1}, {"GetFolderClassByItem", 1, 1},
      {"WriteQuorvelLinks", 1, 1}, {"GetCurrentUser", 0, 1}, {"WriteCustomFields", 0, 0}, {"ReadCustomFields", 0, 0},
      {"GetAssociationItem", 2, 2}, {"GetFieldValueFromItem", 2, 2}, {"LinkRecipients", 1, 1},
      {"GetAliasByFolder", 0, 1}, {"WriteAssociatedFields", 3, 3}, {"WriteAssociatingFields", 3, 6},
      {"WriteCommonContactFields", 2, 3}, {"SetFieldAttributes", 1, 2}, {"GetParameter", 1, 7},
      {"GetMAPIMessageFromItem", 1, 1}, {"GetPickListItemByCode", 2, 4}, {"GetControlByName", 2, 2},
      {"GetControlsByType", 2, 3}, {"GetControlsClassByType", 2, 3}, {"GetCustomActionByTag", 1, 3},
      {"FolderEnableOfflineUse", 0, 1}, {"Keyboard", 1, 2}, {"FindMessageByKeyField", 3, 8},
      {"UsingCDOFieldChanges", 0, 0}, {"UsingCDOItemWrite", 0, 0}, {"GetQuorvelLinks", 1, 2}, {"GetItemLinks", 1, 2},
      {"GetFieldAttributes", 0, 2}, {"LinkExistsByID", 2, 4}, {"CompareKeys", 2, 3}, {"GetDelimiterValues", 2, 5},
      {"GetPrimaryContactsFromItem", 1, 4}, {"SyncPublicCopy", 1, 3}, {"ParentAndDefault", 1, 2},
      {"GetCommandBarByName", 0, 2}, {"GetFolderClassByFolder", 1, 2}, {"GetInfoStoreFromID", 1, 1},
      {"GetExchangeServer", 0, 0}, {"QuorvelBarShortCut", 2, 2}, {"SetupQuorvelBar", 0, 4},
      {"FormInDesignMode", 0, 1}, {"GetControlByTag", 2, 3}, {"GetFolders", 0, 1},
      {"WriteFolderHiddenMessage", 1, 4}, {"OutlookFolder2MapiFolder", 1, 2}, {"AddFieldToFolder", 2, 3},
      {"FolderPropertyPage", 0, 0}, {"GetViewControlItems", 0, 4}, {"Session", 0, 0}, {"GetSearchKey", 1, 1},
      {"GetChangeKey", 1, 1}, {"OutlookItem2MAPIMessage", 1, 2}, {"GetItemDefaultType", 1, 1},
      {"GetItemFromID", 1, 2}, {"GetItemFromSearchKey", 1, 3}, {"GetFolderClassProperty", 2, 2},
      {"RippleFields", 1, 2}, {"GetItemAssociations", 2, 2}, {"FindRelatedItems", 1, 3},
      {"GetItemDefaultMessageClass", 1, 1}, {"NewFolderClass", 0, 0}, {"ExtractDelimited", 2, 2},
      {"ExecuteScript", 1, 3}, {"GetFolderItems", 0, 1}, {"SortDelimitedString", 1, 1}, {"JoinArray", 1, 2},
      {"SplitString", 1, 2}, {"IsLike", 2, 2}, {"CreateUserAssociation", 2, 2}, {"DeleteItems", 1, 2},
      {"GetTopLevelAlias", 1, 1}, {"GetDefaultFieldValue", 1, 2}, {"CreateRippleRecordSet", 0, 0},
      {"GetItemFromLinks", 3, 3}, {"Permissions", 2, 2}, {"MessageCanModify", 1, 1}, {"MessageCanCreate", 1, 2},
      {"MessageCanDelete", 1, 2}, {"IsRunning", 0, 0}, {"IsPublicStore", 1, 1}, {"SetupDefaultViews", 0, 1},
      {"ResetFolderClass", 1, 2}, {"GetFolderClassDefaults", 1, 2}, {"WriteFoldersMessage", 1, 1},
      {"NewFolderAlias", 1, 1}, {"Shell", 1, 1}, {"ImportMDB", 0, 3}, {"FolderFieldsToRS", 1, 2},
      {"ItemDataToRSData", 1, 2}, {"CreateFieldDefinitionFiles", 0, 2}, {"RepairLinks", 1, 6},
      {"GetItemHistory", 1, 2}, {"SafeItem", 1, 2}, {"WriteFolderDefaults", 0, 1}, {"ReadFolderDefaults", 0, 0},
      {"TranslateText", 1, 1}, {"StripAttachments", 2, 11}, {"Language", 0, 0}, {"AllPublicFoldersPath", 0, 0},
      {"PublicFoldersPath", 0, 0}, {"FavoritesFoldersPath", 0, 0}, {"GetFieldValue", 2, 2},
      {"WriteFieldValue", 3, 3}, {"WriteQVUsers", 1, 2}, {"RemoveMessageForm", 1, 2}, {"AddCachedItem", 1, 1},
      {"ClearCachedItems", 0, 0}, {"LinkMailItems", 1, 2}, {"AddScriptGlobals", 3, 3}, {"GetScriptGlobals", 2, 2},
      {"RenameLanguageFolders", 0, 1}, {"AddLink", 2, 2}, {"RequiredFolder", 1, 2}, {"RemoveDuplicates", 1, 5},
      {"RestoreViewsFromXML", 1, 2}, {"SaveViews2XML", 1, 2},
};

// The members whose part is not built yet, with what each waits for. The
// list shrinks as the subsystems land.
struct TableNotBuiltMember {
  const char* name;
  const char* waitsFor;
};

constexpr TableNotBuiltMember kTableNotBuilt[] = {
      // synchronisation, import and export
      {"RippleFields", "the ripple settings of a folder"},
      {"CreateFieldDefinitionFiles", "the reports' field definition files"},
      {"GetItemHistory", "the history recordset of an item"},
};

const TableNotBuiltMember* TableNotBuiltOf(const std::string& name) {
  for (const auto& m : kTableNotBuilt) {
    if (name == m.name) return &m;
  }
  return nullptr;
}

// The members that need no session, which an instance that outlives its
// session goes on answering.
constexpr std::string_view kTableSessionFree[] = {"SortDelimitedString", "JoinArray", "SplitString", "IsLike",
                                                 "IsRunning"};

bool TableSessionFree(std::string_view name) {
  return std::find(std::begin(kTableSessionFree), std::end(kTableSessionFree), name) != std::end(kTableSessionFree);
}

// The error a call with `count` empty arguments raises; nullopt when it
// raised none.
std::optional<AutomationError> TableCallWith(const Variant& client, const std::string& name, std::size_t count) {
  return CaughtError([&] { CallMember(client, name, Args(count, Variant())); });
}

using ClientObjectTableTest = test::AddinSessionTest;

TEST_F(ClientObjectTableTest, TheTablesListTheInterfaceOnceEachInItsOrder) {
  const auto order = client_object::InterfaceOrder();
  ASSERT_EQ(std::size(kTableDeclared), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(kTableDeclared[i].name, order[i]) << i;
  for (const auto& m : kTableNotBuilt) {
    EXPECT_NE(std::find(order.begin(), order.end(), std::string_view(m.name)), order.end()) << m.name;
  }
  const std::vector<std::string> names = addin->Client()->Members().Names();
  ASSERT_GE(names.size(), order.size());
  EXPECT_TRUE(std::equal(order.begin(), order.end(), names.begin())) << "the interface's members first, in order";
}

// Every name answers: a member that is built checks its arguments before
// it does anything (one more than it takes, or one fewer than it needs,
// raises 450 naming it); a member not built yet raises 91 naming itself and
// what it waits for, whatever it is given. No name raises 438.
TEST_F(ClientObjectTableTest, EveryNameOfTheInterfaceAnswersWithItsArgumentCount) {
  const Variant client(ObjectPtr(addin->Client()));
  for (const TableDeclaredMember& m : kTableDeclared) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(HasMember(client, m.name));
    if (const TableNotBuiltMember* missing = TableNotBuiltOf(m.name)) {
      for (std::size_t count : {m.min, m.max}) {
        const auto raised = TableCallWith(client, m.name, count);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->Number(), err::ObjectNotSet);
        EXPECT_EQ(raised->Description(),
                  std::string("ClientObject.") + m.name + " (" + missing->waitsFor + ") is not built yet");
      }
      continue;
    }
    const auto tooMany = TableCallWith(client, m.name, m.max + 1);
    ASSERT_TRUE(tooMany) << "takes more than " << m.max;
    EXPECT_EQ(tooMany->Number(), err::WrongArguments) << tooMany->Description();
    if (m.min > 0) {
      const auto tooFew = TableCallWith(client, m.name, m.min - 1);
      ASSERT_TRUE(tooFew) << "needs fewer than " << m.min;
      EXPECT_EQ(tooFew->Number(), err::WrongArguments) << tooFew->Description();
    }
  }
}

// After the session ends, a ClientObject still held - the global one, one
// another program made through the ProgID - answers every member with 91
// (but for the few that need no session), where it used to lose members
// (438).
TEST_F(ClientObjectTableTest, AClientObjectKeptAfterItsSessionEndsRaises91ForEveryMember) {
  const Variant global(ObjectPtr(addin->Client()));
  const Variant made(CreateObject(kClientObjectProgId));
  ASSERT_TRUE(HasMember(made, "GetFolderByAlias"));
  addin.reset();

  for (const Variant& kept : {global, made}) {
    for (const TableDeclaredMember& m : kTableDeclared) {
      SCOPED_TRACE(m.name);
      if (TableSessionFree(m.name)) continue;
      const auto raised = TableCallWith(kept, m.name, m.min);
      ASSERT_TRUE(raised);
      EXPECT_EQ(raised->Number(), err::ObjectNotSet);
      EXPECT_EQ(raised->Description(), "The Quorvel session of this ClientObject has ended");
    }
    EXPECT_FALSE(CallMember(kept, "IsRunning").ToBool());
    EXPECT_EQ(CallMember(kept, "SortDelimitedString", {Variant("b;a")}).Text(), "a;b");
  }
  EXPECT_EQ(ErrorNumberOf([] { CreateObject(kClientObjectProgId); }), err::CannotCreateObject)
      << "no session serves the class any more";
}

// Two sessions, one after another or one within the other's life, each
// answer with their own table: the end of one neither strips the other's
// instances nor reaches them.
TEST_F(ClientObjectTableTest, TwoSessionsDoNotDisturbEachOthersTables) {
  const Variant first(ObjectPtr(addin->Client()));
  auto otherStore = mapi::testing::StoreBuilder().Build();
  auto otherClient = outlook::Session::Create(otherStore.profile);
  Variant second;
  {
    AddinSession another(otherClient->App());
    second = Variant(ObjectPtr(another.Client()));
    ASSERT_NE(first.AsObject(), second.AsObject());
    EXPECT_NE(&first.AsObject()->Members(), &second.AsObject()->Members()) << "a table of each session's own";
  }
  // The first session runs on: its members are all there and reach it
  // (a wrong count is checked, not 91 or 438).
  for (const char* name : {"LinkUsers", "GetFolderByAlias", "GetInfoStoreFromID", "CreateAssociationItem"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { CallMember(first, name, Args(9, Variant())); }), err::WrongArguments);
    EXPECT_EQ(ErrorNumberOf([&] { CallMember(second, name); }), err::ObjectNotSet) << "the second has ended";
  }
  const Variant made(CreateObject(kClientObjectProgId));
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(made, "LinkUsers", Args(9, Variant())); }), err::WrongArguments)
      << "the class is served by the first session again";

  // A session that starts after the first has ended has a table of its
  // own, and the first session's instances stay ended.
  addin.reset();
  AddinSession later(otherClient->App());
  const Variant third(ObjectPtr(later.Client()));
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(third, "LinkUsers", Args(9, Variant())); }), err::WrongArguments);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(first, "LinkUsers", Args(9, Variant())); }), err::ObjectNotSet);
  EXPECT_EQ(ErrorNumberOf([&] { CallMember(made, "LinkUsers"); }), err::ObjectNotSet);
}

// Every member called on a session the client started, as a form's script
// calls it, with as few arguments as it takes, all of them empty: a member
// not built yet raises 91 naming itself and what it waits for; every other
// answers or raises an error of its own work, never 438 (no such member) and
// never "not built yet". Boxes a member shows for its empty arguments are
// closed.
using StartedClientObjectTableTest = test::StartedSessionTest;

TEST_F(StartedClientObjectTableTest, EveryMemberAnswersOnAStartedSession) {
  env.User().ExpectBox("*").Always().PressDefault();
  for (const TableDeclaredMember& m : kTableDeclared) {
    SCOPED_TRACE(m.name);
    const auto raised = TableCallWith(clientObject, m.name, m.min);
    if (const TableNotBuiltMember* missing = TableNotBuiltOf(m.name)) {
      ASSERT_TRUE(raised) << "a member not built yet answered";
      EXPECT_EQ(raised->Number(), err::ObjectNotSet);
      EXPECT_EQ(raised->Description(),
                std::string("ClientObject.") + m.name + " (" + missing->waitsFor + ") is not built yet");
      continue;
    }
    if (!raised) continue;
    EXPECT_NE(raised->Number(), err::NoSuchMember) << raised->Description();
    EXPECT_EQ(raised->Description().find("not built yet"), std::string::npos) << raised->Description();
    EXPECT_EQ(raised->Description().find("not connected yet"), std::string::npos) << raised->Description();
  }
  EXPECT_TRUE(CallMember(clientObject, "IsRunning").ToBool()) << "the session runs on";
}

}  // namespace
}  // namespace qv::session
