#include "addin/parameters/translation_index.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "addin/parameters/translation_table.h"
#include "platform/automation/try.h"
#include "platform/automation/undo_on_throw.h"
#include "platform/automation/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::modLanguage {

// Named, not anonymous: the index keeps a row's keys of this type while
// the row before goes in.
namespace translation_index_keys {

// Sixteen bytes of text (GCC and Clang vector types: SSE2, NEON...).
typedef signed char IndexFoldBlock __attribute__((vector_size(16)));
// The same bytes compared as unsigned.
typedef unsigned char IndexFoldBytes __attribute__((vector_size(16)));

// A lookup key built from texts folded as FoldForLookup folds them. Keys of
// plain ASCII text up to the size of the buffer (nearly every text the
// program shows) are built in place; others go through FoldForLookup.
class IndexProbeKey {
 public:
  IndexProbeKey() = default;
  IndexProbeKey(const IndexProbeKey&) = delete;
  IndexProbeKey& operator=(const IndexProbeKey&) = delete;

  // Appends `text` as it is.
  void AppendRaw(std::string_view text) {
    if (!spilled_ && size_ + text.size() <= sizeof buffer_) {
      std::memcpy(buffer_ + size_, text.data(), text.size());
      size_ += text.size();
      return;
    }
    Spill();
    heap_ += text;
  }
  // Bytes AppendFolded notes in the text it folds: a native text holding
  // neither is handed back as it is, without searching it again.
  static constexpr unsigned kNoteQuote = 1;
  static constexpr unsigned kNoteBrace = 2;

