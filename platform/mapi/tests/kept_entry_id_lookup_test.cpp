// A message's entry id looked up among the kept messages answers what the
// objects' rows answer: the same message, or none, after saves, moves and
// deletions here and by another connection, in both shapes of entry id.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;

// The live message the objects' rows give the entry id, as read by the
// plain statement; none when no live message carries it.
std::optional<ObjectId> EntryIdRowsAnswer(Store& store, const Bytes& entryId) {
  sql::Stmt st(store.Db(), "SELECT id FROM objects WHERE eid=? AND kind=2 AND state=0");
  st.Bind(1, entryId);
  if (!st.Step()) return std::nullopt;
  return st.Int(0);
}

std::optional<ObjectId> EntryIdLookup(Store& store, const Bytes& entryId) {
  try {
    return store.MessageIdOf(entryId);
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::NOT_FOUND) << e.what();
    return std::nullopt;
  }
}

struct KeptEntryIdCase {
  const char* what;
  // Given the kept message's entry id; answers the entry id then asked.
  std::function<Bytes(const Bytes& entryId)> after;
};

class KeptEntryIdLookup : public ::testing::TestWithParam<StoreKind> {};

TEST_P(KeptEntryIdLookup, AnswersWhatTheObjectsRowsAnswer) {
  testing::TempDir dir;
  const std::string path = dir.File("lookup.qvstore");
  StorePtr mine = Store::Create(path, GetParam());
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr journal = mine->GetDefaultFolder(DefaultFolder::Journal);
  StorePtr theirs = Store::Open(path);
  // Each step reads the message twice afterwards where it still can, so the
  // store keeps it as the step left it.
  auto keepAgain = [&](const Bytes& entryId) {
    if (auto id = EntryIdRowsAnswer(*mine, entryId)) {
      mine->MessageById(*id);
      mine->MessageById(*id);
    }
    return entryId;
  };
  const std::vector<KeptEntryIdCase> cases = {
      {"as kept", [](const Bytes& entryId) { return entryId; }},
      {"saved here", [&](const Bytes& entryId) {
         MessagePtr m = mine->OpenMessage(entryId);
         m->Set(tags::PR_SUBJECT, PropValue::String("Saved here"));
         m->SaveChanges();
         return keepAgain(entryId);
       }},
      {"saved by another connection", [&](const Bytes& entryId) {
         MessagePtr m = theirs->OpenMessage(entryId);
         m->Set(tags::PR_SUBJECT, PropValue::String("Saved there"));
         m->SaveChanges();
         return keepAgain(entryId);
       }},
      {"moved here, asked by its old id", [&](const Bytes& entryId) {
         MessagePtr m = mine->OpenMessage(entryId);
         m->MoveTo(*journal);
         keepAgain(m->EntryId());
         return entryId;
       }},
      {"moved here, asked by its new id", [&](const Bytes& entryId) {
         MessagePtr m = mine->OpenMessage(entryId);
         m->MoveTo(*journal);
         return keepAgain(m->EntryId());
       }},
      {"moved by another connection, asked by its old id", [&](const Bytes& entryId) {
         MessagePtr m = theirs->OpenMessage(entryId);
         m->MoveTo(*theirs->GetDefaultFolder(DefaultFolder::Journal));
         keepAgain(m->EntryId());
         return entryId;
       }},
      {"deleted softly here", [&](const Bytes& entryId) {
         mine->OpenMessage(entryId)->Delete(DeleteMode::Soft);
         return keepAgain(entryId);
       }},
      {"deleted softly by another connection", [&](const Bytes& entryId) {
         theirs->OpenMessage(entryId)->Delete(DeleteMode::Soft);
         return keepAgain(entryId);
       }},
      {"deleted for good here", [&](const Bytes& entryId) {
         mine->OpenMessage(entryId)->Delete(DeleteMode::Hard);
         return keepAgain(entryId);
       }},
      {"its folder's entry id", [&](const Bytes&) { return contacts->EntryId(); }},
  };
  for (const auto& c : cases) {
    const Bytes made = AddMessage(*contacts, c.what, "IPM.Contact")->EntryId();
    keepAgain(made);
    const auto id = EntryIdRowsAnswer(*mine, made);
    ASSERT_TRUE(id) << c.what;
    ASSERT_NE(mine->KeptMessageOf(*id), nullptr) << c.what << ": read twice, so kept";
    const Bytes asked = c.after(made);
    EXPECT_EQ(EntryIdLookup(*mine, asked), EntryIdRowsAnswer(*mine, asked)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptEntryIdLookup, ::testing::Values(StoreKind::Mailbox, StoreKind::PersonalFile),
                         [](const ::testing::TestParamInfo<StoreKind>& shape) {
                           return shape.param == StoreKind::Mailbox ? std::string("Exchange") : std::string("File");
                         });

}  // namespace
}  // namespace qv::mapi
