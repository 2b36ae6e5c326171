// Two sessions of the client, each on a profile of its own, on one shared
// public store file: what one saves, changes and deletes raises the folder
// events of the other at its next look, the other's clean item objects take
// the stored state, and one holding unsaved changes meets the conflict at
// its save instead of writing over the newer save.
#include <gtest/gtest.h>

#include "platform/automation/try.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/change_watch.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session.h"

namespace qv::outlook {
namespace {

struct UserSession {
  UserSession(const mapi::testing::TempDir& dir, const std::string& user) {
    profile = mapi::Profile::OpenDirectory(dir.File(user), {}, true, dir.File("shared/public.qvstore"));
    profile->SetCurrentUser(mapi::AddressEntry::Exchange(user, user, user + "@localhost"));
    session = Session::Create(profile);
  }
  ~UserSession() { session->Quit(); }
  mapi::FolderPtr Shared() {
    auto all = profile->PublicStore()->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
    auto found = all->FindSubfolder("Contacts");
    return found ? found : all->CreateSubfolder("Contacts");
  }
  ItemPtr NewContact(const std::string& name) {
    auto item = session->WrapMessage(Shared()->CreateMessage(false));
    item->SetField("MessageClass", "IPM.Contact");
    item->SetField("Subject", name);
    item->Save();
    return item;
  }
  std::shared_ptr<mapi::Profile> profile;
  std::shared_ptr<Session> session;
};

TEST(ChangeWatch, AnotherSessionsSavesRaiseTheFolderEventsOfTheShownFolder) {
  mapi::testing::TempDir dir;
  UserSession ann(dir, "ann"), bob(dir, "bob");
  auto shown = std::make_shared<Items>(ann.session, ann.Shared());
  ann.session->TrackItems(shown);
  std::vector<std::string> events;
  std::vector<Connection> hooks;
  for (const char* name : {"ItemAdd", "ItemChange", "ItemRemove"}) {
    hooks.push_back(shown->Events().On(name, [&events, name](Args& a) {
      std::string entry = name;
      if (!a.empty() && a[0].HoldsObject()) {
        entry += " " + std::dynamic_pointer_cast<Item>(a[0].AsObject())->Subject();
      }
      events.push_back(entry);
    }));
  }
  ChangeWatch watch(ann.session);
  EXPECT_EQ(watch.Poll(), 0);
  EXPECT_EQ(shown->Count(), 0);

  ItemPtr bobs = bob.NewContact("Bea");
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"ItemAdd Bea"}));
  EXPECT_EQ(shown->Count(), 1) << "the list reads the folder again";

  // Ann's own save is announced by her save alone.
  events.clear();
  ItemPtr anns = ann.NewContact("Cy");
  EXPECT_EQ(events, (std::vector<std::string>{"ItemAdd Cy"}));
  events.clear();
  EXPECT_EQ(watch.Poll(), 0);

  // Bob changes his contact: Ann's object of it, clean, takes his state.
  ItemPtr annsViewOfBea = ann.session->WrapMessage(ann.profile->PublicStore()->OpenMessage(bobs->Message()->EntryId()));
  bobs->SetField("Subject", "Bea Bobbed");
  bobs->Save();
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"ItemChange Bea Bobbed"}));
  EXPECT_EQ(annsViewOfBea->Subject(), "Bea Bobbed");

  // Ann edits it without saving; Bob saves again: her edit stays hers,
  // and her save meets his newer one.
  events.clear();
  annsViewOfBea->SetField("Subject", "Bea by Ann");
  bobs->SetField("Subject", "Bea twice");
  bobs->Save();
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_EQ(annsViewOfBea->Subject(), "Bea by Ann");
  AutomationError why(0);
  EXPECT_FALSE(Try([&] { annsViewOfBea->Save(); }, &why));
  EXPECT_EQ(why.Description(), text::kMessageChanged);
  EXPECT_EQ(bob.profile->PublicStore()->OpenMessage(bobs->Message()->EntryId())->GetString(mapi::tags::PR_SUBJECT),
            "Bea twice");

  // Bob deletes his contact.
  events.clear();
  bobs->Delete();
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"ItemRemove"}));
  EXPECT_EQ(shown->Count(), 1);

  // A folder no longer shown is no longer watched.
  events.clear();
  hooks.clear();
  shown.reset();
  bob.NewContact("Unseen");
  EXPECT_EQ(watch.Poll(), 0);
}

// Another session's commit to a folder this one does not show (the
// parameters, the folder definitions) moves the session's count of other
// sessions' commits, which the add-in's caches compare; the session's own
// writes do not.
// A folder whose events a program handles from now on is looked at from
// that moment (Session::WatchFolderNow), not from the watch's next tick:
// another session's change in between raises its event; the events it
// raises are told as another session's (RaisingOtherSessionsChange), the
// session's own as its own.
TEST(ChangeWatch, AFolderFollowedNowTellsAChangeMadeBeforeTheNextLook) {
  mapi::testing::TempDir dir;
  UserSession ann(dir, "ann"), bob(dir, "bob");
  ItemPtr bea = bob.NewContact("Bea");
  ChangeWatch watch(ann.session);
  watch.Poll();
  auto followed = std::make_shared<Items>(ann.session, ann.Shared());
  ann.session->TrackItems(followed);
  std::vector<std::string> events;
  Connection hook = followed->Events().On("ItemChange", [&](Args& a) {
    const bool others = ann.session->RaisingOtherSessionsChange();
    events.push_back(std::dynamic_pointer_cast<Item>(a[0].AsObject())->Subject() + (others ? " (theirs)" : " (own)"));
  });
  ann.session->WatchFolderNow(ann.Shared());
  // Between the follow and the watch's next look.
  bea->SetField("Subject", "Bea Bobbed");
  bea->Save();
  EXPECT_EQ(watch.Poll(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Bea Bobbed (theirs)"}));
  EXPECT_FALSE(ann.session->RaisingOtherSessionsChange()) << "only while the watch raises";
  ItemPtr annsBea = ann.session->WrapMessage(ann.profile->PublicStore()->OpenMessage(bea->Message()->EntryId()));
  annsBea->SetField("Subject", "Bea Anned");
  annsBea->Save();
  EXPECT_EQ(events.back(), "Bea Anned (own)");
  EXPECT_EQ(watch.Poll(), 0);
}

TEST(ChangeWatch, AnotherSessionsCommitAnywhereMovesTheCountTheCachesCompare) {
  mapi::testing::TempDir dir;
  UserSession ann(dir, "ann"), bob(dir, "bob");
  ChangeWatch watch(ann.session);
  EXPECT_EQ(watch.Poll(), 0);
  EXPECT_EQ(ann.session->OtherSessionsCommits(), 0U);

  ann.NewContact("Own");
  watch.Poll();
  EXPECT_EQ(ann.session->OtherSessionsCommits(), 0U) << "the session's own save";

  bob.NewContact("Bea");
  EXPECT_EQ(watch.Poll(), 0) << "no folder shown, no event";
  const std::uint64_t afterBob = ann.session->OtherSessionsCommits();
  EXPECT_GT(afterBob, 0U);
  watch.Poll();
  EXPECT_EQ(ann.session->OtherSessionsCommits(), afterBob) << "nothing new committed";
  bob.NewContact("Bea again");
  watch.Poll();
  EXPECT_GT(ann.session->OtherSessionsCommits(), afterBob);
}

}  // namespace
}  // namespace qv::outlook
