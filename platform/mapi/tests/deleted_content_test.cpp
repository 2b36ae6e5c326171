// What leaves a store does not stay readable in its file: once a removed
// attachment, a deleted message or a replaced large value has been
// committed and copied from the log into the file, none of its bytes is in
// the file's pages, free or not, whether or not other content lies after
// it in the file, and what stays reads back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

constexpr PropTag kGoneText = MakeTag(0x6211, PT_STRING8);
constexpr const char *kGoneMarker = "QV-GONE-7f3a9c-";

// `n` bytes of the marker followed by a count, so no stretch of them is
// shorter than the marker.
std::string MarkedContent(std::size_t n) {
  std::string s;
  s.reserve(n + 32);
  for (unsigned i = 0; s.size() < n; ++i)
    s += kGoneMarker + std::to_string(i) + ";";
  s.resize(n);
  return s;
}

// Bytes without the marker that differ from one place to the next.
Bytes KeptContent(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i)
    b[i] = static_cast<std::uint8_t>((i * 197 + i / 4093) & 0xFF);
  return b;
}

std::string FileBytes(const std::string &path) {
  return testing::WholeFile(path);
}

MessagePtr MarkedMessage(Folder &folder, std::size_t n) {
  MessagePtr m = folder.CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String("marked"));
  const std::string content = MarkedContent(n);
  m->Set(kGoneText, PropValue::String(content));
  m->CreateAttachment()->LoadFromData(Bytes(content.begin(), content.end()),
                                      "marked.pdf");
  m->SaveChanges();
  return m;
}

MessagePtr KeptMessage(Folder &folder, const Bytes &content) {
  MessagePtr m = folder.CreateMessage();
  m->Set(tags::PR_SUBJECT, PropValue::String("kept"));
  m->CreateAttachment()->LoadFromData(content, "kept.pdf");
  m->SaveChanges();
  return m;
}

struct GoneWay {
  const char *what;
  std::function<void(Message &)> remove;
};

const GoneWay kGoneWays[] = {
    {"the attachment and the text removed from the message",
     [](Message &m) {
       m.DeleteAttachment(m.Attachments().at(0)->Number());
       m.DeleteProp(kGoneText);
       m.SaveChanges();
     }},
    {"the text replaced by another and the attachment's data by other bytes",
     [](Message &m) {
       m.Set(kGoneText, PropValue::String(std::string(20000, 'x')));
       m.Attachments().at(0)->Set(tags::PR_ATTACH_DATA_BIN,
                                  PropValue::Binary(Bytes(9000, 0x42)));
       m.SaveChanges();
     }},
    {"the message deleted", [](Message &m) { m.Delete(DeleteMode::Hard); }},
};

TEST(DeletedContent,
     NoByteOfWhatWasRemovedStaysInTheFileAndWhatStaysReadsBack) {
  for (const GoneWay &way : kGoneWays) {
    for (const bool contentAfter : {false, true}) {
      for (const std::size_t size : {std::size_t{6000}, std::size_t{300000}}) {
        SCOPED_TRACE(std::string(way.what) +
                     (contentAfter ? ", content after it" : "") + ", " +
                     std::to_string(size) + " bytes");
        TempDir dir;
        const std::string path = dir.File("gone.qvstore");
        StorePtr s = Store::Create(path, StoreKind::PersonalFile);
        FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
        const Bytes before = KeptContent(120000);
        const Bytes after = KeptContent(250000);
        const Bytes keptBefore = KeptMessage(*inbox, before)->EntryId();
        MessagePtr marked = MarkedMessage(*inbox, size);
        Bytes keptAfter;
        if (contentAfter)
          keptAfter = KeptMessage(*inbox, after)->EntryId();
        s->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_NE(FileBytes(path).find(kGoneMarker), std::string::npos)
            << "the marker was never written";

        way.remove(*s->OpenMessage(marked->EntryId()));
        s->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        EXPECT_EQ(FileBytes(path).find(kGoneMarker), std::string::npos);
        EXPECT_EQ(FileBytes(path + "-wal").find(kGoneMarker),
                  std::string::npos);

        StorePtr other = Store::Open(path);
        auto data = [&](const Bytes &id) {
          return other->OpenMessage(id)
              ->Attachments()
              .at(0)
              ->Get(tags::PR_ATTACH_DATA_BIN)
              ->Bin();
        };
        EXPECT_EQ(data(keptBefore), before);
        if (contentAfter) {
          EXPECT_EQ(data(keptAfter), after);
        }
        sql::Stmt check(other->Db(), "PRAGMA integrity_check",
                        sql::Stmt::Reuse::Once);
        ASSERT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
      }
    }
  }
}

} // namespace
} // namespace qv::mapi
