// The session value cache's keys: found in any case of their ASCII letters
// and in no other spelling, by each of its three ways of asking.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addin/stores/value_cache.h"

namespace qv::stores {
namespace {

// What the cache answers for a key, asked each way.
struct Answer {
  bool contains = false;
  std::optional<Variant> found;
  Variant got;
};

Answer Ask(const SessionValueCache& cache, const std::string& key) {
  const Variant* found = cache.Find(key);
  return Answer{cache.Contains(key), found ? std::optional<Variant>(*found) : std::nullopt,
                cache.Get(key, Variant(std::string("none")))};
}

TEST(SessionValueCacheKeys, EachWayOfAskingFindsTheSameKeys) {
  const std::string storeId(140, 'A');
  SessionValueCache cache;
  cache.Set("IsPublicStore - " + storeId + "01", Variant(true));
  cache.Set("IsPublicStore - " + storeId + "02", Variant(false));
  cache.Set("StraßeÄ", Variant::Long(7));
  cache.Set("sortflag", Variant(std::string("first")));
  cache.Set("SORTFLAG", Variant(std::string("second")));

  struct Case {
    std::string key;
    std::optional<std::string> value;  // as text; nothing when not kept
  } cases[] = {
      {"IsPublicStore - " + storeId + "01", "True"},
      {"ispublicstore - " + std::string(140, 'a') + "01", "True"},
      {"ISPUBLICSTORE - " + storeId + "02", "False"},
      {"IsPublicStore - " + storeId + "03", std::nullopt},
      {"IsPublicStore - " + storeId, std::nullopt},
      {"IsPublicStore - " + storeId + "011", std::nullopt},
      {"IsPublicStore - " + storeId + "01 ", std::nullopt},
      {"STRAßEÄ", "7"},
      {"straßeÄ", "7"},
      // Only ASCII letters fold: another case of a letter outside ASCII is
      // another key.
      {"Straßeä", std::nullopt},
      {"sortFlag", "second"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Answer a = Ask(cache, c.key);
    EXPECT_EQ(a.contains, c.value.has_value());
    ASSERT_EQ(a.found.has_value(), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(a.found->ToString(), *c.value);
      EXPECT_EQ(a.got.ToString(), *c.value);
    } else {
      EXPECT_EQ(a.got.ToString(), "none");
    }
  }
  EXPECT_EQ(cache.Size(), 4U) << "a key set again in another case replaces the value";
  cache.Clear();
  EXPECT_FALSE(Ask(cache, "sortflag").found.has_value());
}

}  // namespace
}  // namespace qv::stores