  // Appends `text` folded; which of "'" and "{" it holds.
  unsigned AppendFolded(std::string_view text) {
    if (spilled_ || size_ + text.size() > sizeof buffer_) {
      Spill();
      heap_ += FoldForLookup(text);
      return NotesOf(text);
    }
    unsigned notes = 0;
    size_ += FoldTo(text, buffer_ + size_, notes);
    return notes;
  }
  // `text` folded at `out`, which has room for the text's size (a
  // character's folded form is never longer than the character); the
  // folded text's size. Which of "'" and "{" it holds goes to `notes`.
  static std::size_t FoldTo(std::string_view text, char* out, unsigned& notes) {
    const std::size_t size = text.size();
    std::size_t i = 0;
    // Noted here and handed on once: `notes` itself may be any byte `out`
    // is, so each block's notes went through memory.
    unsigned found = 0;
    // Sixteen bytes at a time while they are ASCII or Latin-1, the last sixteen
    // overlapping the ones folded before (folding them again changes nothing).
    // A block may hold Latin-1's letters too (FoldBlock): the bytes either
    // side of it tell whether a character crosses its edges.
    auto before = [&](std::size_t at) { return at > 0 ? text[at - 1] : '\0'; };
    auto after = [&](std::size_t at) { return at + sizeof(IndexFoldBlock) < size ? text[at + sizeof(IndexFoldBlock)] : '\0'; };
    // A block left to FoldRest begins with its first character: a lead
    // byte the block before folded (as it is) goes with it.
    auto rest = [&](std::size_t at) {
      notes |= found;
      const auto lead = static_cast<unsigned char>(before(at));
      return FoldRest(text, lead == 0xC2 || lead == 0xC3 ? at - 1 : at, out, notes);
    };
    for (; i + sizeof(IndexFoldBlock) <= size; i += sizeof(IndexFoldBlock)) {
      if (!FoldBlock(text.data() + i, out + i, before(i), after(i), found)) return rest(i);
    }
    if (i < size && size >= sizeof(IndexFoldBlock)) {
      const std::size_t last = size - sizeof(IndexFoldBlock);
      if (!FoldBlock(text.data() + last, out + last, before(last), '\0', found)) return rest(i);
      i = size;
    }
    for (; i < size; ++i) {
      const char c = text[i];
      if (static_cast<unsigned char>(c) >= 0x80) return rest(i);
      found |= NoteOf(c);
      out[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    notes |= found;
    return size;
  }
  std::string_view View() const { return spilled_ ? std::string_view(heap_) : std::string_view(buffer_, size_); }
  void Clear() {
    size_ = 0;
    spilled_ = false;
    heap_.clear();
  }

 private:
  static unsigned NoteOf(char c) { return c == '\'' ? kNoteQuote : c == '{' ? kNoteBrace : 0; }
  static unsigned NotesOf(std::string_view text) {
    return (text.find('\'') != std::string_view::npos ? kNoteQuote : 0) |
           (text.find('{') != std::string_view::npos ? kNoteBrace : 0);
  }
  // Sixteen bytes folded as FoldRest folds them: each byte from 'A' to 'Z'
  // gains 0x20, and so does the second byte of Latin-1's capitals (U+00C0
  // to U+00DE but for U+00D7, "\xC3" then 0x80 to 0x9E); "'" and "{" are
  // noted. `before` and `after` are the bytes either side of the block
  // ('\0' where the text ends). False when a byte beyond ASCII is other than
  // the two bytes of a character up to U+00FF, whole in the text (a
  // French or German text's accents): the block is left to FoldRest.
  static bool FoldBlock(const char* from, char* to, char before, char after, unsigned& notes) {
    IndexFoldBlock block;
    std::memcpy(&block, from, sizeof block);
    const IndexFoldBlock signedBytes = block;
    const auto negative = signedBytes < 0;
    auto upper = (block >= 'A') & (block <= 'Z');
    if (AnyOf(negative)) {
      const IndexFoldBytes bytes = reinterpret_cast<IndexFoldBytes>(block);
      // Each byte beside the one before it.
      const IndexFoldBytes previous = Previous(bytes, before);
      const auto leads = (bytes == 0xC2) | (bytes == 0xC3);
      const auto afterLead = (previous == 0xC2) | (previous == 0xC3);
      const auto continuation = (bytes & 0xC0) == 0x80;
      // A continuation byte exactly after each lead, no other byte beyond
      // ASCII, and the last lead's continuation after the block.
      if (AnyOf(continuation ^ afterLead) || AnyOf(negative & ~(leads | continuation)) ||
          (leads[15] && (static_cast<unsigned char>(after) & 0xC0) != 0x80)) {
        return false;
      }
      upper |= (previous == 0xC3) & (bytes <= 0x9E) & (bytes != 0x97) & continuation;
    }
    notes |= (AnyOf(block == '\'') ? kNoteQuote : 0) | (AnyOf(block == '{') ? kNoteBrace : 0);
    block |= upper & 0x20;
    std::memcpy(to, &block, sizeof block);
    return true;
  }
  // Whether any lane of a comparison's result is set. (With SSE2 in
  // registers: GCC takes the vector through memory otherwise.)
  template <class Lanes>
  static bool AnyOf(const Lanes& lanes) {
    static_assert(sizeof lanes == 16);
#if defined(__SSE2__)
    return _mm_movemask_epi8(reinterpret_cast<__m128i>(lanes)) != 0;
#else
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    return (halves[0] | halves[1]) != 0;
#endif
  }
  // The bytes moved one lane on, `first` in the first lane: each byte
  // beside the one before it. (GCC makes a shuffle of this shape byte by
  // byte through memory.)
  static IndexFoldBytes Previous(IndexFoldBytes bytes, char first) {
#if defined(__SSE2__)
    const __m128i moved = _mm_slli_si128(reinterpret_cast<__m128i>(bytes), 1);
    return reinterpret_cast<IndexFoldBytes>(
        _mm_or_si128(moved, _mm_cvtsi32_si128(static_cast<unsigned char>(first))));
#else
    const IndexFoldBytes head = {static_cast<unsigned char>(first)};
    return __builtin_shufflevector(head, bytes, 0, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30);
#endif
  }
  // Eight bytes folded as FoldBlock folds sixteen, in a word: how many of
  // them, from the first, are ASCII (those are folded and noted at `to`;
  // the bytes written after them are written again). No byte carries into
  // the next: each sum is of a byte below 0x80 and stays below 0x100.
  static std::size_t FoldWord(const char* from, char* to, unsigned& notes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t beyond = word & kHigh;
    static_assert(std::endian::native == std::endian::little, "the first byte is the word's lowest");
    const std::size_t ascii = beyond == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(beyond)) / 8;
    if (ascii == 0) return 0;
    const std::uint64_t kept = ascii == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * ascii)) - 1;
    const std::uint64_t low = word & kept & ~kHigh;
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low + (0x7F - 'Z') * kOnes;
    const std::uint64_t folded = low | ((atLeastA & ~aboveZ & kHigh & kept) >> 2);
    auto holds = [&](char c) {
      // The bytes past the ASCII ones are zero in `low`, never "'" or "{".
      const std::uint64_t x = low ^ (static_cast<std::uint64_t>(static_cast<unsigned char>(c)) * kOnes);
      return ((x - kOnes) & ~x & kHigh) != 0;
    };
    notes |= (holds('\'') ? kNoteQuote : 0) | (holds('{') ? kNoteBrace : 0);
    std::memcpy(to, &folded, sizeof folded);
    return ascii;
  }
  // Text that is not plain ASCII from `from` on (what comes before it is
  // folded at `out` already): folded a character at a time as
  // FoldForLookup folds it, in place. A character's folded form is never
  // longer than the character, so it fits where the text was to go.
  static std::size_t FoldRest(std::string_view text, std::size_t from, char* out, unsigned& notes) {
    std::size_t written = from;
    for (std::size_t at = from, length = 1; at < text.size(); at += length) {
      // Most of such a text is ASCII still (a word or two with an accent):
      // ASCII folds as vb::utf8::Fold folds it, without decoding, eight
      // bytes at a time where they are all ASCII.
      if (at + 8 <= text.size()) {
        const std::size_t ascii = FoldWord(text.data() + at, out + written, notes);
        if (ascii > 0) {
          written += ascii;
          length = ascii;
          continue;
        }
      }
      const char c = text[at];
      if (static_cast<unsigned char>(c) < 0x80) {
        notes |= NoteOf(c);
        out[written++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
        length = 1;
        continue;
      }
      // Latin-1's letters (a French or German text's accents) fold as
      // vb::utf8::Fold folds them without decoding: U+00C0 to U+00DE, but
      // for U+00D7, gain 0x20; the rest of U+0080 to U+00FF stay.
      const auto lead = static_cast<unsigned char>(c);
      if ((lead == 0xC2 || lead == 0xC3) && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if ((next & 0xC0) == 0x80) {
          const bool upper = lead == 0xC3 && next <= 0x9E && next != 0x97;
          out[written] = c;
          out[written + 1] = static_cast<char>(upper ? next + 0x20 : next);
          written += 2;
          length = 2;
          continue;
        }
      }
      written += vb::utf8::EncodeTo(out + written, vb::utf8::Fold(vb::utf8::DecodeAt(text, at, length)));
    }
    return written;
  }
  void Spill() {
    if (spilled_) return;
    heap_.assign(buffer_, size_);
    spilled_ = true;
  }

  char buffer_[256];
  std::size_t size_ = 0;
  bool spilled_ = false;
  std::string heap_;
};

}  // namespace translation_index_keys

