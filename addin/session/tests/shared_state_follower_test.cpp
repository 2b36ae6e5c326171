// What the session keeps from a shared public store follows other users'
// changes: two sessions on one store file, the client's change watch
// looking between their saves. Another session's add, change or removal in
// the folder a state lives in reads that state again (the folder set's
// change the parameters too); the session's own saves, changes elsewhere
// and a stopped follower read nothing again.
#include <gtest/gtest.h>

#include <map>

#include "addin/runtime/execution_log.h"
#include "addin/runtime/shared_changes.h"
#include "addin/session/shared_state_follower.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/change_watch.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/session.h"
#include "platform/windows/event_loop.h"

namespace qv::session {
namespace {

const char* const kStateFolders[] = {"Root", "Parameters", "Pick Lists"};

struct StoreUser : runtime::SharedChanges {
  StoreUser(const mapi::testing::TempDir& dir, const std::string& user) {
    profile = mapi::Profile::OpenDirectory(dir.File(user), {}, true, dir.File("shared/public.qvstore"));
    session = outlook::Session::Create(profile);
  }
  ~StoreUser() override { session->Quit(); }
  std::uint64_t OthersCommits() const override { return session->OtherSessionsCommits(); }
  bool RaisingOthersChange() const override { return session->RaisingOtherSessionsChange(); }
  mapi::FolderPtr Folder(const std::string& name) {
    auto all = profile->PublicStore()->GetDefaultFolder(mapi::DefaultFolder::PublicFolders);
    auto found = all->FindSubfolder(name);
    return found ? found : all->CreateSubfolder(name);
  }
  mapi::MessagePtr Post(const std::string& folder, const std::string& subject) {
    auto m = Folder(folder)->CreateMessage(false);
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->SaveChanges();
    return m;
  }
  std::shared_ptr<mapi::Profile> profile;
  std::shared_ptr<outlook::Session> session;
};

// The three folders of the first user's session, and the reads asked for.
struct FolderSources : SharedStateSources {
  explicit FolderSources(StoreUser& user) : user_(user) {}
  Variant FolderOf(SharedState state) override {
    if (!present) return Variant::Nothing();
    return Variant(ObjectPtr(user_.session->WrapFolder(user_.Folder(kStateFolders[static_cast<int>(state)]))));
  }
  void Reload(SharedState state) override { order.push_back(state); }
  bool present = true;
  std::vector<SharedState> order;

 private:
  StoreUser& user_;
};

TEST(SharedStateFollower, AnotherUsersChangeToAStatesFolderReadsThatStateAgain) {
  mapi::testing::TempDir dir;
  StoreUser ann(dir, "ann"), bob(dir, "bob");
  for (const char* name : kStateFolders) ann.Folder(name);
  ann.Post("Elsewhere", "made");
  // The reads run once the event is done, from the event loop.
  win::EventLoop loop;
  win::ScopedCurrent<win::EventLoop> installed(loop);
  outlook::ChangeWatch watch(ann.session);
  const auto look = [&] {
    watch.Poll();
    loop.RunPosted();
  };
  look();
  FolderSources sources(ann);
  modQVL::ExecutionLog tracer;
  SharedStateFollower follower(&ann, sources, tracer);
  follower.Follow();
  ASSERT_TRUE(follower.Follows(SharedState::Parameters));
  look();

  // The session's own save, through the client (its ItemAdd raised here):
  // its saver reads again what it changed.
  const Variant own = CallMember(GetMember(sources.FolderOf(SharedState::Parameters), "Items"), "Add");
  LetMember(own, "Subject", Variant("Own Parameter"));
  CallMember(own, "Save");
  look();
  EXPECT_TRUE(sources.order.empty());
  // Another user's save elsewhere.
  bob.Post("Elsewhere", "Bob's");
  look();
  EXPECT_TRUE(sources.order.empty());

  bob.Post("Parameters", "Link Incoming E-Mail");
  look();
  EXPECT_EQ(sources.order, (std::vector<SharedState>{SharedState::Parameters}));
  // The folder definitions changed: the set, then the parameters over it.
  sources.order.clear();
  auto defaults = bob.Post("Root", "Startup Defaults");
  defaults->Set(mapi::tags::PR_BODY, mapi::PropValue::String("changed"));
  defaults->SaveChanges();
  look();
  EXPECT_EQ(sources.order, (std::vector<SharedState>{SharedState::FolderSet, SharedState::Parameters}));
  EXPECT_TRUE(follower.Follows(SharedState::PickLists)) << "followed again after the set was read";
  // A removal in the pick-list folder.
  sources.order.clear();
  auto list = bob.Post("Pick Lists", "Category");
  look();
  list->Delete(mapi::DeleteMode::Hard);
  look();
  EXPECT_EQ(sources.order, (std::vector<SharedState>{SharedState::PickLists, SharedState::PickLists}));
  EXPECT_EQ(follower.Reloads(SharedState::PickLists), 2);
  EXPECT_EQ(follower.Reloads(SharedState::Parameters), 2);

  // Stopped (the session closed), nothing is read again.
  follower.Stop();
  sources.order.clear();
  bob.Post("Parameters", "After the close");
  look();
  EXPECT_TRUE(sources.order.empty());
  EXPECT_FALSE(follower.Follows(SharedState::Parameters));

  // A session of its own follows nothing; a folder it has not is left out.
  SharedStateFollower alone(nullptr, sources, tracer);
  alone.Follow();
  EXPECT_FALSE(alone.Follows(SharedState::Parameters));
  sources.present = false;
  follower.Follow();
  EXPECT_FALSE(follower.Follows(SharedState::FolderSet));
}

}  // namespace
}  // namespace qv::session
