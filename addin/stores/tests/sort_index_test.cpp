// The folder sort index: what is sorted, the status window, Cancel and the
// question that can switch sorting off for the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/test_support/runtime_test_support.h"
#include "addin/stores/sort_index.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/object.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/propvalue.h"

namespace qv::stores::test {
namespace {

using runtime::test::FakeObject;

// Runs FolderSorting on fake folders that write down each Sort call, with the status window and
// the message boxes recorded. `values.SortBusy` lives in the fixture, so it carries over from one
// Sorting() to the next, as it does between calls in one session.
class SortIndexTest : public StorePartsTest {
 protected:
  // Also called inside loops to begin a new case. It leaves `sorted` and `onSort` as they are, so
  // such tests reset those themselves.
  void SetUp() override {
    StorePartsTest::SetUp();
    folderSet.classes.clear();
    status = FakeStatus();
    boxes = RecordingBoxes();
    values = FolderSessionValues();
    // A precondition of sorting: before the session has started, a call does nothing.
    objects.SessionStarted = true;
    systemFolder = store.System("System");
    folderSet.Put("System", OutlookFolder(systemFolder));
    folderSet.Put("Contacts", OutlookFolder(store.System("Contacts")));
    // Users and Forms both lie directly in the System folder, one as the exception that is sorted
    // and the other as a folder that is skipped.
    auto users = systemFolder->CreateSubfolder("Users", "IPF.Contact", true);
    auto forms = systemFolder->CreateSubfolder("Forms", "IPF.Note", true);
    folderSet.Put("Users", OutlookFolder(users));
    folderSet.Put("Forms", OutlookFolder(forms));
  }
  // A folder that stands for a real one (its EntryID, Name and Parent) and
  // whose Items write down each Sort; `onSort` runs inside each.
  Variant Watched(const std::string& alias) {
    Variant real = folderSet.GetFolderByAlias(alias);
    auto items = FakeObject::Make("Items");
    items->WithGetter("Sort", [this](Args& args) {
      // Written down before `onSort` runs, so the count passed on includes the current field:
      // during the second Sort it is 2. A descending sort would show as "Subject desc".
      sorted.push_back(args[0].ToString() + (args[1].ToBool() ? " desc" : ""));
      if (onSort) onSort(sorted.size());
      return Variant();
    });
    auto folder = FakeObject::Make("MAPIFolder");
    // The real EntryID and Parent let the sorting recognise the folder and its place, while Items
    // leads to the recorder.
    folder->With("EntryID", GetMember(real, "EntryID"))
        .With("Name", GetMember(real, "Name"))
        .With("Parent", GetMember(real, "Parent"))
        .With("Items", Variant(items));
    return Variant(folder);
  }
  FolderSorting Sorting() { return {tracer, objects, folderSet, values, status, status, translator, boxes}; }
  // An array asks for one sort per field, in this order; a plain text asks for a single sort.
  static Variant ThreeEmailFields() {
    return Variant::MakeArray({Variant("Email1Address"), Variant("Email2Address"), Variant("Email3Address")});
  }

