// A folder's contents stamp moves with every kind of change to the folder's
// messages, made through this store object or committed by another
// connection to the same file, and stays through writes to other folders
// made here.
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

  struct StampCase {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const std::vector<StampCase> cases = {
      {"nothing", [] {}, false},
      {"an item saved in another folder", [&] { AddMessage(*journal, "Other", "IPM.Activity"); }, false},
      {"an item of another folder changed",
       [&] {
         elsewhere->Set(tags::PR_SUBJECT, PropValue::String("Changed elsewhere"));
         elsewhere->SaveChanges();
       },
       false},
      {"the other folder's own properties written",
       [&] { journal->Set(tags::PR_COMMENT, PropValue::String("note")); }, false},
      {"an item saved here", [&] { AddMessage(*contacts, "New", "IPM.Contact"); }, true},
      {"a hidden item saved here", [&] { AddMessage(*contacts, "View", "IPM.Microsoft.FolderDesign.NamedView", true); },
       true},
      {"an item here changed",
       [&] {
         kept->Set(tags::PR_SUBJECT, PropValue::String("Renamed"));
         kept->SaveChanges();
       },
       true},
      {"an item here deleted softly", [&] { AddMessage(*contacts, "Gone", "IPM.Contact")->Delete(DeleteMode::Soft); },
       true},
      {"an item moved away", [&] { kept->MoveTo(*journal); }, true},
      {"an item moved here", [&] { elsewhere->MoveTo(*contacts); }, true},
      {"a commit of another connection, in another folder",
       [&] { AddMessage(*theirJournal, "Theirs", "IPM.Activity"); }, true},
  };
  for (const auto& c : cases) {
    const Store::ContentsStamp before = mine->FolderStamp(contacts->Id());
    c.change();
    EXPECT_EQ(!(mine->FolderStamp(contacts->Id()) == before), c.moves) << c.what;
  }
  // Changes undone with their transaction leave the stamp moved: what was
  // read inside it is never taken as current after.
  const Store::ContentsStamp before = mine->FolderStamp(contacts->Id());
  {
    sql::Transaction undone(mine->Db());
    AddMessage(*contacts, "Undone", "IPM.Contact");
  }
  EXPECT_FALSE(mine->FolderStamp(contacts->Id()) == before);
}

}  // namespace
}  // namespace qv::mapi
