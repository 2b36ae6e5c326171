// A view control's Folder is a path looked up among the profile's folders.
// A control keeps the folder it found last for a path; set again, the path
// must find what a control that never looked finds: the same folder while
// nothing changed, and after a rename, a delete or a new folder of that
// name, made through this session or by another connection to the store
// file, the folder that stands at the path now (or the error when none).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/automation/error.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/view_control.h"
#include "testing/test_environment.h"

namespace qv::outlook::testing {
namespace {

class ViewControlFolderTest : public StoreFileSessionTest {
 protected:
  void SetUp() override {
    StoreFileSessionTest::SetUp();
    folder_ = fixture_.file->Root()->CreateSubfolder("Linked", "IPF.Contact");
  }

  // The id of the folder a control finds at the path, 0 when it raises.
  static mapi::ObjectId FoundBy(ViewControl& control, const std::string& path) {
    try {
      control.SetFolder(path);
    } catch (const AutomationError&) {
      return 0;
    }
    return control.CurrentFolder() ? control.CurrentFolder()->Id() : 0;
  }

  mapi::FolderPtr folder_;
};

TEST_F(ViewControlFolderTest, APathSetAgainFindsWhatAFreshLookFindsAfterEveryChange) {
  const std::string linked = PathOf(*folder_);
  const std::string renamed = linked.substr(0, linked.rfind('\\') + 1) + "Renamed";
  // A control for each path, each keeping what it found for its own.
  ViewControl keptLinked("ovcLinked", session_);
  ViewControl keptRenamed("ovcRenamed", session_);
  ASSERT_EQ(FoundBy(keptLinked, linked), folder_->Id());
  ASSERT_EQ(FoundBy(keptRenamed, renamed), 0);
  const auto theirFolder = [&](const std::string& name) {
    return mapi::Store::Open(path_)->Root()->FindSubfolder(name);
  };
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"nothing changed", [] {}},
      {"this session renames the folder", [&] { folder_->SetName("Renamed"); }},
      {"another connection renames it back", [&] { theirFolder("Renamed")->SetName("Linked"); }},
      {"another connection deletes it and makes another of its name",
       [&] {
         auto theirs = mapi::Store::Open(path_);
         theirs->Root()->FindSubfolder("Linked")->Delete();
         theirs->Root()->CreateSubfolder("Linked", "IPF.Contact");
       }},
      {"this session deletes that one", [&] { fixture_.file->Root()->FindSubfolder("Linked")->Delete(); }},
      {"this session makes one of the other name", [&] { fixture_.file->Root()->CreateSubfolder("Renamed"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    for (auto [path, kept] : {std::pair{linked, &keptLinked}, std::pair{renamed, &keptRenamed}}) {
      SCOPED_TRACE(path);
      ViewControl fresh("ovcFresh", session_);
      const mapi::ObjectId expected = FoundBy(fresh, path);
      // Emptied first, as a tab page's change of page empties it.
      kept->SetFolder("");
      EXPECT_EQ(FoundBy(*kept, path), expected);
      EXPECT_EQ(kept->FolderPath(), fresh.FolderPath());
    }
  }
}

}  // namespace
}  // namespace qv::outlook::testing
