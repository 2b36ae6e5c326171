// A public folder of twelve journals, every third linked to KEY-A and the
// others to KEY-B, reached through a CDO session as the related searches
// reach it; and a second folder to move messages into.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/progid.h"
#include "platform/cdo/cdo.h"
#include "platform/mapi/entryid.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"

namespace qv::cdo::testing {

class LinkedJournalsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    profile = mapi::Profile::OpenDirectory(dir.File("profile"), {}, true, shared);
    RegisterProgIds(profile);
    session = Variant(CreateObject("MAPI.Session"));
    CallMember(session, "Logon", {Variant(""), Variant(""), Variant(false), Variant(false)});
    store = profile->PublicStore();
    folder = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->CreateSubfolder("Journals");
    elsewhere = store->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->CreateSubfolder("Elsewhere");
    for (int i = 0; i < 12; ++i) {
      mapi::MessagePtr m = mapi::testing::AddMessage(*folder, "Journal " + std::to_string(i));
      mapi::testing::SetUserProperty(*m, "qvLinks", i % 3 == 0 ? "KEY-A;" : "KEY-B;");
      m->SaveChanges();
      ids.push_back(m->Id());
    }
  }
  void TearDown() override { ProgIdRegistry::Instance().Unregister("MAPI.Session"); }

  // A new collection of the journals filtered on a link key, as every
  // search of a related list makes one.
  Variant LinkedTo(const std::string& key) {
    Variant cdoFolder = CallMember(session, "GetFolder", {Variant(mapi::ToHex(folder->EntryId())),
                                                          Variant(mapi::ToHex(store->EntryId()))});
    Variant messages = GetMember(cdoFolder, "Messages");
    CallMember(GetMember(GetMember(messages, "Filter"), "Fields"), "Add",
               {Variant("qvLinks"), Variant::Long(8), Variant(key)});
    return messages;
  }

  mapi::testing::TempDir dir;
  std::string shared = dir.File("public.qvstore");
  std::shared_ptr<mapi::Profile> profile;
  Variant session;
  mapi::StorePtr store;
  mapi::FolderPtr folder, elsewhere;
  std::vector<mapi::ObjectId> ids;
};

}  // namespace qv::cdo::testing
