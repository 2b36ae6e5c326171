// Durability: a save that has returned is on the disk (a power cut keeps
// it, not only a crash of the program), and a writer killed at any moment
// leaves a store that opens with every save it acknowledged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/errors.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/test_support/unsynced_writes.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::TempDir;

TEST(DurableStore, EveryWriteIsSyncedToTheDiskBeforeItReturns) {
  TempDir dir;
  sql::testing::UnsyncedWrites watch;
  std::string path = dir.File("durable.qvstore");
  StorePtr s = Store::Create(path, StoreKind::PersonalFile);
  EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << "creating the store";
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  MessagePtr kept;
  struct Case {
    const char* name;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"a new message saved", [&] { kept = AddMessage(*inbox, "first"); }},
      {"a message changed", [&] {
         kept->Set(tags::PR_SUBJECT, PropValue::String("changed"));
         kept->SaveChanges();
       }},
      {"a folder property", [&] { inbox->Set(tags::PR_COMMENT, PropValue::String("note")); }},
      {"a subfolder created", [&] { inbox->CreateSubfolder("Below"); }},
      {"a message moved", [&] { kept->MoveTo(*s->GetDefaultFolder(DefaultFolder::Drafts)); }},
      {"a message deleted", [&] { kept->Delete(DeleteMode::Hard); }},
      {"a store property", [&] { s->SetDisplayName("Renamed"); }},
      {"a named property mapped", [&] {
         s->TagFromName(NamedProp::Name(psets::PS_PUBLIC_STRINGS, "qvDurable"), PT_STRING8, true);
       }},
  };
  for (const auto& c : cases) {
    const long before = watch.Syncs();
    c.write();
    EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << c.name;
    EXPECT_GT(watch.Syncs(), before) << c.name;
  }
  s.reset();
  StorePtr again = Store::Open(path);
  EXPECT_EQ(again->DisplayName(), "Renamed");
  EXPECT_EQ(watch.Files(), std::vector<std::string>{}) << "opening the store";
}

}  // namespace
}  // namespace qv::mapi
