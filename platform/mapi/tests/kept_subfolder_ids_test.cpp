// A folder's kept list of subfolders answers what the objects' rows answer
// after folders are made, moved, renamed, copied and deleted here and by
// another connection, made, moved and deleted in a unit that is undone,
// and given a cached copy, and after a message's save here (which keeps
// the list) followed by another connection's new folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

// Keeps the order of the folders, so comparing two results checks the order of the subfolders as
// well as which ones there are.
std::vector<ObjectId> IdsOf(const std::vector<FolderPtr>& folders) {
  std::vector<ObjectId> ids;
  for (const auto& f : folders) ids.push_back(f->Id());
  return ids;
}

struct KeptSubfoldersCase {
  const char* what;
  std::function<void()> change;
};

// Runs the whole chain of cases once for each of the two store kinds listed at the instantiation.
class KeptSubfolderIds : public ::testing::TestWithParam<StoreKind> {};

TEST_P(KeptSubfolderIds, AnswerWhatTheObjectsRowsAnswer) {
  testing::TempDir dir;
  const std::string path = dir.File("tree.qvstore");
  StorePtr mine = Store::Create(path, GetParam());
  StorePtr theirs = Store::Open(path);
  FolderPtr top = mine->Root()->CreateSubfolder("Top", "IPF.Note");
  FolderPtr other = mine->Root()->CreateSubfolder("Other", "IPF.Note");
  FolderPtr first = top->CreateSubfolder("First", "IPF.Contact");
  // Finds the same folder by id in the second store object, so a change made through the result
  // goes through the other connection and mine is not the one making it.
  auto theirsOf = [&](const FolderPtr& f) { return theirs->FolderById(f->Id()); };
  // Every folder the cases touch, each listed here and by the plain read.
  const std::vector<FolderPtr> watched = {mine->Root(), top, other, first};
  // ReadSubfolderIds is the plain read that both ways of asking are held against: first the folder
  // objects, then the bare ids once the list has just been used.
  auto expectSame = [&](const std::string& what) {
    for (const auto& f : watched) {
      EXPECT_EQ(IdsOf(f->Subfolders()), mine->ReadSubfolderIds(f->Id())) << what << ", folder " << f->Id();
      EXPECT_EQ(mine->SubfolderIds(f->Id()), mine->ReadSubfolderIds(f->Id())) << what << ", asked again";
    }
  };
  // Each case starts from the tree the previous ones left. "Second", for example, is made in top,
  // moved to other, moved on to first by the other connection and deleted there, so dropping or
  // reordering a case breaks later FindSubfolder calls.
  const std::vector<KeptSubfoldersCase> cases = {
      {"as kept", [] {}},
      {"a folder made here", [&] { top->CreateSubfolder("Second", "IPF.Contact"); }},
      {"a folder made by another connection", [&] { theirsOf(top)->CreateSubfolder("Third", "IPF.Contact"); }},
      {"a folder moved here", [&] { top->FindSubfolder("Second")->MoveTo(*other); }},
      {"a folder moved by another connection",
       [&] { theirsOf(other)->FindSubfolder("Second")->MoveTo(*theirsOf(first)); }},
      {"a folder renamed here", [&] { first->SetName("First again"); }},
      {"a folder deleted here", [&] { top->FindSubfolder("Third")->Delete(); }},
      {"a folder deleted by another connection", [&] { theirsOf(first)->FindSubfolder("Second")->Delete(); }},
      {"a folder made in a unit that is undone",
       [&] {
         // Never committed, so leaving the lambda rolls it back. The list is read once while
         // "Undone" exists, which gives a wrongly kept id the chance to show in the check after
         // the case.
         sql::Transaction undone(mine->Db());
         other->CreateSubfolder("Undone", "IPF.Note");
         EXPECT_EQ(mine->SubfolderIds(other->Id()), mine->ReadSubfolderIds(other->Id())) << "inside the unit";
       }},
      {"a folder made, then one more here", [&] {
         // No list is read between the two makes, so the second one meets whatever the first left
         // of the kept list. Both folders must appear afterwards.
         other->CreateSubfolder("Fourth", "IPF.Note");
         other->CreateSubfolder("Fifth", "IPF.Note");
       }},
      {"a message saved here, then a folder made by another connection",
       [&] {
         MessagePtr m = first->CreateMessage();
         m->Set(tags::PR_SUBJECT, PropValue::String("Saved"));
         m->SaveChanges();
         // Asks for top's list between the save and the other connection's commit, so that a list
         // is in use when "Sixth" arrives and has to give way to it.
         EXPECT_EQ(mine->SubfolderIds(top->Id()), mine->ReadSubfolderIds(top->Id())) << "after the save";
         theirsOf(top)->CreateSubfolder("Sixth", "IPF.Note");
       }},
      {"a folder copied here", [&] { first->CopyTo(*other); }},
      {"a folder moved in a unit that is undone",
       [&] {
         UnitOfWork undone(mine);
         // A move touches two lists: top gains "Fourth" and other loses it. Undoing the unit must
         // put both right, which the check after the case covers since both folders are watched.
         other->FindSubfolder("Fourth")->MoveTo(*top);
         EXPECT_EQ(mine->SubfolderIds(top->Id()), mine->ReadSubfolderIds(top->Id())) << "inside the unit";
       }},
      {"a folder deleted in a unit that is undone",
       [&] {
         UnitOfWork undone(mine);
         other->FindSubfolder("Fifth")->Delete();
         EXPECT_EQ(mine->SubfolderIds(other->Id()), mine->ReadSubfolderIds(other->Id())) << "inside the unit";
       }},
      {"a folder moved back and forth here", [&] {
         FolderPtr fourth = other->FindSubfolder("Fourth");
         fourth->MoveTo(*top);
         // The two moves end where they began, so a list that missed both could still look right
         // at the end. Only this check shows that the first move was noticed.
         EXPECT_EQ(mine->SubfolderIds(other->Id()), mine->ReadSubfolderIds(other->Id())) << "between the moves";
         fourth->MoveTo(*other);
       }},
  };
  for (const auto& c : cases) {
    // Without this pass a change could meet a folder whose list was not yet kept, and a stale list
    // would go unnoticed. It also shows that the tree was consistent before the case.
    expectSame(std::string("before ") + c.what);  // each list read, so kept
    c.change();
    expectSame(c.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptSubfolderIds, ::testing::Values(StoreKind::Mailbox, StoreKind::PersonalFile),
                         [](const ::testing::TestParamInfo<StoreKind>& shape) {
                           return shape.param == StoreKind::Mailbox ? std::string("Exchange") : std::string("File");
                         });

// A public store's cached copy of a folder is no subfolder of its parent.
TEST(KeptSubfolderIdsPublic, ACachedCopyIsNotListed) {
  testing::TempDir dir;
  StorePtr store = Store::Create(dir.File("public.qvstore"), StoreKind::Public);
  FolderPtr top = store->Root()->CreateSubfolder("Top", "IPF.Note");
  FolderPtr shared = top->CreateSubfolder("Shared", "IPF.Contact");
  // Read before the copy is made, so the store already has a list for top when the copy is added.
  const std::vector<ObjectId> before = store->SubfolderIds(top->Id());
  shared->CreateCachedCopy(0);
  EXPECT_EQ(store->SubfolderIds(top->Id()), store->ReadSubfolderIds(top->Id()));
  // Agreement with the rows is not enough, since both reads could list the copy. Comparing with
  // the ids from before proves that neither does.
  EXPECT_EQ(store->SubfolderIds(top->Id()), before);
}

}  // namespace
}  // namespace qv::mapi
