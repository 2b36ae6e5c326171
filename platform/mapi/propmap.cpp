/*
 * Holds a property bag as a vector of slots sorted by tag, each pointing to an entry built in
 * place inside a block. Blocks are never moved or resized, so entries stay put while the slots
 * shift. Copies of a map can share one set of values: mutators go through Own(), which clones a
 * shared set first. Set keeps one value per property id by erasing before it inserts, and
 * SetInOrder skips the search when tags arrive ascending.
 */
#include "platform/mapi/propmap.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/mapi/errors.h"

namespace qv::mapi {

namespace {

// Values a first block holds: a message read from the store has about a
// dozen; a map that grows past them takes a block twice as large.
constexpr std::size_t kFirstBlock = 16;

}  // namespace

PropMap::Values::Values(const Values& other) {
  const std::size_t n = other.order_.size();
  if (n == 0) return;
  // One block takes all the entries: 3 values get 16 places, 40 get exactly 40, and the next
  // insertion then adds a block of 80.
  lastBlockSize_ = std::max(n, kFirstBlock);
  first_ = std::make_unique<Place[]>(lastBlockSize_);
  lastBlock_ = first_.get();
  order_.reserve(lastBlockSize_);
  for (const Slot& s : other.order_) {
    Entry* e = new (lastBlock_ + lastBlockUsed_) Entry(*s.entry);
    ++lastBlockUsed_;
    order_.push_back(Slot{s.tag, e});
  }
}

// The source is left with no blocks and zero counts, so its destructor destroys nothing and a
// later insertion starts with a first block again.
PropMap::Values::Values(Values&& other) noexcept
    : order_(std::exchange(other.order_, {})),
      first_(std::move(other.first_)),
      blocks_(std::exchange(other.blocks_, {})),
      lastBlock_(std::exchange(other.lastBlock_, nullptr)),
      lastBlockSize_(std::exchange(other.lastBlockSize_, 0)),
      lastBlockUsed_(std::exchange(other.lastBlockUsed_, 0)),
      free_(std::exchange(other.free_, {})) {}

PropMap::Values::~Values() {
  // Entries were made by placement new, so they are destroyed by hand. Freed places have no slot
  // and are not destroyed twice.
  for (const Slot& s : order_) s.entry->~Entry();
}

bool operator==(const PropMap::Values& a, const PropMap::Values& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

const PropValue& PropMap::Values::at(PropTag tag) const {
  const const_iterator it = find(tag);
  if (it == end()) throw std::out_of_range("no value under the tag");
  return it->second;
}

const PropMap::Values::Slot* PropMap::Values::LowerBound(PropTag tag) const {
  return std::lower_bound(order_.data(), order_.data() + order_.size(), tag,
                          [](const Slot& s, PropTag t) { return s.tag < t; });
}

PropMap::Entry* PropMap::Values::NewEntry(PropTag tag, PropValue&& v) {
  Place* place;
  if (!free_.empty()) {
    place = free_.back();
    free_.pop_back();
  } else {
    // Both counts are 0 in an empty map, so this also makes the first block.
    if (lastBlockUsed_ == lastBlockSize_) NewBlock();
    place = lastBlock_ + lastBlockUsed_++;
  }
  return new (place) Entry(tag, std::move(v));
}

void PropMap::Values::NewBlock() {
  if (!first_) {
    first_ = std::make_unique<Place[]>(kFirstBlock);
    lastBlock_ = first_.get();
    lastBlockSize_ = kFirstBlock;
  } else {
    // Sizes run 16, 32, 64: the 17th value opens the second block while the first stays where the
    // slots point.
    blocks_.push_back(std::make_unique<Place[]>(lastBlockSize_ * 2));
    lastBlock_ = blocks_.back().get();
    lastBlockSize_ *= 2;
  }
  lastBlockUsed_ = 0;
}

void PropMap::Values::Insert(PropTag tag, PropValue&& v) {
  if (order_.capacity() == 0) order_.reserve(kFirstBlock);
  // Kept as an index because the insertion may reallocate the slots. The tag must not be present
  // yet; no check is made here.
  const std::size_t at = static_cast<std::size_t>(LowerBound(tag) - order_.data());
  Entry* e = NewEntry(tag, std::move(v));
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), Slot{tag, e});
}

// The tag must be above all those held, or the binary search in LowerBound breaks.
void PropMap::Values::Append(PropTag tag, PropValue&& v) {
  if (order_.capacity() == 0) order_.reserve(kFirstBlock);
  order_.push_back(Slot{tag, NewEntry(tag, std::move(v))});
}

