/*
 * Makes test stores in memory, in a file or on a server, and remembers the last place and store so
 * that a second session can be opened on it.
 */
#include "platform/mapi/test_support/store_backings.h"

#include "platform/pgsql/test_support/cluster.h"

namespace qv::mapi::testing {

std::string StoreMaker::WhyNot() const {
  if (backing_ != Backing::Server) return {};
  auto& cluster = pg::testing::Cluster::Shared();
  return cluster.Available() ? std::string() : cluster.WhyNot();
}

StorePtr StoreMaker::Create(StoreKind kind, StoreOptions options) {
  switch (backing_) {
    case Backing::Memory: place_ = ":memory:"; break;
    // Counting up first gives each file store its own name: store1.qvstore, then store2.qvstore.
    case Backing::File: place_ = dir_.File("store" + std::to_string(++made_) + ".qvstore"); break;
    case Backing::Server:
      place_ = pg::testing::Cluster::Shared().NewDatabase();
      last_ = Store::Connect(place_, kind, std::move(options));
      return last_;
  }
  last_ = Store::Create(place_, kind, std::move(options));
  return last_;
}

StorePtr StoreMaker::OpenAgain() {
  switch (backing_) {
    case Backing::Memory: return last_;
    case Backing::File: return Store::Open(place_);
    // The kind comes from the last store, so Create must have run first.
    case Backing::Server: return Store::Connect(place_, last_->Kind());
  }
  return last_;
}

}  // namespace qv::mapi::testing