namespace {

using translation_index_keys::IndexProbeKey;

// A stored value's text: a view of it when it is a text (nearly always),
// else its conversion kept in `spare`; false for Null (never equal).
bool IndexTextView(const IndexValue& v, std::string& spare, std::string_view& out) {
  if (v.IsNull() || v.IsEmpty()) return false;
  if (v.IsString()) {
    out = v.AsString();
    return true;
  }
  if (!Try([&] { spare = v.ToString(); })) return false;
  out = spare;
  return true;
}

// The key of the rows of a language's text: the folded language's length,
// ":", the folded language, the folded text (the length keeps the two parts
// apart whatever they hold). Stored rows and lookups build it alike.
void AppendNativeKeyStart(IndexProbeKey& key, std::string_view language) {
  IndexProbeKey folded;
  folded.AppendFolded(language);
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, folded.View().size()).ptr;
  key.AppendRaw(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  key.AppendRaw(":");
  key.AppendRaw(folded.View());
}

void AppendNativeKey(IndexProbeKey& key, std::string_view language, std::string_view text) {
  AppendNativeKeyStart(key, language);
  key.AppendFolded(text);
}

const std::string& FoldedDefaultLanguage() {
  static const std::string folded = FoldForLookup(kDefaultLanguage);
  return folded;
}

// Whether two texts are equal, a language's name (a word of four to
// sixteen bytes: "English", "français") compared in two overlapping words
// rather than through a call.
// Equal texts of one size, from one word at each end (they may overlap).
template <class Word>
bool SameShortTextEnds(std::string_view a, std::string_view b) {
  const std::size_t last = a.size() - sizeof(Word);
  Word words[4];
  std::memcpy(&words[0], a.data(), sizeof(Word));
  std::memcpy(&words[1], a.data() + last, sizeof(Word));
  std::memcpy(&words[2], b.data(), sizeof(Word));
  std::memcpy(&words[3], b.data() + last, sizeof(Word));
  return ((words[0] ^ words[2]) | (words[1] ^ words[3])) == 0;
}

bool SameShortText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
  if (size < 4 || size > 16) return a == b;
  return size < 8 ? SameShortTextEnds<std::uint32_t>(a, b) : SameShortTextEnds<std::uint64_t>(a, b);
}

