#include "addin/parameters/translation_key_table.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace qv::modLanguage {

// Sixteen bytes a step, each step one multiplication of 64 by 64 bits whose
// two halves are folded together: a key of forty bytes (an English text)
// is four multiplications in a row, where eight bytes a step made seven
// with a shift each.
std::uint64_t TranslationKeyTable::Hash(std::string_view key) {
  constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ULL;
  constexpr std::uint64_t kSpread = 0xE7037ED1A0B428DBULL;
  __extension__ typedef unsigned __int128 Product;
  auto mix = [](std::uint64_t a, std::uint64_t b) {
    const Product product = static_cast<Product>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
  };
  auto word = [&](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, key.data() + at, sizeof w);
    return w;
  };
  auto halfWord = [&](std::size_t at) {
    std::uint32_t w;
    std::memcpy(&w, key.data() + at, sizeof w);
    return std::uint64_t{w};
  };
  const std::size_t size = key.size();
  std::uint64_t h = kSeed ^ size;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  if (size > 16) {
    std::size_t i = 0;
    for (; i + 16 < size; i += 16) h = mix(word(i) ^ kSpread, word(i + 8) ^ h);
    // The last sixteen bytes, overlapping the ones mixed already.
    first = word(size - 16);
    last = word(size - 8);
  } else if (size >= 8) {
    first = word(0);
    last = word(size - 8);
  } else if (size >= 4) {
    first = halfWord(0);
    last = halfWord(size - 4);
  } else if (size > 0) {
    const auto byte = [&](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(key[at])}; };
    first = (byte(0) << 16) | (byte(size / 2) << 8) | byte(size - 1);
  }
  return mix(kSpread ^ size, mix(first ^ kSpread, last ^ h));
}

// The high bits of the hash, spread by a multiplication: the low bits of
// two texts that differ only at their end may agree.
std::size_t TranslationKeyTable::FirstSlot(std::uint64_t hash) const {
  return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
}

// The slot holding `key`, or the free slot where it would go. The table is
// never full (at most half its slots are used), so the probe ends.
std::size_t TranslationKeyTable::SlotOf(std::string_view key, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto tag = static_cast<std::uint32_t>(hash);
  for (std::size_t at = FirstSlot(hash);; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.item == 0) return at;
    if (slot.tag == tag && KeyOf(items_[slot.item - 1]) == key) return at;
  }
}

TranslationKeyTable::Rows TranslationKeyTable::Find(std::string_view key) const {
  if (items_.empty()) return Rows();
  const Slot& slot = slots_[SlotOf(key, Hash(key))];
  if (slot.item == 0) return Rows();
  const Item& item = items_[slot.item - 1];
  return Rows(this, item.first, item.count);
}

void TranslationKeyTable::Prefetch(std::uint64_t hash) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[FirstSlot(hash)]);
}

TranslationKeyTable::Item& TranslationKeyTable::ItemOf(std::string_view key, std::uint64_t hash, bool kept) {
  if ((items_.size() + 1) * 2 > slots_.size()) Grow();
  Slot& slot = slots_[SlotOf(key, hash)];
  if (slot.item != 0) return items_[slot.item - 1];
  if (items_.size() >= std::numeric_limits<std::uint32_t>::max() || key.size() > kNoRow) {
    throw std::length_error("translation key table");
  }
  items_.push_back(Item{kept ? key.data() : keys_.Keep(key).data(), static_cast<std::uint32_t>(key.size())});
  slot.tag = static_cast<std::uint32_t>(hash);
  slot.item = static_cast<std::uint32_t>(items_.size());
  return items_.back();
}

void TranslationKeyTable::Add(std::string_view key, Id id) { Add(key, Hash(key), id); }

void TranslationKeyTable::Add(std::string_view key, std::uint64_t hash, Id id) {
  if (id >= kNoRow) throw std::length_error("translation key table");
  AddToItem(ItemOf(key, hash), id);
}

void TranslationKeyTable::AddKept(std::string_view kept, std::uint64_t hash, Id id) {
  if (id >= kNoRow) throw std::length_error("translation key table");
  AddToItem(ItemOf(kept, hash, true), id);
}

void TranslationKeyTable::AddToItem(Item& item, Id id) {
  const auto row = static_cast<std::uint32_t>(id);
  if (next_.size() <= id) next_.resize(id + 1, kNoRow);
  next_[row] = kNoRow;
  ++item.count;
  // A table's load adds its rows in order: each goes at the end.
  if (item.first == kNoRow) {
    item.first = item.last = row;
    return;
  }
  if (row > item.last) {
    next_[item.last] = row;
    item.last = row;
    return;
  }
  if (row < item.first) {
    next_[row] = item.first;
    item.first = row;
    return;
  }
  std::uint32_t before = item.first;
  while (next_[before] < row) before = next_[before];
  next_[row] = next_[before];
  next_[before] = row;
}

void TranslationKeyTable::Remove(std::string_view key, Id id) {
  if (items_.empty() || id >= kNoRow) return;
  const Slot& slot = slots_[SlotOf(key, Hash(key))];
  if (slot.item == 0) return;
  Item& item = items_[slot.item - 1];
  const auto row = static_cast<std::uint32_t>(id);
  std::uint32_t before = kNoRow;
  std::uint32_t at = item.first;
  while (at != kNoRow && at != row) {
    before = at;
    at = next_[at];
  }
  if (at == kNoRow) return;
  if (before == kNoRow) item.first = next_[row];
  else next_[before] = next_[row];
  if (item.last == row) item.last = before;
  next_[row] = kNoRow;
  --item.count;
}

void TranslationKeyTable::Reserve(std::size_t keys, std::size_t rows) {
  items_.reserve(keys);
  if (next_.size() < rows) next_.resize(rows, kNoRow);
  std::size_t wanted = 16;
  while (wanted < (keys + 1) * 2) wanted *= 2;
  if (wanted > slots_.size()) Rehash(wanted);
}

void TranslationKeyTable::Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }

void TranslationKeyTable::Rehash(std::size_t size) {
  slots_.assign(size, Slot{});
  const std::size_t mask = slots_.size() - 1;
  // The slots keep only the hash's low half: the keys are hashed again.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::uint64_t hash = Hash(KeyOf(items_[i]));
    std::size_t at = FirstSlot(hash);
    while (slots_[at].item != 0) at = (at + 1) & mask;
    slots_[at] = Slot{static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
  }
}

void TranslationKeyTable::Clear() {
  slots_.clear();
  items_.clear();
  keys_.Clear();
  next_.clear();
}

}  // namespace qv::modLanguage
