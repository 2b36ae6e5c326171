// A property set under a long run of sets, erasures, takes and copies
// answers as an ordered map of its canonical tags does, and a value read in
// place stays where it was while other tags come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/automation/error.h"
#include "platform/mapi/propmap.h"

namespace qv::mapi {
namespace {

// Few ids, each under a string, a long or a binary type: sets of one id
// under another type replace it, erasures often find something.
PropTag TagOf(std::uint32_t pick) {
  static const PropType kTypes[] = {PT_STRING8, PT_LONG, PT_BINARY, PT_UNICODE};
  return MakeTag(static_cast<std::uint16_t>(0x8000 + pick % 24), kTypes[(pick / 24) % 4]);
}

PropValue ValueFor(PropTag tag, std::uint32_t n) {
  switch (TypeOf(Canonical(tag))) {
    case PT_LONG: return PropValue::Long(static_cast<std::int32_t>(n));
    case PT_BINARY: return PropValue::Binary(Bytes(n % 40, static_cast<std::uint8_t>(n)));
    default: return PropValue::String("value " + std::to_string(n) + std::string(n % 30, 'x'));
  }
}

using Model = std::map<PropTag, PropValue>;

void ExpectSame(const PropMap& map, const Model& model, const std::string& when) {
  ASSERT_EQ(map.Size(), model.size()) << when;
  auto m = model.begin();
  for (const auto& [tag, value] : map.Raw()) {
    ASSERT_EQ(tag, m->first) << when;
    EXPECT_EQ(value, m->second) << when << " " << std::hex << tag;
    ++m;
  }
  for (std::uint32_t pick = 0; pick < 96; ++pick) {
    const PropTag tag = TagOf(pick);
    const auto held = model.find(Canonical(tag));
    const PropValue* peeked = map.Peek(tag);
    ASSERT_EQ(peeked != nullptr, held != model.end()) << when << " " << std::hex << tag;
    if (peeked) {
      EXPECT_EQ(*peeked, held->second) << when;
    }
    const auto stored = model.lower_bound(MakeTag(IdOf(tag), 0));
    const PropTag expected = stored != model.end() && IdOf(stored->first) == IdOf(tag) ? stored->first : 0;
    EXPECT_EQ(map.Find(IdOf(tag)), expected) << when;
    EXPECT_EQ(map.Raw().count(Canonical(tag)), held != model.end() ? 1u : 0u) << when;
  }
}

struct RunCase {
  const char* name;
  std::uint32_t seed;
  int steps;
};

class PropMapPlaces : public ::testing::TestWithParam<RunCase> {};

TEST_P(PropMapPlaces, AnswersAsAnOrderedMapAndKeepsValuesInPlace) {
  std::mt19937 random(GetParam().seed);
  PropMap map;
  Model model;
  // Copies taken along the way, with what they held then: a later change
  // of the map never reaches them.
  std::vector<std::pair<PropMap, Model>> copies;
  bool shared = false;
  for (int step = 0; step < GetParam().steps; ++step) {
    const std::uint32_t pick = random();
    const PropTag tag = TagOf(pick % 96);
    const PropTag canon = Canonical(tag);
    // A value read in place before the step, under another id than the
    // one the step touches, is the same object after it (unless a copy
    // shared the values: the change then gives the map values of its own).
    const PropValue* other = nullptr;
    PropValue otherValue;
    PropTag otherTag = 0;
    for (const auto& [held, value] : map.Raw()) {
      if (IdOf(held) != IdOf(tag) && (pick & 1) == (held & 1)) {
        otherTag = held;
        other = map.Peek(held);
        otherValue = value;
        break;
      }
    }
    const Model before = model;
    switch ((pick >> 8) % 6) {
      case 0:
      case 1: {
        const PropValue v = ValueFor(tag, pick >> 12);
        map.Set(tag, v);
        for (auto it = model.lower_bound(MakeTag(IdOf(tag), 0));
             it != model.end() && IdOf(it->first) == IdOf(tag);) {
          it = model.erase(it);
        }
        model[canon] = v;
        break;
      }
      case 2: {
        // In the store's order when it lands past every tag held.
        const PropValue v = ValueFor(canon, pick >> 12);
        map.SetInOrder(canon, v);
        for (auto it = model.lower_bound(MakeTag(IdOf(tag), 0));
             it != model.end() && IdOf(it->first) == IdOf(tag);) {
          it = model.erase(it);
        }
        model[canon] = v;
        break;
      }
      case 3: {
        bool any = false;
        for (auto it = model.lower_bound(MakeTag(IdOf(tag), 0));
             it != model.end() && IdOf(it->first) == IdOf(tag);) {
          it = model.erase(it);
          any = true;
        }
        EXPECT_EQ(map.Erase(tag), any);
        break;
      }
      case 4: {
        const auto held = model.find(canon);
        const std::optional<PropValue> taken = map.Take(canon);
        ASSERT_EQ(taken.has_value(), held != model.end());
        if (taken) {
          EXPECT_EQ(*taken, held->second);
          model.erase(held);
        }
        break;
      }
      default:
        if (copies.size() < 8) {
          copies.emplace_back(map, model);
          shared = true;
        }
        break;
    }
    if (other && !shared) {
      EXPECT_EQ(map.Peek(otherTag), other) << "step " << step;
      EXPECT_EQ(*other, otherValue) << "step " << step;
    }
    if (!(model == before)) shared = false;
    ExpectSame(map, model, "step " + std::to_string(step));
    if (::testing::Test::HasFatalFailure()) return;
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    ExpectSame(copies[i].first, copies[i].second, "copy " + std::to_string(i));
    const PropMap again = copies[i].first;
    EXPECT_EQ(again.Raw(), copies[i].first.Raw());
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PropMapPlaces,
                         ::testing::Values(RunCase{"Short", 1, 60}, RunCase{"Long", 7, 2000},
                                           RunCase{"Other", 424242, 2000}),
                         [](const ::testing::TestParamInfo<RunCase>& run) { return std::string(run.param.name); });

TEST(PropMapPlaces, ATypeThatDoesNotFitRaisesAndLeavesTheMapAsItWas) {
  PropMap map;
  map.Set(MakeTag(0x8001, PT_LONG), PropValue::Long(5));
  const PropValue* held = map.Peek(MakeTag(0x8001, PT_LONG));
  EXPECT_THROW(map.Set(MakeTag(0x8002, PT_LONG), PropValue::String("text")), AutomationError);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(map.Peek(MakeTag(0x8001, PT_LONG)), held);
  EXPECT_EQ(map.Raw().at(MakeTag(0x8001, PT_LONG)), PropValue::Long(5));
  EXPECT_THROW(static_cast<void>(map.Raw().at(MakeTag(0x8002, PT_LONG))), std::out_of_range);
}

}  // namespace
}  // namespace qv::mapi
