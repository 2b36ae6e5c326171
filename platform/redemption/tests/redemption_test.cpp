#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/source.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/redemption/mapiutils.h"
#include "platform/redemption/redemption.h"
#include "platform/automation/try.h"

namespace qv::redemption {
namespace {

namespace tags = mapi::tags;
using mapi::testing::AddMessage;

Variant Call(const Variant& target, std::string_view name, Args args = {}) { return CallMember(target, name, std::move(args)); }
Variant Get(const Variant& target, std::string_view name, Args args = {}) { return GetMember(target, name, std::move(args)); }
Variant Tag(mapi::PropTag t) { return Variant::Long(t); }

class Redemption : public ::testing::Test {
 protected:
  void SetUp() override {
    cdo::RegisterProgIds(f.profile);
    RegisterProgIds(f.profile);
    session = Variant(CreateObject("MAPI.Session"));
    Call(session, "Logon");
    utils = Variant(CreateObject("Redemption.MAPIUtils"));
    LetMember(utils, "MAPIOBJECT", Get(session, "MAPIOBJECT"));
  }
  void TearDown() override {
    for (const auto& id : ProgIds()) ProgIdRegistry::Instance().Unregister(id);
    ProgIdRegistry::Instance().Unregister("MAPI.Session");
  }
  Variant CdoMessage(const mapi::MessagePtr& m) {
    return Call(session, "GetMessage", {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(m->GetStore()->EntryId()))});
  }
  Variant CdoFolder(const mapi::FolderPtr& folder) {
    return Call(session, "GetFolder", {Variant(mapi::ToHex(folder->EntryId())), Variant(mapi::ToHex(folder->GetStore()->EntryId()))});
  }
  Variant Wrap(const char* progId, const Variant& item) {
    Variant w = Variant(CreateObject(progId));
    LetMember(w, "Item", item);
    return w;
  }

