// A folder's field definitions are found through the store's index of
// message classes. The answer equals what reading every hidden message of
// the folder in order gives (the first whose class is exactly the
// definitions' class), after each change of the hidden contents made by
// this store object or by another connection to the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/userfields.h"
#include "platform/sqlite/transaction.h"

namespace qv::outlook {
namespace {

// The definitions as the hidden contents hold them, read one by one.
std::vector<UserFieldDef> DefinitionsReadInOrder(const mapi::Folder& folder) {
  for (const auto& m : folder.Messages(true)) {
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) != kUserFieldsClass) continue;
    auto v = m->Get(mapi::tags::PR_USERFIELDS);
    if (!v || v->Type() != mapi::PT_BINARY) return {};
    return DecodeUserFields(v->Bin());
  }
  return {};
}

mapi::MessagePtr HiddenMessage(mapi::Folder& folder, const std::string& messageClass,
                               const std::vector<UserFieldDef>& fields) {
  auto m = folder.CreateMessage(true);
  m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(messageClass));
  if (!fields.empty()) m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(EncodeUserFields(fields)));
  m->SaveChanges();
  return m;
}

// The first hidden message of the folder of that class (exactly).
mapi::MessagePtr FirstOfClass(mapi::Folder& folder, const std::string& messageClass) {
  for (const auto& m : folder.Messages(true)) {
    if (m->GetString(mapi::tags::PR_MESSAGE_CLASS) == messageClass) return m;
  }
  return nullptr;
}

TEST(FolderFieldDefinitions, AnswerAsTheHiddenMessagesReadInOrderAfterEveryChange) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("fields.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
  mapi::FolderPtr contacts = mine->Root()->CreateSubfolder("Field Test", "IPF.Contact");
  mapi::FolderPtr elsewhere = mine->Root()->CreateSubfolder("Elsewhere", "IPF.Contact");
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->FolderById(contacts->Id());
  mapi::FolderPtr theirElsewhere = theirs->FolderById(elsewhere->Id());
  const std::string lower = "ipc.ms.ren.userfields";
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"no hidden message", [] {}},
      {"a view only", [&] { HiddenMessage(*contacts, "IPM.Microsoft.FolderDesign.NamedView", {}); }},
      {"the class in other letter case",
       [&] { HiddenMessage(*contacts, lower, {{"qvWrongCase", 1, 0}}); }},
      {"this store adds a field", [&] { AddFolderUserField(*contacts, {"qvOne", 1, 0}); }},
      {"another connection adds a field", [&] { AddFolderUserField(*theirContacts, {"qvTwo", 5, 0}); }},
      {"another connection adds a second definitions message after it",
       [&] { HiddenMessage(*theirContacts, kUserFieldsClass, {{"qvLater", 1, 0}}); }},
      {"this store changes a field's type", [&] { AddFolderUserField(*contacts, {"QVONE", 3, 0}); }},
      {"this store deletes the first definitions message",
       [&] { FirstOfClass(*contacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Hard); }},
      {"another connection moves the one left away",
       [&] { FirstOfClass(*theirContacts, kUserFieldsClass)->MoveTo(*theirElsewhere); }},
      {"this store adds a field to the empty list again", [&] { AddFolderUserField(*contacts, {"qvAgain", 1, 0}); }},
      {"this store moves the other folder's message in, after its own",
       [&] { FirstOfClass(*elsewhere, kUserFieldsClass)->MoveTo(*contacts); }},
      {"another connection deletes the first one softly",
       [&] { FirstOfClass(*theirContacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Soft); }},
  };
  for (const Step& step : steps) {
    step.run();
    mapi::StorePtr fresh = mapi::Store::Open(path);
    const std::vector<UserFieldDef> expected = DefinitionsReadInOrder(*fresh->FolderById(contacts->Id()));
    EXPECT_EQ(FolderUserFields(*contacts), expected) << step.what;
    EXPECT_EQ(FolderUserFields(*theirContacts), expected) << step.what << " (the other connection)";
    EXPECT_EQ(DefinitionsReadInOrder(*contacts), expected) << step.what << " (read in order here)";
    EXPECT_EQ(FolderUserFields(*elsewhere), DefinitionsReadInOrder(*fresh->FolderById(elsewhere->Id())))
        << step.what << " (the other folder)";
  }
  // The last state: the message moved in from the other folder is the first.
  EXPECT_EQ(FolderUserFields(*contacts), (std::vector<UserFieldDef>{{"qvLater", 1, 0}}));
}

// Adding a field the list holds as it is writes nothing; the list it is
// held in is the one stored now, whoever changed it and whatever was undone.
TEST(FolderFieldDefinitions, AFieldIsWrittenUnlessTheStoredListHoldsItAsItIs) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("held.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
  mapi::FolderPtr contacts = mine->Root()->CreateSubfolder("Held", "IPF.Contact");
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->FolderById(contacts->Id());
  struct Step {
    const char* what;
    std::function<void()> before;
    UserFieldDef added;
    bool written;
  };
  const Step steps[] = {
      {"a new field", [] {}, {"qvOne", 1, 0}, true},
      {"the same field again", [] {}, {"qvOne", 1, 0}, false},
      {"the same field, the name in other letters", [] {}, {"QVONE", 1, 0}, true},
      {"the field as the list now holds it", [] {}, {"QVONE", 1, 0}, false},
      {"a field another connection added",
       [&] { AddFolderUserField(*theirContacts, {"qvTwo", 5, 0}); }, {"qvTwo", 5, 0}, false},
      {"a field another connection changed",
       [&] { AddFolderUserField(*theirContacts, {"qvTwo", 3, 0}); }, {"qvTwo", 5, 0}, true},
      {"a field whose list another connection deleted",
       [&] { FirstOfClass(*theirContacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Hard); }, {"qvTwo", 5, 0},
       true},
      {"a field whose list this store deleted",
       [&] { FirstOfClass(*contacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Hard); }, {"qvTwo", 5, 0}, true},
      {"a field whose addition was undone",
       [&] {
         sql::Transaction undone(mine->Db());
         AddFolderUserField(*contacts, {"qvThree", 1, 0});
         // Read while the write is not yet undone.
         const auto during = FolderUserFields(*contacts);
         EXPECT_NE(std::find(during.begin(), during.end(), UserFieldDef{"qvThree", 1, 0}), during.end());
       },
       {"qvThree", 1, 0}, true},
      {"a field the list holds twice, once otherwise",
       [&] {
         FirstOfClass(*contacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Hard);
         HiddenMessage(*theirContacts, kUserFieldsClass, {{"qvDup", 1, 0}, {"QVDUP", 5, 0}});
       },
       {"qvDup", 1, 0}, true},
  };
  for (const Step& step : steps) {
    step.before();
    const std::uint64_t writes = FolderUserFieldWrites();
    AddFolderUserField(*contacts, step.added);
    EXPECT_EQ(FolderUserFieldWrites() - writes, step.written ? 1u : 0u) << step.what;
    mapi::StorePtr fresh = mapi::Store::Open(path);
    const std::vector<UserFieldDef> stored = DefinitionsReadInOrder(*fresh->FolderById(contacts->Id()));
    EXPECT_NE(std::find(stored.begin(), stored.end(), step.added), stored.end()) << step.what;
    EXPECT_EQ(FolderUserFields(*contacts), stored) << step.what;
    EXPECT_EQ(FolderUserFields(*theirContacts), stored) << step.what << " (the other connection)";
  }
}

}  // namespace
}  // namespace qv::outlook
