// Opening an item by its id - NameSpace.GetItemFromID and a link's Item -
// answers the item alive for the message without reading the message
// again. It must answer exactly what the message read afresh and wrapped
// answers: the same live object while the message stands where it stood
// (its unsaved changes with it), a failure once it is deleted or moved, and
// a fresh item when none is alive, whether the change was made through
// this session or by another connection to the store file (whose message
// ids stay with a moved message).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/object.h"
#include "platform/automation/try.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/application.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/links.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"
#include "testing/test_environment.h"

namespace qv::outlook::testing {
namespace {

class LiveItemOpenTest : public StoreFileSessionTest {
 protected:
  void SetUp() override {
    StoreFileSessionTest::SetUp();
    folder_ = fixture_.file->Root()->CreateSubfolder("Linked", "IPF.Contact");
    elsewhere_ = fixture_.file->Root()->CreateSubfolder("Elsewhere", "IPF.Contact");
  }

  ItemPtr Contact(const std::string& name) {
    auto items = std::make_shared<Items>(session_, folder_);
    ItemPtr c = items->Add(Variant(std::string("IPM.Contact")));
    c->SetField("FullName", Variant(name));
    c->Save();
    return c;
  }

  // What the plain path answers: the message read afresh and wrapped, null
  // when it cannot be read.
  ItemPtr ReadAfresh(const mapi::Bytes& entryId) {
    try {
      return session_->WrapMessage(session_->Profile().OpenMessage(entryId));
    } catch (const AutomationError&) {
      return nullptr;
    }
  }
  ItemPtr ByNamespace(const mapi::Bytes& entryId) {
    try {
      return session_->Namespace()->GetItemFromID(mapi::ToHex(entryId), "");
    } catch (const AutomationError&) {
      return nullptr;
    }
  }
  static ItemPtr ByLink(const ItemPtr& holder, long index) {
    return AsItem(holder->LinkList()->Item(index)->LinkedItem());
  }
  // The item the link at the position (from 0) opens, as LinkedItemAt
  // answers it; a collection it does not know fails the test.
  static ItemPtr ByPosition(const ItemPtr& holder, std::size_t position) {
    const auto linked = Links::LinkedItemAt(Variant(holder->LinkList()), position);
    EXPECT_TRUE(linked.has_value());
    return linked ? AsItem(*linked) : nullptr;
  }
  // The other connection's copy of a message of this store file.
  mapi::MessagePtr Theirs(const mapi::Bytes& entryId) { return mapi::Store::Open(path_)->OpenMessage(entryId); }

