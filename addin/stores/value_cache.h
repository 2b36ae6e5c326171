#pragma once
// The session value cache: values and objects the add-in remembers for its
// session under text keys compared without regard to case (store
// classifications, folder-resolution flags, sort flags). The session owns
// one; a parameter load that brings another "Client Code" empties it.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "addin/runtime/shared_changes.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::stores {

class SessionValueCache {
 public:
  // With `shared`, the cache empties itself at its first use after another
  // user's commit to a shared store: what it keeps was read from the stores.
  explicit SessionValueCache(const runtime::SharedChanges* shared = nullptr) : mark_(shared) {}
  // GetCachedValue: the value kept under the key, else the default when one
  // is given, else Empty.
  Variant Get(const std::string& key, const std::optional<Variant>& fallback = std::nullopt) const;
  bool Contains(const std::string& key) const;
  // The value kept under the key, read in place; null when there is none.
  // One lookup where Contains and then Get take two: the store
  // classifications ask under keys of a few hundred characters at every
  // key-field search.
  const Variant* Find(std::string_view key) const;
  // SetCachedValue: replaces any value of the key.
  void Set(const std::string& key, Variant value);
  // Replaces the cache by an empty one.
  void Clear() { values_.clear(); }
  std::size_t Size() const {
    Follow();
    return values_.size();
  }

 private:
  // Empties the cache when other users committed since the last use.
  void Follow() const {
    if (mark_.Moved()) values_.clear();
  }
  mutable runtime::SharedChangesMark mark_;
  // Hashed: the keys (a classification's name and a store ID) share long
  // beginnings, which an ordered map compared again at every step down.
  mutable std::unordered_map<std::string, Variant, NoCaseHash, NoCaseEqual> values_;
};

}  // namespace qv::stores
