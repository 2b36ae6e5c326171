// A save whose failure its caller undoes (Message::FailedSave::UndoneByCaller,
// the client item's save inside the unit it opens for it) writes what the
// plain save writes, and a failure at any stage leaves nothing of it once
// the caller's unit is dropped - in memory and in a store file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/try.h"
#include "platform/mapi/errors.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/connection.h"

namespace qv::mapi {
namespace {

using testing::AddMessage;
using testing::TempDir;

constexpr PropTag kCusNote = MakeTag(0x6140, PT_STRING8);

std::set<std::string> CusSubjects(Store& s) {
  std::set<std::string> out;
  for (const auto& m : s.GetDefaultFolder(DefaultFolder::Inbox)->Messages()) {
    out.insert(m->GetString(tags::PR_SUBJECT) + "/" + m->GetString(kCusNote));
  }
  return out;
}

struct CusPlace {
  const char* what;
  bool file;
};

const CusPlace kCusPlaces[] = {{"in memory", false}, {"in a store file", true}};

// The stages a save passes (Store::Fault); "none" fails nowhere.
const char* const kCusStages[] = {"none", "message.props", "message.children", "message.commit"};

TEST(CallerUndoneSave, WritesWhatThePlainSaveWritesAndAFailureLeavesNothingOfTheUnit) {
  for (const CusPlace& place : kCusPlaces) {
    for (const char* stage : kCusStages) {
      SCOPED_TRACE(std::string(place.what) + ", failing at " + stage);
      TempDir dir;
      StorePtr s = Store::Create(place.file ? dir.File("store.qvstore") : ":memory:", StoreKind::PersonalFile);
      FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
      MessagePtr kept = AddMessage(*inbox, "kept");
      // Its recipients read, so the save passes the children's stage.
      kept->Recipients();
      const std::set<std::string> before = CusSubjects(*s);
      std::set<std::string> plain;
      for (const auto failed : {Message::FailedSave::UndoneAlone, Message::FailedSave::UndoneByCaller}) {
        s->SetFaultHook([&](std::string_view at) {
          if (at == stage) throw AutomationError(err::DISK_ERROR, "MAPI", "disk full");
        });
        const bool saved = Try([&] {
          UnitOfWork unit(s);
          AddMessage(*inbox, "written first");
          kept->Set(kCusNote, PropValue::String("noted"));
          kept->Set(tags::PR_SUBJECT, PropValue::String("changed"));
          kept->SaveChanges(false, failed);
          unit.Commit();
        });
        s->SetFaultHook({});
        EXPECT_EQ(saved, std::string(stage) == "none");
        const std::set<std::string> after = CusSubjects(*s);
        if (!saved) {
          EXPECT_EQ(after, before) << "nothing of the failed unit";
          EXPECT_TRUE(kept->IsModified()) << "the item keeps its unsaved change";
          continue;
        }
        if (failed == Message::FailedSave::UndoneAlone) {
          plain = after;
          // Back as it was, for the other kind of save.
          for (const auto& m : inbox->Messages()) {
            if (m->GetString(tags::PR_SUBJECT) == "written first") m->Delete(DeleteMode::Hard);
          }
          kept->Set(tags::PR_SUBJECT, PropValue::String("kept"));
          kept->DeleteProp(kCusNote);
          kept->SaveChanges();
          ASSERT_EQ(CusSubjects(*s), before);
        } else {
          EXPECT_EQ(after, plain);
        }
      }
    }
  }
}

// Outside any transaction the save opens its own, whatever its caller said:
// a failure leaves nothing.
TEST(CallerUndoneSave, OutsideATransactionAFailedSaveLeavesNothing) {
  StorePtr s = Store::Create(":memory:", StoreKind::PersonalFile);
  FolderPtr inbox = s->GetDefaultFolder(DefaultFolder::Inbox);
  MessagePtr kept = AddMessage(*inbox, "kept");
  const std::set<std::string> before = CusSubjects(*s);
  s->SetFaultHook([](std::string_view at) {
    if (at == "message.commit") throw AutomationError(err::DISK_ERROR, "MAPI", "disk full");
  });
  kept->Set(kCusNote, PropValue::String("noted"));
  EXPECT_FALSE(Try([&] { kept->SaveChanges(false, Message::FailedSave::UndoneByCaller); }));
  s->SetFaultHook({});
  EXPECT_FALSE(s->Db().InTransaction());
  EXPECT_EQ(CusSubjects(*s), before);
}

}  // namespace
}  // namespace qv::mapi
