// Folder paths: a folder's path as the client writes it, built by hand
// where the client has none, a path back to its folder, and a CDO folder
// found by name.
#include <gtest/gtest.h>

#include <string>

#include "addin/stores/folder_paths.h"
#include "addin/stores/store_folders.h"
#include "addin/stores/test_support/store_session_fixture.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/store.h"

namespace qv::stores {
namespace {

using runtime::test::FakeObject;

// The fixture starts each test with a logged-on session from the shared store fixture. Expected
// values are read from the client or from the store's own objects, so the tests hold for whatever
// display name the mailbox has.
class FolderPathsTest : public test::StoreSessionTest {
 protected:
  void SetUp() override {
    StoreSessionTest::SetUp();
    LogOn();
  }
  mapi::FolderPtr Inbox() { return store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox); }
  // The literal is two backslashes once C++ has unescaped it, so a mailbox named Box gives \\Box,
  // the form in which a full path begins.
  std::string Top() { return "\\\\" + store.mailbox->DisplayName(); }

  StoreFolders folders{context, classes};
  // A reference into `folders`, which must therefore stay declared before it.
  FolderPaths& paths = folders.paths;
};

TEST_F(FolderPathsTest, ThePathIsTheClients) {
  Variant inbox = OutlookFolder(Inbox());
  EXPECT_EQ(paths.GetFolderPathByFolder(inbox), Top() + "\\Inbox");
  EXPECT_EQ(paths.GetFolderPath(inbox), GetMember(inbox, "FolderPath").ToString());
  EXPECT_EQ(paths.GetFolderPathByFolder(OutlookFolder(store.online)), GetMember(OutlookFolder(store.online), "FolderPath").ToString());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderPathsTest, BuiltByHandWhereTheClientHasNoFolderPath) {
  auto deeper = Inbox()->CreateSubfolder("Projects", "IPF.Note")->CreateSubfolder("2024", "IPF.Note");
  // Read while the client still has FolderPath, because after the next line there is no client
  // answer left to compare with.
  const std::string expected = GetMember(OutlookFolder(deeper), "FolderPath").ToString();
  StartClient("9.0");
  // Guards the meaning of the checks below: with the member still there, GetFolderPathByFolder
  // could pass without building anything by hand.
  ASSERT_FALSE(HasMember(OutlookFolder(deeper), "FolderPath"));
  EXPECT_EQ(paths.BuildFolderPath(OutlookFolder(deeper)), expected);
  EXPECT_EQ(paths.GetFolderPathByFolder(OutlookFolder(deeper)), expected);
  EXPECT_EQ(paths.BuildFolderPath(OutlookFolder(store.mailbox->Root())), Top()) << "a top-level folder";
  // The folder's name is A\B. In a path the backslash would read as a separator between a folder A
  // and a folder B, so the builder gives an empty path and not one that leads elsewhere.
  auto odd = Inbox()->CreateSubfolder("A\\B", "IPF.Note");
  EXPECT_EQ(paths.BuildFolderPath(OutlookFolder(odd)), "") << "a name the path cannot find again";
  EXPECT_EQ(paths.BuildFolderPath(Variant::Nothing()), "");
}

TEST_F(FolderPathsTest, PathsBackToFolders) {
  auto projects = Inbox()->CreateSubfolder("Projects", "IPF.Note");
  const std::string name = store.mailbox->DisplayName();
  // A null folder means the path must give Nothing. Leading backslashes may be missing, separators
  // may be doubled and case does not count. A folder must lie exactly where the path says, so
  // Projects directly under the mailbox is not found although Inbox\Projects exists, and a
  // trailing separator also finds nothing.
  const struct {
    std::string path;
    mapi::FolderPtr folder;
  } cases[] = {
      {"\\\\" + name + "\\Inbox\\Projects", projects},
      {name + "\\Inbox\\Projects", projects},
      {"\\\\" + name + "\\\\Inbox\\\\Projects", projects},
      {"\\\\" + name + "\\inbox", Inbox()},
      {"\\\\" + name, store.mailbox->Root()},
      {"\\\\" + name + "\\Projects", nullptr},
      {"\\\\" + name + "\\Inbox\\Projects\\", nullptr},
      {"\\\\" + name + "\\Nowhere\\Projects", nullptr},
      {"\\\\No Such Store\\Inbox", nullptr},
      {"\\\\", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    Variant found = paths.GetFolderByPath(c.path);
    if (!c.folder) {
      EXPECT_TRUE(found.IsNothing()) << c.path;
      continue;
    }
    ASSERT_EQ(TypeNameOf(found), "MAPIFolder") << c.path;
    // Entry IDs are compared because a name alone would not tell which folder was found.
    EXPECT_EQ(GetMember(found, "EntryID").ToString(), mapi::ToHex(c.folder->EntryId())) << c.path;
  }
}

TEST_F(FolderPathsTest, CdoFoldersByNameNearestFirst) {
  auto top = store.mailbox->Root();
  auto alpha = top->CreateSubfolder("Alpha", "IPF.Note");
  auto deep = alpha->CreateSubfolder("Target", "IPF.Note");
  // Made after the deeper Target and spelled in capitals, so the next check fails if the search
  // goes depth first in order of creation or minds the case.
  auto direct = top->CreateSubfolder("TARGET", "IPF.Note");
  Variant folders = GetMember(CdoFolder(top), "Folders");
  EXPECT_EQ(GetMember(paths.FindCDOFolderByName("target", folders), "ID").ToString(), mapi::ToHex(direct->EntryId()))
      << "a direct child before a deeper folder";
  // Started from Alpha's own Folders collection, the same name gives the deeper folder: the search
  // covers what lies below the collection it is handed, not the whole store.
  EXPECT_EQ(GetMember(paths.FindCDOFolderByName("target", GetMember(CdoFolder(alpha), "Folders")), "ID").ToString(),
            mapi::ToHex(deep->EntryId()));
  auto inboxChild = Inbox()->CreateSubfolder("Sent Items Archive", "IPF.Note");
  EXPECT_EQ(GetMember(paths.FindCDOFolderByName("sent items archive", folders), "ID").ToString(),
            mapi::ToHex(inboxChild->EntryId()))
      << "found below";
  EXPECT_TRUE(paths.FindCDOFolderByName("Nowhere", folders).IsNothing());
  EXPECT_TRUE(boxes.shown.empty());

  auto broken = FakeObject::Make("Folders");
  // Reading Count is enough to fail, so the error comes up inside the search itself. It must end
  // there, as Nothing for the caller and one message box for the user.
  broken->WithGetter("Count", [](Args&) -> Variant { Raise(err::Hresult(0x80040115), "Collaboration Data Objects", "network error"); });
  EXPECT_TRUE(paths.FindCDOFolderByName("x", Variant(ObjectPtr(broken))).IsNothing());
  ASSERT_EQ(boxes.shown.size(), 1U);
  // The prompt is the error's source, a line break, the number in decimal, a tab and the
  // description.
  EXPECT_EQ(boxes.shown[0].prompt, "Collaboration Data Objects\n" + std::to_string(err::Hresult(0x80040115)) + "\tnetwork error");
  EXPECT_EQ(boxes.shown[0].buttons, 0);
}

TEST_F(FolderPathsTest, AValueThatHoldsNoFolderIsReported) {
  // A string is not an object even when its text is a proper path. Error 13 is shown in a box and
  // the caller gets an empty string, not an exception.
  EXPECT_EQ(paths.GetFolderPath(Variant("\\\\Mailbox\\Inbox")), "");
  ASSERT_EQ(boxes.shown.size(), 1U);
  EXPECT_EQ(boxes.shown[0].prompt, "GetFolderPath - Quorvel\n13\tType mismatch");
  EXPECT_EQ(paths.GetFolderPath(Variant::Nothing()), "") << "Nothing is a folder reference that gives no path";
  // Still the one box from the string above: Nothing is answered quietly.
  EXPECT_EQ(boxes.shown.size(), 1U);
}

}  // namespace
}  // namespace qv::stores
