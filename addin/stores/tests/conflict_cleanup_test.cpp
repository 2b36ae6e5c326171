// The replication-conflict clean-up: the notice and the conflicted item,
// the versions that are copies of the item, the conflict flag, and what a
// failure on the way leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "addin/runtime/item_identity.h"
#include "addin/stores/cls_cdo.h"
#include "addin/stores/conflict_cleanup.h"
#include "addin/stores/tests/store_parts_fixture.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"
#include "platform/mapi/conflict.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/outlook/errors.h"
#include "platform/windows/environment.h"

namespace qv::stores::test {
namespace {

// Safe items and search keys as the links give them, through the safe-item
// library and the session's MAPIUtils.
class ConflictIdentity : public runtime::ItemIdentity {
 public:
  // Keeps only a reference to the session objects, so whoever passes them must keep them alive as
  // long as this identity. The fixture can do so because its base class owns them and is destroyed
  // last.
  explicit ConflictIdentity(const runtime::SessionObjects& objects) : objects_(objects) {}
  // Each call binds a new wrapper to the item through its Item property. The flag parameter is
  // left as the caller set it.
  Variant SafeItem(const Variant& item, bool&) override {
    Variant safe(CreateObject("Redemption.SafePostItem"));
    LetMember(safe, "Item", item);
    return safe;
  }
  // Reads the key as a binary property and turns it into text, so that two keys can be compared as
  // plain strings.
  std::string SearchKey(const Variant& item) override {
    Variant utils = MAPIUtils(objects_);
    Variant key = CallMember(utils, "HrGetOneProp", {item, Variant::Long(kConflictSearchKeyTag)});
    return CallMember(utils, "HrArrToString", {key}).ToString();
  }

 private:
  const runtime::SessionObjects& objects_;
};

// Contest fills item and notice, the clean-up runs on a client item made from one of them, and the
// checks then read the result back from the store.
class ConflictCleanupTest : public StorePartsTest {
 protected:
  void SetUp() override {
    StorePartsTest::SetUp();
    LogOnCdo();
    root.folder = OutlookFolder(store.root);
  }
  // A contested item in `folder`, with a file attachment first when asked,
  // then a version of itself and someone else's; the notice in
  // `noticeFolder`.
  void Contest(mapi::Folder& folder, mapi::Folder& noticeFolder, bool withFile = false) {
    item = mapi::testing::AddMessage(folder, "Contested", "IPM.Post");
    // The file is saved before the conflict is recorded, so it comes first in the attachment list,
    // ahead of the versions.
    if (withFile) {
      auto file = item->CreateAttachment();
      file->Set(mapi::tags::PR_ATTACH_METHOD, mapi::PropValue::Long(mapi::ATTACH_BY_VALUE));
      file->Set(mapi::tags::PR_ATTACH_FILENAME, mapi::PropValue::String("notes.txt"));
      file->Set(mapi::tags::PR_ATTACH_DATA_BIN, mapi::PropValue::Binary({'h', 'i'}));
      item->SaveChanges();
    }
    // This opens the same message a second time by its entry ID, so the version has the item's own
    // search key. The message made next has a different one, which is how the clean-up tells the
    // two apart.
    auto sameItem = item->GetStore()->OpenMessage(item->EntryId());
    auto other = mapi::testing::AddMessage(folder, "Someone else's", "IPM.Post");
    notice = mapi::RecordConflict(*item, {sameItem, other}, noticeFolder);
  }
  // Goes through the client's namespace with both IDs in hexadecimal, so the clean-up gets a
  // client item and not the MAPI message the test holds.
  Variant ClientItem(const mapi::MessagePtr& m) {
    return CallMember(NameSpace(), "GetItemFromID",
                      {Variant(mapi::ToHex(m->EntryId())), Variant(mapi::ToHex(m->GetStore()->EntryId()))});
  }
  // Opens the message anew, so changes saved through other objects are seen. It throws when the
  // message cannot be opened, which the callers use as a sign of deletion.
  mapi::MessagePtr Stored(const mapi::MessagePtr& m) { return m->GetStore()->OpenMessage(m->EntryId()); }
  // A missing flag counts as no conflict, the same as a flag set to false.
  bool InConflict() {
    auto v = Stored(item)->Get(mapi::tags::PR_CONFLICT_FLAG);
    return v && v->Bool();
  }
  // The display name is tried first and the file name second. Versions appear under the subject of
  // their message, while the file attachment was given only a file name, so a list can read
  // notes.txt, Someone else's.
  std::vector<std::string> AttachmentNames() {
    std::vector<std::string> names;
    for (const auto& a : Stored(item)->Attachments()) {
      auto name = a->Get(mapi::tags::PR_DISPLAY_NAME);
      if (!name) name = a->Get(mapi::tags::PR_ATTACH_FILENAME);
      names.push_back(name ? name->Str() : std::string());
    }
    return names;
  }
  // Opening the notice is not proof enough that it lives. It must also have a parent folder, and
  // that folder must not list it among its deleted IDs.
  bool NoticeLives() {
    return Try([&] { Stored(notice); }) && notice->Parent() &&
           std::find(notice->Parent()->DeletedIds().begin(), notice->Parent()->DeletedIds().end(), notice->Id()) ==
               notice->Parent()->DeletedIds().end();
  }
  bool TempFolderEmpty() { return std::filesystem::is_empty(env.TempDir()); }
  // Builds a new cleaner for every call, so a second run in one test shares nothing with the first
  // but the fixture's own objects.
  ConflictCleanup Cleanup() { return {tracer, objects, identity, root, status}; }

