// The stores with the default folder set are made once a program and each
// test gets a copy: what one test changes in its copy, the next does not see.
#include <gtest/gtest.h>

#include <string>

#include "addin/folders/test_support/default_folder_set.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/session.h"

namespace qv::folders::test {
namespace {

std::size_t CopiesTestContents(const mapi::FolderPtr& folder) { return folder->Messages().size(); }

TEST(DefaultSetCopies, WhatATestChangesInItsCopyTheNextCopyDoesNotHold) {
  StoresWithDefaultSet first = CopyOfStoresWithDefaultSet(SetPlace::MailboxTop, {}, true);
  ASSERT_NE(first.set.root, nullptr);
  ASSERT_NE(first.personal, nullptr);
  const mapi::FolderPtr contacts = first.set.Folder("Contacts");
  ASSERT_NE(contacts, nullptr);
  const std::size_t asMade = CopiesTestContents(contacts);
  const std::size_t systemFolders = first.set.Folder("System")->Subfolders().size();

  // The first test stores a contact, removes a folder of the set, renames
  // its root and adds a folder to the builder's system root.
  mapi::testing::AddMessage(*contacts, "Ida Isolated", "IPM.Contact");
  first.set.Folder("System\\Users")->Delete();
  first.set.root->SetName("Renamed by a test");
  first.store.root->CreateSubfolder("Added by a test", "IPF.Note");
  ASSERT_EQ(CopiesTestContents(contacts), asMade + 1);

  // The next test's copy is the set as made, with the same entry ids.
  StoresWithDefaultSet next = CopyOfStoresWithDefaultSet(SetPlace::MailboxTop, {}, true);
  EXPECT_EQ(next.set.root->EntryId(), first.set.root->EntryId());
  EXPECT_EQ(next.set.root->Name(), "Quorvel");
  EXPECT_EQ(CopiesTestContents(next.set.Folder("Contacts")), asMade);
  ASSERT_NE(next.set.Folder("System\\Users"), nullptr);
  EXPECT_EQ(next.set.Folder("System")->Subfolders().size(), systemFolders);
  EXPECT_EQ(next.store.root->FindSubfolder("Added by a test"), nullptr);
  EXPECT_NE(next.store.mailbox, first.store.mailbox) << "a store of its own";

  // And the copy of the builder's stores alone is as built.
  mapi::testing::StoreFixture built = mapi::testing::CopyOfBuiltStores();
  built.root->CreateSubfolder("Added to a plain copy", "IPF.Note");
  EXPECT_EQ(mapi::testing::CopyOfBuiltStores().root->FindSubfolder("Added to a plain copy"), nullptr);
  EXPECT_EQ(mapi::testing::CopyOfBuiltStores().systemFolders.size(), mapi::testing::StoreBuilder::SystemFolderNames().size());
}

}  // namespace
}  // namespace qv::folders::test
