/*
 * Exercises a message store from the outside: the cases write messages, folders, attachments and
 * recipients, then read many of them back through newly opened objects or a second connection, so
 * that what was stored is judged and not just what an object still holds. SetUp makes a mailbox
 * and finds its Inbox for the backing under test. Failed saves and moves are staged through the
 * mailbox's fault hook, which a case clears with nullptr before it reads back or tries again. The
 * StoreFiles and StoreCopy cases take no backing and make their own stores.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/clock.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/store_backings.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/automation/try.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::StoreBuilder;
using testing::TempDir;

// The store's cases run against a mailbox in memory, in a file and on the
// server; the profile, its address book and its public store are the
// builder's, in memory.
class StoreTest : public ::testing::TestWithParam<testing::Backing> {
 protected:
  // The skip must come before Create: WhyNot gives a reason when this backing cannot be used here,
  // and GTEST_SKIP returns from SetUp at once. The mailbox and inbox then stay null, which is
  // harmless because gtest does not run the body of a test skipped in SetUp.
  void SetUp() override {
    if (const std::string why = maker.WhyNot(); !why.empty()) GTEST_SKIP() << why;
    mailbox = maker.Create(StoreKind::Mailbox);
    inbox = mailbox->GetDefaultFolder(DefaultFolder::Inbox);
  }

  testing::StoreFixture f = StoreBuilder().Build();
  // Declared before the mailbox and inbox on purpose or not, the order matters: members are
  // destroyed in reverse, so both handles are released before the maker that made the store.
  testing::StoreMaker maker{GetParam()};
  StorePtr mailbox;
  FolderPtr inbox;
};

// The last argument names each run after its backing instead of by index. gtest needs these names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(testing::Backing::Memory, testing::Backing::File, testing::Backing::Server),
                         [](const auto& param_info) { return std::string(testing::BackingName(param_info.param)); });

TEST_P(StoreTest, TypedPropertiesSurviveASaveAndAReopen) {
  // The values sit where a conversion could lose something: negative numbers, 1LL << 40
  // (1099511627776, too wide for 32 bits), a date with a fraction, text with a two-byte UTF-8
  // letter and both kinds of quote, bytes with a leading zero, and empty elements inside
  // multi-valued properties. The reals 3.25 and 45123.75 are exact in binary, so plain equality
  // holds.
  const std::vector<std::pair<PropTag, PropValue>> values = {
      {MakeTag(0x6001, PT_I2), PropValue::Short(-7)},
      {MakeTag(0x6002, PT_LONG), PropValue::Long(123456)},
      {MakeTag(0x6003, PT_I8), PropValue::I8(1LL << 40)},
      {MakeTag(0x6004, PT_BOOLEAN), PropValue::Boolean(true)},
      {MakeTag(0x6005, PT_DOUBLE), PropValue::Double(3.25)},
      {MakeTag(0x6006, PT_CURRENCY), PropValue::Currency(-15000)},
      {MakeTag(0x6007, PT_SYSTIME), PropValue::Systime(Date{45123.75})},
      {MakeTag(0x6008, PT_STRING8), PropValue::String("caf\xC3\xA9 \"quoted\" 'x'")},
      {MakeTag(0x6009, PT_BINARY), PropValue::Binary({0, 1, 2, 255})},
      {MakeTag(0x600A, PT_MV_STRING8), PropValue::MultiString({"a", "", "c"})},
      {MakeTag(0x600B, PT_MV_LONG), PropValue::Multi(PT_LONG, {PropValue::Long(1), PropValue::Long(-2)})},
      {MakeTag(0x600C, PT_MV_BINARY), PropValue::Multi(PT_BINARY, {PropValue::Binary({9}), PropValue::Binary({})})},
  };
  Bytes id;
  {
    // The message object lives only in this block. Just its entry id leaves it, so the checks
    // below cannot read values the writing object still holds.
    MessagePtr m = mailbox->Root()->CreateMessage();
    for (const auto& [tag, v] : values) m->Set(tag, v);
    m->SaveChanges();
    id = m->EntryId();
  }
  // Read back through another connection (the same store in memory).
  StorePtr s = maker.OpenAgain();
  MessagePtr m = s->OpenMessage(id);
  for (const auto& [tag, v] : values) {
    auto got = m->Get(tag);
    ASSERT_TRUE(got) << TagText(tag);
    EXPECT_EQ(*got, v) << TagText(tag);
  }
}

TEST_P(StoreTest, NamedPropertiesMapPerStoreAndIgnoreCaseOfNames) {
  // The last argument says whether an unknown name may be given a new tag. The second call passes
  // false, so it can equal the first only by finding the mapping already made, in spite of the
  // different case.
  PropTag t1 = mailbox->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvSearchKey"), PT_STRING8, true);
  PropTag t2 = mailbox->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "QVSEARCHKEY"), PT_STRING8, false);
  PropTag t3 = mailbox->TagFromName(NamedProp::Id(psets::PSETID_Address, 0x8083), PT_STRING8, true);
  // MAPI keeps property ids from 0x8000 up for named properties, so a mapped name cannot collide
  // with a fixed tag.
  EXPECT_GE(IdOf(t1), 0x8000);
  EXPECT_EQ(t1, t2);
  EXPECT_NE(IdOf(t1), IdOf(t3));
  // Looking up an unmapped name without leave to create answers 0 and is not an error, so callers
  // have to test for it before using the tag.
  EXPECT_EQ(mailbox->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "never"), PT_STRING8, false), 0u);
  auto back = mailbox->NameFromTag(t3);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->set, psets::PSETID_Address);
  EXPECT_EQ(back->Lid(), 0x8083u);
}

TEST_P(StoreTest, HiddenContentsAreSeparateAndOrdered) {
  for (const char* s : {"one", "two", "three"}) AddMessage(*inbox, s, "IPM.Quorvel.Sync", true);
  // One ordinary message beside the three hidden ones shows that neither count nor list mixes the
  // two kinds: Messages(true) has 3 entries while ContentCount(false) is 1.
  AddMessage(*inbox, "visible");
  auto hidden = inbox->Messages(true);
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(hidden[0]->GetString(tags::PR_SUBJECT), "one");
  EXPECT_EQ(hidden[2]->GetString(tags::PR_SUBJECT), "three");
  EXPECT_TRUE(hidden[0]->GetOrThrow(tags::PR_MESSAGE_FLAGS).Int() & MSGFLAG_ASSOCIATED);
  EXPECT_EQ(inbox->ContentCount(false), 1);
  EXPECT_EQ(inbox->GetOrThrow(tags::PR_ASSOC_CONTENT_COUNT).Int(), 3);
}

// A save has to be all or nothing: whichever stage throws, the stored subject, recipients and
// change key must be those of the last good save.
TEST_P(StoreTest, AnInterruptedSaveLeavesTheOldMessageIntact) {
  MessagePtr m = AddMessage(*inbox, "original");
  m->AddRecipient("Bob", "bob@quorvel.test", "SMTP");
  m->SaveChanges();
  const Bytes id = m->EntryId();
  const Bytes changeKey = m->ChangeKey();
  // Each stage starts from the same state, one recipient and the subject "original". The Revert at
  // the end of the pass restores it; without that, the second pass would remove a recipient from
  // an empty list.
  for (const char* stage : {"message.props", "message.children", "message.commit"}) {
    m->Set(tags::PR_SUBJECT, PropValue::String("changed"));
    m->RemoveRecipient(0);
    mailbox->SetFaultHook([&](std::string_view s) {
      if (s == stage) throw std::runtime_error("power cut");
    });
    EXPECT_THROW(m->SaveChanges(), std::runtime_error) << stage;
    // The hook holds a reference to this pass's stage variable, so it is cleared before the pass
    // ends as well as before the store is used again.
    mailbox->SetFaultHook(nullptr);
    MessagePtr stored = mailbox->OpenMessage(id);
    EXPECT_EQ(stored->GetString(tags::PR_SUBJECT), "original") << stage;
    EXPECT_EQ(stored->Recipients().size(), 1u) << stage;
    EXPECT_EQ(stored->ChangeKey(), changeKey) << stage;
    // The object keeps its edits and can save once the fault is gone.
    EXPECT_EQ(m->GetString(tags::PR_SUBJECT), "changed") << stage;
    m->Revert();
    EXPECT_EQ(m->Recipients().size(), 1u);
  }
  // A new message whose first save fails gets no id and leaves nothing behind.
  MessagePtr fresh = inbox->CreateMessage();
  mailbox->SetFaultHook([](std::string_view s) {
    if (s == "message.props") throw std::runtime_error("power cut");
  });
  EXPECT_THROW(fresh->SaveChanges(), std::runtime_error);
  mailbox->SetFaultHook(nullptr);
  EXPECT_TRUE(fresh->EntryId().empty());
  // Only "original" is counted. The retry of the same fresh object then brings the count to 2, so
  // a failed first save does not spoil the object.
  EXPECT_EQ(inbox->ContentCount(), 1);
  fresh->SaveChanges();
  EXPECT_EQ(inbox->ContentCount(), 2);
}

TEST_P(StoreTest, ConcurrentEditsAndDeletedMessagesRaise) {
  MessagePtr m = AddMessage(*inbox, "shared");
  // Another session's copy (another connection, but in memory).
  StorePtr second = maker.OpenAgain();
  // Opened before either side edits, so both objects start from the same version. Theirs is saved
  // first, which leaves ours based on a version that is no longer the stored one.
  MessagePtr other = second->OpenMessage(m->EntryId());
  other->Set(tags::PR_SUBJECT, PropValue::String("theirs"));
  other->SaveChanges();
  m->Set(tags::PR_SUBJECT, PropValue::String("mine"));
  EXPECT_EQ(ErrorNumberOf([&] { m->SaveChanges(); }), err::OBJECT_CHANGED);
  // Force overrides a newer version but not a deletion: the same forced save further down, after
  // the hard delete, raises OBJECT_DELETED and does not bring the message back.
  m->SaveChanges(/*force=*/true);
  EXPECT_EQ(mailbox->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT), "mine");
  // This object is itself out of date by now, since the forced save came after its own, yet a hard
  // delete still goes through.
  other->Delete(DeleteMode::Hard);
  EXPECT_EQ(ErrorNumberOf([&] { m->SaveChanges(true); }), err::OBJECT_DELETED);
  EXPECT_EQ(ErrorNumberOf([&] { mailbox->OpenMessage(m->EntryId()); }), err::NOT_FOUND);
  // The entry id cannot be written by a caller, and GetOrThrow raises NOT_FOUND for a property
  // that was never set, here the body.
  EXPECT_EQ(ErrorNumberOf([&] { m->Set(tags::PR_ENTRYID, PropValue::Binary({1})); }), err::NO_ACCESS);
  EXPECT_EQ(ErrorNumberOf([&] { m->GetOrThrow(tags::PR_BODY); }), err::NOT_FOUND);
}

