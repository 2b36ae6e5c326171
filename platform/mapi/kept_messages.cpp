#include "platform/mapi/kept_messages.h"

#include <algorithm>
#include <utility>

namespace qv::mapi {
namespace {

// What a value holds beyond its own size, with a map node's share.
constexpr std::size_t kNodeBytes = 64;

std::size_t ValueBytes(const PropValue& v) {
  std::size_t n = sizeof(PropValue);
  if (v.IsMulti()) {
    for (const PropValue& e : v.Values()) n += ValueBytes(e);
  } else if (v.Type() == PT_STRING8) {
    n += v.Str().size();
  } else if (v.Type() == PT_BINARY || v.Type() == PT_CLSID) {
    n += v.Bin().size();
  }
  return n;
}

}  // namespace

std::size_t KeptMessages::BytesOf(const KeptMessage& message) {
  std::size_t n = sizeof(KeptMessage) + message.entryId.size();
  for (const auto& [tag, value] : message.props.Raw()) n += kNodeBytes + ValueBytes(value);
  return n;
}

const KeptMessage* KeptMessages::Find(ObjectId id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second.place);
  return &it->second.message;
}

void KeptMessages::Keep(ObjectId id, KeptMessage message) {
  if (auto it = byId_.find(id); it != byId_.end()) Drop(it);
  const std::size_t bytes = BytesOf(message);
  if (bytes > mostBytes_ / 16) return;
  while (!order_.empty() && (byId_.size() >= mostMessages_ || bytes_ + bytes > mostBytes_)) {
    Drop(byId_.find(order_.back()));
  }
  order_.push_front(id);
  byId_.emplace(id, Entry{std::move(message), bytes, order_.begin()});
  bytes_ += bytes;
}

bool KeptMessages::SeenBefore(ObjectId id) {
  const std::size_t bit = static_cast<std::size_t>(static_cast<std::uint64_t>(id) % kSeenBits);
  const std::size_t word = bit / 64;
  const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if ((seen_[word] & mask) || (seenBefore_[word] & mask)) return true;
  // A generation ends after as many marks as messages may be kept, and
  // never after more than a quarter of the bits (few false yeses).
  if (seenCount_ >= std::min(std::max<std::size_t>(mostMessages_, 1), kSeenBits / 4)) {
    seen_.swap(seenBefore_);
    seenBeforeCount_ = seenCount_;
    std::fill(seen_.begin(), seen_.end(), 0);
    seenCount_ = 0;
  }
  seen_[word] |= mask;
  ++seenCount_;
  return false;
}

void KeptMessages::Clear() {
  byId_.clear();
  order_.clear();
  bytes_ = 0;
  if (seenCount_ > 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seenCount_ = 0;
  }
  if (seenBeforeCount_ > 0) {
    std::fill(seenBefore_.begin(), seenBefore_.end(), 0);
    seenBeforeCount_ = 0;
  }
}

void KeptMessages::Drop(std::unordered_map<ObjectId, Entry>::iterator it) {
  bytes_ -= it->second.bytes;
  order_.erase(it->second.place);
  byId_.erase(it);
}

}  // namespace qv::mapi
