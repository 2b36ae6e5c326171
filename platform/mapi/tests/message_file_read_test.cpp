// Message files written whole and read into memory: a file read to be
// copied from gives what opening it gives, fails as opening it fails, and is
// never written; a file written leaves nothing beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

// Checks message files from three sides: what a saved file gives back, how unusable files fail,
// and what a store made from the blank image holds. ReadTestContentOf reduces a message to
// comparable values, so one file read through ReadFromFile and through LoadFromFile can be held
// against each other. Raw bytes, the write time and the names found beside the file show whether
// reading touched the disk. The failure cases run both ways of reading on the same path and
// compare the errors.
std::string ReadTestBytes(const std::string& path) { return testing::WholeFile(path); }

// What a test compares of two readings of one file.
struct ReadTestContent {
  std::string subject, body, category;
  Bytes searchKey;
  std::vector<std::string> recipients;
  std::vector<std::string> attachments;
  bool operator==(const ReadTestContent&) const = default;
};

ReadTestContent ReadTestContentOf(Message& m) {
  ReadTestContent c;
  c.subject = m.GetString(tags::PR_SUBJECT);
  c.body = m.GetString(tags::PR_BODY);
  // Passing false looks the name up without creating it; 0 means the message knows no such name,
  // and the category then stays empty.
  const PropTag category = m.NamedTag(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "Hobby"), PT_STRING8, false);
  if (category != 0) c.category = m.GetString(category);
  c.searchKey = m.SearchKey();
  for (const auto& row : m.RecipientRows()) {
    // A row without a name still adds an empty string, so two readings with different numbers of
    // rows never compare equal.
    const auto name = row.Get(tags::PR_DISPLAY_NAME);
    c.recipients.push_back(name ? name->Str() : std::string());
  }
  for (const auto& a : m.Attachments()) {
    const auto name = a->Get(tags::PR_DISPLAY_NAME);
    c.attachments.push_back(name ? name->Str() : std::string());
  }
  return c;
}

// Each suffix is added to the whole file name, as in "ada.msg-wal". The suffixes found are
// returned rather than a flag, so a failed comparison shows which file was left.
std::vector<std::string> ReadTestBeside(const std::string& file) {
  std::vector<std::string> found;
  for (const char* suffix : {"-journal", "-wal", "-shm", ".new", ".saving"}) {
    if (std::filesystem::exists(file + suffix)) found.push_back(suffix);
  }
  return found;
}

TEST(MessageFileRead, AFileReadIntoMemoryHoldsWhatOpeningItGivesAndIsNeverWritten) {
  TempDir dir;
  StorePtr store = Store::Create(":memory:", StoreKind::PersonalFile);
  MessagePtr m = store->Root()->CreateMessage();
  m->Set(tags::PR_MESSAGE_CLASS, PropValue::String("IPM.Contact"));
  m->Set(tags::PR_SUBJECT, PropValue::String("Ada Lovelace"));
  m->Set(tags::PR_BODY, PropValue::String("Met at the engine works."));
  m->Set(m->NamedTag(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "Hobby"), PT_STRING8, true),
         PropValue::String("chess"));
  m->AddRecipient("Bea Link", "bea@example.com", "SMTP");
  AttachmentPtr note = m->CreateAttachment();
  note->Set(tags::PR_DISPLAY_NAME, PropValue::String("notes.txt"));
  note->Set(tags::PR_ATTACH_METHOD, PropValue::Long(ATTACH_BY_VALUE));
  m->SaveChanges();
  const std::string file = dir.File("ada.msg");
  // A log left beside the file by someone else belongs to no message now.
  std::ofstream(file + "-wal", std::ios::binary) << "stale";
  m->SaveAsFile(file);
  EXPECT_EQ(ReadTestBeside(file), std::vector<std::string>{}) << "written whole, with nothing beside it";
  // Taken after the save and before the first read, as the state the later checks compare with.
  // The bytes show changed content; the write time can also show a rewrite with the same content.
  const std::string bytes = ReadTestBytes(file);
  const auto written = std::filesystem::last_write_time(file);

  MessagePtr read = Message::ReadFromFile(file);
  const ReadTestContent fromMemory = ReadTestContentOf(*read);
  EXPECT_EQ(fromMemory.subject, "Ada Lovelace");
  EXPECT_EQ(fromMemory.category, "chess");
  EXPECT_EQ(fromMemory.searchKey, m->SearchKey());
  EXPECT_EQ(fromMemory.recipients, std::vector<std::string>{"Bea Link"});
  EXPECT_EQ(fromMemory.attachments, std::vector<std::string>{"notes.txt"});
  // What is done to the copy read stays in memory.
  read->Set(tags::PR_SUBJECT, PropValue::String("changed in memory"));
  read->SaveChanges();
  // Lets go of the message before the file is compared, so a write made while it is being
  // destroyed would show as well.
  read.reset();
  EXPECT_EQ(ReadTestBytes(file), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  EXPECT_EQ(ReadTestBeside(file), std::vector<std::string>{});

  // Opened only after the checks on the file are done, so nothing that opening does can disturb
  // them. fromMemory was taken before the subject was changed, so equality here also shows that
  // "changed in memory" did not reach the file.
  MessagePtr opened = Message::LoadFromFile(file);
  EXPECT_EQ(ReadTestContentOf(*opened), fromMemory);
}

