#include "addin/stores/value_cache.h"

#include <algorithm>
#include <cctype>

namespace qv::stores {

bool SessionValueCache::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // ASCII letters folded, as the keys' other comparisons fold them.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    return fold(x) < fold(y);
  });
}

Variant SessionValueCache::Get(const std::string& key, const std::optional<Variant>& fallback) const {
  Follow();
  auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  return fallback ? *fallback : Variant();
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
