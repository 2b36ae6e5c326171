// The session value cache on a shared public store: another session's
// commit, once the client's change watch has looked, empties the cache at
// its next use; the session's own writes and a look that found nothing new
// keep it.
#include <gtest/gtest.h>

#include <string>

#include "addin/runtime/shared_changes.h"
#include "addin/stores/value_cache.h"
#include "platform/mapi/folder.h"
#include "platform/mapi/message.h"
#include "platform/mapi/profile.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/store.h"
#include "platform/mapi/test_support/store_builder.h"
#include "platform/outlook/change_watch.h"
#include "platform/outlook/session.h"

namespace qv::stores {
namespace {

struct SharedUser : runtime::SharedChanges {
  SharedUser(const mapi::testing::TempDir& dir, const std::string& user) {
    profile = mapi::Profile::OpenDirectory(dir.File(user), {}, true, dir.File("shared/public.qvstore"));
    session = outlook::Session::Create(profile);
  }
  ~SharedUser() override { session->Quit(); }
  std::uint64_t OthersCommits() const override { return session->OtherSessionsCommits(); }
  void Post(const std::string& subject) {
    auto m = profile->PublicStore()->GetDefaultFolder(mapi::DefaultFolder::PublicFolders)->CreateMessage(false);
    m->Set(mapi::tags::PR_SUBJECT, mapi::PropValue::String(subject));
    m->SaveChanges();
  }
  std::shared_ptr<mapi::Profile> profile;
  std::shared_ptr<outlook::Session> session;
};

TEST(SharedValueCache, AnotherSessionsCommitEmptiesItOnceTheWatchHasLooked) {
  mapi::testing::TempDir dir;
  SharedUser ann(dir, "ann"), bob(dir, "bob");
  outlook::ChangeWatch watch(ann.session);
  watch.Poll();
  SessionValueCache cache(&ann);
  cache.Set("IsPublicStore - 01", Variant(true));

  ann.Post("own");
  watch.Poll();
  EXPECT_TRUE(cache.Contains("IsPublicStore - 01")) << "the session's own write";
  ASSERT_NE(cache.Find("ispublicstore - 01"), nullptr) << "the session's own write";

  bob.Post("Bob's");
  EXPECT_TRUE(cache.Contains("isPUBLICstore - 01")) << "not before the watch has looked";
  watch.Poll();
  EXPECT_EQ(cache.Find("IsPublicStore - 01"), nullptr);
  EXPECT_EQ(cache.Get("IsPublicStore - 01", Variant(false)).ToBool(), false);
  EXPECT_EQ(cache.Size(), 0U);
  // Filled again after the change, it stays until the next one.
  cache.Set("IsPublicStore - 01", Variant(true));
  watch.Poll();
  EXPECT_TRUE(cache.Contains("IsPublicStore - 01"));

  // A cache of a session with no shared store never empties itself.
  SessionValueCache own;
  own.Set("k", Variant(1));
  bob.Post("again");
  watch.Poll();
  EXPECT_TRUE(own.Contains("k"));
  EXPECT_FALSE(cache.Contains("IsPublicStore - 01"));
}

}  // namespace
}  // namespace qv::stores
