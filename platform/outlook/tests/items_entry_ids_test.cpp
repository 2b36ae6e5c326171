// Items::EntryIds lists a collection's EntryIDs without opening its items:
// for every shape of collection (restricted, sorted, both) they must be the
// EntryIDs its items give one by one, in the same order, and stay so after
// items are saved (which moves them in a sort by time), deleted and moved,
// through this session or by another connection to the store file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"
#include "platform/outlook/userprops.h"
#include "testing/test_environment.h"

namespace qv::outlook::testing {
namespace {

// A multiple of three, because one contact in three gets no key: 90 * 2 / 3 = 60 are flagged. It
// also stays below 97, so the names built from (i * 53) % 97 all differ in the folder as made.
constexpr int kListedContacts = 90;

struct CollectionShape {
  const char* what;
  const char* filter;  // "" for none
  const char* sort;    // "" for none
  bool descending;
};

// The tests pick shapes by position (0, 1 and 3), so a new shape belongs at the end.
const CollectionShape kShapes[] = {
    {"the whole folder", "", "", false},
    {"flagged", "[qvSearchKey] > ''", "", false},
    {"newest first", "", "[LastModificationTime]", true},
    {"flagged, newest first", "[qvSearchKey] > ''", "[LastModificationTime]", true},
    {"by name", "", "[FullName]", false},
};

class ItemsEntryIdsTest : public StoreFileSessionTest {
 protected:
  void SetUp() override {
    StoreFileSessionTest::SetUp();
    folder_ = fixture_.file->Root()->CreateSubfolder("Listed", "IPF.Contact");
    elsewhere_ = fixture_.file->Root()->CreateSubfolder("Elsewhere", "IPF.Contact");
    for (int i = 0; i < kListedContacts; ++i) Added(folder_, i);
    // Gives the test that moves a contact out of this folder one to move. As 1000 % 97 is 30, it
    // is named Contact 38 just like contact 30 of the listed folder, so after the move the sort by
    // name has a tie to settle.
    Added(elsewhere_, 1000);
  }

  ItemPtr Added(const mapi::FolderPtr& folder, int i) {
    auto items = std::make_shared<Items>(session_, folder);
    ItemPtr c = items->Add(Variant(std::string("IPM.Contact")));
    // Scatters the names, so that the order by name is not the order of making: 0, 1, 2 give
    // Contact 0, Contact 53, Contact 9.
    c->SetField("FullName", Variant("Contact " + std::to_string((i * 53) % 97)));
    // Contacts 0, 3, 6 and so on get no such property at all, and the flagged shapes must leave
    // them out.
    if (i % 3 != 0) c->UserProps()->Add("qvSearchKey", olText, true, 0)->SetValue(Variant("K" + std::to_string(i)));
    c->Save();
    return c;
  }

  std::shared_ptr<Items> Shaped(const CollectionShape& shape) {
    auto items = std::make_shared<Items>(session_, folder_);
    session_->TrackItems(items);
    // Restrict hands back another collection, so the sort has to come after it: sorting first
    // would order the collection that is dropped here.
    if (*shape.filter) items = items->Restrict(shape.filter);
    if (*shape.sort) items->Sort(shape.sort, shape.descending);
    return items;
  }

  void ExpectEveryShapeListsItsItems(const std::string& when) {
    for (const CollectionShape& shape : kShapes) {
      auto items = Shaped(shape);
      // Listed before this collection opens an item, so the answer cannot lean on items the loop
      // below opens.
      const std::vector<std::string> listed = items->EntryIds();
      std::vector<std::string> opened;
      for (long i = 1; i <= items->Count(); ++i) opened.push_back(items->Item(Variant::Long(i))->EntryId());
      EXPECT_EQ(listed, opened) << when << ": " << shape.what;
    }
  }

  // A contact of the listed folder by its place in the whole folder.
  ItemPtr Listed(long index) {
    // A new collection for each call, so the index counts the folder as it stands then: once the
    // ninth is deleted, index 10 means the contact that was eleventh.
    auto items = std::make_shared<Items>(session_, folder_);
    return items->Item(Variant::Long(index));
  }

  mapi::FolderPtr folder_;
  mapi::FolderPtr elsewhere_;
};

TEST_F(ItemsEntryIdsTest, EveryShapeListsTheEntryIdsItsItemsGiveInTheirOrder) {
  ExpectEveryShapeListsItsItems("as made");
  EXPECT_EQ(Shaped(kShapes[1]).get()->EntryIds().size(), static_cast<std::size_t>(kListedContacts * 2 / 3));
}

TEST_F(ItemsEntryIdsTest, TheListFollowsSavesDeletesAndMovesOfThisSession) {
  // Held across the writes, unlike the collections the shape check makes afresh.
  auto newestFirst = Shaped(kShapes[3]);
  const std::vector<std::string> before = newestFirst->EntryIds();
  ItemPtr saved = Listed(5);
  // Sorts ahead of the names starting with Contact, so this save shifts the item by name as well
  // as by time.
  saved->SetField("FullName", Variant(std::string("Aaron Saved")));
  saved->Save();
  // The eighth contact made carries a key: cleared, it leaves the flagged.
  ItemPtr unflagged = Listed(8);
  unflagged->UserProps()->Find("qvSearchKey")->SetValue(Variant(std::string("")));
  unflagged->Save();
  Listed(9)->Delete();
  Listed(10)->Move(elsewhere_);
  // The move above left two contacts there; the first of them comes in, so the listed folder ends
  // with 90 - 1 - 1 + 1 = 89.
  std::make_shared<Items>(session_, elsewhere_)->Item(Variant::Long(1))->Move(folder_);
  EXPECT_NE(newestFirst->EntryIds(), before) << "the same collection lists again";
  ExpectEveryShapeListsItsItems("after this session's writes");
}

TEST_F(ItemsEntryIdsTest, TheListFollowsWritesOfAnotherConnection) {
  auto newestFirst = Shaped(kShapes[3]);
  (void)newestFirst->EntryIds();
  mapi::StorePtr theirs = mapi::Store::Open(path_);
  mapi::FolderPtr theirFolder = theirs->FolderById(folder_->Id());
  // Read once, before the writes, so that positions 10, 11 and 12 go on naming the same messages
  // after one is deleted and another moved.
  const std::vector<mapi::ObjectId> ids = theirFolder->ContentIds();
  mapi::MessagePtr changed = theirs->MessageById(ids[10]);
  changed->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Changed there"));
  changed->SaveChanges();
  theirs->MessageById(ids[11])->Delete(mapi::DeleteMode::Hard);
  theirs->MessageById(ids[12])->MoveTo(*theirs->FolderById(elsewhere_->Id()));
  // Gets neither a name nor a key: it joins the unfiltered shapes, where the sort by name must
  // place an item without one, and stays out of the flagged.
  mapi::MessagePtr added = theirFolder->CreateMessage();
  added->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
  added->SaveChanges();
  ExpectEveryShapeListsItsItems("after another connection's writes");
  // 90 made, less one deleted and one moved away, plus one added: 89.
  EXPECT_EQ(Shaped(kShapes[0])->EntryIds().size(), static_cast<std::size_t>(kListedContacts - 1));
}

}  // namespace
}  // namespace qv::outlook::testing
