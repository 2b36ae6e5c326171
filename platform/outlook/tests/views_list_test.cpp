// A folder's views list finds its custom views through the property index:
// it lists what reading every hidden message of the folder lists, in the
// same order, through saves, renames, deletes and moves made by this store
// object and by another connection to the same file. Through a live
// session, which keeps a folder's list while its contents are unchanged, the
// same steps list the same, and a view made in a transaction that is undone
// is not kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/views.h"
#include "platform/sqlite/transaction.h"

namespace qv::outlook {
namespace {

using mapi::testing::AddMessage;

// Builds a new Views object for each call, so a list kept from one call to the next can be held
// only by the session. Without a session argument the reference is empty. Name and XML are joined
// into one string so that whole lists compare by content and order.
std::vector<std::string> Listed(const mapi::FolderPtr& folder, const SessionRef& session = {}) {
  std::vector<std::string> out;
  for (const auto& d : Views(session, folder).List()) out.push_back(d.name + "|" + d.xml);
  return out;
}

// Every hidden message read and its class compared.
std::vector<std::string> ReadOneByOne(const mapi::Folder& folder) {
  std::vector<std::string> out;
  // The expected order is set here: the standard views of the container class first, then the
  // custom ones in the order Messages(true) gives the hidden messages.
  for (const auto& d : Views::StandardViews(folder.ContainerClass())) out.push_back(d.name + "|" + d.xml);
  for (const auto& m : folder.Messages(true)) {
    // The comparison is exact, so a class in another case or with a further suffix does not count
    // as a view.
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) != kNamedViewClass) continue;
    out.push_back(m->GetString(mapi::tags::PR_SUBJECT) + "|" + m->GetString(0x7002001E));
  }
  return out;
}