TEST_P(StoreTest, DeleteModes) {
  FolderPtr bin = mailbox->GetDefaultFolder(DefaultFolder::DeletedItems);
  MessagePtr a = AddMessage(*inbox, "to bin");
  // With no mode given, the message moves to Deleted Items, and the object follows it: its
  // ParentId is already the bin's id without being reopened.
  a->Delete();
  EXPECT_EQ(a->ParentId(), bin->Id());
  a->Delete();  // already in Deleted Items: kept as a recoverable deleted item
  EXPECT_EQ(bin->ContentCount(), 0);
  // An assertion that stops the test, because front() on an empty list is undefined.
  ASSERT_EQ(bin->DeletedIds().size(), 1u);
  bin->Restore(bin->DeletedIds().front());
  EXPECT_EQ(bin->ContentCount(), 1);
  MessagePtr b = AddMessage(*inbox, "gone");
  Bytes id = b->EntryId();
  b->Delete(DeleteMode::Hard);
  EXPECT_EQ(ErrorNumberOf([&] { mailbox->OpenMessage(id); }), err::NOT_FOUND);
  // A hard delete skips both the bin and the recoverable list of the folder it was in.
  EXPECT_TRUE(inbox->DeletedIds().empty());
  // A public store has no Deleted Items: the delete is recoverable in place.
  MessagePtr c = AddMessage(*f.online, "public");
  c->Delete();
  EXPECT_EQ(f.online->DeletedIds().size(), 1u);
}

