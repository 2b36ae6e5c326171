#pragma once
// The messages a store has read, as they were read: the row that places a
// message and its stored properties, for the next read of the same message
// while the store is unchanged. Bounded in count and in bytes; the message
// read longest ago goes first. Whether what is kept is still true is the
// store's to judge (Store::KeptMessageOf): this only holds and bounds.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propmap.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {

struct KeptMessage {
  ObjectId folder = 0;
  bool associated = false;
  // Not deleted (a message in its folder's deleted items is not live).
  bool live = true;
  Bytes entryId;
  PropMap props;
};

class KeptMessages {
 public:
  KeptMessages(std::size_t mostMessages, std::size_t mostBytes) : mostMessages_(mostMessages), mostBytes_(mostBytes) {}
  // Null when the message is not kept; a found one becomes the last to go.
  const KeptMessage* Find(ObjectId id);
  // Keeps `message` in place of what was kept for `id`, making room by
  // dropping the messages read longest ago. One larger than a sixteenth of
  // the bytes allowed is not kept: a message holding a large file would
  // push out many that are read again.
  void Keep(ObjectId id, KeptMessage message);
  // Whether `id` was marked lately, marking it: a message is kept at its
  // second read, so a walk over many messages read once each (a search over
  // a large folder) neither pays for keeping them nor pushes out those read
  // again and again. "Lately" is within the last marks of about as many
  // messages as may be kept (two generations of that many): a message read
  // again only after more others than that would have been pushed out
  // before its next read, so a walk that comes back round a folder larger
  // than what is kept keeps none instead of dropping one at every read. The
  // marks are bits an id shares with others; a false yes only keeps a
  // message early.
  bool SeenBefore(ObjectId id);
  // Drops the messages and the marks.
  void Clear();
  std::size_t Size() const { return byId_.size(); }
  std::size_t Bytes() const { return bytes_; }
  bool Empty() const { return byId_.empty(); }
  // About the memory a message's values take.
  static std::size_t BytesOf(const KeptMessage& message);

 private:
  struct Entry {
    KeptMessage message;
    std::size_t bytes = 0;
    std::list<ObjectId>::iterator place;
  };
  void Drop(std::unordered_map<ObjectId, Entry>::iterator it);
  static constexpr std::size_t kSeenBits = std::size_t{1} << 16;
  // The marks of this generation and of the one before.
  std::vector<std::uint64_t> seen_ = std::vector<std::uint64_t>(kSeenBits / 64);
  std::vector<std::uint64_t> seenBefore_ = std::vector<std::uint64_t>(kSeenBits / 64);
  std::size_t seenCount_ = 0;
  std::size_t seenBeforeCount_ = 0;
  std::size_t mostMessages_;
  std::size_t mostBytes_;
  std::size_t bytes_ = 0;
  // Front: read last.
  std::list<ObjectId> order_;
  std::unordered_map<ObjectId, Entry> byId_;
};

}  // namespace qv::mapi
