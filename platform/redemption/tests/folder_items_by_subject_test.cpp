// A folder's Items / HiddenItems asked for an item by its subject find it
// through the store's property index: whatever the folder holds, the answer
// is the item a walk of the contents in order, comparing each subject
// without regard to case, meets first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/source.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/text.h"
#include "platform/redemption/mapifolder.h"

namespace qv::redemption {
namespace {

namespace tags = mapi::tags;
using mapi::testing::AddMessage;

// The entry id (hex) of what Item answers; empty for Nothing.
std::string AnsweredId(const Variant& item) {
  if (!item.HoldsObject()) return "";
  return mapi::ToHex(mapi::MessageOf(item)->EntryId());
}

// The walk: each item of the contents in order, by number, its subject
// compared without regard to case; the first match.
std::string WalkedId(FolderItems& items, const std::string& subject) {
  const auto count = static_cast<long>(items.Ids().size());
  for (long i = 1; i <= count; ++i) {
    Variant item = items.Item(Variant::Long(i));
    auto held = mapi::MessageOf(item)->Get(tags::PR_SUBJECT);
    if (held && mapi::EqualsFolded(held->Str(), subject)) return AnsweredId(item);
  }
  return "";
}

TEST(FolderItemsBySubject, TheItemFoundThroughTheIndexIsTheOneAWalkOfTheContentsMeetsFirst) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("subjects.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::Mailbox);
  mapi::FolderPtr contacts = mine->GetDefaultFolder(mapi::DefaultFolder::Contacts);
  mapi::FolderPtr journal = mine->GetDefaultFolder(mapi::DefaultFolder::Journal);
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->OpenFolder(contacts->EntryId());

  const std::string longStem(130, 'x');  // longer than an index key keeps
  const std::string location = "IPM.Quorvel.FolderLocation";
  mapi::MessagePtr hiddenForm = AddMessage(*contacts, "Form A", location, true);
  AddMessage(*contacts, "Form A", "IPM.Contact");  // the same subject among the normal contents
  mapi::MessagePtr viewOne = AddMessage(*contacts, "View one", location, true);
  AddMessage(*contacts, "VIEW ONE", location, true);
  AddMessage(*contacts, longStem + "1", location, true);
  mapi::MessagePtr longTwo = AddMessage(*contacts, longStem + "2", location, true);
  AddMessage(*contacts, "", location, true);
  AddMessage(*contacts, "\xC3\x9C" "bersicht", location, true);
  mapi::MessagePtr noSubject = contacts->CreateMessage(true);
  noSubject->Set(tags::PR_MESSAGE_CLASS, mapi::PropValue::String(location));
  noSubject->SaveChanges();
  AddMessage(*journal, "Wanderer", location, true);

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"as saved", [] {}},
      {"the first of two alike renamed",
       [&] {
         viewOne->Set(tags::PR_SUBJECT, mapi::PropValue::String("Renamed"));
         viewOne->SaveChanges();
       }},
      {"renamed back: it answers first again",
       [&] {
         viewOne->Set(tags::PR_SUBJECT, mapi::PropValue::String("view ONE"));
         viewOne->SaveChanges();
       }},
      {"a subject removed",
       [&] {
         hiddenForm->DeleteProp(tags::PR_SUBJECT);
         hiddenForm->SaveChanges();
       }},
      {"a subject given to the one that had none",
       [&] {
         noSubject->Set(tags::PR_SUBJECT, mapi::PropValue::String("form a"));
         noSubject->SaveChanges();
       }},
      {"a long subject deleted softly", [&] { longTwo->Delete(mapi::DeleteMode::Soft); }},
      {"one deleted hard", [&] { viewOne->Delete(mapi::DeleteMode::Hard); }},
      {"one moved in from another folder",
       [&] { mine->MessageById(journal->FindByProperty(tags::PR_SUBJECT, mapi::PropValue::String("Wanderer"), true).at(0))->MoveTo(*contacts); }},
      {"one moved away", [&] { noSubject->MoveTo(*journal); }},
      {"another connection saves one", [&] { AddMessage(*theirContacts, "Theirs", location, true); }},
      {"another connection renames one",
       [&] {
         mapi::MessagePtr m = theirs->MessageById(
             theirContacts->FindByProperty(tags::PR_SUBJECT, mapi::PropValue::String("VIEW ONE"), true).at(0));
         m->Set(tags::PR_SUBJECT, mapi::PropValue::String("Theirs"));
         m->SaveChanges();
       }},
  };
  const std::vector<std::string> asked = {"Form A",        "form a",   "View one", "Renamed",           longStem + "1",
                                          longStem + "2",  longStem,   "",         "\xC3\x9C" "bersicht",
                                          "Wanderer",      "Theirs",   "Missing"};
  for (const Change& change : changes) {
    change.make();
    for (auto kind : {FolderItems::Hidden, FolderItems::Normal}) {
      FolderItems items(contacts, kind);
      for (const std::string& subject : asked) {
        EXPECT_EQ(AnsweredId(items.Item(Variant(subject))), WalkedId(items, subject))
            << change.what << ": " << (kind == FolderItems::Hidden ? "hidden" : "normal") << " \"" << subject << "\"";
      }
    }
  }
  // The cases above are answered, not all alike "none".
  FolderItems hidden(contacts, FolderItems::Hidden);
  EXPECT_FALSE(AnsweredId(hidden.Item(Variant("Theirs"))).empty());
  EXPECT_FALSE(AnsweredId(hidden.Item(Variant(longStem + "1"))).empty());
  EXPECT_TRUE(AnsweredId(hidden.Item(Variant(longStem))).empty());
  EXPECT_FALSE(AnsweredId(FolderItems(contacts, FolderItems::Normal).Item(Variant("form a"))).empty());
}

}  // namespace
}  // namespace qv::redemption