  mapi::testing::StoreFixture f = mapi::testing::StoreBuilder().Build();
  Variant session, utils;
};

TEST_F(Redemption, EveryProgIdCreatesItsClass) {
  for (const auto& id : ProgIds()) {
    Variant o = Variant(CreateObject(id));
    std::string expected = id.substr(std::string("Redemption.").size());
    EXPECT_EQ(TypeNameOf(o), expected) << id;
  }
  ScopedProgId gone("Redemption.MAPIUtils", nullptr);
  EXPECT_EQ(ErrorNumberOf([] { CreateObject("Redemption.MAPIUtils"); }), qv::err::CannotCreateObject);
  EXPECT_EQ(Get(utils, "Version").ToString(), kVersion);
}

TEST_F(Redemption, OnePropertyReadsAndWritesThroughEveryFace) {
  mapi::MessagePtr m = AddMessage(*f.online, "Acme Ltd", "IPM.Contact");
  Variant cdoMsg = CdoMessage(m);
  Variant safe = Wrap("Redemption.SafeContactItem", cdoMsg);
  // Binary values come as byte arrays; HrArrToString makes the hex text CDO shows.
  Variant key = Call(utils, "HrGetOneProp", {safe, Tag(tags::PR_SEARCH_KEY)});
  ASSERT_TRUE(key.IsArray());
  EXPECT_EQ(Call(utils, "HrArrToString", {key}).ToString(), mapi::ToHex(m->SearchKey()));
  EXPECT_EQ(Call(utils, "HrArrToString", {Get(safe, "Fields", {Tag(tags::PR_SEARCH_KEY)})}).ToString(),
            Get(Get(cdoMsg, "Fields", {Tag(tags::PR_SEARCH_KEY)}), "Value").ToString());
  // A user property written here is read through CDO by name and by the store.
  Variant id = Call(utils, "GetIDsFromNames", {cdoMsg, Variant("{00020329-0000-0000-C000-000000000046}"), Variant("qvLinks"), Variant(true)});
  std::int32_t tag = id.ToLong() | 0x1E;
  Call(utils, "HrSetOneProp", {cdoMsg, Variant(tag), Variant("K1;K2;"), Variant(true)});
  Variant fresh = CdoMessage(m);
  EXPECT_EQ(Get(Get(fresh, "Fields", {Variant("qvLinks")}), "Value").ToString(), "K1;K2;");
  m->Revert();
  EXPECT_EQ(m->GetOrThrow(static_cast<mapi::PropTag>(tag)).Str(), "K1;K2;");
  // The same id, again without creating it; a type-less tag reads whatever type is there.
  EXPECT_EQ(Call(utils, "GetIDsFromNames", {fresh, Variant("{00020329-0000-0000-C000-000000000046}"), Variant("QVLINKS"), Variant(false)}).ToLong(),
            id.ToLong());
  EXPECT_EQ(Get(Wrap("Redemption.SafeMailItem", fresh), "Fields", {id}).ToString(), "K1;K2;");
  // Written without saving, a value is visible to the same message only after a save.
  Call(utils, "HrSetOneProp", {fresh, Variant(tag), Variant("K3;"), Variant(false)});
  EXPECT_EQ(Get(Get(CdoMessage(m), "Fields", {Variant("qvLinks")}), "Value").ToString(), "K1;K2;");
}

TEST_F(Redemption, FindOnePropAnswersAsHrGetOnePropWithoutRaising) {
  mapi::MessagePtr m = AddMessage(*f.online, "Acme Ltd", "IPM.Contact");
  Variant cdoMsg = CdoMessage(m);
  auto& direct = dynamic_cast<redemption::MAPIUtils&>(*utils.AsObject());
  for (const mapi::PropTag tag : {tags::PR_SEARCH_KEY, tags::PR_SUBJECT, tags::PR_MESSAGE_CLASS}) {
    const std::optional<Variant> found = direct.FindOneProp(cdoMsg, tag);
    ASSERT_TRUE(found.has_value()) << mapi::TagText(tag);
    const Variant raised = direct.HrGetOneProp(cdoMsg, tag);
    EXPECT_EQ(found->IsArray(), raised.IsArray()) << mapi::TagText(tag);
    EXPECT_EQ(found->IsArray() ? direct.HrArrToString(*found) : found->ToString(),
              raised.IsArray() ? direct.HrArrToString(raised) : raised.ToString())
        << mapi::TagText(tag);
  }
  // A property the message lacks is nothing, where the other read raises.
  EXPECT_FALSE(direct.FindOneProp(cdoMsg, tags::PR_BODY).has_value());
  EXPECT_EQ(ErrorNumberOf([&] { direct.HrGetOneProp(cdoMsg, tags::PR_BODY); }), mapi::err::NOT_FOUND);
  // What is no message or folder still raises.
  EXPECT_EQ(ErrorNumberOf([&] { direct.FindOneProp(Variant("text"), tags::PR_SUBJECT); }),
            mapi::err::INVALID_PARAMETER);
}

TEST_F(Redemption, FindOnePropTextIsHrArrToStringOfHrGetOneProp) {
  mapi::MessagePtr m = AddMessage(*f.online, "Acme Ltd", "IPM.Contact");
  const mapi::PropTag hexText = mapi::MakeTag(0x6a01, mapi::PT_STRING8);
  const mapi::PropTag plainText = mapi::MakeTag(0x6a02, mapi::PT_STRING8);
  m->Set(hexText, mapi::PropValue::String("00ab10"));
  m->Set(plainText, mapi::PropValue::String("not hex"));
  m->SaveChanges();
  auto& direct = dynamic_cast<redemption::MAPIUtils&>(*utils.AsObject());
  // Each face of the message: the CDO message, a safe item, the folder.
  const Variant cdoMsg = CdoMessage(m);
  const Variant safe = Wrap("Redemption.SafeContactItem", cdoMsg);
  for (const Variant& object : {cdoMsg, safe}) {
    for (const mapi::PropTag tag : {tags::PR_SEARCH_KEY, tags::PR_ENTRYID, tags::PR_RECORD_KEY, hexText}) {
      const std::optional<std::string> text = direct.FindOnePropText(object, tag);
      ASSERT_TRUE(text.has_value()) << mapi::TagText(tag);
      EXPECT_EQ(*text, direct.HrArrToString(direct.HrGetOneProp(object, tag))) << mapi::TagText(tag);
      EXPECT_FALSE(text->empty()) << mapi::TagText(tag);
    }
    EXPECT_FALSE(direct.FindOnePropText(object, tags::PR_BODY).has_value()) << "a property the message lacks";
    EXPECT_EQ(ErrorNumberOf([&] { direct.FindOnePropText(object, plainText); }),
              ErrorNumberOf([&] { direct.HrArrToString(direct.HrGetOneProp(object, plainText)); }))
        << "text that is no bytes";
    EXPECT_NE(ErrorNumberOf([&] { direct.FindOnePropText(object, plainText); }), 0);
  }
  EXPECT_EQ(ErrorNumberOf([&] { direct.FindOnePropText(Variant("text"), tags::PR_SUBJECT); }),
            mapi::err::INVALID_PARAMETER);
}

TEST_F(Redemption, BadInputRaisesTheRealErrors) {
  mapi::MessagePtr m = AddMessage(*f.online, "x");
  Variant cdoMsg = CdoMessage(m);
  Variant safe = Variant(CreateObject("Redemption.SafeMailItem"));
  struct Case {
    const char* what;
    std::function<void()> call;
    std::int32_t number;
  };
  const std::vector<Case> cases = {
      {"missing property", [&] { Call(utils, "HrGetOneProp", {cdoMsg, Tag(tags::PR_BODY)}); }, mapi::err::NOT_FOUND},
      {"unmapped name", [&] {
         Call(utils, "GetIDsFromNames", {cdoMsg, Variant("{00020329-0000-0000-C000-000000000046}"), Variant("never"), Variant(false)});
       }, mapi::err::NOT_FOUND},
      {"bad property set", [&] {
         Call(utils, "GetIDsFromNames", {cdoMsg, Variant("{nonsense}"), Variant("x"), Variant(true)});
       }, mapi::err::INVALID_PARAMETER},
      {"not a message", [&] { Call(utils, "HrGetOneProp", {Variant("text"), Tag(tags::PR_SUBJECT)}); }, mapi::err::INVALID_PARAMETER},
      {"item of nothing", [&] { LetMember(safe, "Item", Variant::Nothing()); }, mapi::err::INVALID_PARAMETER},
      {"unbound safe item", [&] { Get(safe, "Fields", {Tag(tags::PR_SUBJECT)}); }, mapi::err::NOT_INITIALIZED},
      {"field by a name", [&] {
         Get(Wrap("Redemption.SafeContactItem", cdoMsg), "Fields", {Variant("0x8083{0420060000000000C000000000000046}")});
       }, mapi::err::INVALID_PARAMETER},
      {"tag beyond 32 bits", [&] { Call(utils, "HrGetOneProp", {cdoMsg, Variant(1e20)}); }, mapi::err::INVALID_PARAMETER},
      {"malformed id", [&] { Call(utils, "GetItemFromID", {Variant("12Z")}); }, mapi::err::INVALID_ENTRYID},
      {"bad array", [&] { Call(utils, "HrArrToString", {Variant("not hex")}); }, qv::err::TypeMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;
  // A property the item lacks reads as Empty through Fields.
  EXPECT_TRUE(Get(Wrap("Redemption.SafeMailItem", cdoMsg), "Fields", {Tag(tags::PR_BODY)}).IsEmpty());
}

TEST_F(Redemption, SafeItemsReadContactFieldsAndPassOtherMembersOn) {
  mapi::MessagePtr m = f.System("Contacts")->CreateMessage();
  m->Set(tags::PR_SUBJECT, mapi::PropValue::String("Carol"));
  mapi::PropTag email = m->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Address, 0x8083), mapi::PT_STRING8, true);
  m->Set(email, mapi::PropValue::String("carol@quorvel.test"));
  m->AddRecipient("Bob Builder", "bob@quorvel.test", "SMTP", mapi::MAPI_TO);
  m->AddRecipient("Carol Jones", "carol@quorvel.test", "SMTP", mapi::MAPI_TO);
  m->SaveChanges();
  Variant safe = Wrap("Redemption.SafeContactItem", CdoMessage(m));
  EXPECT_EQ(Get(safe, "Email1Address").ToString(), "carol@quorvel.test");
  EXPECT_EQ(Get(safe, "FileAs").ToString(), "");
  EXPECT_EQ(Get(safe, "To").ToString(), "Bob Builder; Carol Jones");
  EXPECT_EQ(Get(safe, "Text").ToString(), "");  // CDO's own member, through the bound item
  EXPECT_TRUE(HasMember(safe, "FolderID"));
  EXPECT_FALSE(HasMember(safe, "NoSuchMember"));
  EXPECT_EQ(ErrorNumberOf([&] { Get(safe, "NoSuchMember"); }), qv::err::NoSuchMember);
  LetMember(safe, "FileAs", Variant("Jones, Carol"));
  Call(safe, "Save");
  EXPECT_EQ(Get(Get(CdoMessage(m), "Fields", {Variant("{0420060000000000C000000000000046}0x8005")}), "Value").ToString(),
            "Jones, Carol");
  // A safe item can wrap another safe item or a MessageItem.
  Variant inner = Call(utils, "GetItemFromID", {Variant(mapi::ToHex(m->EntryId()))});
  EXPECT_EQ(TypeNameOf(inner), "MessageItem");
  EXPECT_EQ(Get(Wrap("Redemption.SafeMailItem", inner), "Subject").ToString(), "Carol");
  Variant recips = Get(Wrap("Redemption.SafeMailItem", inner), "Recipients");
  EXPECT_EQ(Get(recips, "Count").ToLong(), 2);
  Variant r = Call(utils, "CreateRecipient", {Variant("carol")});
  EXPECT_FALSE(Get(r, "Resolved").ToBool());
  EXPECT_TRUE(Call(r, "Resolve").ToBool());
  EXPECT_EQ(Get(Get(r, "AddressEntry"), "Type").ToString(), "EX");
}

TEST_F(Redemption, ReadingRecipientsLeavesTheMessageUnmodified) {
  mapi::MessagePtr m = f.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox)->CreateMessage();
  m->Set(tags::PR_SUBJECT, mapi::PropValue::String("Order"));
  m->AddRecipient("Bob Builder", "bob@quorvel.test", "SMTP", mapi::MAPI_TO);
  m->AddRecipient("Carol Jones", "carol@quorvel.test", "SMTP", mapi::MAPI_CC);
  m->SaveChanges();
  Variant item = Call(utils, "GetItemFromID", {Variant(mapi::ToHex(m->EntryId()))});
  Variant safe = Wrap("Redemption.SafeMailItem", item);
  Variant recips = Get(safe, "Recipients");
  EXPECT_EQ(Get(recips, "Count").ToLong(), 2);
  Variant first = Call(recips, "Item", {Variant::Long(1)});
  EXPECT_EQ(Get(first, "Name").ToString(), "Bob Builder");
  EXPECT_EQ(Get(first, "Address").ToString(), "bob@quorvel.test");
  EXPECT_EQ(Get(first, "Type").ToLong(), mapi::MAPI_TO);
  EXPECT_FALSE(Get(first, "Resolved").ToBool());
  EXPECT_TRUE(Get(first, "AddressEntry").IsNothing());
  EXPECT_EQ(Get(safe, "CC").ToString(), "Carol Jones");
  int seen = 0;
  for (const Variant& r : recips.AsObject()->Enumerate()) seen += Get(r, "Name").ToString().empty() ? 0 : 1;
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(mapi::MessageOf(item)->IsModified()) << "reading is no change";
  LetMember(first, "Name", Variant("Bob B."));
  EXPECT_TRUE(mapi::MessageOf(item)->IsModified()) << "writing is";
}

