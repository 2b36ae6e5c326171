#pragma once
// The store reads of one operation of the mail-client layer (an item opened
// by its id, its window filled, a search) in one read transaction a store
// (sql::ReadScope), instead of a read lock taken and dropped by every
// statement. Writes inside it commit as they would without it.
#include <vector>

#include "platform/mapi/profile.h"
#include "platform/mapi/store.h"
#include "platform/sqlite/read_scope.h"

namespace qv::mapi {

class ProfileReads {
 public:
  explicit ProfileReads(const Profile& profile) : stores_(profile.Stores()) {
    scopes_.reserve(stores_.size());
    for (const auto& s : stores_) scopes_.emplace_back(s->Db());
  }
  explicit ProfileReads(const StorePtr& store) : stores_{store} { scopes_.emplace_back(store->Db()); }
  ~ProfileReads() {
    // The scopes end before the stores they read may go.
    scopes_.clear();
  }
  ProfileReads(const ProfileReads&) = delete;
  ProfileReads& operator=(const ProfileReads&) = delete;

 private:
  std::vector<StorePtr> stores_;
  std::vector<sql::ReadScope> scopes_;
};

}  // namespace qv::mapi