bool PlainNativeText(const IndexValue& v) {
  if (!v.IsString()) return false;
  const std::string_view text = v.AsString();
  return text.find("''") == std::string_view::npos && text.find("{var}") == std::string_view::npos;
}

// The key of a row's language and text; false when either is Null.
bool NativeKeyOf(const IndexValue& native, const IndexValue& nativeText, IndexProbeKey& key) {
  std::string spareLanguage;
  std::string spareText;
  std::string_view language;
  std::string_view text;
  if (!IndexTextView(native, spareLanguage, language) || !IndexTextView(nativeText, spareText, text)) return false;
  AppendNativeKey(key, language, text);
  return true;
}

}  // namespace

// A table's rows nearly all have the same two languages: each is folded
// once, not once a row (a language beyond ASCII folds a character at a time).
struct TranslationIndex::LinkMemo {
  std::string defaultLanguage;  // as stored
  bool isDefaultLanguage = false;
  bool hasDefaultLanguage = false;
  std::string native;  // as stored
  std::string nativeKeyStart;
  bool hasNative = false;
  // The stored texts the two were read from: a row that keeps the very
  // same text as the row before (Rebuild shares it) needs no comparison.
  std::string_view defaultLanguageKept;
  std::string_view nativeKept;

  // `kept` is empty unless the text read before was a stored text.
  static bool Same(std::string_view kept, std::string_view text) {
    return kept.data() == text.data() && kept.size() == text.size() && kept.data() != nullptr;
  }
};

// Made where the key tables keep their keys, so that a new key is not
// copied again.
struct TranslationIndex::RowKeys {
  std::string_view byDefault;
  std::string_view byNative;
  std::uint64_t defaultHash = 0;
  std::uint64_t nativeHash = 0;
  bool hasDefault = false;
  bool hasNative = false;
};

void TranslationIndex::Clear() {
  ++version_;
  rows_.clear();
  plainNative_.clear();
  values_.Clear();
  byDefault_.Clear();
  byNative_.Clear();
}