  ConflictIdentity identity{objects};
  // The helpers above read item and notice, so a test that does not call Contest, or wants another
  // message checked, must assign them itself.
  mapi::MessagePtr item;
  mapi::MessagePtr notice;
};

TEST_F(ConflictCleanupTest, TheNoticeLeadsToTheItemWhoseOwnVersionIsRemoved) {
  // Item and notice share one folder here. Of the two versions recorded, the item's own goes and
  // one attachment is left.
  Contest(*store.online, *store.online);
  Cleanup().ResolveConflictMessage(ClientItem(notice));

  EXPECT_EQ(AttachmentNames(), (std::vector<std::string>{"Someone else's"}))
      << "the version with the item's search key is removed, the other stays";
  EXPECT_FALSE(InConflict());
  EXPECT_FALSE(NoticeLives());
  EXPECT_TRUE(TempFolderEmpty()) << "no saved version is left behind";
}

TEST_F(ConflictCleanupTest, TheConflictedItemItselfIsCleanedAndNeverDeleted) {
  // With the file there are three attachments. Only the item's own version is removed, which
  // leaves two in their old order.
  Contest(*store.online, *store.online, /*withFile=*/true);
  Cleanup().ResolveConflictMessage(ClientItem(item));

  EXPECT_EQ(AttachmentNames(), (std::vector<std::string>{"notes.txt", "Someone else's"}))
      << "a file attachment is never taken for a version";
  EXPECT_FALSE(InConflict());
  EXPECT_NO_THROW(Stored(item));
  EXPECT_TRUE(NoticeLives()) << "only a notice that was given is deleted";
}

TEST_F(ConflictCleanupTest, ANoticeWhoseItemCannotBeOpenedChangesNothing) {
  Contest(*store.online, *store.online);
  auto lost = mapi::testing::AddMessage(*store.online, "Lost", kConflictNoticeClass);
  // The notice points to a four-byte ID that belongs to no message, so the step from notice to
  // item fails. The contested pair made above shows that nothing else is touched either.
  lost->Set(mapi::tags::PR_CONFLICT_ENTRYID, mapi::PropValue::Binary(mapi::FromHexId("00112233")));
  lost->SaveChanges();
  Cleanup().ResolveConflictMessage(ClientItem(lost));

  EXPECT_EQ(AttachmentNames().size(), 2u);
  EXPECT_TRUE(InConflict());
  // NoticeLives looks at the notice member, so it is pointed at the lost notice, the one the
  // clean-up was given.
  notice = lost;
  EXPECT_TRUE(NoticeLives());
}

TEST_F(ConflictCleanupTest, AnItemWithOneAttachmentKeepsIt) {
  item = mapi::testing::AddMessage(*store.online, "Single", "IPM.Post");
  auto same = item->GetStore()->OpenMessage(item->EntryId());
  // The only version has the item's own search key and would be removed if it were compared. That
  // it stays shows that the count is tested first.
  notice = mapi::RecordConflict(*item, {same}, *store.online);
  Cleanup().ResolveConflictMessage(ClientItem(item));

  EXPECT_EQ(AttachmentNames().size(), 1u) << "only items with two or more attachments are searched";
  EXPECT_FALSE(InConflict()) << "its flag is still cleared";
  EXPECT_TRUE(NoticeLives());
}

TEST_F(ConflictCleanupTest, ANoticeInDeletedItemsStaysWhenTheItemIsNotInConflict) {
  auto inbox = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::Inbox);
  auto deleted = store.mailbox->GetDefaultFolder(mapi::DefaultFolder::DeletedItems);
  root.folder = OutlookFolder(inbox);
  // Each round contests a new item, with its notice first in Deleted Items and then in the inbox.
  // Only the folder of the notice differs between the two.
  for (auto* noticeFolder : {deleted.get(), inbox.get()}) {
    Contest(*inbox, *noticeFolder);
    auto m = Stored(item);
    // Clearing the flag by hand leaves a notice whose item is no longer in conflict, the one state
    // in which the notice's folder decides its fate.
    m->Set(mapi::tags::PR_CONFLICT_FLAG, mapi::PropValue::Boolean(false));
    m->SaveChanges(true);
    Cleanup().ResolveConflictMessage(ClientItem(notice));
    const bool inDeletedItems = noticeFolder == deleted.get();
    // Stricter than NoticeLives: the notice must also still be in the folder it was put in, so a
    // move would count as a loss.
    EXPECT_EQ(Try([&] { Stored(notice); }) && notice->Parent()->Id() == noticeFolder->Id() &&
                  !(std::find(noticeFolder->DeletedIds().begin(), noticeFolder->DeletedIds().end(), notice->Id()) !=
                    noticeFolder->DeletedIds().end()),
              inDeletedItems)
        << (inDeletedItems ? "kept in Deleted Items" : "deleted elsewhere");
  }
}

TEST_F(ConflictCleanupTest, AFailedSaveLeavesFlagAndNotice) {
  Contest(*store.online, *store.online);
  // The count of 1 makes only the first save fail, which lets the second run below succeed without
  // resetting anything.
  client->InjectSaveFault(outlook::SaveFault::UnableToSave, 1);
  Cleanup().ResolveConflictMessage(ClientItem(notice));

  EXPECT_EQ(AttachmentNames().size(), 2u) << "the store keeps both versions";
  EXPECT_TRUE(InConflict()) << "not marked resolved";
  EXPECT_TRUE(NoticeLives()) << "the notice stays for the next attempt";
  EXPECT_TRUE(TempFolderEmpty());

  Cleanup().ResolveConflictMessage(ClientItem(notice));
  EXPECT_EQ(AttachmentNames(), (std::vector<std::string>{"Someone else's"})) << "a second run succeeds";
  EXPECT_FALSE(InConflict());
  EXPECT_FALSE(NoticeLives());
}

TEST_F(ConflictCleanupTest, VersionsThatCannotBeComparedLeaveFlagAndNotice) {
  Contest(*store.online, *store.online);
  // The temporary folder now names a directory that was never made, so a version cannot be saved
  // there for its key to be read. Without a comparison the conflict must not pass as resolved.
  env.Machine().SetSpecialFolder(win::SpecialFolder::Temporary, env.TempDir() / "missing");
  Cleanup().ResolveConflictMessage(ClientItem(notice));

  EXPECT_EQ(AttachmentNames().size(), 2u);
  EXPECT_TRUE(InConflict());
  EXPECT_TRUE(NoticeLives());
}

TEST_F(ConflictCleanupTest, CancelStopsBeforeAnythingChanges) {
  Contest(*store.online, *store.online);
  // Cancel is already set when the run starts, so both versions, the flag and the notice must all
  // be as Contest left them.
  status.cancel = true;
  Cleanup().ResolveConflictMessage(ClientItem(notice));
  EXPECT_EQ(AttachmentNames().size(), 2u);
  EXPECT_TRUE(InConflict());
  EXPECT_TRUE(NoticeLives());
}

}  // namespace
}  // namespace qv::stores::test
