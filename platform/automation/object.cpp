#include "platform/automation/object.h"

#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace qv {

namespace {
// A-Z to a-z and nothing else, whatever locale the program runs under: the
// names and keys compared are UTF-8, whose other bytes are no letters alone.
// Inline, as keys are hashed and compared on every member call.
constexpr unsigned char NoCaseFoldByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Eight bytes at once: the bytes A-Z of a word of bytes lowered, the others
// (a byte with its high bit set among them) left as they are.
std::uint64_t NoCaseFoldWord(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t low7 = w & ~kHigh;
  const std::uint64_t fromA = low7 + (0x80 - 'A') * kOnes;      // high bit: byte >= 'A'
  const std::uint64_t pastZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit: byte > 'Z'
  const std::uint64_t upper = fromA & ~pastZ & ~w & kHigh;
  return w | (upper >> 2);
}

// A text of one to seven bytes as one word: four or more read as two
// halves that may overlap, fewer as its first, middle and last bytes.
// Every byte lands in the word at a place that depends only on the length,
// so two texts of one length give words equal byte for byte exactly when
// the texts are, folded or not.
std::uint64_t ShortWord(const char* p, std::size_t n) {
  if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return low | (std::uint64_t{high} << 32);
  }
  return std::uint64_t{static_cast<unsigned char>(p[0])} |
         (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
         (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
}

// One to seven bytes as the word a copy of them into a zeroed word gives,
// without the copy's call: two loads that may overlap, each byte landing
// at its own place (an overlapped byte twice, the same at the same place).
// Every member name is hashed at every by-name call, and most end in such
// a rest.
std::uint64_t PaddedWord(const char* p, std::size_t n) {
  if constexpr (std::endian::native != std::endian::little) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
  }
  if (n >= 4) {
    std::uint32_t low;
    std::uint32_t high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return low | (std::uint64_t{high} << (8 * (n - 4)));
  }
  if (n >= 2) {
    std::uint16_t low;
    std::uint16_t high;
    std::memcpy(&low, p, 2);
    std::memcpy(&high, p + n - 2, 2);
    return low | (std::uint64_t{high} << (8 * (n - 2)));
  }
  return static_cast<unsigned char>(p[0]);
}

bool SameWordsNoCase(std::uint64_t a, std::uint64_t b) { return a == b || NoCaseFoldWord(a) == NoCaseFoldWord(b); }
}  // namespace