void TranslationIndex::Rebuild(ado::Recordset& rs) {
  Clear();
  // A row that cannot be read leaves no index behind.
  UndoOnThrow clear([this] { Clear(); });
  Ordinals ordinals;
  ordinals.native = rs.FieldIndex(Variant(kNativeField));
  ordinals.nativeText = rs.FieldIndex(Variant(kNativeTextField));
  ordinals.defaultLanguage = rs.FieldIndex(Variant(kDefaultField));
  ordinals.defaultText = rs.FieldIndex(Variant(kDefaultTextField));
  // Nearly every row has a key of its own in each map.
  const std::size_t expected = rs.StoredRowCount();
  rows_.reserve(expected);
  plainNative_.reserve(expected);
  byDefault_.Reserve(expected, expected);
  byNative_.Reserve(expected, expected);
  // Text is read where it lies: a table just loaded keeps its rows' values
  // in the file's text, and the rows need not be made for the index, nor
  // their texts copied: the index holds that text as long as it views it.
  const void* heldText = nullptr;
  LinkMemo memo;
  // The slots a row's keys go to are far apart in memory: each row's keys
  // are made and their slots fetched while the row before goes in.
  RowKeys keys[2];
  // Every row in table order, as a clone of the recordset shows them, read
  // in place: the recordset's filter, sort and current row stay as they are.
  rs.ForEachRow([&](const ado::Recordset::RowView& all) {
    const void* readText = all.ReadText();
    if (readText && readText != heldText) {
      values_.Hold(all.Keeper());
      heldText = readText;
    }
    auto kept = [&](std::string_view text) { return readText ? values_.View(text) : values_.Text(text); };
    auto read = [&](std::size_t field) {
      std::string_view text;
      return all.ValueText(field, text) ? kept(text) : values_.Of(all.Value(field));
    };
    // Nearly every row names the same two languages as the row before: the
    // text kept for that row serves this one too.
    auto readLanguage = [&](std::size_t field, const IndexValue& before) {
      std::string_view text;
      if (!all.ValueText(field, text)) return values_.Of(all.Value(field));
      return before.IsString() && SameShortText(before.AsString(), text) ? before : kept(text);
    };
    const Id id = rows_.size();
    Row& row = rows_.emplace_back();
    row.bookmark = all.Bookmark();
    row.native = id > 0 ? readLanguage(ordinals.native, rows_[id - 1].native) : read(ordinals.native);
    row.nativeText = read(ordinals.nativeText);
    row.defaultLanguage =
        id > 0 ? readLanguage(ordinals.defaultLanguage, rows_[id - 1].defaultLanguage) : read(ordinals.defaultLanguage);
    row.defaultText = read(ordinals.defaultText);
    KeysOf(id, memo, keys[id % 2]);
    if (id > 0) Insert(id - 1, keys[(id - 1) % 2]);
  });
  if (!rows_.empty()) Insert(rows_.size() - 1, keys[(rows_.size() - 1) % 2]);
  ordinals_ = ordinals;
}

void TranslationIndex::Link(Id id, LinkMemo& memo) {
  RowKeys keys;
  KeysOf(id, memo, keys);
  Insert(id, keys);
}

void TranslationIndex::KeysOf(Id id, LinkMemo& memo, RowKeys& keys) {
  const Row& row = rows_[id];
  if (plainNative_.size() <= id) plainNative_.resize(id + 1);
  keys.hasDefault = false;
  keys.hasNative = false;
  // Nearly every row's four values are texts: they are passed on as views
  // in registers; others are read through their text apart. (A view whose
  // address is taken is written in two halves and read back whole at once,
  // which the processor cannot forward.)
  if (row.defaultLanguage.IsString() && row.defaultText.IsString()) {
    RowDefaultKey(memo, keys, row.defaultLanguage.AsString(), row.defaultText.AsString(), true);
  } else {
    std::string spareLanguage;
    std::string spareText;
    std::string_view language;
    std::string_view text;
    if (IndexTextView(row.defaultLanguage, spareLanguage, language) &&
        IndexTextView(row.defaultText, spareText, text)) {
      RowDefaultKey(memo, keys, language, text, row.defaultLanguage.IsString());
    }
  }
  if (row.native.IsString() && row.nativeText.IsString()) {
    const std::string_view text = row.nativeText.AsString();
    const unsigned notes = RowNativeKey(memo, keys, row.native.AsString(), text, true);
    // The fold saw every byte of the text: only a text holding "'" or "{"
    // is searched for what keeps it from being handed back as it is.
    plainNative_[id] = ((notes & IndexProbeKey::kNoteQuote) && text.find("''") != std::string_view::npos) ||
                               ((notes & IndexProbeKey::kNoteBrace) && text.find("{var}") != std::string_view::npos)
                           ? 0
                           : 1;
    return;
  }
  std::string spareLanguage;
  std::string spareText;
  std::string_view language;
  std::string_view text;
  if (IndexTextView(row.native, spareLanguage, language) && IndexTextView(row.nativeText, spareText, text)) {
    RowNativeKey(memo, keys, language, text, row.native.IsString());
  }
  plainNative_[id] = PlainNativeText(row.nativeText) ? 1 : 0;
}