TEST_F(Redemption, MAPIFolderHiddenItemsAndDeletedItems) {
  Variant folder = Variant(CreateObject("Redemption.MAPIFolder"));
  LetMember(folder, "MAPIOBJECT", CdoFolder(f.root));
  Variant hidden = Get(folder, "HiddenItems");
  EXPECT_EQ(Get(hidden, "Count").ToLong(), 1);
  EXPECT_EQ(ErrorNumberOf([&] { Call(hidden, "Item", {Variant::Long(0)}); }), mapi::err::NOT_FOUND);
  Variant marker = Call(hidden, "Item", {Variant("IPM.Note.Quorvel")});
  EXPECT_EQ(Get(marker, "Fields", {Tag(tags::PR_MESSAGE_CLASS)}).ToString(), "IPM.Quorvel.FolderLocation");
  EXPECT_TRUE(Call(hidden, "Item", {Variant("Recent File")}).IsNothing());
  Variant added = Call(hidden, "Add", {Variant("IPM.Quorvel.FolderLocation")});
  LetMember(added, "Subject", Variant("Quorvel Personal"));
  Call(added, "Save");
  EXPECT_EQ(f.root->ContentCount(true), 2);
  EXPECT_EQ(Call(utils, "HrArrToString", {Get(folder, "Fields", {Tag(tags::PR_ENTRYID)})}).ToString(), mapi::ToHex(f.root->EntryId()));
  // Bound through Item to a CDO folder, the same way.
  Variant byItem = Variant(CreateObject("Redemption.MAPIFolder"));
  LetMember(byItem, "Item", CdoFolder(f.cachedCopy));
  EXPECT_EQ(Call(utils, "HrArrToString", {Get(byItem, "Fields", {Tag(tags::PR_ONLINE_ENTRYID)})}).ToString(),
            mapi::ToHex(f.online->EntryId()));
  // Deleted items and their restore.
  mapi::MessagePtr gone = AddMessage(*f.online, "lost");
  mapi::Bytes key = gone->SearchKey();
  gone->Delete();
  LetMember(byItem, "Item", CdoFolder(f.online));
  Variant deleted = Get(byItem, "DeletedItems");
  ASSERT_EQ(Get(deleted, "Count").ToLong(), 1);
  EXPECT_EQ(Call(utils, "HrArrToString", {Get(Call(deleted, "Item", {Variant::Long(1)}), "Fields", {Tag(tags::PR_SEARCH_KEY)})}).ToString(),
            mapi::ToHex(key));
  Call(deleted, "Restore", {Variant::Long(1)});
  EXPECT_EQ(f.online->FindByProperty(tags::PR_SEARCH_KEY, mapi::PropValue::Binary(key)).size(), 1u);
}