TEST_P(StoreTest, AFailedMoveLeavesTheMessageWhereItWas) {
  FolderPtr drafts = mailbox->GetDefaultFolder(DefaultFolder::Drafts);
  // The three ways out of a folder share one fault stage, "message.move", so a single hook can
  // refuse them all, the plain Delete included since it is a move into the bin.
  const struct {
    const char* name;
    std::function<void(Message&)> move;
  } cases[] = {
      {"into another folder", [&](Message& m) { m.MoveTo(*drafts); }},
      {"into another store", [&](Message& m) { m.MoveTo(*f.online); }},
      {"into Deleted Items", [](Message& m) { m.Delete(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessagePtr m = AddMessage(*inbox, c.name);
    const Bytes id = m->EntryId();
    mailbox->SetFaultHook([](std::string_view s) {
      // Raised through Fail so that the error carries a number, which must reach the caller
      // unchanged for ErrorNumberOf to return NO_ACCESS.
      if (s == "message.move") Fail(err::NO_ACCESS, "the move was refused");
    });
    EXPECT_EQ(ErrorNumberOf([&] { c.move(*m); }), err::NO_ACCESS);
    mailbox->SetFaultHook(nullptr);
    // Both views are checked: the object in hand must not claim the new parent, and a fresh open
    // by the old entry id must still find the message in the Inbox.
    EXPECT_EQ(m->ParentId(), inbox->Id());
    EXPECT_EQ(mailbox->OpenMessage(id)->ParentId(), inbox->Id());
    c.move(*m);
    EXPECT_NE(m->ParentId(), inbox->Id()) << "moves once the fault is gone";
  }
}

TEST_P(StoreTest, FolderTreeOperations) {
  FolderPtr root = mailbox->Root();
  FolderPtr a = root->CreateSubfolder("Projects", "IPF.Contact");
  // Sibling names are compared without regard to case. With the third argument true, as in the
  // next call, the clash returns the existing folder and does not raise.
  EXPECT_EQ(ErrorNumberOf([&] { root->CreateSubfolder("projects"); }), err::COLLISION);
  EXPECT_EQ(root->CreateSubfolder("PROJECTS", "", true)->Id(), a->Id());
  AddMessage(*a, "inside");
  AddMessage(*a, "hidden", "IPM.Quorvel.Sync", true);
  FolderPtr copy = a->CopyTo(*root);
  // The copy lands beside its source, where "Projects" is taken, so it gets a numbered name. It
  // carries visible and hidden messages alike and keeps the source's search key, though it is a
  // folder with its own id.
  EXPECT_EQ(copy->Name(), "Projects (2)");
  EXPECT_EQ(copy->ContentCount(false), 1);
  EXPECT_EQ(copy->ContentCount(true), 1);
  EXPECT_EQ(copy->SearchKey(), a->SearchKey());
  EXPECT_EQ(ErrorNumberOf([&] { copy->SetName("projects"); }), err::COLLISION);
  copy->MoveTo(*a);
  EXPECT_EQ(copy->Parent()->Id(), a->Id());
  // The copy now lies inside this folder, so moving the folder into it would cut both off from the
  // root in a loop.
  EXPECT_EQ(ErrorNumberOf([&] { a->MoveTo(*copy); }), err::NO_SUPPORT);
  // Deleting the folder takes the copy below it along, which is why the last check sees
  // OBJECT_DELETED through a handle that was never deleted directly.
  a->Delete();
  EXPECT_EQ(root->FindSubfolder("Projects"), nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { root->Delete(); }), err::NO_ACCESS);
  EXPECT_EQ(ErrorNumberOf([&] { copy->Set(tags::PR_COMMENT, PropValue::String("x")); }), err::OBJECT_DELETED);
}

TEST_P(StoreTest, FolderPropertiesStampTheModificationTime) {
  // The clock is set by a free function and not through the fixture, so it is put back with
  // nullptr at the end for the tests that follow.
  SetClock([] { return Date{45000.0}; });
  FolderPtr a = mailbox->Root()->CreateSubfolder("Timed");
  SetClock([] { return Date{45001.0}; });
  a->Set(tags::PR_COMMENT, PropValue::String("Quorvel"));
  EXPECT_EQ(a->GetOrThrow(tags::PR_CREATION_TIME).Real(), 45000.0);
  EXPECT_EQ(a->GetOrThrow(tags::PR_LAST_MODIFICATION_TIME).Real(), 45001.0);
  // A modification time written by the caller wins over the automatic stamp: the clock still says
  // 45001, yet 45000 is what reads back.
  a->SetProps({{tags::PR_LAST_MODIFICATION_TIME, PropValue::Systime(Date{45000.0})}});
  EXPECT_EQ(a->GetOrThrow(tags::PR_LAST_MODIFICATION_TIME).Real(), 45000.0);
  SetClock(nullptr);
}

TEST_P(StoreTest, APublicFolderNamesTheServerOfItsReplica) {
  auto server = f.root->Get(tags::PR_REPLICA_SERVER);
  ASSERT_TRUE(server.has_value());
  EXPECT_EQ(server->Str(), "QVEXCH01");
  EXPECT_FALSE(inbox->Get(tags::PR_REPLICA_SERVER).has_value()) << "a mailbox folder has no replica";
  EXPECT_FALSE(f.fileRoot->Get(tags::PR_REPLICA_SERVER).has_value());

  // A second public store with another server name shows that the answer comes from the folder's
  // own store and is not one fixed text.
  StoreOptions other;
  other.server = "QVEXCH02";
  StorePtr second = f.profile->CreateStore(StoreKind::Public, other);
  EXPECT_EQ(second->Root()->Get(tags::PR_REPLICA_SERVER)->Str(), "QVEXCH02");
  f.root->Set(tags::PR_REPLICA_SERVER, PropValue::String("QVEXCH09"));
  EXPECT_EQ(f.root->Get(tags::PR_REPLICA_SERVER)->Str(), "QVEXCH09") << "a written value wins";
}

TEST_P(StoreTest, AttachmentsOfEveryKindRoundTripThroughFiles) {
  TempDir dir;
  std::string source = dir.File("note.txt");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded as an attachment.
  std::ofstream(source) << "hello attachment";
  MessagePtr m = inbox->CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String("with attachments"));
  auto byValue = m->CreateAttachment();
  byValue->LoadFromFile(source);
  auto byRef = m->CreateAttachment();
  byRef->LoadFromFile(source, ATTACH_BY_REFERENCE);
  auto embedded = m->CreateAttachment();
  // Passing true makes the embedded message. It is saved before the message that holds it, and the
  // later checks read both from the stored copy.
  MessagePtr inner = embedded->EmbeddedMessage(true);
  inner->Set(tags::PR_SUBJECT, PropValue::String("inner version"));
  inner->SaveChanges();
  m->SaveChanges();

  MessagePtr stored = mailbox->OpenMessage(m->EntryId());
  EXPECT_TRUE(stored->GetOrThrow(tags::PR_HASATTACH).Bool());
  auto atts = stored->Attachments();
  ASSERT_EQ(atts.size(), 3u);
  EXPECT_EQ(atts[0]->Get(tags::PR_DISPLAY_NAME)->Str(), "note.txt");
  EXPECT_EQ(atts[1]->Method(), ATTACH_BY_REFERENCE);
  EXPECT_EQ(atts[2]->Method(), ATTACH_EMBEDDED_MSG);
  EXPECT_EQ(atts[2]->EmbeddedMessage()->GetString(tags::PR_SUBJECT), "inner version");
  EXPECT_EQ(atts[2]->EmbeddedMessage()->SearchKey(), inner->SearchKey());
  // Just the first two hold file data. The one attached by reference must also write out the
  // file's text, not its path; the embedded message is saved as a message file below.
  for (int i = 0; i < 2; ++i) {
    std::string out = dir.File("out" + std::to_string(i) + ".txt");
    atts[static_cast<std::size_t>(i)]->SaveToFile(out);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "hello attachment");
  }
  std::string msgFile = dir.File("$$$1.msg");
  atts[2]->SaveToFile(msgFile);
  atts[2]->SaveToFile(msgFile);  // a second save replaces the file
  MessagePtr loaded = Message::LoadFromFile(msgFile);
  EXPECT_EQ(loaded->GetString(tags::PR_SUBJECT), "inner version");
  EXPECT_EQ(loaded->SearchKey(), inner->SearchKey());
  // Attachments are deleted by their number, not by their position in the list, and the deletion
  // is stored by the save that follows.
  stored->DeleteAttachment(atts[0]->Number());
  stored->SaveChanges();
  EXPECT_EQ(mailbox->OpenMessage(m->EntryId())->Attachments().size(), 2u);
  EXPECT_EQ(ErrorNumberOf([&] { stored->DeleteAttachment(99); }), err::NOT_FOUND);
  EXPECT_EQ(ErrorNumberOf([&] { m->CreateAttachment()->LoadFromFile(dir.File("missing.txt")); }), err::NOT_FOUND);
}

