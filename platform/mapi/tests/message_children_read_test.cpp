// A message's recipients and attachments, read with all their rows at
// once, are what reading each child's rows on its own gives: every
// property, values kept apart among them, in the children's order, through
// this store object and another connection, after children were added,
// changed and removed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/sqlite/statement.h"

namespace qv::mapi {
namespace {

// The kind of a recipient's object row (an attachment's is 3).
constexpr int kChildReadRecipientKind = 4;

// Each child's rows read on their own, in the children's order.
std::vector<std::pair<int, PropMap>> ChildRowsOneByOne(Store& store, ObjectId message) {
  // The ids and kinds are collected first, and the inner block ends the statement before LoadProps
  // is called for each row.
  std::vector<std::pair<ObjectId, int>> rows;
  {
    // Recipients and attachments come back in one sequence ordered by position, so the kind is
    // kept beside each property map for the caller to tell them apart.
    sql::Stmt st(store.Db(), "SELECT id, kind FROM objects WHERE parent=? AND kind IN (3, 4) ORDER BY position");
    st.Bind(1, std::int64_t{message});
    while (st.Step()) rows.emplace_back(st.Int(0), static_cast<int>(st.Int(1)));
  }
  std::vector<std::pair<int, PropMap>> out;
  for (const auto& [id, kind] : rows) out.emplace_back(kind, store.LoadProps(id));
  return out;
}

// Walks the single list of rows with two cursors, r for recipients and a for attachments, and
// compares each row with the next child of its kind. Twelve recipients and two attachments must
// end with r at 12 and a at 2. A failed ASSERT leaves only this function, so the calling test goes
// on to its next step.
void ExpectChildrenAsRowByRow(Store& store, ObjectId message, const std::string& when) {
  MessagePtr m = store.MessageById(message);
  // This is a reference into the message, so m has to stay alive for the whole comparison.
  const std::vector<PropMap>& recipients = m->Recipients();
  const std::vector<AttachmentPtr> attachments = m->Attachments();
  const auto rows = ChildRowsOneByOne(store, message);
  std::size_t r = 0;
  std::size_t a = 0;
  for (const auto& [kind, props] : rows) {
    if (kind == kChildReadRecipientKind) {
      // Stops before the index below would run past the end when the message has fewer recipients
      // than there are rows.
      ASSERT_LT(r, recipients.size()) << when;
      EXPECT_TRUE(recipients[r].Raw() == props.Raw()) << "recipient " << r << ", " << when;
      ++r;
      continue;
    }
    ASSERT_LT(a, attachments.size()) << when;
    const auto number = props.Get(tags::PR_ATTACH_NUM);
    ASSERT_TRUE(number) << when;
    EXPECT_EQ(attachments[a]->Number(), number->Int()) << when;
    // The stored row carries the attachment number as a property, while the object's Props() is
    // compared without it. The number was checked just above, so it is erased from a copy before
    // the rest is compared.
    PropMap rest = props;
    rest.Erase(tags::PR_ATTACH_NUM);
    EXPECT_TRUE(attachments[a]->Props().Raw() == rest.Raw()) << "attachment " << a << ", " << when;
    ++a;
  }
  // The loop only notices children missing from the message. These two checks catch the opposite
  // case, a message holding more children than there are rows.
  EXPECT_EQ(r, recipients.size()) << when;
  EXPECT_EQ(a, attachments.size()) << when;
}

TEST(MessageChildrenRead, AllRowsAtOnceAreTheRowsOfEachChild) {
  // Declared before the stores so that it is destroyed after them, in reverse order of
  // declaration.
  testing::TempDir dir;
  const std::string path = dir.File("children.qvstore");
  StorePtr mine = Store::Create(path, StoreKind::Mailbox);
  // Opened before the message exists and kept open throughout, so its later reads have to pick up
  // what was saved through the other store object.
  StorePtr theirs = Store::Open(path);
  FolderPtr inbox = mine->GetDefaultFolder(DefaultFolder::Inbox);
  MessagePtr made = inbox->CreateMessage();
  made->Set(tags::PR_SUBJECT, PropValue::String("Children"));
  for (int i = 0; i < 12; ++i) {
    std::string address = std::to_string(i);
    address += "@example.test";
    made->AddRecipient("Recipient " + std::to_string(i), address, "SMTP");
  }
  // A value larger than a row keeps, apart from it.
  made->Recipients()[3].Set(MakeTag(0x6130, PT_STRING8), PropValue::String(std::string(9000, 'v')));
  AttachmentPtr file = made->CreateAttachment();
  file->Set(tags::PR_DISPLAY_NAME, PropValue::String("notes.txt"));
  // One attachment has 6000 bytes of data and the next only a display name, so values of one could
  // not pass unnoticed for the other's.
  file->LoadFromData(Bytes(6000, 0x5A), "notes.txt");
  made->CreateAttachment()->Set(tags::PR_DISPLAY_NAME, PropValue::String("empty"));
  made->SaveChanges();
  const ObjectId id = made->Id();

  // The steps build on each other and must run in this order. Recipients and attachments number 12
  // and 2 as made, 12 and 2 after the swap of one recipient, 12 and 1 after the other connection's
  // save, and 0 and 1 at the end.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"as made", [] {}},
      {"a recipient removed and one added here",
       [&] {
         MessagePtr m = mine->MessageById(id);
         m->RemoveRecipient(0);
         m->AddRecipient("Late", "late@example.test", "SMTP");
         m->SaveChanges();
       }},
      {"a recipient changed and an attachment removed by the other connection",
       [&] {
         MessagePtr m = theirs->MessageById(id);
         // With the first recipient gone, index 2 is the one made as "Recipient 3", which holds
         // the 9000-character value. That value must survive a change to another property of the
         // same recipient.
         m->Recipients()[2].Set(tags::PR_DISPLAY_NAME, PropValue::String("Renamed"));
         // The front attachment is the one with the data, so the one left is "empty".
         m->DeleteAttachment(m->Attachments().front()->Number());
         m->SaveChanges();
       }},
      {"every recipient removed here",
       [&] {
         MessagePtr m = mine->MessageById(id);
         while (!m->Recipients().empty()) m->RemoveRecipient(0);
         m->SaveChanges();
       }},
  };
  for (const auto& [what, step] : steps) {
    step();
    ExpectChildrenAsRowByRow(*mine, id, std::string(what) + ", read here");
    ExpectChildrenAsRowByRow(*theirs, id, std::string(what) + ", read by the other connection");
  }
}

// Whether the message's children have ids one after another.
bool ChildIdsFollowOneAnother(Store& store, ObjectId message) {
  // The aggregate gives one row even when there are no children, and the count test turns that
  // case into false. Ids are unique, so a span equal to the count means no gap: ids 10 to 13 give
  // 13 - 10 + 1 = 4 for four children, while 10 to 12 and 20 give 11.
  sql::Stmt st(store.Db(), "SELECT min(id), max(id), count(*) FROM objects WHERE parent=? AND kind IN (3, 4)");
  st.Bind(1, std::int64_t{message});
  return st.Step() && st.Int(2) > 0 && st.Int(1) - st.Int(0) + 1 == st.Int(2);
}

std::vector<std::string> RecipientNames(Store& store, ObjectId message) {
  std::vector<std::string> names;
  const MessagePtr m = store.MessageById(message);
  for (const PropMap& r : m->RecipientRows()) {
    const auto name = r.Get(tags::PR_DISPLAY_NAME);
    // A recipient without a name becomes "(none)", so it shows up as a mismatch in the list
    // instead of an empty optional being dereferenced.
    names.push_back(name ? name->Str() : std::string("(none)"));
  }
  return names;
}

TEST(MessageChildrenRead, ChildrenAmongOtherMessagesChildrenAreTheirOwnInOrder) {
  testing::TempDir dir;
  StorePtr store = Store::Create(dir.File("neighbours.qvstore"), StoreKind::Mailbox);
  FolderPtr inbox = store->GetDefaultFolder(DefaultFolder::Inbox);
  // Each child's name starts with its message's name, such as "r0" or "r file", so a child read
  // from a neighbouring message is recognised at once.
  auto make = [&](const std::string& name, int recipients) {
    MessagePtr m = inbox->CreateMessage();
    m->Set(tags::PR_SUBJECT, PropValue::String(name));
    for (int i = 0; i < recipients; ++i) m->AddRecipient(name + std::to_string(i), name + "@example.test", "SMTP");
    m->CreateAttachment()->Set(tags::PR_DISPLAY_NAME, PropValue::String(name + " file"));
    m->SaveChanges();
    return m->Id();
  };
  // Other messages' children just below and just above the one's.
  make("before", 3);
  const ObjectId id = make("r", 3);
  make("after", 3);

  struct Step {
    const char* what;
    std::function<void()> run;
    // What ChildIdsFollowOneAnother must report after the step. It confirms that the step really
    // produced the layout of ids it is there to test.
    bool consecutive;
    std::vector<std::string> names;
  };
  const std::vector<Step> steps = {
      {"as made in one save", [] {}, true, {"r0", "r1", "r2"}},
      {"a recipient added after another message was saved",
       [&] {
         // Another message's children are saved first, so the id of the recipient added next does
         // not follow on from those of the first save.
         make("between", 2);
         MessagePtr m = store->MessageById(id);
         m->AddRecipient("late", "late@example.test", "SMTP");
         m->SaveChanges();
       },
       false,
       {"r0", "r1", "r2", "late"}},
      {"the first recipient removed, a gap left",
       [&] {
         MessagePtr m = store->MessageById(id);
         m->RemoveRecipient(0);
         m->SaveChanges();
       },
       false,
       {"r1", "r2", "late"}},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(ChildIdsFollowOneAnother(*store, id), step.consecutive) << step.what;
    EXPECT_EQ(RecipientNames(*store, id), step.names) << step.what;
    ExpectChildrenAsRowByRow(*store, id, step.what);
    // Exactly one attachment, with this message's own name on it, must remain after every step,
    // since the steps change only recipients.
    const std::vector<AttachmentPtr> attachments = store->MessageById(id)->Attachments();
    ASSERT_EQ(attachments.size(), 1u) << step.what;
    EXPECT_EQ(attachments[0]->Get(tags::PR_DISPLAY_NAME)->Str(), "r file") << step.what;
  }
}

}  // namespace
}  // namespace qv::mapi