  mapi::FolderPtr systemFolder;
  FolderSessionValues values;
  std::vector<std::string> sorted;
  std::function<void(std::size_t)> onSort;
};

TEST_F(SortIndexTest, SortsAFieldUnderItsOwnStatusWindow) {
  Sorting().SortFolderBy(Watched("Contacts"), Variant("qvSearchKey"));

  EXPECT_EQ(sorted, (std::vector<std::string>{"qvSearchKey"})) << "ascending, once";
  // The exact order matters: caption and text are set before the window is shown, and it is
  // unloaded at the end because no other operation had it open.
  EXPECT_EQ(status.calls, (std::vector<std::string>{"Caption:[Quorvel Indexing]",
                                                    "Line:[Indexing Contacts Folder... ]", "ShowCancel", "Show",
                                                    "Unload"}));
  EXPECT_FALSE(status.loaded) << "a window it loaded itself is unloaded";
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(values.SortBusy);
}

// In each case the call must leave no trace: no sort, no use of the status window and no busy flag
// left behind.
TEST_F(SortIndexTest, WhatIsNotSorted) {
  struct SkipCase {
    const char* what;
    std::function<void()> arrange;
    const char* alias;
  };
  const SkipCase cases[] = {
      {"a client without ExchangeConnectionMode", [&] { client->SetVersion("10.0"); },
       "Contacts"},
      {"before the session runs", [&] { objects.SessionStarted = false; }, "Contacts"},
      {"a folder directly in the System folder", [] {}, "Forms"},
  };
  // The functions run after SetUp, as it would undo their changes to the client and the session.
  for (const auto& c : cases) {
    SetUp();
    c.arrange();
    sorted.clear();
    status.calls.clear();
    Sorting().SortFolderBy(Watched(c.alias), Variant("Subject"));
    EXPECT_TRUE(sorted.empty()) << c.what;
    EXPECT_TRUE(status.calls.empty()) << c.what;
    EXPECT_FALSE(values.SortBusy) << c.what;
  }
}

TEST_F(SortIndexTest, TheUsersFolderIsIndexedAlthoughItIsInTheSystemFolder) {
  // Uses the same parent folder as the skipped Forms case, so the exemption belongs to Users
  // itself.
  Sorting().SortFolderBy(Watched("Users"), ThreeEmailFields());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Email1Address", "Email2Address", "Email3Address"}));
}

// SortBusy serves two purposes: it is set while a sort runs, and it stays set once the user has
// switched sorting off. Either way the call returns before it touches the pending cancel flag.
TEST_F(SortIndexTest, ACallWhileBusyOrAfterAllSortingWasCancelledDoesNothing) {
  values.SortBusy = true;
  status.cancel = true;
  Sorting().SortFolderBy(Watched("Contacts"), Variant("Subject"));
  EXPECT_TRUE(sorted.empty());
  EXPECT_TRUE(status.calls.empty());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(values.SortBusy);
  EXPECT_TRUE(status.cancel) << "the flag is left alone";
}

TEST_F(SortIndexTest, AnotherOperationsWindowGetsItsCaptionAndTextBack) {
  // The window is already open with another operation's texts, which the sort has to put back
  // instead of unloading it.
  status.loaded = status.visible = true;
  status.caption = "Loading";
  status.line = "Loading Folder List...";
  Sorting().SortFolderBy(Watched("Contacts"), Variant("Subject"));
  EXPECT_EQ(sorted.size(), 1u);
  EXPECT_TRUE(status.loaded) << "the window stays open";
  EXPECT_EQ(status.caption, "Loading");
  EXPECT_EQ(status.line, "Loading Folder List...");
  EXPECT_EQ(std::count(status.calls.begin(), status.calls.end(), "Unload"), 0);
}

// Answer 7 ends just this sort, and a later call sorts again. Answer 6 leaves SortBusy set, so
// later calls do nothing.
TEST_F(SortIndexTest, CancelDuringTheSecondFieldStopsBeforeTheThirdAndAsks) {
  struct AnswerCase {
    std::int32_t answer;
    bool sortingOff;
  };
  for (const AnswerCase& c : {AnswerCase{7, false}, AnswerCase{6, true}}) {
    SetUp();
    sorted.clear();
    onSort = [&](std::size_t n) {
      // Cancel is raised while the second field is being sorted. That sort is completed, and the
      // flag is noticed before the third one begins.
      if (n == 2) status.cancel = true;
    };
    boxes.answers = {c.answer};
    Sorting().SortFolderBy(Watched("Contacts"), ThreeEmailFields());

    EXPECT_EQ(sorted, (std::vector<std::string>{"Email1Address", "Email2Address"})) << c.answer;
    ASSERT_EQ(boxes.shown.size(), 1u) << c.answer;
    EXPECT_EQ(boxes.shown[0].prompt, kCancelAllSortingPrompt);
    EXPECT_EQ(boxes.shown[0].buttons, 292);
    EXPECT_EQ(boxes.shown[0].title, "Quorvel");
    EXPECT_FALSE(status.cancel) << "the sort's own Cancel is cleared, answer " << c.answer;
    EXPECT_EQ(values.SortBusy, c.sortingOff) << c.answer;

    // The hook is removed so that the later call runs without a Cancel and its result depends on
    // the answer alone.
    onSort = nullptr;
    sorted.clear();
    Sorting().SortFolderBy(Watched("Contacts"), Variant("Subject"));
    EXPECT_EQ(sorted.empty(), c.sortingOff) << "a later call, answer " << c.answer;
    boxes.shown.clear();
  }
}

// With one field there is nothing left to stop, but the question still has to be asked and the
// flag cleared.
TEST_F(SortIndexTest, ASingleFieldIsSortedOnceEvenWhenCancelIsPressedDuringIt) {
  onSort = [&](std::size_t) { status.cancel = true; };
  status.loaded = status.visible = true;
  boxes.answers = {7};
  Sorting().SortFolderBy(Watched("Contacts"), Variant("Subject"));
  EXPECT_EQ(sorted, (std::vector<std::string>{"Subject"}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The window another operation showed is hidden for the question and shown again.
  auto hide = std::find(status.calls.begin(), status.calls.end(), "Hide");
  // Ends the test here if there was no Hide, because the search for the following Show starts at
  // that position.
  ASSERT_NE(hide, status.calls.end());
  EXPECT_NE(std::find(hide, status.calls.end(), "Show"), status.calls.end());
  EXPECT_FALSE(status.cancel);
  EXPECT_FALSE(values.SortBusy);
}

// A Cancel that was raised before the sort began belongs to the caller. The sort does one field,
// stops and leaves the flag raised, whereas its own Cancel is cleared after the question.
TEST_F(SortIndexTest, ACancelPendingFromTheOperationAroundIsNotSwallowed) {
  status.cancel = true;  // pressed for the operation that calls the sort
  Sorting().SortFolderBy(Watched("Contacts"), ThreeEmailFields());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Email1Address"})) << "the sort stops at the pending Cancel";
  EXPECT_TRUE(boxes.shown.empty()) << "not this sort's Cancel: nothing to ask";
  EXPECT_TRUE(status.cancel) << "the enclosing operation still sees its Cancel";
  EXPECT_FALSE(values.SortBusy);

  SetUp();
  status.cancel = true;
  // This client version skips sorting altogether, and that early return must not clear the
  // caller's flag either.
  client->SetVersion("10.0");
  Sorting().SortFolderBy(Watched("Contacts"), Variant("Subject"));
  EXPECT_TRUE(status.cancel) << "also when nothing is sorted";
}

}  // namespace
}  // namespace qv::stores::test
