// A table restricted to one equality its key settles reads the one holder
// of the key as a message instead of its row joined to the key: after every
// kind of change - through this store object, inside a transaction that is
// undone, by another connection - its rows answer what a store object that
// never read anything answers when it tests every message of the folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/restriction.h"
#include "platform/mapi/store.h"
#include "platform/mapi/table.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/transaction.h"

namespace qv::mapi {
namespace {

using testing::TempDir;

// Both tags share the id 0x6140 and differ only in type, one string against several. A message can
// so hold the same key in either form, and a case below swaps one for the other.
constexpr PropTag kSoleKey = MakeTag(0x6140, PT_STRING8);
constexpr PropTag kSoleKeys = MakeTag(0x6140, PT_MV_STRING8);

// Each row's id and subject, in the table's order.
using SoleRows = std::vector<std::pair<ObjectId, std::string>>;

// Builds a new Table on each call, so nothing is carried between two calls by the table itself.
// The subject is read from the opened row, not from the id alone, so an outdated message shows up
// as well as a wrong row. No match gives an empty list.
SoleRows SoleRowsOf(const FolderPtr& folder, const Restriction& r, bool associated = false) {
  Table t(folder, associated);
  t.Restrict(r);
  SoleRows rows;
  for (long i = 0; i < t.RowCount(); ++i) rows.emplace_back(t.RowId(i), t.OpenRow(i)->GetString(tags::PR_SUBJECT));
  return rows;
}

MessagePtr SoleHolder(Folder& folder, const std::string& subject, const std::string& key, bool associated = false) {
  MessagePtr m = folder.CreateMessage(associated);
  m->Set(tags::PR_SUBJECT, PropValue::String(subject));
  m->Set(kSoleKey, PropValue::String(key));
  m->SaveChanges();
  return m;
}

// The members are set up in the order they stand: the path needs the folder, the store needs the
// path, and the first holder needs its folder. Reordering them would use a member before it is
// made.
struct SoleKeyStores {
  TempDir dir;
  std::string path = dir.File("sole.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::PersonalFile);
  FolderPtr items = mine->Root()->CreateSubfolder("Items");
  FolderPtr other = mine->Root()->CreateSubfolder("Other");
  ObjectId id = SoleHolder(*items, "Holder", "Key-1")->Id();
};

struct SoleKeyCase {
  const char* change;
  std::function<void(SoleKeyStores&)> make;
};

// The message is opened anew by id through the store passed in, so the same steps serve for a
// change made here and for one made by another connection.
void SetSoleKey(const StorePtr& store, ObjectId id, PropTag tag, PropValue value) {
  MessagePtr m = store->MessageById(id);
  m->Set(tag, std::move(value));
  m->SaveChanges();
}

TEST(SoleKeyHolder, RowsAnswerAsATestOfEveryMessageAfterEachChange) {
  const SoleKeyCase cases[] = {
      {"nothing", [](SoleKeyStores&) {}},
      {"the key changed here", [](SoleKeyStores& s) { SetSoleKey(s.mine, s.id, kSoleKey, PropValue::String("Key-2")); }},
      {"the subject changed here",
       [](SoleKeyStores& s) { SetSoleKey(s.mine, s.id, tags::PR_SUBJECT, PropValue::String("Renamed")); }},
      {"a second holder made here", [](SoleKeyStores& s) { SoleHolder(*s.items, "Second", "KEY-1"); }},
      {"a hidden holder made here", [](SoleKeyStores& s) { SoleHolder(*s.items, "Hidden", "key-1", true); }},
      {"a holder in another folder", [](SoleKeyStores& s) { SoleHolder(*s.other, "Elsewhere", "Key-1"); }},
      {"the key held twice by one message",
       [](SoleKeyStores& s) {
         MessagePtr m = s.mine->MessageById(s.id);
         m->DeleteProp(kSoleKey);
         // One message now has two values that differ only in case. It must still give as many
         // rows as testing the message itself gives, not one for each value.
         m->Set(kSoleKeys, PropValue::MultiString({"Key-1", "key-1"}));
         m->SaveChanges();
       }},
      {"deleted softly here", [](SoleKeyStores& s) { s.mine->MessageById(s.id)->Delete(DeleteMode::Soft); }},
      {"deleted for good here", [](SoleKeyStores& s) { s.mine->MessageById(s.id)->Delete(DeleteMode::Hard); }},
      {"moved here", [](SoleKeyStores& s) { s.mine->MessageById(s.id)->MoveTo(*s.other); }},
      {"the key changed in a transaction that is undone, read inside it",
       [](SoleKeyStores& s) {
         // The unit is never committed, so the change is undone when it goes out of scope at the
         // end of this function. The reads below must therefore stay inside it.
         sql::Transaction unit(s.mine->Db());
         SetSoleKey(s.mine, s.id, kSoleKey, PropValue::String("Key-2"));
         const Restriction moved = Restriction::Prop(kSoleKey, RelOp::EQ, PropValue::String("Key-2"));
         // Key-1 was read before the change, so a holder remembered from then would wrongly answer
         // here: now Key-2 has one row and Key-1 none.
         EXPECT_EQ(SoleRowsOf(s.items, moved).size(), 1u);
         EXPECT_TRUE(SoleRowsOf(s.items, Restriction::Prop(kSoleKey, RelOp::EQ, PropValue::String("Key-1"))).empty());
       }},
      {"a holder made in a transaction that is undone, read inside it",
       [](SoleKeyStores& s) {
         sql::Transaction unit(s.mine->Db());
         s.mine->MessageById(s.id)->Delete(DeleteMode::Hard);
         // The new holder takes over the key within the same unit. Once that is undone, Key-1 must
         // lead back to the first message and not to this id.
         const ObjectId made = SoleHolder(*s.items, "Undone", "Key-1")->Id();
         const Restriction r = Restriction::Prop(kSoleKey, RelOp::EQ, PropValue::String("Key-1"));
         EXPECT_EQ(SoleRowsOf(s.items, r), (SoleRows{{made, "Undone"}}));
         // The second read checks the answer again after the first one has found the new holder.
         EXPECT_EQ(SoleRowsOf(s.items, r), (SoleRows{{made, "Undone"}}));
       }},
      {"the key changed by another connection",
       [](SoleKeyStores& s) { SetSoleKey(Store::Open(s.path), s.id, kSoleKey, PropValue::String("Key-2")); }},
      {"the subject changed by another connection",
       [](SoleKeyStores& s) { SetSoleKey(Store::Open(s.path), s.id, tags::PR_SUBJECT, PropValue::String("Theirs")); }},
      {"a second holder made by another connection",
       [](SoleKeyStores& s) {
         StorePtr theirs = Store::Open(s.path);
         // The folder is looked up by id in the other store, because s.items belongs to this one.
         SoleHolder(*theirs->FolderById(s.items->Id()), "Theirs", "Key-1");
       }},
      {"deleted softly by another connection",
       [](SoleKeyStores& s) { Store::Open(s.path)->MessageById(s.id)->Delete(DeleteMode::Soft); }},
      {"deleted by another connection",
       [](SoleKeyStores& s) { Store::Open(s.path)->MessageById(s.id)->Delete(DeleteMode::Hard); }},
      {"moved by another connection",
       [](SoleKeyStores& s) {
         StorePtr theirs = Store::Open(s.path);
         theirs->MessageById(s.id)->MoveTo(*theirs->FolderById(s.other->Id()));
       }},
  };
  for (const SoleKeyCase& c : cases) {
    // Each case starts from stores of its own, so no change is seen by the next case.
    SoleKeyStores s;
    // Read before the change, twice, so the holder is kept by the store.
    for (const char* key : {"Key-1", "key-1", "Key-2"}) {
      for (int read = 0; read < 2; ++read) {
        // The rows are dropped, as only the reading matters. Key-2 has no holder yet, so a key
        // found to be unheld is also read before a change can give it one.
        SoleRowsOf(s.items, Restriction::Prop(kSoleKey, RelOp::EQ, PropValue::String(key)));
      }
    }
    c.make(s);
    // Opened only after the change is made or undone, so it has no earlier reads to answer from.
    StorePtr fresh = Store::Open(s.path);
    // Key-3 is held in no case and was not read before. For the case that changes the key to
    // Key-2, Key-1 must give no rows and Key-2 the message "Holder".
    for (const char* key : {"Key-1", "key-1", "Key-2", "Key-3"}) {
      const Restriction r = Restriction::Prop(kSoleKey, RelOp::EQ, PropValue::String(key));
      // A Not of a Not is no term the key index answers: every message is tested.
      const Restriction everyMessage = Restriction::Not(Restriction::Not(r));
      // Ordinary and hidden messages are listed by separate tables, so a hidden holder must not
      // turn up among the ordinary rows, nor the other way round.
      for (bool associated : {false, true}) {
        const SoleRows expected = SoleRowsOf(fresh->FolderById(s.items->Id()), everyMessage, associated);
        // The first read follows the change, the second follows a read that may have renewed what
        // the store keeps. Both must match in ids, subjects and order.
        for (int read = 0; read < 2; ++read) {
          EXPECT_EQ(SoleRowsOf(s.items, r, associated), expected)
              << c.change << ", key " << key << (associated ? ", hidden" : "") << ", read " << read;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv::mapi
