// An item's save is one unit of work with what the Write handlers write in
// the same store (a history item, link updates): after a failure, or a kill
// at any moment, either all of it is stored or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/automation/events.h"
#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/proptags.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/child_process.h"
#include "platform/outlook/application.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"
#include "platform/outlook/test_support/client_fixture.h"

namespace qv::outlook::testing {
namespace {

// What an add-in's Write handler writes with a contact: a history item in
// the contact's folder (hidden) and a link message in the Inbox of the same
// store, each carrying the contact's name.
struct SaveCompanions {
  mapi::FolderPtr history;
  mapi::FolderPtr links;

  Connection Hook(Item& item) {
    return item.Events().On("Write", [this, &item](Args&) {
      const std::string name = item.GetField("Subject").ToString();
      auto h = history->CreateMessage(true);
      h->Set(mapi::tags::PR_MESSAGE_CLASS, mapi::PropValue::String("IPM.Quorvel.History"));
      h->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(name));
      h->SaveChanges();
      mapi::testing::AddMessage(*links, name, "IPM.Quorvel.Link");
    });
  }
};

std::multiset<std::string> SubjectsOf(const std::vector<mapi::MessagePtr>& messages) {
  std::multiset<std::string> out;
  for (const auto& m : messages) out.insert(m->GetString(mapi::tags::PR_SUBJECT));
  return out;
}

class SaveUnit : public ClientTest {
 protected:
  SaveCompanions companions() { return {Folder(olFolderContacts), Folder(olFolderInbox)}; }
};

TEST_F(SaveUnit, WhatTheWriteHandlersStoreLandsWithTheItemOrNotAtAll) {
  SaveCompanions with = companions();
  struct Case {
    const char* name;
    bool fault;
  } cases[] = {{"the save fails after the handlers wrote", true}, {"the save goes through", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string who = std::string("Contact ") + (c.fault ? "failed" : "saved");
    auto item = NewItem(olContactItem);
    item->SetField("FullName", who);
    item->SetField("Subject", who);
    auto hook = with.Hook(*item);
    if (c.fault) session->InjectSaveFault(SaveFault::UnableToSave);
    const bool saved = Try([&] { item->Save(); });
    EXPECT_EQ(saved, !c.fault);
    const auto stored = SubjectsOf(Folder(olFolderContacts)->Messages(false));
    const auto history = SubjectsOf(with.history->Messages(true));
    const auto links = SubjectsOf(with.links->Messages(false));
    EXPECT_EQ(stored.count(who), c.fault ? 0u : 1u);
    EXPECT_EQ(history.count(who), c.fault ? 0u : 1u) << "the history item goes with the item";
    EXPECT_EQ(links.count(who), c.fault ? 0u : 1u) << "the link goes with the item";
    // The item's own object knows what the store holds: unsaved after the failure.
    EXPECT_EQ(item->Saved(), !c.fault);
  }
}

TEST_F(SaveUnit, AfterAFailedSaveTheItemSavesAgainWithOneHistoryItem) {
  SaveCompanions with = companions();
  auto item = NewItem(olContactItem);
  item->SetField("FullName", "Twice Tried");
  item->SetField("Subject", "Twice Tried");
  auto hook = with.Hook(*item);
  session->InjectSaveFault(SaveFault::UnableToSave);
  EXPECT_THROW(item->Save(), AutomationError);
  item->Save();
  EXPECT_EQ(SubjectsOf(with.history->Messages(true)).count("Twice Tried"), 1u);
  EXPECT_EQ(SubjectsOf(Folder(olFolderContacts)->Messages(false)).count("Twice Tried"), 1u);
}

// What only a stored item can write (its history names its EntryID) is
// written from AfterWrite: the item has its EntryID by then, and the write
// is still the save's own, so another session sees neither before the save
// returns, and a failure on the way leaves neither.
TEST_F(SaveUnit, AfterWriteSeesTheStoredItemAndWhatItWritesLandsWithIt) {
  mapi::testing::TempDir dir;
  const std::string profileDir = (dir.Path() / "profile").string();
  auto client = Session::Create(mapi::Profile::OpenDirectory(profileDir), SessionOptions{});
  const mapi::FolderPtr history = DefaultFolder(*client, olFolderContacts);
  auto other = mapi::Profile::OpenDirectory(profileDir);
  const mapi::FolderPtr othersContacts = other->DefaultStore()->GetDefaultFolder(mapi::DefaultFolder::Contacts);
  struct Case {
    const char* name;
    bool failsAfterWriting;
  } cases[] = {{"AfterWrite fails once it wrote the history", true}, {"the save goes through", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string who = std::string("After ") + (c.failsAfterWriting ? "failed" : "saved");
    auto item = client->App()->CreateItem(olContactItem);
    item->SetField("FullName", who);
    item->SetField("Subject", who);
    std::vector<std::string> seen;
    std::size_t othersDuring = 0;
    Connection hook = item->Events().On("AfterWrite", [&](Args&) {
      seen.push_back(item->EntryId());
      auto h = history->CreateMessage(true);
      h->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(who));
      h->Set(mapi::tags::PR_BODY, mapi::PropValue::String(item->EntryId()));
      h->SaveChanges();
      othersDuring = SubjectsOf(othersContacts->Messages(true)).count(who) +
                     SubjectsOf(othersContacts->Messages(false)).count(who);
      if (c.failsAfterWriting) Raise(qv::err::InvalidCall, "AfterWrite");
    });
    const bool saved = Try([&] { item->Save(); });
    EXPECT_EQ(saved, !c.failsAfterWriting);
    ASSERT_EQ(seen.size(), 1u) << "raised once a save";
    EXPECT_FALSE(seen[0].empty()) << "the item is stored when AfterWrite runs";
    EXPECT_EQ(othersDuring, 0u) << "nothing of the save is another session's before it returns";
    const std::size_t landed = c.failsAfterWriting ? 0u : 1u;
    EXPECT_EQ(SubjectsOf(othersContacts->Messages(false)).count(who), landed);
    EXPECT_EQ(SubjectsOf(othersContacts->Messages(true)).count(who), landed) << "the history goes with the item";
    EXPECT_EQ(item->Saved(), !c.failsAfterWriting);
  }
}

// A writer in a process of its own saves contacts whose Write writes a
// history item and a link, and tells after each save has returned; it is
// killed at a random moment. The profile must then hold every contact it
// told of, and for every contact stored its history item and its link, and
// no history item or link without its contact.
TEST_F(SaveUnit, AKillAtAnyMomentLeavesEachSaveWholeOrAbsent) {
  mapi::testing::TempDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfterMs(0, 250);
  const std::string profileDir = (dir.Path() / "profile").string();
  std::set<std::string> told;
  std::size_t stoppedMidway = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    mapi::testing::ChildProcess writer([&](const auto& send) {
      auto profile = mapi::Profile::OpenDirectory(profileDir);
      auto client = Session::Create(profile, SessionOptions{});
      SaveCompanions with{DefaultFolder(*client, olFolderContacts), DefaultFolder(*client, olFolderInbox)};
      send("ready");
      for (int i = 0;; ++i) {
        auto item = client->App()->CreateItem(olContactItem);
        const std::string name = "round " + std::to_string(round) + " contact " + std::to_string(i);
        item->SetField("FullName", name);
        item->SetField("Subject", name);
        auto hook = with.Hook(*item);
        item->Save();
        send("saved " + name);
      }
      return 0;
    });
    auto lines = writer.ReadFor(std::chrono::seconds(60), 1);
    ASSERT_EQ(lines, std::vector<std::string>{"ready"});
    // Every other round counts the moment from the first save told, so that
    // kills come between saves on however slow a machine.
    lines = round % 2 == 1 ? writer.ReadFor(std::chrono::seconds(60), 1) : std::vector<std::string>{};
    for (auto& l : writer.ReadFor(std::chrono::milliseconds(killAfterMs(random)))) lines.push_back(std::move(l));
    for (auto& l : writer.Kill()) lines.push_back(std::move(l));
    for (const auto& l : lines) {
      ASSERT_EQ(l.rfind("saved ", 0), 0u) << "the writer failed: " << l;
      told.insert(l.substr(6));
    }
    auto profile = mapi::Profile::OpenDirectory(profileDir);
    auto store = profile->DefaultStore();
    const auto contacts = SubjectsOf(store->GetDefaultFolder(mapi::DefaultFolder::Contacts)->Messages(false));
    const auto history = SubjectsOf(store->GetDefaultFolder(mapi::DefaultFolder::Contacts)->Messages(true));
    const auto links = SubjectsOf(store->GetDefaultFolder(mapi::DefaultFolder::Inbox)->Messages(false));
    for (const auto& name : told) EXPECT_EQ(contacts.count(name), 1u) << "lost: " << name;
    for (const auto& name : contacts) {
      EXPECT_EQ(history.count(name), 1u) << "a contact without its history item: " << name;
      EXPECT_EQ(links.count(name), 1u) << "a contact without its link: " << name;
      if (!told.count(name)) ++stoppedMidway;  // stored, killed before it could tell
    }
    for (const auto& name : history) EXPECT_EQ(contacts.count(name), 1u) << "a history item without its contact: " << name;
    for (const auto& name : links) EXPECT_EQ(contacts.count(name), 1u) << "a link without its contact: " << name;
  }
  EXPECT_GT(told.size(), 0u) << "the kills came while saves were being made";
  RecordProperty("saves stored but not told", static_cast<int>(stoppedMidway));
}

}  // namespace
}  // namespace qv::outlook::testing
