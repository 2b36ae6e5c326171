// A folder's field definitions are found through the store's index of
// message classes. The answer equals what reading every hidden message of
// the folder in order gives (the first whose class is exactly the
// definitions' class), after each change of the hidden contents made by
// this store object or by another connection to the file, also where the
// list is answered from an earlier read.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/mapi/unit_of_work.h"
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

// The list is answered again from what was read while the folder's
// messages are unchanged: a field it holds as it is adds nothing, and after
// a change made by either connection, or a field added in a unit that is
// undone, the list and the adding are those of a fresh read.
TEST(FolderFieldDefinitions, AKeptListAnswersAsAFreshReadAndAddsWhatAFreshReadLacks) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("kept.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
  mapi::FolderPtr contacts = mine->Root()->CreateSubfolder("Kept Fields", "IPF.Contact");
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->FolderById(contacts->Id());
  const auto readAfresh = [&] { return DefinitionsReadInOrder(*mapi::Store::Open(path)->FolderById(contacts->Id())); };
  const auto expectAsAFreshRead = [&](const char* when) {
    const std::vector<UserFieldDef> expected = readAfresh();
    for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(FolderUserFields(*contacts), expected) << when << " (ask " << ask << ")";
  };
  // Adding `field` here writes exactly when a fresh read does not hold it as
  // it is, and leaves what a fresh read then finds.
  const auto expectAdded = [&](const UserFieldDef& field, bool written, const char* when) {
    const std::uint64_t before = FolderUserFieldWrites();
    AddFolderUserField(*contacts, field);
    EXPECT_EQ(FolderUserFieldWrites() - before, written ? 1u : 0u) << when;
    expectAsAFreshRead(when);
  };
  expectAsAFreshRead("no definitions");
  expectAdded({"qvOne", 1, 0}, true, "the first field");
  expectAdded({"qvOne", 1, 0}, false, "the same field again");
  expectAdded({"QVONE", 1, 0}, true, "its name in other letters");
  expectAdded({"QVONE", 1, 0}, false, "the same again");
  AddFolderUserField(*theirContacts, {"QVONE", 3, 0});
  expectAsAFreshRead("another connection changes its type");
  expectAdded({"QVONE", 1, 0}, true, "the type it had here before");
  {
    sql::Transaction unit(mine->Db());
    const std::uint64_t before = FolderUserFieldWrites();
    AddFolderUserField(*contacts, {"qvUndone", 5, 0});
    AddFolderUserField(*contacts, {"qvUndone", 5, 0});
    EXPECT_EQ(FolderUserFieldWrites() - before, 1u) << "inside the unit, the field written once";
    EXPECT_EQ(FolderUserFields(*contacts).back(), (UserFieldDef{"qvUndone", 5, 0})) << "inside the unit";
  }
  expectAsAFreshRead("after the undone unit");
  expectAdded({"qvUndone", 5, 0}, true, "the undone field again");
  FirstOfClass(*contacts, kUserFieldsClass)->Delete(mapi::DeleteMode::Hard);
  expectAsAFreshRead("the definitions deleted here");
  expectAdded({"QVONE", 1, 0}, true, "a field the deleted list held");
  // The list another connection wrote over, through its own message.
  mapi::MessagePtr their = FirstOfClass(*theirContacts, kUserFieldsClass);
  their->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(EncodeUserFields({{"qvTheirs", 1, 0}})));
  their->SaveChanges();
  expectAsAFreshRead("another connection writes the list over");
  expectAdded({"QVONE", 1, 0}, true, "a field the list lost there");
  expectAdded({"qvTheirs", 1, 0}, false, "a field the list gained there");
}