TEST_F(Redemption, MAPITableFindsDuplicatesBySortedKey) {
  mapi::FolderPtr folder = f.System("Companies");
  mapi::MessagePtr a = AddMessage(*folder, "A");
  a->CopyTo(*folder);
  a->CopyTo(*folder);
  mapi::MessagePtr b = AddMessage(*folder, "B");
  b->CopyTo(*folder);
  AddMessage(*folder, "C");
  Variant mf = Variant(CreateObject("Redemption.MAPIFolder"));
  LetMember(mf, "Item", CdoFolder(folder));
  Variant table = Variant(CreateObject("Redemption.MAPITable"));
  LetMember(table, "Item", Get(mf, "Items"));
  Call(table, "Sort", {Tag(tags::PR_SEARCH_KEY)});
  LetMember(table, "Columns", Variant::MakeArray({Tag(tags::PR_LONGTERM_ENTRYID_FROM_TABLE), Tag(tags::PR_SEARCH_KEY), Tag(tags::PR_BODY)}));
  long rows = Get(table, "RowCount").ToLong();
  ASSERT_EQ(rows, 6);
  Call(table, "GoToFirst");
  std::string group;
  int duplicates = 0;
  for (long i = 0; i < rows; ++i) {
    Variant row = Call(table, "GetRow");
    ASSERT_TRUE(row.IsArray());
    const auto& cells = row.AsArray().data;
    EXPECT_EQ(cells[2].Type(), VarType::Error);  // a column the item lacks
    std::string k = Call(utils, "HrArrToString", {cells[1]}).ToString();
    if (!group.empty() && k == group) ++duplicates;
    else group = k;
    EXPECT_NO_THROW(Call(utils, "GetItemFromID", {Variant(Call(utils, "HrArrToString", {cells[0]}))}));
  }
  EXPECT_EQ(duplicates, 3);
  EXPECT_TRUE(Call(table, "GetRow").IsEmpty());
}

