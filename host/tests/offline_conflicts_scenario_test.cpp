// The folder set in All Public Folders is an Exchange set-up (store location
// "Exch-Online"), so the Quorvel menu's offline commands run there: "Copy
// Quorvel Folders to Favorites" puts the root into the public folders'
// Favorites (its cached copy) and executes the client's Send/Receive, and
// "Process Conflicts" cleans up the replication conflicts of the selected
// contacts with progress in the status window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/tests/item_scenario_fixture.h"
#include "platform/automation/try.h"
#include "platform/mapi/conflict.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/proptags.h"

namespace qv::host {
namespace {

using test::ItemEventScenario;

class OfflineConflictsScenario : public ItemEventScenario {
 protected:
  mapi::StorePtr PublicStore() { return mapi::Store::Open((profile() / "public.qvstore").string()); }
  static mapi::FolderPtr Root(mapi::Store& store) {
    return store.GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->FindSubfolder("Quorvel");
  }
  // Whether the root has a cached copy (the public folders' Favorites hold it).
  bool RootInFavorites() {
    auto store = PublicStore();
    std::string id = mapi::ToHex(Root(*store)->EntryId());
    id[42] = '8';
    return Try([&] { store->OpenFolder(mapi::FromHexId(id)); });
  }
};

TEST_F(OfflineConflictsScenario, CopyToFavoritesPutsTheRootThereAndRunsSendReceive) {
  ASSERT_FALSE(RootInFavorites());
  auto r = Run(
      "eval Application.ClientObject.IsPublicStore(Application.ClientObject.GetFolderByAlias(\"Contacts\"))\n"
      "click \"Copy Quorvel Folders to Favorites\"\n"
      "Yes\n"
      "OK\n"
      "OK\n"
      "actions\n"
      "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  const std::string click = test::PrintedAfter(r.out, "click \"Copy Quorvel Folders to Favorites\"");
  EXPECT_TRUE(Has(click, "Do you wish to proceed?")) << click;
  EXPECT_TRUE(Has(test::PrintedAfter(r.out, "actions"), "SendReceive")) << r.out;
  EXPECT_TRUE(RootInFavorites());
}

// Three contacts in conflict, each carrying a version of itself and another
// user's: after Yes each keeps only the other user's version and is out of
// conflict; the status window named each in turn with its bar.
TEST_F(OfflineConflictsScenario, ProcessConflictsResolvesTheSelectedContactsWithProgress) {
  const std::vector<std::string> names{"Ada Conflict", "Bea Conflict", "Cy Conflict"};
  std::string make = Folder("Contacts");
  for (const auto& name : names) {
    make += "new\nset FullName \"" + name + "\"\nset Subject \"" + name + "\"\nclose save\n";
  }
  auto made = Run(make + "quit\n");
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  {
    auto store = PublicStore();
    auto root = Root(*store);
    auto contacts = root->FindSubfolder("Contacts");
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->Messages().size(), 3u);
    for (const auto& item : contacts->Messages()) {
      auto same = store->OpenMessage(item->EntryId());
      auto other = root->CreateMessage();
      other->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String("Someone else's"));
      other->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Contact"));
      other->SaveChanges();
      mapi::RecordConflict(*item, {same, other}, *root);
    }
  }
  auto r = Run(Folder("Contacts") +
               "select 1 2 3\n"
               "click \"Process Conflicts\"\n"
               "Yes\n"
               "quit\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_FALSE(Has(r.err, "error:")) << r.err;
  const std::string click = test::PrintedAfter(r.out, "click \"Process Conflicts\"");
  EXPECT_TRUE(Has(click, "Continue and process Outlook Conflict Item(s)?")) << click;
  // The window as it first shows: the first contact, the bar ready for three.
  EXPECT_TRUE(Has(click, "== Process Conflicts (frmStatus) ==\n"
                         "  Image1 image\n"
                         "  lblStatus label: \"Process Ada Conflict\"\n"
                         "  pbStatus progress: 0 of 0..3\n"
                         "  cmdCancel button: \"Cancel\" (cancel)\n"))
      << click;
  auto store = PublicStore();
  for (const auto& item : Root(*store)->FindSubfolder("Contacts")->Messages()) {
    SCOPED_TRACE(item->GetString(mapi::tags::PR_SUBJECT));
    const auto flag = item->Get(mapi::tags::PR_CONFLICT_FLAG);
    EXPECT_FALSE(flag && flag->Bool()) << "out of conflict";
    const auto versions = item->Attachments();
    ASSERT_EQ(versions.size(), 1u) << "its own version removed";
    const auto name = versions.front()->Get(mapi::tags::PR_DISPLAY_NAME);
    EXPECT_EQ(name ? name->Str() : std::string(), "Someone else's");
  }
}

}  // namespace
}  // namespace qv::host