std::size_t NoCaseHash::operator()(std::string_view s) const {
  // The lowered bytes, a word at a time, mixed by multiplication; the
  // last few bytes padded with zeros and the length mixed in.
  std::uint64_t h = 1469598103934665603ULL ^ s.size();
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ NoCaseFoldWord(w)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  if (i < s.size()) {
    const std::uint64_t w = PaddedWord(s.data() + i, s.size() - i);
    h = (h ^ NoCaseFoldWord(w)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  return static_cast<std::size_t>(h);
}

namespace {
__extension__ typedef unsigned __int128 NoCaseKeyProduct;

// Both halves of the full product folded together (the mixing step of the
// wyhash family).
inline std::uint64_t NoCaseKeyMix(std::uint64_t a, std::uint64_t b) {
  const NoCaseKeyProduct product = static_cast<NoCaseKeyProduct>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

inline std::uint64_t NoCaseKeyWord(const char* p) {
  constexpr std::uint64_t kCaseBits = 0x2020202020202020ULL;
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w & ~kCaseBits;
}
}  // namespace

std::size_t NoCaseKeyHash(std::string_view s) {
  constexpr std::uint64_t kSeed0 = 0xA0761D6478BD642FULL;
  constexpr std::uint64_t kSeed1 = 0xE7037ED1A0B428DBULL;
  constexpr std::uint64_t kSeed2 = 0x8EBC6AF09C88C6E3ULL;
  const char* p = s.data();
  std::size_t n = s.size();
  // Two lanes of sixteen bytes each, independent until the end, so that
  // one multiplication need not wait for the other.
  std::uint64_t h0 = kSeed0 ^ s.size();
  std::uint64_t h1 = kSeed1;
  for (; n >= 32; p += 32, n -= 32) {
    h0 = NoCaseKeyMix(NoCaseKeyWord(p) ^ h0, NoCaseKeyWord(p + 8) ^ kSeed1);
    h1 = NoCaseKeyMix(NoCaseKeyWord(p + 16) ^ h1, NoCaseKeyWord(p + 24) ^ kSeed2);
  }
  for (; n >= 16; p += 16, n -= 16) h0 = NoCaseKeyMix(NoCaseKeyWord(p) ^ h0, NoCaseKeyWord(p + 8) ^ kSeed1);
  if (n > 0) {
    // The last bytes padded with zeros: the length mixed in first tells
    // the padding from bytes of value zero.
    char tail[16] = {};
    std::memcpy(tail, p, n);
    h0 = NoCaseKeyMix(NoCaseKeyWord(tail) ^ h0, NoCaseKeyWord(tail + 8) ^ kSeed1);
  }
  return static_cast<std::size_t>(NoCaseKeyMix(h0 ^ kSeed2, h1 ^ kSeed0));
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n == 0) return true;
  // A word at a time, as the hash reads them: keys of a few hundred
  // characters (entry IDs as hex) are compared at every lookup that finds.
  // The rest, and a name shorter than a word (most member names, compared
  // at every by-name call), is one more word, not a byte at a time.
  if (n < 8) return SameWordsNoCase(ShortWord(a.data(), n), ShortWord(b.data(), n));
  std::uint64_t wa;
  std::uint64_t wb;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    if (!SameWordsNoCase(wa, wb)) return false;
  }
  if (i == n) return true;
  // The last eight bytes, overlapping the ones already compared.
  std::memcpy(&wa, a.data() + n - 8, 8);
  std::memcpy(&wb, b.data() + n - 8, 8);
  return SameWordsNoCase(wa, wb);
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(NoCaseFoldByte(static_cast<unsigned char>(c)));
  return out;
}

namespace {
void NoArgs(const Member& m, const Args& args) {
  if (!args.empty()) Raise(err::WrongArguments, m.name);
}
}  // namespace

Variant Member::CallGet(Object& o, Args& args) const {
  if (getNoArgs && !args.empty() && !isMethod) {
    // A property that takes no arguments, given some, is read and its
    // value's default member takes them, as a script's
    // Item.UserProperties("x") or Folder.Items(1) means.
    // A property that cannot be read takes no arguments either: it answers
    // for them (450) as before.
    Args none;
    Variant value;
    try {
      value = get(o, none);
    } catch (const AutomationError&) {
      NoArgs(*this, args);
    }
    if (value.HoldsObject() && !value.AsObject()->Members().DefaultMember().empty()) {
      return value.AsObject()->Get("", args);
    }
  }
  if (getNoArgs) NoArgs(*this, args);
  return get(o, args);
}

void Member::CallLet(Object& o, Args& args, const Variant& value) const {
  if (letNoArgs) NoArgs(*this, args);
  let(o, args, value);
}

void Member::CallSet(Object& o, Args& args, const Variant& value) const {
  if (setNoArgs) NoArgs(*this, args);
  set(o, args, value);
}

std::size_t MemberTable::SlotOf(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t at = slots_[i];
    if (at == 0) return i;
    if (hashes_[at - 1] == hash && EqualsNoCase(entries_[at - 1].name, name)) return i;
  }
}

void MemberTable::Place(std::size_t entry) {
  // At most half full, so that a miss ends at an empty slot soon.
  if ((entries_.size()) * 2 > slots_.size()) {
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (entries_.size() * 2 > size) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      if (e != entry) slots_[SlotOf(entries_[e].name, hashes_[e])] = static_cast<std::uint32_t>(e + 1);
    }
  }
  slots_[SlotOf(entries_[entry].name, hashes_[entry])] = static_cast<std::uint32_t>(entry + 1);
}