  mapi::FolderPtr folder_;
  mapi::FolderPtr elsewhere_;
};

TEST_F(LiveItemOpenTest, AnItemOpenedByItsIdIsWhatTheMessageReadAfreshGives) {
  struct Case {
    const char* what;
    // Changes what the contact's id names; answers whether the contact is
    // still held alive afterwards.
    std::function<bool(ItemPtr& held, const mapi::Bytes& id)> change;
    bool found;
    // Whether the answer is the item held before the change.
    bool same;
  };
  const Case cases[] = {
      {"held, unchanged", [](ItemPtr&, const mapi::Bytes&) { return true; }, true, true},
      {"held, with an unsaved change",
       [](ItemPtr& held, const mapi::Bytes&) {
         held->SetField("FullName", Variant(std::string("Edited Here")));
         return true;
       },
       true, true},
      {"held, renamed by another connection",
       [&](ItemPtr&, const mapi::Bytes& id) {
         auto m = Theirs(id);
         m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Renamed There"));
         m->SaveChanges();
         return true;
       },
       true, true},
      {"let go, renamed by another connection",
       [&](ItemPtr& held, const mapi::Bytes& id) {
         held.reset();
         auto m = Theirs(id);
         m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Renamed There"));
         m->SaveChanges();
         return false;
       },
       true, false},
      {"held, deleted by another connection",
       [&](ItemPtr&, const mapi::Bytes& id) {
         Theirs(id)->Delete(mapi::DeleteMode::Hard);
         return true;
       },
       false, false},
      {"held, moved by another connection",
       [&](ItemPtr&, const mapi::Bytes& id) {
         auto theirs = mapi::Store::Open(path_);
         theirs->OpenMessage(id)->MoveTo(*theirs->OpenFolder(elsewhere_->EntryId()));
         return true;
       },
       true, true},
      {"deleted through this session",
       [](ItemPtr& held, const mapi::Bytes&) {
         held->Delete();
         return true;
       },
       true, false},
      {"moved through this session",
       [&](ItemPtr& held, const mapi::Bytes&) {
         held->Move(elsewhere_);
         return true;
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemPtr held = Contact(std::string("Contact ") + c.what);
    const mapi::Bytes id = held->Message()->EntryId();
    ItemPtr holder = std::make_shared<Items>(session_, folder_)->Add(Variant(std::string("IPM.Contact")));
    holder->SetField("FullName", Variant(std::string("Holder")));
    holder->LinkList()->Add(Variant(held));
    const bool stillHeld = c.change(held, id);
    const ItemPtr plain = ReadAfresh(id);
    EXPECT_EQ(plain != nullptr, c.found);
    EXPECT_EQ(ByNamespace(id), plain) << "the same object the plain path answers";
    EXPECT_EQ(ByLink(holder, 1), plain);
    EXPECT_EQ(ByPosition(holder, 0), plain);
    EXPECT_EQ(stillHeld && plain == held, c.same) << "the live item itself";
    if (plain) {
      EXPECT_EQ(plain->GetField("Subject").ToString(), ReadAfresh(id)->GetField("Subject").ToString());
    }
  }
}

// A link collection of many entries is read in place: Count, the stored
// ids, each entry's name and item agree with the whole list, after adds, a
// remove, a save and another connection's rewrite of the list.
TEST_F(LiveItemOpenTest, ALongLinkListReadsAsItsEntries) {
  std::vector<ItemPtr> contacts;
  for (int i = 0; i < 12; ++i) contacts.push_back(Contact("Linked " + std::to_string(i)));
  ItemPtr holder = std::make_shared<Items>(session_, folder_)->Add(Variant(std::string("IPM.Note")));
  // Each entry's item carries the entry's name until another connection
  // renames the entries alone.
  auto expectAgrees = [&](const std::string& when, std::size_t count, bool namedAsItems) {
    SCOPED_TRACE(when);
    auto links = holder->LinkList();
    const std::vector<LinkEntry> entries = links->Entries();
    ASSERT_EQ(entries.size(), count);
    EXPECT_EQ(links->Count(), static_cast<long>(count));
    const auto ids = Links::StoredIdsOf(Variant(links));
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto link = links->Item(static_cast<long>(i + 1));
      EXPECT_EQ(link->Entry().name, entries[i].name);
      EXPECT_EQ(link->Entry().entryId, entries[i].entryId);
      EXPECT_EQ(link->Entry().searchKey, entries[i].searchKey);
      EXPECT_EQ((*ids)[i], mapi::ToHex(entries[i].entryId));
      // The positions matched for this entry's id are those whose stored id
      // is its text; another spelling of the same bytes matches none.
      const std::string hex = mapi::ToHex(entries[i].entryId);
      for (const std::string& asked : {hex, LowerAscii(hex), hex + "00", hex.substr(1), hex.substr(2),
                                        hex.substr(0, hex.size() - 1) + "G", std::string()}) {
        const auto matches = Links::StoredIdMatchesOf(Variant(links), asked);
        ASSERT_TRUE(matches.has_value());
        EXPECT_EQ(matches->count, count);
        std::vector<std::size_t> expected;
        for (std::size_t j = 0; j < count; ++j) {
          if ((*ids)[j] == asked) expected.push_back(j);
        }
        EXPECT_EQ(matches->positions, expected) << asked;
        if (asked == hex) {
          EXPECT_FALSE(matches->positions.empty());
        }
      }
      const ItemPtr item = AsItem(link->LinkedItem());
      ASSERT_TRUE(item);
      EXPECT_EQ(item->Message()->EntryId(), entries[i].entryId);
      EXPECT_EQ(ByPosition(holder, i), item) << "the item the link opens, by its place";
      if (namedAsItems) {
        EXPECT_EQ(item->GetField("FullName").ToString(), entries[i].name);
      }
    }
    EXPECT_THROW(links->Item(static_cast<long>(count + 1)), AutomationError);
    EXPECT_THROW(links->Item(0), AutomationError);
    // Past the last link there is no item; another collection is not read.
    const auto past = Links::LinkedItemAt(Variant(links), count);
    ASSERT_TRUE(past.has_value());
    EXPECT_TRUE(past->IsNothing());
    EXPECT_FALSE(Links::LinkedItemAt(Variant(holder->UserProps()), 0).has_value());
    EXPECT_FALSE(Links::LinkedItemAt(Variant::Nothing(), 0).has_value());
  };
  expectAgrees("none yet", 0, true);
  for (const ItemPtr& c : contacts) holder->LinkList()->Add(Variant(c));
  expectAgrees("twelve added", 12, true);
  holder->LinkList()->Remove(4);
  expectAgrees("the fourth removed", 11, true);
  holder->Save();
  expectAgrees("saved", 11, true);
  const mapi::Bytes holderId = holder->Message()->EntryId();
  {
    auto theirs = Theirs(holderId);
    auto names = theirs->NamedTag(mapi::NamedProp::Id(mapi::psets::PSETID_Common, 0x8586), mapi::PT_STRING8, false);
    ASSERT_NE(names, 0u);
    theirs->Set(names, mapi::PropValue::String("Renamed A; Renamed B"));
    theirs->SaveChanges();
  }
  expectAgrees("renamed elsewhere, the item held as it was read", 11, true);
  holder.reset();
  holder = ReadAfresh(holderId);
  ASSERT_TRUE(holder);
  expectAgrees("read again", 11, false);
  const std::vector<LinkEntry> entries = holder->LinkList()->Entries();
  EXPECT_EQ(entries[0].name, "Renamed A");
  EXPECT_EQ(entries[1].name, "Renamed B");
  EXPECT_EQ(entries[2].name, "") << "an entry past the names has none";
}

// FindNext hands out the matches Find read to test its filter, without
// reading them again, while the store holds still. Each answer is what
// opening the match afresh in the folder answers - the same object, the
// same fields, a failure for a match gone from the folder - when nothing
// changed, and when the match was changed, deleted or moved between Find
// and FindNext through this session or by another connection.
TEST_F(LiveItemOpenTest, FindNextAnswersWhatOpeningTheMatchAfreshInTheFolderAnswers) {
  struct Case {
    const char* what;
    std::function<void(const mapi::Bytes& id)> change;
  };
  const Case cases[] = {
      {"unchanged", [](const mapi::Bytes&) {}},
      {"renamed by another connection",
       [&](const mapi::Bytes& id) {
         auto m = Theirs(id);
         m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Renamed There"));
         m->SaveChanges();
       }},
      {"deleted by another connection", [&](const mapi::Bytes& id) { Theirs(id)->Delete(mapi::DeleteMode::Hard); }},
      {"moved by another connection",
       [&](const mapi::Bytes& id) {
         auto theirs = mapi::Store::Open(path_);
         theirs->OpenMessage(id)->MoveTo(*theirs->OpenFolder(elsewhere_->EntryId()));
       }},
      {"renamed through this session",
       [&](const mapi::Bytes& id) {
         ItemPtr item = ReadAfresh(id);
         item->SetField("FullName", Variant(std::string("Renamed Here")));
         item->Save();
       }},
      {"deleted through this session", [&](const mapi::Bytes& id) { ReadAfresh(id)->Delete(); }},
      {"moved through this session", [&](const mapi::Bytes& id) { ReadAfresh(id)->Move(elsewhere_); }},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string company = "Findable " + std::to_string(++round);
    std::vector<mapi::Bytes> ids;
    for (int i = 0; i < 3; ++i) {
      // Let go once saved: a match no one holds is the one FindNext reuses.
      ItemPtr made = Contact(company + " " + std::to_string(i));
      made->SetField("CompanyName", Variant(company));
      made->Save();
      ids.push_back(made->Message()->EntryId());
    }
    auto items = std::make_shared<Items>(session_, folder_);
    ItemPtr first = items->Find("[CompanyName] = '" + company + "'");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Message()->EntryId(), ids[0]);
    c.change(ids[1]);
    for (std::size_t i = 1; i < ids.size(); ++i) {
      ItemPtr next;
      const bool raised = !Try([&] { next = items->FindNext(); });
      ItemPtr plain;
      try {
        plain = session_->WrapMessage(folder_->OpenMessage(fixture_.file->MessageIdOf(ids[i])));
      } catch (const AutomationError&) {
        plain = nullptr;
      }
      EXPECT_EQ(raised, plain == nullptr) << "match " << i;
      EXPECT_EQ(next, plain) << "match " << i << ": the same object the plain path answers";
      if (next && plain) {
        // Every property as the file holds it now, read by a store of its own.
        const mapi::MessagePtr stored = mapi::Store::Open(path_)->OpenMessage(ids[i]);
        for (const mapi::PropTag tag : stored->PropTags()) {
          EXPECT_TRUE(next->Message()->Get(tag) == stored->Get(tag)) << "match " << i << ", tag " << tag;
        }
        EXPECT_EQ(next->Message()->PropTags().size(), stored->PropTags().size());
      }
    }
    EXPECT_FALSE(items->FindNext()) << "no match past the last";
  }
}

}  // namespace
}  // namespace qv::outlook::testing