void PropMap::Values::Remove(Slot* at) {
  // Read before the erase, which moves the next slot into this position.
  Entry* e = at->entry;
  order_.erase(order_.begin() + (at - order_.data()));
  // Its memory goes now, as a tree's node would have gone.
  e->~Entry();
  free_.push_back(reinterpret_cast<Place*>(e));
}

// Slots and references obtained before this call may belong to the shared set, so look them up
// again afterwards.
PropMap::Values& PropMap::Own() {
  if (!props_) {
    props_ = std::make_shared<Values>();
  } else if (props_.use_count() > 1) {
    props_ = std::make_shared<Values>(*props_);
  }
  return *props_;
}

const PropMap::Values& PropMap::Empty() {
  static const Values empty;
  return empty;
}

PropTag PropMap::Find(std::uint16_t id) const {
  if (!props_) return 0;
  // Type 0 gives the lowest tag of the id: for 0x0037 the search starts at 0x00370000 and lands on
  // a stored 0x0037001F.
  const auto* at = props_->LowerBound(MakeTag(id, 0));
  if (at != props_->order_.data() + props_->order_.size() && IdOf(at->tag) == id) return at->tag;
  return 0;
}

std::optional<PropValue> PropMap::Get(PropTag tag) const {
  PropType asked = TypeOf(tag);
  if (asked == PT_UNSPECIFIED) {
    PropTag stored = Find(IdOf(tag));
    if (!stored) return std::nullopt;
    return *Peek(stored);
  }
  const PropValue* held = Peek(tag);
  if (!held) return std::nullopt;
  PropType want = static_cast<PropType>(asked & ~MVI_FLAG);
  if (held->Type() != want) return held->Retyped(want);
  return *held;
}

void PropMap::Set(PropTag tag, PropValue v) {
  PropTag canon = Canonical(tag);
  PropType t = TypeOf(canon);
  if (t == PT_UNSPECIFIED) {
    canon = Canonical(WithType(tag, v.Type()));
    t = TypeOf(canon);
  }
  // The value's type is canonicalised like the tag's before comparing. A mismatch fails before
  // anything is erased, leaving the old value in place.
  PropType vt = TypeOf(Canonical(MakeTag(0, v.Type())));
  if (vt != t) Fail(err::INVALID_TYPE, "value of type " + std::to_string(v.Type()) + " for a property of type " +
                                           std::to_string(TypeOf(tag)));
  Erase(canon);
  // A value already of the stored type is taken as it is: a blob is not
  // copied again.
  Values& props = Own();
  if (v.Type() == t) {
    props.Insert(canon, std::move(v));
  } else {
    props.Insert(canon, v.Retyped(t));
  }
}

void PropMap::SetInOrder(PropTag tag, PropValue v) {
  // A map being read from the store holds its values alone: found so
  // without a call for every row.
  Values& props = props_ && props_.use_count() == 1 ? *props_ : Own();
  const bool last =
      props.order_.empty() || (props.order_.back().tag < tag && IdOf(props.order_.back().tag) != IdOf(tag));
  if (!last || Canonical(tag) != tag || TypeOf(tag) != v.Type()) {
    Set(tag, std::move(v));
    return;
  }
  props.Append(tag, std::move(v));
}

std::optional<PropValue> PropMap::Take(PropTag tag) {
  // Checked before Own(), so a missing tag never causes a copy.
  if (!props_ || props_->find(tag) == props_->end()) return std::nullopt;
  Values& props = Own();
  Values::Slot* at = props.LowerBound(tag);
  std::optional<PropValue> out(std::move(at->entry->second));
  props.Remove(at);
  return out;
}

bool PropMap::Append(PropTag tag, PropValue element) {
  if (!props_ || props_->find(tag) == props_->end()) return false;
  Own().LowerBound(tag)->entry->second.Append(std::move(element));
  return true;
}

bool PropMap::Erase(PropTag tag) {
  bool any = false;
  // Matches by id whatever the type, and searches afresh each round because Own() and Remove()
  // change the slots.
  for (PropTag stored = Find(IdOf(tag)); stored; stored = Find(IdOf(tag))) {
    Values& props = Own();
    props.Remove(props.LowerBound(stored));
    any = true;
  }
  return any;
}

std::vector<PropTag> PropMap::Tags() const {
  std::vector<PropTag> out;
  out.reserve(Size());
  for (const auto& [tag, v] : Raw()) out.push_back(tag);
  return out;
}

}  // namespace qv::mapi