MemberTable& MemberTable::Add(Member m) {
  const std::size_t hash = NoCaseHash{}(m.name);
  const std::uint32_t at = slots_.empty() ? 0 : slots_[SlotOf(m.name, hash)];
  if (at == 0) {
    order_.push_back(m.name);
    entries_.push_back(std::move(m));
    hashes_.push_back(hash);
    Place(entries_.size() - 1);
  } else {
    Member& it = entries_[at - 1];
    // A redefinition replaces only what it defines.
    if (m.get) {
      it.get = std::move(m.get);
      it.getNoArgs = m.getNoArgs;
    }
    if (m.let) {
      it.let = std::move(m.let);
      it.letNoArgs = m.letNoArgs;
    }
    if (m.set) {
      it.set = std::move(m.set);
      it.setNoArgs = m.setNoArgs;
    }
    it.byRef = m.byRef;
    it.isMethod = m.isMethod;
  }
  return *this;
}

MemberTable& MemberTable::Inherit(const MemberTable& base) {
  for (const auto& name : base.order_) {
    if (!Find(name)) Add(*base.Find(name));
  }
  if (default_.empty()) default_ = base.default_;
  return *this;
}

namespace {

// The members found lately, by the table and the address and length of the
// name asked: a by-name caller passes the same literal at every call, so a
// name seen at that address before is compared with the one member found
// there instead of being hashed and probed for (a new item window makes
// about two thousand by-name calls). What it answers is always checked
// against the member's own name in the table asking (an address used
// again for another text, or a table made again where another was, finds
// nothing wrong). Relaxed atomics: the tables are shared by every object
// of their class, whatever thread asks.
class RecentMemberName {
 public:
  // The entry (index + 1) last found in `table` for a name at that address
  // and of that length; 0 when none.
  std::uint32_t Seen(const MemberTable* table, std::string_view name) const {
    if (table_.load(std::memory_order_relaxed) != table || data_.load(std::memory_order_relaxed) != name.data() ||
        size_.load(std::memory_order_relaxed) != name.size()) {
      return 0;
    }
    return entry_.load(std::memory_order_relaxed);
  }
  void Keep(const MemberTable* table, std::string_view name, std::uint32_t entry) {
    entry_.store(0, std::memory_order_relaxed);
    table_.store(table, std::memory_order_relaxed);
    data_.store(name.data(), std::memory_order_relaxed);
    size_.store(name.size(), std::memory_order_relaxed);
    entry_.store(entry, std::memory_order_relaxed);
  }

 private:
  std::atomic<const MemberTable*> table_{nullptr};
  std::atomic<const char*> data_{nullptr};
  std::atomic<std::size_t> size_{0};
  std::atomic<std::uint32_t> entry_{0};
};

constexpr std::size_t kRecentMemberNames = 1024;

RecentMemberName& RecentMemberNameOf(const MemberTable* table, std::string_view name) {
  static std::array<RecentMemberName, kRecentMemberNames> recent;
  const auto t = reinterpret_cast<std::uintptr_t>(table);
  const auto n = reinterpret_cast<std::uintptr_t>(name.data());
  return recent[((n >> 3) ^ (n >> 13) ^ (t >> 4) ^ (t >> 12) ^ name.size()) & (kRecentMemberNames - 1)];
}

}  // namespace

const Member* MemberTable::Find(std::string_view name) const {
  if (name.empty()) {
    if (default_.empty()) return nullptr;
    name = default_;
  }
  if (slots_.empty()) return nullptr;
  RecentMemberName& recent = RecentMemberNameOf(this, name);
  if (const std::uint32_t seen = recent.Seen(this, name);
      seen != 0 && seen <= entries_.size() && EqualsNoCase(entries_[seen - 1].name, name)) {
    return &entries_[seen - 1];
  }
  const std::uint32_t at = slots_[SlotOf(name, NoCaseHash{}(name))];
  if (at == 0) return nullptr;
  recent.Keep(this, name, at);
  return &entries_[at - 1];
}

const MemberTable& EmptyMembers() {
  static const MemberTable empty;
  return empty;
}