// Inside a unit of work the list read once is answered again for the rest
// of the unit, as a read of the hidden messages in order gives it at each
// ask: after a field added there, after a nested unit that added one and
// was undone, and once the unit has ended, also after another connection
// wrote. Inside a transaction that is no unit each ask reads.
TEST(FolderFieldDefinitions, AListReadInsideAUnitIsKeptOnlyForThatUnitAsItStands) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("unit.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
  mapi::FolderPtr contacts = mine->Root()->CreateSubfolder("Unit Fields", "IPF.Contact");
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->FolderById(contacts->Id());
  AddFolderUserField(*contacts, {"qvFirst", 1, 0});
  // Asked twice: the reads each ask made, and the answers as read in order.
  const auto askTwice = [&](const char* when) {
    std::vector<std::uint64_t> reads;
    for (int ask = 0; ask < 2; ++ask) {
      const std::uint64_t before = FolderUserFieldReads();
      EXPECT_EQ(FolderUserFields(*contacts), DefinitionsReadInOrder(*contacts)) << when << " (ask " << ask << ")";
      reads.push_back(FolderUserFieldReads() - before);
    }
    return reads;
  };
  using Reads = std::vector<std::uint64_t>;
  EXPECT_EQ(askTwice("the first field added"), (Reads{1, 0}));
  {
    mapi::UnitOfWork unit(mine);
    // An item of the folder saved inside the unit leaves the kept list; a
    // hidden message written there has it read again.
    auto item = contacts->CreateMessage(false);
    item->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("A contact"));
    item->SaveChanges();
    EXPECT_EQ(askTwice("an item saved inside the unit"), (Reads{0, 0}));
    HiddenMessage(*contacts, "IPM.Microsoft.Other", {});
    EXPECT_EQ(askTwice("inside the unit"), (Reads{1, 0}));
    AddFolderUserField(*contacts, {"qvInUnit", 1, 0});
    EXPECT_EQ(askTwice("a field added inside the unit"), (Reads{1, 0}));
    {
      mapi::UnitOfWork nested(mine);
      AddFolderUserField(*contacts, {"qvUndone", 5, 0});
      EXPECT_EQ(askTwice("a field added in a nested unit"), (Reads{1, 0}));
    }
    EXPECT_EQ(askTwice("the nested unit undone"), (Reads{1, 0}));
    EXPECT_EQ(FolderUserFields(*contacts).back(), (UserFieldDef{"qvInUnit", 1, 0}));
    unit.Commit();
  }
  // Read last inside the unit, after its nested unit was undone: the file's
  // list once the unit has committed.
  EXPECT_EQ(askTwice("the unit committed"), (Reads{0, 0}));
  {
    mapi::UnitOfWork unit(mine);
    HiddenMessage(*contacts, "IPM.Microsoft.Other", {});
    EXPECT_EQ(askTwice("read inside a unit"), (Reads{1, 0}));
    {
      mapi::UnitOfWork nested(mine);
      contacts->CreateMessage(false)->SaveChanges();
    }
    unit.Commit();
  }
  EXPECT_EQ(askTwice("a unit committed with a part undone after the read"), (Reads{1, 0}));
  {
    sql::Transaction callers(mine->Db());
    {
      mapi::UnitOfWork unit(mine);
      AddFolderUserField(*contacts, {"qvRolledBack", 1, 0});
      EXPECT_EQ(askTwice("a unit inside a caller's transaction"), (Reads{1, 0}));
      unit.Commit();
    }
  }
  EXPECT_EQ(askTwice("that unit committed into the caller's transaction, undone"), (Reads{1, 0}));
  EXPECT_NE(FolderUserFields(*contacts).back(), (UserFieldDef{"qvRolledBack", 1, 0}));
  AddFolderUserField(*theirContacts, {"qvTheirs", 1, 0});
  {
    mapi::UnitOfWork unit(mine);
    EXPECT_EQ(askTwice("another connection added a field before the unit"), (Reads{1, 0}));
    EXPECT_EQ(FolderUserFields(*contacts).back(), (UserFieldDef{"qvTheirs", 1, 0}));
  }
  {
    sql::Transaction notAUnit(mine->Db());
    auto item = contacts->CreateMessage(false);
    item->SaveChanges();
    EXPECT_EQ(askTwice("a transaction that is no unit"), (Reads{1, 1}));
  }
}

// The saves of the folder's normal items leave a kept list as it is (each
// new contact's save asks for it): it is answered without a read, as a
// fresh read gives it. A change of a hidden message here, and another
// connection's commit, make the next ask read again.
TEST(FolderFieldDefinitions, AKeptListOutlivesTheSavesOfTheFoldersItems) {
  mapi::testing::TempDir dir;
  const std::string path = dir.File("items.qvstore");
  mapi::StorePtr mine = mapi::Store::Create(path, mapi::StoreKind::PersonalFile);
  mapi::FolderPtr contacts = mine->Root()->CreateSubfolder("Item Fields", "IPF.Contact");
  mapi::StorePtr theirs = mapi::Store::Open(path);
  mapi::FolderPtr theirContacts = theirs->FolderById(contacts->Id());
  AddFolderUserField(*contacts, {"qvFirst", 1, 0});
  mapi::MessagePtr item = mapi::testing::AddMessage(*contacts, "Item", "IPM.Contact");
  struct Case {
    const char* what;
    std::function<void()> change;
    std::uint64_t reads;  // by the ask after it
  };
  const std::vector<Case> cases = {
      {"an item saved new", [&] { mapi::testing::AddMessage(*contacts, "New", "IPM.Contact"); }, 0},
      {"an item changed",
       [&] {
         item->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Changed"));
         item->SaveChanges();
       },
       0},
      {"an item saved in its own unit",
       [&] {
         mapi::UnitOfWork unit(mine);
         mapi::testing::AddMessage(*contacts, "In a unit", "IPM.Contact");
         unit.Commit();
       },
       0},
      {"a hidden message of another class saved here", [&] { HiddenMessage(*contacts, "IPM.Microsoft.Other", {}); }, 1},
      {"the definitions written here",
       [&] {
         mapi::MessagePtr m = FirstOfClass(*contacts, kUserFieldsClass);
         m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(EncodeUserFields({{"qvMine", 1, 0}})));
         m->SaveChanges();
       },
       1},
      {"an item saved by another connection",
       [&] { mapi::testing::AddMessage(*theirContacts, "Theirs", "IPM.Contact"); }, 1},
      {"the definitions written by another connection",
       [&] {
         mapi::MessagePtr m = FirstOfClass(*theirContacts, kUserFieldsClass);
         m->Set(mapi::tags::PR_USERFIELDS, mapi::PropValue::Binary(EncodeUserFields({{"qvTheirs", 3, 0}})));
         m->SaveChanges();
       },
       1},
  };
  for (const Case& c : cases) {
    FolderUserFields(*contacts);
    c.change();
    const std::uint64_t before = FolderUserFieldReads();
    EXPECT_EQ(FolderUserFields(*contacts), DefinitionsReadInOrder(*mapi::Store::Open(path)->FolderById(contacts->Id())))
        << c.what;
    EXPECT_EQ(FolderUserFieldReads() - before, c.reads) << c.what;
  }
}

}  // namespace
}  // namespace qv::outlook
