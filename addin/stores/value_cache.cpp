/*
 * Each lookup and each Set calls Follow before it touches the map, so values read before another
 * user's commit are never answered, and a value set after that commit goes into the emptied map
 * and stays.
 */
#include "addin/stores/value_cache.h"

namespace qv::stores {

Variant SessionValueCache::Get(const std::string& key, const std::optional<Variant>& fallback) const {
  Follow();
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  return fallback ? *fallback : Variant();
}

std::optional<Variant> SessionValueCache::Find(const std::string& key) const {
  Follow();
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SessionValueCache::Contains(const std::string& key) const {
  Follow();
  return values_.count(key) != 0;
}

void SessionValueCache::Set(const std::string& key, Variant value) {
  Follow();
  values_[key] = std::move(value);
}

}  // namespace qv::stores
