// A folder's contents stamp moves with every kind of change to the folder's
// messages, made through this store object or committed by another
// connection to the same file, and stays through writes to other folders
// made here. The stamp of its hidden messages moves with the same changes
// but the saves of its normal messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;

TEST(FolderStamp, MovesWithEveryChangeOfTheFoldersMessagesAndOnlyThem) {
  testing::TempDir dir;
  const std::string path = dir.File("stamp.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  FolderPtr contacts = mine->GetDefaultFolder(DefaultFolder::Contacts);
  FolderPtr journal = mine->GetDefaultFolder(DefaultFolder::Journal);
  StorePtr theirs = Store::Open(path);
  FolderPtr theirJournal = theirs->OpenFolder(journal->EntryId());
  MessagePtr kept = AddMessage(*contacts, "Kept", "IPM.Contact");
  MessagePtr elsewhere = AddMessage(*journal, "Elsewhere", "IPM.Activity");
  MessagePtr hidden;

  struct StampCase {
    const char* what;
    std::function<void()> change;
    bool moves;
    bool hiddenMoves;
  };
  const std::vector<StampCase> cases = {
      {"nothing", [] {}, false, false},
      {"an item saved in another folder", [&] { AddMessage(*journal, "Other", "IPM.Activity"); }, false, false},
      {"an item of another folder changed",
       [&] {
         elsewhere->Set(tags::PR_SUBJECT, PropValue::String("Changed elsewhere"));
         elsewhere->SaveChanges();
       },
       false, false},
      {"the other folder's own properties written",
       [&] { journal->Set(tags::PR_COMMENT, PropValue::String("note")); }, false, false},
      {"an item saved here", [&] { AddMessage(*contacts, "New", "IPM.Contact"); }, true, false},
      {"a hidden item saved here",
       [&] { hidden = AddMessage(*contacts, "View", "IPM.Microsoft.FolderDesign.NamedView", true); }, true, true},
      {"a hidden item here changed",
       [&] {
         hidden->Set(tags::PR_SUBJECT, PropValue::String("Renamed view"));
         hidden->SaveChanges();
       },
       true, true},
      {"an item here changed",
       [&] {
         kept->Set(tags::PR_SUBJECT, PropValue::String("Renamed"));
         kept->SaveChanges();
       },
       true, false},
      {"an item here deleted softly", [&] { AddMessage(*contacts, "Gone", "IPM.Contact")->Delete(DeleteMode::Soft); },
       true, true},
      {"an item moved away", [&] { kept->MoveTo(*journal); }, true, true},
      {"an item moved here", [&] { elsewhere->MoveTo(*contacts); }, true, true},
      {"a commit of another connection, in another folder",
       [&] { AddMessage(*theirJournal, "Theirs", "IPM.Activity"); }, true, true},
  };
  for (const auto& c : cases) {
    const Store::ContentsStamp before = mine->FolderStamp(contacts->Id());
    const Store::ContentsStamp hiddenBefore = mine->HiddenStamp(contacts->Id());
    c.change();
    EXPECT_EQ(!(mine->FolderStamp(contacts->Id()) == before), c.moves) << c.what;
    EXPECT_EQ(!(mine->HiddenStamp(contacts->Id()) == hiddenBefore), c.hiddenMoves) << c.what << " (hidden)";
  }
  // Changes undone with their transaction leave the stamp moved: what was
  // read inside it is never taken as current after.
  const Store::ContentsStamp before = mine->FolderStamp(contacts->Id());
  const Store::ContentsStamp hiddenBefore = mine->HiddenStamp(contacts->Id());
  {
    sql::Transaction undone(mine->Db());
    AddMessage(*contacts, "Undone", "IPM.Contact");
  }
  EXPECT_FALSE(mine->FolderStamp(contacts->Id()) == before);
  EXPECT_TRUE(mine->HiddenStamp(contacts->Id()) == hiddenBefore);
  {
    sql::Transaction undone(mine->Db());
    AddMessage(*contacts, "Undone view", "IPM.Microsoft.FolderDesign.NamedView", true);
  }
  EXPECT_FALSE(mine->HiddenStamp(contacts->Id()) == hiddenBefore);
}

}  // namespace
}  // namespace qv::mapi
