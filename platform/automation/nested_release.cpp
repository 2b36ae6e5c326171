#include "platform/automation/nested_release.h"

#include <utility>

namespace qv {

namespace {

// The values waiting to be freed by the outermost release under way on this
// thread; null when none is.
thread_local std::vector<Variant>* tPendingRelease = nullptr;

}  // namespace

NestedRelease::NestedRelease() : outermost_(tPendingRelease == nullptr) {
  if (outermost_) tPendingRelease = &pending_;
  queue_ = tPendingRelease;
}

NestedRelease::~NestedRelease() {
  if (!outermost_) return;
  // Last in, first out: what a freed value hands over is freed before the
  // values handed over ahead of it, as a recursion would have done.
  while (!pending_.empty()) {
    Variant next = std::move(pending_.back());
    pending_.pop_back();
  }
  tPendingRelease = nullptr;
}

void NestedRelease::Take(Variant& value) {
  if (value.HoldsLastReference()) queue_->push_back(std::exchange(value, Variant()));
}

NestedRelease::Boundary::Boundary() : saved_(tPendingRelease) { tPendingRelease = nullptr; }

NestedRelease::Boundary::~Boundary() { tPendingRelease = saved_; }

}  // namespace qv