TEST(StoreFiles, AFileThatIsNotOursIsRefusedAndLeftUntouched) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string content;
  };
  // An SQLite database of someone else, a text file, an empty file.
  std::string foreignDb = dir.File("foreign.db");
  {
    // Leaves a real store file on disk. The last check of this test tries to create another at the
    // same path and must get COLLISION, not an overwrite.
    StorePtr probe = Store::Create(dir.File("seed.qvstore"), StoreKind::PersonalFile);
  }
  const Case cases[] = {{"text.pst", "not a store at all"}, {"empty.pst", ""}};
  for (const auto& c : cases) {
    std::string path = dir.File(c.name);
    std::ofstream(path, std::ios::binary) << c.content;
    // Taken after the content is written, so any later change of the time could only come from the
    // refused open. The check for a journal file catches SQLite starting a write there.
    auto before = std::filesystem::last_write_time(path);
    EXPECT_EQ(ErrorNumberOf([&] { Store::Open(path); }), err::CORRUPT_DATA) << c.name;
    std::ifstream in(path, std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, c.content) << c.name;
    EXPECT_EQ(std::filesystem::last_write_time(path), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
  }
  // A real SQLite file that is not a store.
  {
    auto p = Profile::InMemory();
    std::string other = dir.File("other.sqlite");
    // Build it through a store file, then strip our marker so the layout is foreign.
    StorePtr s = Store::Create(other, StoreKind::PersonalFile);
    // The handle is let go before the file's raw bytes are read and rewritten behind SQLite's
    // back.
    s.reset();
    std::string bytes;
    {
      std::ifstream in(other, std::ios::binary);
      bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    auto pos = bytes.find("quorvel-message-store");
    ASSERT_NE(pos, std::string::npos);
    // Seven bytes replace seven ("quorvel" becomes "someone"), so nothing in the file shifts and
    // it remains a readable SQLite database whose marker alone is wrong.
    bytes.replace(pos, 7, "someone");
    std::ofstream(other, std::ios::binary | std::ios::trunc) << bytes;
    auto size = std::filesystem::file_size(other);
    EXPECT_EQ(ErrorNumberOf([&] { p->AttachStoreFile(other); }), err::CORRUPT_DATA);
    EXPECT_EQ(std::filesystem::file_size(other), size);
    EXPECT_TRUE(p->Stores().empty());
  }
  EXPECT_EQ(ErrorNumberOf([&] { Store::Open(dir.File("missing.pst")); }), err::NOT_FOUND);
  EXPECT_EQ(ErrorNumberOf([&] { Store::Create(dir.File("seed.qvstore"), StoreKind::PersonalFile); }), err::COLLISION);
}

TEST(StoreFiles, AProfileDirectoryKeepsItsStoresAndAttachedFiles) {
  TempDir dir;
  std::string extra = dir.File("extra.qvpst");
  Bytes id;
  {
    // Each opening of the profile has its own scope, so the next one has to find its stores from
    // what the directory keeps: two at first, three with the attached file, two again once it is
    // detached.
    auto p = Profile::OpenDirectory(dir.File("profile"));
    ASSERT_EQ(p->Stores().size(), 2u);
    StorePtr file = p->CreateStoreFile(extra);
    EXPECT_EQ(p->AttachStoreFile(extra), file);  // once only
    id = AddMessage(*file->Root(), "kept")->EntryId();
  }
  {
    auto p = Profile::OpenDirectory(dir.File("profile"));
    ASSERT_EQ(p->Stores().size(), 3u);
    EXPECT_EQ(p->OpenMessage(id)->GetString(tags::PR_SUBJECT), "kept");
    p->DetachStore(*p->Stores().back());
  }
  auto p = Profile::OpenDirectory(dir.File("profile"));
  EXPECT_EQ(p->Stores().size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(extra));  // detaching never deletes the file
}

TEST_P(StoreTest, RecipientsKeepTheirAddressEntries) {
  MessagePtr m = inbox->CreateMessage();
  AddressEntry bob = f.profile->Book().Resolve("bob");
  // The reference is used before the next AddRecipient, so nothing depends on it staying valid
  // when the list grows.
  auto& r = m->AddRecipient(bob.name, bob.address, bob.type, MAPI_CC);
  r.Set(tags::PR_ENTRYID, PropValue::Binary(bob.EntryId()));
  m->AddRecipient("x", "x@example.com", "SMTP");
  m->SaveChanges();
  MessagePtr stored = mailbox->OpenMessage(m->EntryId());
  auto& rs = stored->Recipients();
  ASSERT_EQ(rs.size(), 2u);
  EXPECT_EQ(rs[0].Get(tags::PR_RECIPIENT_TYPE)->Int(), MAPI_CC);
  // The stored entry id has to lead back to the same address book entry, which is how a recipient
  // stays tied to the book beyond its name and address text.
  auto entry = f.profile->Book().FindById(rs[0].Get(tags::PR_ENTRYID)->Bin());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->smtp, "bob@quorvel.test");
  // This property was not set above; it follows from adding the recipient with the type SMTP.
  EXPECT_EQ(rs[1].Get(tags::PR_SMTP_ADDRESS)->Str(), "x@example.com");
}