// Runs one sequence of changes for both tests. An empty session lists with nothing kept between
// calls, a live one may answer from its kept list, and the expectations are the same.
void ListsAsReadThroughEveryKindOfChange(const mapi::testing::TempDir& dir, const SessionRef& session) {
  const std::string path = dir.File("public.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::Public);
  mapi::FolderPtr top = mine->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
  mapi::FolderPtr contacts = top->CreateSubfolder("Contacts");
  contacts->Set(mapi::tags::PR_CONTAINER_CLASS, mapi::PropValue::String("IPF.Contact"));
  mapi::FolderPtr other = top->CreateSubfolder("Other");
  // A second store object on the same file. Changes made through it reach the first one only by
  // way of the file, so a list kept for the first must notice them.
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->OpenFolder(contacts->EntryId());

  // Makes a hidden message whose XML is in the property ReadOneByOne reads. The name goes into
  // both subject and XML, but a later rename sets the subject alone, which leaves "Third,
  // renamed|<view>Third</view>".
  auto view = [](mapi::Folder& f, const std::string& name, const std::string& cls = kNamedViewClass) {
    mapi::MessagePtr m = AddMessage(f, name, cls, true);
    m->Set(0x7002001E, mapi::PropValue::String("<view>" + name + "</view>"));
    m->SaveChanges();
    return m;
  };
  // Declared outside the steps because the lambdas capture them by reference: one step fills them
  // and a later one renames, moves or deletes the message.
  mapi::MessagePtr first, moved, renamed;
  struct Step {
    const char* what;
    std::function<void()> change;
    // A running total, not the number the step adds. Over the steps it goes 0, 1, 1, 3, 3, 4, 4,
    // 3, 2, 3, 2.
    std::size_t custom;  // custom views listed after it
  };
  // The steps build on one another and must run in this order.
  const std::vector<Step> steps = {
      {"no custom view", [] {}, 0},
      {"a view and hidden messages of other classes",
       [&] {
         first = view(*contacts, "First");
         AddMessage(*contacts, "Forms", "IPM.Microsoft.FolderDesign.FormsDescription", true);
         AddMessage(*contacts, "Fields", "IPC.MS.REN.USERFIELDS", true);
       },
       1},
      {"classes that differ in case or go on, and a view class on a visible item",
       [&] {
         view(*contacts, "Lower case", "ipm.microsoft.folderdesign.namedview");
         view(*contacts, "Longer", std::string(kNamedViewClass) + ".Other");
         AddMessage(*contacts, "Visible", kNamedViewClass, false);
       },
       1},
      {"more views, in order",
       [&] {
         moved = view(*contacts, "Second");
         renamed = view(*contacts, "Third");
       },
       3},
      {"a view renamed", [&] {
         renamed->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Third, renamed"));
         renamed->SaveChanges();
       },
       3},
      {"a hidden message made a view",
       [&] {
         // Turns the "Fields" message of the second step into a view by changing its class, so the
         // total rises from 3 to 4 without a new message.
         for (const auto& m : contacts->Messages(true)) {
           if (m->GetString(mapi::tags::PR_SUBJECT) != "Fields") continue;
           m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(kNamedViewClass));
           m->SaveChanges();
         }
       },
       4},
      {"items saved in another folder, a view among them",
       [&] {
         AddMessage(*other, "Elsewhere", "IPM.Post");
         view(*other, "Other's");
       },
       4},
      {"a view moved to another folder", [&] { moved->MoveTo(*other); }, 3},
      {"a view deleted", [&] { first->Delete(mapi::DeleteMode::Hard); }, 2},
      {"a view made by another connection", [&] { view(*theirContacts, "Theirs"); }, 3},
      {"a view that connection deletes",
       [&] {
         // A soft delete must take the view off the list just as the hard one did. "Fields" and
         // "Theirs" remain.
         for (const auto& m : theirContacts->Messages(true)) {
           if (m->GetString(mapi::tags::PR_SUBJECT) == "Third, renamed") m->Delete(mapi::DeleteMode::Soft);
         }
       },
       2},
  };
  const std::size_t standard = Views::StandardViews("IPF.Contact").size();
  for (const auto& step : steps) {
    step.change();
    const auto listed = Listed(contacts, session);
    EXPECT_EQ(listed, ReadOneByOne(*contacts)) << step.what;
    // The count catches the case where both ways of listing are wrong in the same manner.
    EXPECT_EQ(listed.size(), standard + step.custom) << step.what;
    EXPECT_EQ(Listed(theirContacts, session), listed) << step.what << ", listed by the other connection";
    EXPECT_EQ(Listed(contacts, session), listed) << step.what << ", listed again";
  }
  EXPECT_EQ(Listed(other, session), ReadOneByOne(*other));
  // The two custom views are "Other's", made here, and "Second", moved in later and therefore
  // last.
  ASSERT_EQ(Listed(other, session).size(), Views::StandardViews(other->ContainerClass()).size() + 2);
  EXPECT_EQ(Listed(other, session).back(), "Second|<view>Second</view>");
  EXPECT_EQ(Listed(contacts, session).back(), "Theirs|<view>Theirs</view>");
  {
    // Never committed, so leaving the block rolls it back. Inside it the list must already show
    // the new view, and afterwards a list kept from inside must not be used again.
    sql::Transaction undone(mine->Db());
    view(*contacts, "Undone");
    EXPECT_EQ(Listed(contacts, session), ReadOneByOne(*contacts)) << "inside a transaction";
    EXPECT_EQ(Listed(contacts, session).back(), "Undone|<view>Undone</view>");
  }  // rolled back
  EXPECT_EQ(Listed(contacts, session), ReadOneByOne(*contacts)) << "after an undone transaction";
  EXPECT_EQ(Listed(contacts, session).back(), "Theirs|<view>Theirs</view>");
}

TEST(ViewsList, ListsWhatReadingEveryHiddenMessageListsThroughEveryKindOfChange) {
  mapi::testing::TempDir dir;
  ListsAsReadThroughEveryKindOfChange(dir, SessionRef());
}

TEST(ViewsList, ALiveSessionKeepsTheListOnlyWhileTheFolderIsUnchanged) {
  mapi::testing::TempDir dir;
  // The profile's public store lies under "shared", apart from the file the steps create in the
  // same directory, so the session lists folders of stores that are not its own.
  auto profile = mapi::Profile::OpenDirectory(dir.File("user"), {}, true, dir.File("shared/public.qvstore"));
  std::shared_ptr<Session> session = Session::Create(profile);
  ListsAsReadThroughEveryKindOfChange(dir, session);
  session->Quit();
}

}  // namespace
}  // namespace qv::outlook