const MemberTable& Object::Members() const { return EmptyMembers(); }

const Member& Object::Require(std::string_view name) const {
  const Member* m = Members().Find(name);
  if (!m) Raise(err::NoSuchMember, TypeName());
  return *m;
}

Variant Object::Get(std::string_view name, Args& args) {
  if (name.empty() && Members().DefaultMember().empty()) {
    // No default member: the object itself is the value (VB raises 438 only
    // when a value is really needed; callers that need one convert it).
    Raise(err::NoSuchMember, TypeName());
  }
  const Member& m = Require(name);
  if (!m.get) Raise(err::NoSuchMember, TypeName());
  return m.CallGet(*this, args);
}

void Object::Let(std::string_view name, Args& args, const Variant& value) {
  const Member& m = Require(name);
  if (m.let) return m.CallLet(*this, args, value);
  if (m.set && value.IsObject()) return m.CallSet(*this, args, value);
  if (!m.get) Raise(err::NoSuchMember, TypeName());
  // A read-only property, or a default-member assignment through an object
  // property (obj.Field = v where Field returns an object with a default).
  if (!m.isMethod) {
    Variant target = m.CallGet(*this, args);
    if (target.IsObject() && target.AsObject()) {
      Args none;
      target.AsObject()->Let("", none, value);
      return;
    }
  }
  Raise(err::WrongArguments, TypeName());
}

void Object::Set(std::string_view name, Args& args, const Variant& value) {
  const Member& m = Require(name);
  if (m.set) return m.CallSet(*this, args, value);
  if (m.let) return m.CallLet(*this, args, value);
  Raise(err::WrongArguments, TypeName());
}

Variant Object::Call(std::string_view name, Args& args) { return Get(name, args); }

const Member* Object::FindMember(std::string_view name) const { return Members().Find(name); }

const Member& DynamicMember() {
  static const Member answered = [] {
    Member m;
    m.name = "(dynamic)";
    return m;
  }();
  return answered;
}

std::vector<Variant> Object::Enumerate() { Raise(451, TypeName()); }

std::uint64_t Object::ByRefMask(std::string_view name) const {
  const Member* m = FindMember(name);
  return m ? m->byRef : 0;
}

Variant Object::Get(std::string_view name) {
  Args none;
  return Get(name, none);
}

Variant Object::Get(std::string_view name, Variant a1) {
  Args args{std::move(a1)};
  return Get(name, args);
}

void Object::Let(std::string_view name, const Variant& value) {
  Args none;
  Let(name, none, value);
}

void Object::Set(std::string_view name, const Variant& value) {
  Args none;
  Set(name, none, value);
}

Variant Object::Call(std::string_view name) {
  Args none;
  return Call(name, none);
}

Variant Object::Call(std::string_view name, Args&& args) {
  Args local = std::move(args);
  return Call(name, local);
}

Object& Target(const Variant& target) {
  if (!target.IsObject()) Raise(err::ObjectRequired);
  const auto& o = target.AsObject();
  if (!o) Raise(err::ObjectNotSet);
  return *o;
}

Variant GetMember(const Variant& target, std::string_view name, Args args) {
  return Target(target).Get(name, args);
}

void LetMember(const Variant& target, std::string_view name, const Variant& value) {
  Args none;
  Object& o = Target(target);
  if (value.IsObject()) o.Set(name, none, value);
  else o.Let(name, none, value);
}

Variant CallMember(const Variant& target, std::string_view name, Args args) {
  return Target(target).Call(name, args);
}

bool HasMember(const Variant& target, std::string_view name) {
  if (!target.IsObject() || !target.AsObject()) return false;
  return target.AsObject()->HasMember(name);
}

Variant Arg(const Args& args, std::size_t i, Variant fallback) {
  if (i >= args.size() || args[i].IsMissing()) return fallback;
  return args[i];
}

void ArgCount(const Args& args, std::size_t min, std::size_t max, std::string_view member) {
  if (args.size() < min || args.size() > max) Raise(err::WrongArguments, std::string(member));
}

}  // namespace qv
