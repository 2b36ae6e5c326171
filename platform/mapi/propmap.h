#pragma once
// A set of properties keyed by tag. Text kept under PT_STRING8 answers reads
// as PT_UNICODE too; a read with PT_UNSPECIFIED finds the id with any type;
// a read with another type finds nothing, as MAPI answers MAPI_E_NOT_FOUND.
// A copy shares its values with the original until either changes: the
// store hands out copies of the messages it keeps (kept_messages.h), most
// only read, and a copy of every value of each cost more than the read.
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/mapi/propvalue.h"

namespace qv::mapi {

class PropMap {
 public:
  using Entry = std::pair<PropTag, PropValue>;

  // The values in the order of their tags. Each value stays where it is
  // while others come and go (a value read in place, Peek, outlives a Set of
  // another tag), as a tree's nodes would; the values of a map that is
  // read in one go from the store lie side by side in a block or two,
  // instead of one allocation a value.
  class Values {
    struct Slot {
      PropTag tag;
      Entry* entry;
    };

   public:
    class const_iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Entry;
      using difference_type = std::ptrdiff_t;
      using pointer = const Entry*;
      using reference = const Entry&;
      const_iterator() = default;
      reference operator*() const { return *at_->entry; }
      pointer operator->() const { return at_->entry; }
      const_iterator& operator++() {
        ++at_;
        return *this;
      }
      const_iterator operator++(int) {
        const_iterator was = *this;
        ++at_;
        return was;
      }
      bool operator==(const const_iterator& o) const { return at_ == o.at_; }
      bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

     private:
      friend class Values;
      explicit const_iterator(const Slot* at) : at_(at) {}
      const Slot* at_ = nullptr;
    };
    using iterator = const_iterator;
    using value_type = Entry;
    using size_type = std::size_t;

    Values() = default;
    // A compact copy: the values side by side, in tag order.
    Values(const Values& other);
    // The moved-from values hold no block: a value added there makes its own.
    Values(Values&& other) noexcept;
    ~Values();
    Values& operator=(const Values&) = delete;
    Values& operator=(Values&&) = delete;

    const_iterator begin() const { return const_iterator(order_.data()); }
    const_iterator end() const { return const_iterator(order_.data() + order_.size()); }
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const_iterator find(PropTag tag) const {
      const Slot* at = LowerBound(tag);
      return at != order_.data() + order_.size() && at->tag == tag ? const_iterator(at) : end();
    }
    std::size_t count(PropTag tag) const { return find(tag) == end() ? 0 : 1; }
    // The value of `tag`; std::out_of_range when there is none.
    const PropValue& at(PropTag tag) const;
    // The first entry whose tag is not below / is above `tag`.
    const_iterator lower_bound(PropTag tag) const { return const_iterator(LowerBound(tag)); }
    const_iterator upper_bound(PropTag tag) const { return tag == ~PropTag{0} ? end() : lower_bound(tag + 1); }
    friend bool operator==(const Values& a, const Values& b);

   private:
    friend class PropMap;
    const Slot* LowerBound(PropTag tag) const;
    Slot* LowerBound(PropTag tag) { return const_cast<Slot*>(std::as_const(*this).LowerBound(tag)); }
    // The entry for `tag`, made in a place freed earlier, else in the next
    // of the last block: the value is moved once, into its place.
    Entry* NewEntry(PropTag tag, PropValue&& v);
    // Adds the entry for `tag` (not held) at its place in the order.
    void Insert(PropTag tag, PropValue&& v);
    // The same for a tag past every one held.
    void Append(PropTag tag, PropValue&& v);
    // Removes the slot's entry; its place is used again.
    void Remove(Slot* at);

    // Room for one entry, made there only when it is used.
    struct alignas(Entry) Place {
      unsigned char bytes[sizeof(Entry)];
    };
    // Makes the next block of places, twice the last one's size.
    void NewBlock();

    // Sorted by tag.
    std::vector<Slot> order_;
    // The first block is held apart from the later ones: the map of a
    // message's dozen values makes no list of blocks, one allocation less.
    std::unique_ptr<Place[]> first_;
    std::vector<std::unique_ptr<Place[]>> blocks_;
    Place* lastBlock_ = nullptr;
    std::size_t lastBlockSize_ = 0;
    std::size_t lastBlockUsed_ = 0;
    std::vector<Place*> free_;
  };

  std::optional<PropValue> Get(PropTag tag) const;
  // The value held under the tag's canonical form, read in place (no copy
  // of a long list): what Get answers but for the string type it is typed
  // with; null when there is none. A tag without a type finds nothing.
  const PropValue* Peek(PropTag tag) const {
    if (!props_) return nullptr;
    const PropTag canon = Canonical(tag);
    const auto* at = props_->LowerBound(canon);
    return at != props_->order_.data() + props_->order_.size() && at->tag == canon ? &at->entry->second : nullptr;
  }
  // The stored tag for an id (whatever its type), or 0.
  PropTag Find(std::uint16_t id) const;
  // Replaces any value of the same id. `v` must have the tag's type (after
  // canonical string mapping); raises MAPI_E_INVALID_TYPE otherwise.
  void Set(PropTag tag, PropValue v);
  // Set, for values read from the store in the order of their tags: one
  // that lands past every value held, under another id, goes in at the end
  // without a search; any other goes through Set.
  void SetInOrder(PropTag tag, PropValue v);
  bool Erase(PropTag tag);  // every type of the id
  // Removes the value held under exactly this canonical tag and hands it
  // over without a copy; nothing when there is none.
  std::optional<PropValue> Take(PropTag tag);
  // The multi-valued value held under exactly this canonical tag grows by
  // one element in place (PropValue::Append), without a copy of the ones
  // it holds; false when there is none.
  bool Append(PropTag tag, PropValue element);
  bool Has(PropTag tag) const { return Get(tag).has_value(); }
  std::vector<PropTag> Tags() const;
  const Values& Raw() const { return props_ ? *props_ : Empty(); }
  std::size_t Size() const { return props_ ? props_->size() : 0; }
  void Clear() { props_.reset(); }

 private:
  // The values, this map's alone, copied first when another map shares them.
  Values& Own();
  static const Values& Empty();
  // Canonical tags; null when empty. Never changed while shared.
  std::shared_ptr<Values> props_;
};

}  // namespace qv::mapi
