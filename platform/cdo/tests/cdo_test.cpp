#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/automation/try.h"

namespace qv::cdo {
namespace {

using mapi::testing::AddMessage;
namespace tags = mapi::tags;

Variant Call(const Variant& target, std::string_view name, Args args = {}) { return CallMember(target, name, std::move(args)); }
Variant Get(const Variant& target, std::string_view name, Args args = {}) { return GetMember(target, name, std::move(args)); }

class Cdo : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgIds(f.profile);
    session = Variant(CreateObject("MAPI.Session"));
    Call(session, "Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
  }
  void TearDown() override { ProgIdRegistry::Instance().Unregister("MAPI.Session"); }
  Variant Folder(const mapi::FolderPtr& folder) {
    return Call(session, "GetFolder", {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }

  mapi::testing::StoreFixture f = mapi::testing::StoreBuilder().Build();
  Variant session;
};

TEST_F(Cdo, SessionReachesStoresFoldersAndDefaultFolders) {
  EXPECT_EQ(TypeNameOf(session), "Session");
  Variant stores = Get(session, "InfoStores");
  EXPECT_EQ(Get(stores, "Count").ToLong(), 3);
  Variant pub = Get(session, "InfoStores", {Variant("Public Folders")});
  EXPECT_EQ(Get(pub, "ProviderName").ToString(), "Microsoft Exchange Server");
  EXPECT_EQ(Get(Get(pub, "RootFolder"), "Name").ToString(), "IPM_SUBTREE");
  EXPECT_EQ(Get(Get(pub, "Fields", {Variant::Long(tags::PR_IPM_PUBLIC_FOLDERS_ENTRYID)}), "Value").ToString(),
            mapi::ToHex(f.publicStore->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->EntryId()));
  EXPECT_EQ(Get(Call(session, "GetInfoStore"), "Name").ToString(), f.mailbox->DisplayName());
  Variant byId = Call(session, "GetInfoStore", {Variant(mapi::ToHex(f.file->EntryId()))});
  EXPECT_EQ(Get(Get(byId, "RootFolder"), "Name").ToString(), "Top of Personal Folders");
  struct Case {
    int cdo;
    const char* name;
  };
  const Case cases[] = {{0, "Calendar"}, {1, "Inbox"}, {2, "Outbox"}, {3, "Sent Items"}, {4, "Deleted Items"},
                        {5, "Contacts"}, {6, "Journal"}, {7, "Notes"}, {8, "Tasks"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Get(Call(session, "GetDefaultFolder", {Variant::Long(c.cdo)}), "Name").ToString(), c.name);
  }
  EXPECT_EQ(ErrorNumberOf([&] { Call(session, "GetDefaultFolder", {Variant::Long(9)}); }), mapi::err::INVALID_PARAMETER);
  EXPECT_EQ(Get(Get(session, "CurrentUser"), "Name").ToString(), "Alice Example");
}

TEST_F(Cdo, BadInputRaisesTheRealErrors) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t number;
  };
  mapi::Bytes unknown = f.online->EntryId();
  unknown[40] ^= 0x3C;
  const std::vector<Case> cases = {
      {"malformed id", [&] { Call(session, "GetMessage", {Variant("XYZ")}); }, mapi::err::INVALID_ENTRYID},
      {"unknown id", [&] { Call(session, "GetFolder", {Variant(mapi::ToHex(unknown))}); }, mapi::err::NOT_FOUND},
      {"unknown store", [&] { Call(session, "GetInfoStore", {Variant("00112233")}); }, mapi::err::NOT_FOUND},
      {"store by name", [&] { Get(session, "InfoStores", {Variant("No Such Store")}); }, mapi::err::NOT_FOUND},
      {"tag beyond 32 bits", [&] { Get(Folder(f.online), "Fields", {Variant(1e12)}); }, mapi::err::INVALID_PARAMETER},
      {"missing field", [&] { Get(Folder(f.online), "Fields", {Variant::Long(0x1000001E)}); }, mapi::err::NOT_FOUND},
      {"wrong type", [&] {
         Variant m = Call(Get(Folder(f.online), "Messages"), "Add");
         Call(Get(m, "Fields"), "Add", {Variant::Long(0x66000003), Variant("not a number")});
       }, qv::err::TypeMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;
  Call(session, "Logoff");
  EXPECT_EQ(ErrorNumberOf([&] { Get(session, "InfoStores"); }), mapi::err::NOT_INITIALIZED);
}

TEST_F(Cdo, FieldsByTagByNameAndByPropertySet) {
  Variant messages = Get(Folder(f.online), "Messages");
  Variant m = Call(messages, "Add", {Variant("Acme"), Variant("body text")});
  Variant fields = Get(m, "Fields");
  Call(fields, "Add", {Variant("qvLinks"), Variant::Long(8), Variant("K1;K2;")});
  Call(fields, "Add", {Variant("qvCount"), Variant::Long(3), Variant::Long(7)});
  Call(fields, "Add", {Variant("qvFlag"), Variant::Long(11), Variant(true)});
  Call(fields, "Add", {Variant("qvList"), Variant::Long(8204), Variant::MakeArray({Variant("a"), Variant("b")})});
  Call(fields, "Add", {Variant("0x8083"), Variant::Long(8), Variant("a@b.test"),
                       Variant("0420060000000000C000000000000046")});
  Call(m, "Update");

  mapi::MessagePtr stored = f.publicStore->OpenMessage(mapi::FromHexId(Get(m, "ID").ToString()));
  Variant again = Call(session, "GetMessage", {Get(m, "ID"), Get(m, "StoreID")});
  struct Case {
    Args key;
    const char* expected;
    int type;
  };
  const std::vector<Case> cases = {
      {{Variant::Long(tags::PR_SUBJECT)}, "Acme", 8},
      {{Variant("3604510")}, "Acme", 8},
      {{Variant("qvlinks")}, "K1;K2;", 8},
      {{Variant("{00020329-0000-0000-C000-000000000046}qvLinks")}, "K1;K2;", 8},
      {{Variant("qvCount")}, "7", 3},
      {{Variant("qvFlag")}, "True", 11},
      {{Variant("0x8083{0420060000000000C000000000000046}")}, "a@b.test", 8},
      {{Variant("{0420060000000000C000000000000046}0x8083")}, "a@b.test", 8},
      {{Variant::Long(tags::PR_SEARCH_KEY)}, nullptr, 65},
  };
  for (const auto& c : cases) {
    Variant field = Get(again, "Fields", c.key);
    EXPECT_EQ(Get(field, "Type").ToLong(), c.type) << c.key[0].ToString();
    if (c.expected) {
      EXPECT_EQ(Get(field, "Value").ToString(), c.expected) << c.key[0].ToString();
    }
  }
  // Binary reads as the upper-case hex of the bytes.
  EXPECT_EQ(Get(Get(again, "Fields", {Variant::Long(tags::PR_SEARCH_KEY)}), "Value").ToString(),
            mapi::ToHex(stored->SearchKey()));
  Variant list = Get(Get(again, "Fields", {Variant("qvList")}), "Value");
  ASSERT_TRUE(list.IsArray());
  EXPECT_EQ(list.AsArray().data[1].ToString(), "b");
  EXPECT_EQ(Get(Get(again, "Fields", {Variant("qvList")}), "Type").ToLong(), 8200);
  // Writing a field by name through the default member, then reading it from the store.
  LetMember(Get(again, "Fields", {Variant("qvLinks")}), "Value", Variant("K9;"));
  Call(again, "Update");
  mapi::PropTag links = f.publicStore->TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvLinks"),
                                             mapi::PT_STRING8, false);
  EXPECT_EQ(f.publicStore->OpenMessage(stored->EntryId())->GetOrThrow(links).Str(), "K9;");
}

TEST_F(Cdo, UpdateCopyMoveAndDelete) {
  Variant m = Call(Get(Folder(f.online), "Messages"), "Add", {Variant("Original")});
  EXPECT_EQ(Get(m, "ID").ToString(), "");  // no ID before the first save
  Call(m, "Update");
  std::string id = Get(m, "ID").ToString();
  EXPECT_GT(id.size(), 48u);
  mapi::FolderPtr dest = f.System("Companies");
  Variant copy = Call(m, "CopyTo", {Variant(mapi::ToHex(dest->EntryId()))});
  EXPECT_EQ(dest->ContentCount(), 0);  // the copy lands on Update
  Call(copy, "Update");
  EXPECT_EQ(dest->ContentCount(), 1);
  EXPECT_EQ(Get(Get(copy, "Fields", {Variant::Long(tags::PR_SEARCH_KEY)}), "Value").ToString(),
            Get(Get(m, "Fields", {Variant::Long(tags::PR_SEARCH_KEY)}), "Value").ToString());
  Variant moved = Call(m, "MoveTo", {Variant(mapi::ToHex(dest->EntryId())), Variant(mapi::ToHex(f.publicStore->EntryId()))});
  EXPECT_EQ(Get(moved, "FolderID").ToString(), mapi::ToHex(dest->EntryId()));
  EXPECT_EQ(ErrorNumberOf([&] { Get(m, "Subject"); }), mapi::err::OBJECT_DELETED);
  Call(moved, "Delete");
  EXPECT_EQ(dest->ContentCount(), 1);
  EXPECT_EQ(dest->DeletedIds().size(), 1u);
  // A stale object's save meets the newer one.
  Variant a = Call(session, "GetMessage", {Get(copy, "ID")});
  Variant b = Call(session, "GetMessage", {Get(copy, "ID")});
  LetMember(a, "Subject", Variant("first"));
  Call(a, "Update");
  LetMember(b, "Subject", Variant("second"));
  EXPECT_EQ(ErrorNumberOf([&] { Call(b, "Update"); }), mapi::err::OBJECT_CHANGED);
}

TEST_F(Cdo, MessageFilterSelectsAsCdoDoes) {
  mapi::FolderPtr contacts = f.System("Contacts");
  std::vector<mapi::MessagePtr> made;
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"Alpha", "K1;K2;"}, {"Beta", "k2;"}, {"Gamma", "K3;"}, {"O'Brien \"Ltd\"", "K4;"}};
  for (const auto& [subject, links] : rows) {
    mapi::MessagePtr m = contacts->CreateMessage();
    m->Set(tags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->Set(tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
    mapi::testing::SetUserProperty(*m, "qvLinks", links);
    m->SaveChanges();
    made.push_back(m);
  }
  struct Case {
    const char* what;
    std::function<void(Variant&)> setup;
    long count;
  };
  const std::vector<Case> cases = {
      {"no filter", [](Variant&) {}, 4},
      {"named text is a substring without case",
       [](Variant& flt) { Call(Get(flt, "Fields"), "Add", {Variant("qvLinks"), Variant::Long(8), Variant("K2;")}); }, 2},
      {"subject with quotes", [](Variant& flt) { LetMember(flt, "Subject", Variant("o'brien \"ltd")); }, 1},
      {"binary search key as hex",
       [&](Variant& flt) {
         Call(Get(flt, "Fields"), "Add", {Variant::Long(tags::PR_SEARCH_KEY), Variant(mapi::ToHex(made[2]->SearchKey()))});
       }, 1},
      {"message class", [](Variant& flt) { LetMember(flt, "Type", Variant("ipm.contact")); }, 4},
      {"unknown named property matches nothing",
       [](Variant& flt) { Call(Get(flt, "Fields"), "Add", {Variant("qvNever"), Variant::Long(8), Variant("x")}); }, 0},
      {"not", [](Variant& flt) {
         LetMember(flt, "Subject", Variant("alpha"));
         LetMember(flt, "Not", Variant(true));
       }, 3},
      {"or", [](Variant& flt) {
         LetMember(flt, "Subject", Variant("alpha"));
         Call(Get(flt, "Fields"), "Add", {Variant("qvLinks"), Variant::Long(8), Variant("K3")});
         LetMember(flt, "Or", Variant(true));
       }, 2},
      {"read ones (Unread False)", [](Variant& flt) { LetMember(flt, "Unread", Variant(false)); }, 4},
  };
  for (const auto& c : cases) {
    Variant messages = Get(Folder(contacts), "Messages");
    Variant flt = Get(messages, "Filter");
    c.setup(flt);
    EXPECT_EQ(Get(messages, "Count").ToLong(), c.count) << c.what;
    long walked = 0;
    for (Variant m = Call(messages, "GetFirst"); !m.IsNothing(); m = Call(messages, "GetNext")) ++walked;
    EXPECT_EQ(walked, c.count) << c.what;
  }
}

TEST_F(Cdo, HiddenMessagesAreTheAssociatedContents) {
  Variant hidden = Get(Folder(f.root), "HiddenMessages");
  EXPECT_EQ(Get(hidden, "Count").ToLong(), 1);
  EXPECT_EQ(Get(Call(hidden, "Item", {Variant::Long(1)}), "Subject").ToString(), "IPM.Note.Quorvel");
  Variant added = Call(hidden, "Add", {Variant("Sync"), Variant(), Variant("IPM.Quorvel.Sync")});
  Call(added, "Update");
  EXPECT_EQ(Get(hidden, "Count").ToLong(), 2);  // the collection sees its own additions
  EXPECT_EQ(f.root->ContentCount(true), 2);
  EXPECT_EQ(f.root->ContentCount(false), 0);
  Variant flt = Get(hidden, "Filter");
  LetMember(flt, "Type", Variant("IPM.Quorvel.FolderLocation"));
  EXPECT_EQ(Get(hidden, "Count").ToLong(), 1);
  EXPECT_EQ(Get(Get(Folder(f.root), "Folders"), "Count").ToLong(), 12);
  EXPECT_EQ(Get(Call(Get(Folder(f.root), "Folders"), "Item", {Variant("system")}), "Name").ToString(), "System");
}

TEST_F(Cdo, AttachmentsAndRecipients) {
  mapi::testing::TempDir dir;
  Variant m = Call(Get(Folder(f.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)), "Messages"), "Add", {Variant("mail")});
  Variant recips = Get(m, "Recipients");
  Call(recips, "Add", {Variant("bob")});
  Call(recips, "Add", {Variant(""), Variant("SMTP:someone@example.org"), Variant::Long(CdoCc)});
  EXPECT_FALSE(Get(recips, "Resolved").ToBool());
  Call(recips, "Resolve");
  EXPECT_TRUE(Get(recips, "Resolved").ToBool());
  Variant bob = Call(recips, "Item", {Variant::Long(1)});
  EXPECT_EQ(Get(bob, "Name").ToString(), "Bob Builder");
  EXPECT_EQ(Get(bob, "Address").ToString(), "EX:/o=Quorvel/ou=First Site/cn=Recipients/cn=bob");
  EXPECT_EQ(Get(Get(Get(bob, "AddressEntry"), "Fields", {Variant::Long(tags::PR_SMTP_ADDRESS)}), "Value").ToString(),
            "bob@quorvel.test");
  Call(recips, "Add", {Variant("Bo")});  // "Bo" fits Bob Builder and Bobby Tables
  EXPECT_EQ(ErrorNumberOf([&] { Call(recips, "Resolve"); }), mapi::err::AMBIGUOUS_RECIP);
  Call(Call(recips, "Item", {Variant::Long(3)}), "Delete");

  std::string path = dir.File("data.bin");
  { std::ofstream(path, std::ios::binary) << "payload"; }
  Variant att = Call(Get(m, "Attachments"), "Add", {Variant("data.bin"), Variant::Long(0), Variant::Long(CdoFileData), Variant(path)});
  EXPECT_EQ(Get(att, "Type").ToLong(), CdoFileData);
  Call(m, "Update");
  Variant again = Call(session, "GetMessage", {Get(m, "ID")});
  EXPECT_EQ(Get(Get(again, "Recipients"), "Count").ToLong(), 2);
  Variant stored = Get(again, "Attachments", {Variant::Long(1)});
  EXPECT_EQ(Get(stored, "Name").ToString(), "data.bin");
  Call(stored, "WriteToFile", {Variant(dir.File("out.bin"))});
  std::ifstream in(dir.File("out.bin"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "payload");
}

TEST_F(Cdo, AddressListsAndDistributionLists) {
  mapi::AddressEntry team;
  team.name = "Sales Team";
  team.type = "EX";
  team.address = "/o=Quorvel/ou=First Site/cn=Recipients/cn=sales";
  team.isList = true;
  team.members = {"bob@quorvel.test", "carol"};
  f.profile->Book().Add(team);
  Variant gal = Get(session, "AddressLists", {Variant("Global Address List")});
  Variant entries = Get(gal, "AddressEntries");
  EXPECT_EQ(Get(entries, "Count").ToLong(), 5);
  Variant list = Call(entries, "Item", {Variant("sales team")});
  Variant members = Get(list, "Members");
  ASSERT_EQ(Get(members, "Count").ToLong(), 2);
  EXPECT_EQ(Get(Call(members, "Item", {Variant::Long(2)}), "Name").ToString(), "Carol Jones");
  Variant again = Call(session, "GetAddressEntry", {Get(list, "ID")});
  EXPECT_EQ(Get(again, "Name").ToString(), "Sales Team");
  EXPECT_TRUE(Get(Get(session, "CurrentUser"), "Members").IsNothing());
  EXPECT_EQ(ErrorNumberOf([&] { Get(session, "AddressLists", {Variant("Other List")}); }), mapi::err::NOT_FOUND);
}

TEST_F(Cdo, APropertyWrittenThroughTheStoreIsReadThroughCdoAndBack) {
  mapi::MessagePtr m = f.online->CreateMessage();
  mapi::testing::SetUserProperty(*m, "qvSearchKey", "ABC");
  m->Set(tags::PR_SUBJECT, mapi::PropValue::String("via store"));
  m->SaveChanges();
  Variant cdoMsg = Call(session, "GetMessage", {Variant(mapi::ToHex(m->EntryId()))});
  EXPECT_EQ(Get(Get(cdoMsg, "Fields", {Variant("qvSearchKey")}), "Value").ToString(), "ABC");
  LetMember(Get(cdoMsg, "Fields", {Variant("qvSearchKey")}), "Value", Variant("DEF"));
  Call(cdoMsg, "Update");
  m->Revert();
  mapi::PropTag tag = f.publicStore->TagFromName(mapi::NamedProp::Name(mapi::psets::PS_PUBLIC_STRINGS, "qvSearchKey"),
                                           mapi::PT_STRING8, false);
  EXPECT_EQ(m->GetOrThrow(tag).Str(), "DEF");
}

}  // namespace
}  // namespace qv::cdo