TEST(StoreCopy, AnInMemoryCopyIsTheStoreAsItStoodAndChangesApartFromIt) {
  testing::StoreFixture f = StoreBuilder().Build();
  FolderPtr inbox = f.mailbox->GetDefaultFolder(DefaultFolder::Inbox);
  AddMessage(*inbox, "before the copy");
  StorePtr copy = Store::CopyInMemory(*f.mailbox);
  EXPECT_EQ(copy->EntryId(), f.mailbox->EntryId());
  EXPECT_EQ(copy->Kind(), f.mailbox->Kind());
  EXPECT_EQ(copy->DisplayName(), f.mailbox->DisplayName());
  // The copy keeps the source's entry ids, so an id taken from one opens the matching folder in
  // the other.
  FolderPtr copiedInbox = copy->OpenFolder(inbox->EntryId());
  ASSERT_EQ(copiedInbox->Messages().size(), 1u);
  EXPECT_EQ(copiedInbox->Messages()[0]->GetString(tags::PR_SUBJECT), "before the copy");
  EXPECT_EQ(copy->GetDefaultFolder(DefaultFolder::Inbox)->EntryId(), inbox->EntryId());

  AddMessage(*copiedInbox, "in the copy only");
  copiedInbox->CreateSubfolder("Copy's own", "IPF.Note");
  AddMessage(*inbox, "in the source only");
  // Two on each side: the shared message and the one added there. Writes are made in both
  // directions, so a copy that still shared data with its source would show three.
  EXPECT_EQ(inbox->Messages().size(), 2u);
  EXPECT_EQ(inbox->FindSubfolder("Copy's own"), nullptr);
  std::vector<std::string> subjects;
  for (const auto& m : copiedInbox->Messages()) subjects.push_back(m->GetString(tags::PR_SUBJECT));
  EXPECT_EQ(subjects, (std::vector<std::string>{"before the copy", "in the copy only"}));
}

}  // namespace
}  // namespace qv::mapi
