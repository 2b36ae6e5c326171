// A folder's field definitions are found through the store's index of
// message classes. The answer equals what reading every hidden message of
// the folder in order gives (the first whose class is exactly the
// definitions' class), after each change of the hidden contents made by
// this store object or by another connection to the file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/userfields.h"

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

}  // namespace
}  // namespace qv::outlook