TEST_F(Redemption, MAPITableFilterWalksEveryMatch) {
  mapi::FolderPtr folder = f.System("Contacts");
  mapi::MessagePtr a = AddMessage(*folder, "A");
  for (int i = 0; i < 2; ++i) a->CopyTo(*folder);
  AddMessage(*folder, "B");
  Variant table = Variant(CreateObject("Redemption.MAPITable"));
  LetMember(table, "Item", Get(CdoFolder(folder), "Messages"));
  Variant flt = Get(table, "Filter");
  Call(flt, "Clear");
  Variant r = Call(flt, "SetKind", {Variant::Long(4)});
  LetMember(r, "ulPropTag", Tag(tags::PR_SEARCH_KEY));
  LetMember(r, "relop", Variant::Long(4));
  LetMember(r, "lpProp", Variant(mapi::ToHex(a->SearchKey())));
  LetMember(table, "Columns", Variant::MakeArray({Tag(tags::PR_ENTRYID)}));
  ASSERT_TRUE(Call(table, "FindFirst", {Variant(true)}).ToBool());
  int found = 0;
  std::string last;
  do {
    Variant row = Call(table, "GetRow");
    if (row.IsEmpty()) break;
    std::string id = Call(utils, "HrArrToString", {row.AsArray().data[0]}).ToString();
    EXPECT_NE(id, last);
    last = id;
    ++found;
  } while (Call(table, "FindNext", {Variant(true)}).ToBool());
  EXPECT_EQ(found, 3);
  // A filter on text compares without regard to case.
  LetMember(r, "ulPropTag", Tag(tags::PR_SUBJECT));
  LetMember(r, "lpProp", Variant("b"));
  ASSERT_TRUE(Call(flt, "FindFirst", {Variant(true)}).ToBool());
  EXPECT_EQ(Call(utils, "HrArrToString", {Call(table, "GetRow").AsArray().data[0]}).ToString().size(), 108u);
  LetMember(r, "lpProp", Variant("none"));
  EXPECT_FALSE(Call(table, "FindFirst", {Variant(true)}).ToBool());
}

