#pragma once
// The session value cache: values and objects the add-in remembers for its
// session under text keys compared without regard to case (store
// classifications, folder-resolution flags, sort flags). The session owns
// one; a parameter load that brings another "Client Code" empties it.
#include <optional>
#include <string>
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
  // The value kept under the key, or nothing: Contains and Get in one
  // lookup.
  std::optional<Variant> Find(const std::string& key) const;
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
  // Hashed, with the same folding of ASCII letters as before: the keys are
  // long (a classification's name and a store ID in hex digits), and an
  // ordered map compared them byte by byte at each level of its tree, twice
  // a kept answer (Contains, then Get).
  mutable std::unordered_map<std::string, Variant, NoCaseHash, NoCaseEqual> values_;
};

}  // namespace qv::stores
