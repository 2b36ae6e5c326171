#pragma once
// Scripting.Dictionary: keys of any type mapped to items, in insertion
// order. Text keys compare by CompareMode (0 binary, 1 text); numbers by
// value whatever their type ("1" and 1 are different keys); objects by identity.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/object.h"

namespace qv::win {

class Dictionary : public Object {
 public:
  static std::shared_ptr<Dictionary> Create() { return std::make_shared<Dictionary>(); }
  Dictionary() = default;
  // Frees a dictionary held in a dictionary held in ... in a loop.
  ~Dictionary() override;
  std::string TypeName() const override { return "Dictionary"; }
  const MemberTable& Members() const override;
  // For Each gives the keys.
  std::vector<Variant> Enumerate() override { return Keys(); }

  // A key already present raises 457.
  void Add(const Variant& key, Variant item);
  // Reading a missing key adds it with an Empty item (as the real one does).
  Variant Item(const Variant& key);
  void SetItem(const Variant& key, Variant item);
  bool Exists(const Variant& key) const;
  // A missing key raises 32811 ("Element not found").
  void Remove(const Variant& key);
  void RemoveAll();
  // Renames a key: a missing old key raises 32811, an existing new one 457.
  void RenameKey(const Variant& oldKey, const Variant& newKey);
  long Count() const { return static_cast<long>(entries_.size()); }
  std::vector<Variant> Keys() const;
  std::vector<Variant> Items() const;

  int CompareMode() const { return compareMode_; }
  // Only an empty dictionary may change its mode (else 5); modes other than
  // 0 and 1 raise 5.
  void SetCompareMode(int mode);

 private:
  std::string Normalise(const Variant& key) const;
  void Reindex();

  struct Entry {
    Variant key;
    Variant item;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
  int compareMode_ = 0;
};

constexpr std::int32_t kElementNotFound = 32811;

}  // namespace qv::win