TEST_F(Redemption, CurrentUserAndRdoSession) {
  Variant user = Variant(CreateObject("Redemption.SafeCurrentUser"));
  EXPECT_EQ(Get(user, "Name").ToString(), "Alice Example");
  EXPECT_EQ(Get(user, "Address").ToString(), "/o=Quorvel/ou=First Site/cn=Recipients/cn=alice");
  EXPECT_EQ(Get(user, "Fields", {Tag(tags::PR_SMTP_ADDRESS)}).ToString(), "alice@quorvel.test");
  EXPECT_EQ(Get(user, "Fields", {Tag(tags::PR_7BIT_DISPLAY_NAME)}).ToString(), "Alice Example");
  mapi::MessagePtr m = f.System("Contacts")->CreateMessage();
  m->Set(tags::PR_COMPANY_NAME, mapi::PropValue::String("Acme"));
  m->SaveChanges();
  Variant rdo = Variant(CreateObject("Redemption.RDOSession"));
  Call(rdo, "Logon");
  Variant mail = Call(rdo, "GetMessageFromID", {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(f.publicStore->EntryId()))});
  EXPECT_EQ(TypeNameOf(mail), "RDOMail");
  EXPECT_EQ(Get(mail, "CompanyName").ToString(), "Acme");
  Variant inbox = Call(rdo, "GetDefaultFolder", {Variant::Long(6)});
  EXPECT_EQ(Get(inbox, "Name").ToString(), "Inbox");
}

// An item window as far as the safe inspector sees it: a caption to read and
// a title to set, both plain members.
class SafeInspectorWindow : public Object {
 public:
  std::string TypeName() const override { return "Inspector"; }
  const MemberTable& Members() const override {
    static const MemberTable table = [] {
      MemberTable t;
      t.Property<SafeInspectorWindow>(
          "Caption", [](SafeInspectorWindow& w) { return Variant(w.caption); },
          [](SafeInspectorWindow& w, const Variant& v) { w.caption = v.ToString(); });
      return t;
    }();
    return table;
  }
  std::string caption = "Ann Smith - Contact";
};

void SafeInspectorBind(const Variant& safe, const Variant& window) {
  Args none;
  Target(safe).Set("Item", none, window);
}

TEST_F(Redemption, SafeInspectorPassesTheWindowsMembersOn) {
  Variant safe(CreateObject("Redemption.SafeInspector"));
  EXPECT_TRUE(GetMember(safe, "Item").IsNothing());
  EXPECT_EQ(ErrorNumberOf([&] { Get(safe, "Caption"); }), mapi::err::NOT_INITIALIZED) << "no window yet";
  EXPECT_EQ(ErrorNumberOf([&] { SafeInspectorBind(safe, Variant::Nothing()); }), mapi::err::INVALID_PARAMETER);
  EXPECT_EQ(ErrorNumberOf([&] { SafeInspectorBind(safe, Variant("window")); }), mapi::err::INVALID_PARAMETER);

  auto window = std::make_shared<SafeInspectorWindow>();
  SafeInspectorBind(safe, Variant(ObjectPtr(window)));
  EXPECT_EQ(GetMember(safe, "Item").AsObject(), ObjectPtr(window));
  EXPECT_EQ(Get(safe, "Caption").ToString(), "Ann Smith - Contact");
  LetMember(safe, "Caption", Variant("Bob - Contact"));
  EXPECT_EQ(window->caption, "Bob - Contact");
  EXPECT_TRUE(HasMember(safe, "Caption"));
  EXPECT_FALSE(HasMember(safe, "CommandBars")) << "only what the window has";
  EXPECT_EQ(ErrorNumberOf([&] { Get(safe, "CommandBars"); }), qv::err::NoSuchMember);
}

}  // namespace
}  // namespace qv::redemption