TEST(MessageFileRead, AFileThatCannotBeOpenedCannotBeReadEitherAndForTheSameReason) {
  TempDir dir;
  const std::string empty = dir.File("empty.msg");
  std::ofstream(empty, std::ios::binary);
  const std::string text = dir.File("text.msg");
  std::ofstream(text, std::ios::binary) << "not a message at all";
  const std::string foreign = dir.File("foreign.msg");
  {
    // A well-formed SQLite database with a table of its own. The enclosing block closes it before
    // the cases read the file.
    sql::Db db(foreign, sql::Db::Mode::Create, {});
    db.Exec("CREATE TABLE contacts(name TEXT)");
  }
  const std::string noMessage = dir.File("no-message.msg");
  {
    StoreOptions o;
    o.defaultFolders = false;
    // The returned store is not kept, so this test holds no reference to it when the file is read.
    Store::Create(noMessage, StoreKind::PersonalFile, o);
  }
  struct Case {
    const char* name;
    std::string path;
    std::int32_t number;
  };
  const Case cases[] = {
      {"a missing file", dir.File("missing.msg"), err::NOT_FOUND},
      {"an empty file", empty, err::CORRUPT_DATA},
      {"a text file", text, err::CORRUPT_DATA},
      {"someone else's database", foreign, err::CORRUPT_DATA},
      {"a store without a message", noMessage, err::CORRUPT_DATA},
  };
  for (const auto& c : cases) {
    const bool existed = std::filesystem::exists(c.path);
    // The missing file has no bytes to compare, so its content is neither read here nor checked
    // after the attempt.
    const std::string before = existed ? ReadTestBytes(c.path) : std::string();
    AutomationError read(0);
    EXPECT_FALSE(Try([&] { Message::ReadFromFile(c.path); }, &read)) << c.name;
    EXPECT_EQ(read.Number(), c.number) << c.name << ": " << read.Description();
    if (existed) {
      EXPECT_EQ(ReadTestBytes(c.path), before) << c.name << ": left as it was";
    }
    AutomationError opened(0);
    EXPECT_FALSE(Try([&] { Message::LoadFromFile(c.path); }, &opened)) << c.name;
    // The number was already held to the expected one for reading, so equality here holds opening
    // to it too. The descriptions must match word for word.
    EXPECT_EQ(read.Number(), opened.Number()) << c.name;
    EXPECT_EQ(read.Description(), opened.Description()) << c.name;
  }
}

std::vector<std::string> ReadTestSchema(Store& store) {
  std::vector<std::string> out;
  // Ordering by name makes the lists independent of the order in which the tables and indexes were
  // created. A row reads like "table contacts: CREATE TABLE contacts(name TEXT)".
  for (sql::Stmt st(store.Db(), "SELECT type, name, sql FROM sqlite_master ORDER BY name"); st.Step();) {
    out.push_back(st.Text(0) + " " + st.Text(1) + ": " + st.Text(2));
  }
  return out;
}

TEST(MessageFileRead, AStoreMadeFromTheBlankImageIsAStoreMadeAnewWithAnIdentityOfItsOwn) {
  StoreOptions o;
  o.defaultFolders = false;
  o.displayName = "Message";
  o.filePath = "/somewhere/ada.msg";
  StorePtr anew = Store::Create(":memory:", StoreKind::PersonalFile, o);
  StorePtr first = Store::CreateFromBlank(StoreKind::PersonalFile, o);
  StorePtr second = Store::CreateFromBlank(StoreKind::PersonalFile, o);
  EXPECT_EQ(ReadTestSchema(*first), ReadTestSchema(*anew));
  // Two empty lists would also be equal, so this keeps the comparison above from passing on
  // nothing.
  EXPECT_FALSE(ReadTestSchema(*first).empty());
  EXPECT_EQ(first->DisplayName(), anew->DisplayName());
  // The path given in the options does not become the store's path: the store lives in memory.
  EXPECT_EQ(first->Path(), ":memory:");
  // Both stores come from the same image with the same options, so identities merely copied from
  // it would be equal here.
  EXPECT_NE(first->ProviderUid(), second->ProviderUid());
  EXPECT_NE(first->EntryId(), second->EntryId());
  EXPECT_EQ(first->Root()->ContentIds(false).size(), 0U);
  // A message saved in one is there, and in it only.
  MessagePtr m = first->Root()->CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String("only in the first"));
  m->SaveChanges();
  EXPECT_EQ(first->Root()->ContentIds(false).size(), 1U);
  // Saving took the first store from 0 messages to 1; the second staying at 0 shows that the two
  // share no rows.
  EXPECT_EQ(second->Root()->ContentIds(false).size(), 0U);
  EXPECT_EQ(first->OpenMessage(m->EntryId())->GetString(tags::PR_SUBJECT), "only in the first");
}

}  // namespace
}  // namespace qv::mapi
