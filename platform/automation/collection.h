#pragma once
// VB's Collection: ordered, 1-based, with optional case-insensitive unique keys.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/automation/object.h"

namespace qv {

class Collection : public Object {
 public:
  static std::shared_ptr<Collection> Create() { return std::make_shared<Collection>(); }
  Collection() = default;
  // The index of keys refers to this collection's own entries.
  Collection(const Collection&) = delete;
  Collection& operator=(const Collection&) = delete;
  // Frees a collection held in a collection held in ... in a loop.
  ~Collection() override;

  std::string TypeName() const override { return "Collection"; }
  const MemberTable& Members() const override;
  std::vector<Variant> Enumerate() override { return Items(); }

  // Add(item, key, before, after): before/after are 1-based indexes or keys.
  // A duplicate key raises 457; a bad before/after raises 5.
  // The key is taken by value: a caller done with its text moves it in,
  // and the entry keeps that text instead of a copy of it.
  void Add(Variant item, std::optional<std::string> key = std::nullopt, const Variant& before = Variant(),
           const Variant& after = Variant());
  // By 1-based index (9 when out of range) or by key (5 when missing).
  Variant Item(const Variant& indexOrKey) const;
  void Remove(const Variant& indexOrKey);
  long Count() const { return static_cast<long>(entries_.size()); }
  bool Contains(const std::string& key) const;
  void Clear();
  // Room for `count` entries in all, keyed or not, made at once: a caller
  // that knows how many it adds spares the growth steps.
  void Reserve(std::size_t count);
  std::vector<Variant> Items() const;
  // The entry at a 0-based place (below Count), read where it is held: a
  // caller walking a collection in C++ neither copies each member out nor
  // looks its index up as Item does.
  const Variant& At(std::size_t at) const { return entries_[at].value; }

 private:
  struct Entry {
    Variant value;
    std::optional<std::string> key;
  };
  // The index of keys holds the places of the keyed entries and reads each
  // key's text from its entry: a keyed entry's text is held once, not once
  // more by the index. Either side of a comparison is a place or a text.
  struct KeyOfPlace {
    const std::vector<Entry>* entries;
    std::string_view operator()(std::size_t at) const { return *(*entries)[at].key; }
    std::string_view operator()(std::string_view text) const { return text; }
  };
  struct PlaceHash {
    using is_transparent = void;
    KeyOfPlace of;
    template <class K>
    std::size_t operator()(const K& k) const {
      // The index is never walked: its order cannot show.
      return NoCaseKeyHash(of(k));
    }
  };
  struct PlaceEqual {
    using is_transparent = void;
    KeyOfPlace of;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return EqualsNoCase(of(a), of(b));
    }
  };
  std::size_t Position(const Variant& indexOrKey, std::int32_t missingKeyError, std::int32_t badIndexError) const;
  void Reindex();

  std::vector<Entry> entries_;
  std::unordered_set<std::size_t, PlaceHash, PlaceEqual> keys_{0, PlaceHash{{&entries_}}, PlaceEqual{{&entries_}}};
};

}  // namespace qv
