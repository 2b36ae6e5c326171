#pragma once
// Fills the data folders of the shipped default folder set with items for the
// benchmarks that measure the product over a store of a given size. The
// folders and the share of the items each gets (in tenths of a percent) are
// the same for every such benchmark, so their figures compare.
// "System\Field Changes" grows with every change made to an item, and it and
// Documents are followed from the start on.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/outlook/folder_tree_file.h"
#include "platform/outlook/session.h"
#include "platform/outlook/view_control.h"
#include "platform/sqlite/transaction.h"
#include "platform/windows/event_loop.h"
#include "platform/windows/settings.h"
#include "bench/bench_environment.h"

namespace qv::bench {

struct DefaultSetShare {
  const char* path;
  const char* messageClass;
  int perMille;
};
inline constexpr DefaultSetShare kDefaultSetShares[] = {
    {"Contacts", "IPM.Contact.QVContact", 250},
    {"Companies", "IPM.Contact.QVCompany", 100},
    {"E-Mail", "IPM.Note", 150},
    {"Appointments", "IPM.Appointment.QVAppointment", 100},
    {"Tasks", "IPM.Task.QVTask", 100},
    {"Journals", "IPM.Activity.QVJournal", 100},
    {"Opportunities", "IPM.Post.QVOpportunity", 50},
    {"Documents", "IPM.Post", 50},
    {"System\\Field Changes", "IPM.Post", 100},
};

// The shipped default folder set made in the profile's public folders, as
// the setup wizard makes it; its root.
inline mapi::FolderPtr MakeDefaultSet(const std::shared_ptr<mapi::Profile>& profile) {
  mapi::FolderPtr publicFolders;
  for (const auto& store : profile->Stores()) {
    if (store->Kind() == mapi::StoreKind::Public) publicFolders = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
  }
  win::EventLoop loop;
  win::ScopedCurrent<win::EventLoop> installLoop(loop);
  auto client = outlook::Session::Create(profile);
  outlook::RegisterViewControlKind(client);
  auto tree = outlook::LoadFolderTree(RequireSourceFile("data/folder-set/default-folder-set.xml"));
  return outlook::CreateFolderTree(*client, tree, publicFolders).at(0);
}

// What a finished first start leaves in the settings: the root and its store.
inline void SaveStartupRoot(win::Settings& settings, const mapi::FolderPtr& root) {
  const std::string storeId = mapi::ToHex(root->GetStore()->EntryId());
  settings.SaveSetting("Quorvel", "Startup", "RootFolder", mapi::ToHex(root->EntryId()));
  settings.SaveSetting("Quorvel", "Startup", "InfoStore", storeId);
  settings.SaveSetting("Quorvel", "Startup", "CDOInfoStore", storeId);
}

// A folder below `root` by its path ("System\Field Changes").
inline mapi::FolderPtr DefaultSetFolder(const mapi::FolderPtr& root, const std::string& path) {
  mapi::FolderPtr folder = root;
  std::size_t from = 0;
  while (folder && from <= path.size()) {
    const std::size_t cut = std::min(path.find('\\', from), path.size());
    folder = folder->FindSubfolder(path.substr(from, cut - from));
    from = cut + 1;
  }
  if (!folder) throw std::runtime_error("the default folder set has no folder " + path);
  return folder;
}

// `count` items spread over the data folders, written a thousand to a
// transaction. With `displayNames` each item also carries its subject as its
// display name (what a contact's "FullName" is read from).
inline void FillDefaultSet(const mapi::FolderPtr& root, int count, bool displayNames) {
  int from = 0;
  for (const auto& share : kDefaultSetShares) {
    const int n = static_cast<int>(static_cast<long long>(count) * share.perMille / 1000);
    mapi::FolderPtr folder = DefaultSetFolder(root, share.path);
    const std::string name = folder->Name();
    constexpr int kBatch = 1000;
    for (int done = 0; done < n;) {
      sql::Transaction batch(folder->GetStore()->Db());
      for (int i = 0; i < kBatch && done < n; ++i, ++done) {
        auto m = folder->CreateMessage();
        const std::string number = std::to_string(from + done);
        m->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String(share.messageClass));
        m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(name + " " + number));
        if (displayNames) m->Set(mapi::tags::PR_DISPLAY_NAME, mapi::PropValue::String(name + " " + number));
        m->Set(mapi::tags::PR_BODY, mapi::PropValue::String("The notes of item " + number));
        m->SaveChanges();
      }
      batch.Commit();
    }
    from += n;
  }
}

}  // namespace qv::bench