void TranslationIndex::RowDefaultKey(LinkMemo& memo, RowKeys& keys, std::string_view language, std::string_view text,
                                    bool languageKept) {
  if (!memo.hasDefaultLanguage ||
      (!(languageKept && LinkMemo::Same(memo.defaultLanguageKept, language)) && memo.defaultLanguage != language)) {
    IndexProbeKey foldedLanguage;
    foldedLanguage.AppendFolded(language);
    memo.defaultLanguage = language;
    memo.isDefaultLanguage = foldedLanguage.View() == FoldedDefaultLanguage();
    memo.hasDefaultLanguage = true;
  }
  memo.defaultLanguageKept = languageKept ? language : std::string_view();
  if (!memo.isDefaultLanguage) return;
  unsigned notes = 0;
  keys.byDefault = byDefault_.KeptKey(IndexProbeKey::FoldTo(text, byDefault_.KeyRoom(text.size()), notes));
  keys.defaultHash = TranslationKeyTable::Hash(keys.byDefault);
  keys.hasDefault = true;
  byDefault_.Prefetch(keys.defaultHash);
}

unsigned TranslationIndex::RowNativeKey(LinkMemo& memo, RowKeys& keys, std::string_view language,
                                       std::string_view text, bool languageKept) {
  if (!memo.hasNative || (!(languageKept && LinkMemo::Same(memo.nativeKept, language)) && memo.native != language)) {
    IndexProbeKey start;
    AppendNativeKeyStart(start, language);
    memo.native = language;
    memo.nativeKeyStart = start.View();
    memo.hasNative = true;
  }
  memo.nativeKept = languageKept ? language : std::string_view();
  const std::string& start = memo.nativeKeyStart;
  char* room = byNative_.KeyRoom(start.size() + text.size());
  if (!start.empty()) std::memcpy(room, start.data(), start.size());
  unsigned notes = 0;
  keys.byNative = byNative_.KeptKey(start.size() + IndexProbeKey::FoldTo(text, room + start.size(), notes));
  keys.nativeHash = TranslationKeyTable::Hash(keys.byNative);
  keys.hasNative = true;
  byNative_.Prefetch(keys.nativeHash);
  return notes;
}

void TranslationIndex::Insert(Id id, const RowKeys& keys) {
  if (keys.hasDefault) byDefault_.AddKept(keys.byDefault, keys.defaultHash, id);
  if (keys.hasNative) byNative_.AddKept(keys.byNative, keys.nativeHash, id);
}

TranslationIndex::Id TranslationIndex::Add(const Entry& entry) {
  ++version_;
  Row row;
  row.bookmark = entry.bookmark;
  row.native = values_.Of(entry.native);
  row.nativeText = values_.Of(entry.nativeText);
  row.defaultLanguage = values_.Of(entry.defaultLanguage);
  row.defaultText = values_.Of(entry.defaultText);
  rows_.push_back(row);
  const Id id = rows_.size() - 1;
  LinkMemo memo;
  Link(id, memo);
  return id;
}

void TranslationIndex::SetNative(Id id, const Variant& native, const Variant& nativeText) {
  Row& row = rows_.at(id);
  ++version_;
  {
    // A key left without rows finds none, as one never added.
    IndexProbeKey old;
    if (NativeKeyOf(row.native, row.nativeText, old)) byNative_.Remove(old.View(), id);
  }
  // The old texts stay in the store until the next rebuild: a row changes
  // once for each text translated.
  row.native = values_.Of(native);
  row.nativeText = values_.Of(nativeText);
  plainNative_.at(id) = PlainNativeText(row.nativeText) ? 1 : 0;
  IndexProbeKey key;
  if (NativeKeyOf(row.native, row.nativeText, key)) byNative_.Add(key.View(), id);
}

TranslationIndex::Rows TranslationIndex::DefaultRows(std::string_view text) const {
  IndexProbeKey key;
  key.AppendFolded(text);
  return byDefault_.Find(key.View());
}

TranslationIndex::Rows TranslationIndex::NativeRows(std::string_view language, std::string_view text) const {
  // The same key as a stored row's.
  IndexProbeKey key;
  AppendNativeKey(key, language, text);
  return byNative_.Find(key.View());
}

}  // namespace qv::modLanguage