namespace qv::cdo {
namespace {

// A Messages collection held while another program commits to the same
// store file (a public store users share) lists what that program added.
TEST(CdoOnASharedStore, AHeldMessagesCollectionSeesAnotherProgramsCommits) {
  mapi::testing::TempDir dir;
  const std::string shared = dir.File("public.qvstore");
  auto profile = mapi::Profile::OpenDirectory(dir.File("profile"), {}, true, shared);
  RegisterProgIds(profile);
  Variant session(CreateObject("MAPI.Session"));
  CallMember(session, "Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
  auto folder = profile->PublicStore()->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
  Variant messages = GetMember(CallMember(session, "GetFolder", {Variant(mapi::ToHex(folder->EntryId())),
                                                                 Variant(mapi::ToHex(profile->PublicStore()->EntryId()))}),
                               "Messages");
  EXPECT_EQ(GetMember(messages, "Count").ToLong(), 0);
  auto other = mapi::Store::Open(shared);
  AddMessage(*other->OpenFolder(folder->EntryId()), "from the other program");
  EXPECT_EQ(GetMember(messages, "Count").ToLong(), 1);
  EXPECT_EQ(GetMember(CallMember(messages, "Item", {Variant::Long(1)}), "Subject").ToString(), "from the other program");
  ProgIdRegistry::Instance().Unregister("MAPI.Session");
}

}  // namespace
}  // namespace qv::cdo
