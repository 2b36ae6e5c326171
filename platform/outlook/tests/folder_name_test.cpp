// A client folder's Name: a store's top folder is named by its store's
// display name, any other folder by its own; told by the store's kept root
// id, it answers what the folder's row says, for the tops of each store,
// folders made, renamed, moved and deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/sqlite/statement.h"

namespace qv::outlook::testing {
namespace {

// The rule written out: a folder whose row names no parent, or that has
// no row, is named as its store is; any other by its display name.
std::string NameByItsRow(const mapi::FolderPtr& folder) {
  mapi::Store& store = *folder->GetStore();
  sql::Stmt st(store.Db(), "SELECT parent IS NULL FROM objects WHERE id=?");
  st.Bind(1, std::int64_t{folder->Id()});
  if (!st.Step() || st.Int(0) != 0) return store.DisplayName();
  auto name = folder->Get(mapi::tags::PR_DISPLAY_NAME);
  return name ? name->Str() : std::string();
}

class FolderNameTest : public ClientTest {};

TEST_F(FolderNameTest, AnswersAsTheFoldersRowDoes) {
  std::vector<mapi::FolderPtr> watched = {fixture.mailbox->Root(), fixture.publicStore->Root(), fixture.file->Root(),
                                          fixture.fileRoot};
  const mapi::FolderPtr made = fixture.mailbox->Root()->CreateSubfolder("Made here", "IPF.Note");
  const mapi::FolderPtr inner = made->CreateSubfolder("Inner", "IPF.Contact");
  const mapi::FolderPtr gone = made->CreateSubfolder("Gone", "IPF.Note");
  watched.insert(watched.end(), {made, inner, gone});
  auto expectSame = [&](const std::string& what) {
    for (const auto& folder : watched) {
      EXPECT_EQ(session->WrapFolder(folder)->Name(), NameByItsRow(folder)) << what << ", folder " << folder->Id();
    }
  };
  expectSame("as made");
  inner->SetName("Inner again");
  expectSame("renamed");
  inner->MoveTo(*fixture.mailbox->Root());
  expectSame("moved below the top");
  gone->Delete();
  expectSame("deleted");
  EXPECT_EQ(session->WrapFolder(fixture.mailbox->Root())->Name(), fixture.mailbox->DisplayName());
  EXPECT_EQ(session->WrapFolder(inner)->Name(), "Inner again");
  EXPECT_EQ(session->WrapFolder(gone)->Name(), fixture.mailbox->DisplayName());
}

}  // namespace
}  // namespace qv::outlook::testing
