#pragma once
// Marks a wrapper's event handler as running for its length, in a list the
// class's behaviour keeps: a save or close that the handler makes of the
// same item raises the event again, and that inner event is not entered.
#include <algorithm>
#include <vector>

namespace qv::items {

class ItemWrapper;

class WrapperBusyScope {
 public:
  WrapperBusyScope(std::vector<const ItemWrapper*>& busy, const ItemWrapper& wrapper)
      : busy_(busy), wrapper_(&wrapper), entered_(std::find(busy.begin(), busy.end(), &wrapper) == busy.end()) {
    if (entered_) busy_.push_back(wrapper_);
  }
  ~WrapperBusyScope() {
    if (entered_) busy_.erase(std::remove(busy_.begin(), busy_.end(), wrapper_), busy_.end());
  }
  WrapperBusyScope(const WrapperBusyScope&) = delete;
  WrapperBusyScope& operator=(const WrapperBusyScope&) = delete;
  // False when the wrapper's handler was already running.
  bool Entered() const { return entered_; }

 private:
  std::vector<const ItemWrapper*>& busy_;
  const ItemWrapper* wrapper_;
  bool entered_;
};

}  // namespace qv::items
