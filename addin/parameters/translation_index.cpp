#include "addin/parameters/translation_index.h"

#include <algorithm>

#include "addin/parameters/translation_table.h"
#include "platform/automation/try.h"

namespace qv::modLanguage {

namespace {

const TranslationIndex::Ids kNoRows;

// The text a filter compares for a stored value; false for Null (never equal).
bool IndexTextOf(const Variant& v, std::string& out) {
  if (v.IsNull() || v.IsEmpty()) return false;
  if (v.IsString()) {
    out = v.AsString();
    return true;
  }
  return Try([&] { out = v.ToString(); });
}

}  // namespace

void TranslationIndex::Clear() {
  entries_.clear();
  byDefault_.clear();
  byNative_.clear();
}

void TranslationIndex::Rebuild(ado::Recordset& rs) {
  Clear();
  Ordinals ordinals;
  ordinals.native = rs.FieldIndex(Variant(kNativeField));
  ordinals.nativeText = rs.FieldIndex(Variant(kNativeTextField));
  ordinals.defaultLanguage = rs.FieldIndex(Variant(kDefaultField));
  ordinals.defaultText = rs.FieldIndex(Variant(kDefaultTextField));
  auto all = rs.Clone();
  std::vector<Entry> entries;
  // A clone starts on its first record and shows every row in table order.
  for (; !all->Eof(); all->MoveNext()) {
    Entry e;
    e.bookmark = all->Bookmark().ToDouble();
    e.native = all->Value(ordinals.native);
    e.nativeText = all->Value(ordinals.nativeText);
    e.defaultLanguage = all->Value(ordinals.defaultLanguage);
    e.defaultText = all->Value(ordinals.defaultText);
    entries.push_back(std::move(e));
  }
  all->Close();
  ordinals_ = ordinals;
  entries_ = std::move(entries);
  for (Id id = 0; id < entries_.size(); ++id) Link(id);
}

std::string TranslationIndex::DefaultKey(const Entry& e, bool& ok) {
  std::string language;
  std::string text;
  ok = IndexTextOf(e.defaultLanguage, language) && IndexTextOf(e.defaultText, text) &&
       FoldForLookup(language) == FoldForLookup(kDefaultLanguage);
  return ok ? FoldForLookup(text) : std::string();
}

std::string TranslationIndex::NativeKey(std::string_view language, std::string_view text) {
  // The language's length first keeps the two parts apart whatever they hold.
  std::string folded = FoldForLookup(language);
  std::string key = std::to_string(folded.size());
  key += ':';
  key += folded;
  key += FoldForLookup(text);
  return key;
}

std::string TranslationIndex::NativeKey(const Variant& native, const Variant& nativeText, bool& ok) {
  std::string language;
  std::string text;
  ok = IndexTextOf(native, language) && IndexTextOf(nativeText, text);
  return ok ? NativeKey(language, text) : std::string();
}

void TranslationIndex::Link(Id id) {
  const Entry& e = entries_[id];
  bool ok = false;
  std::string key = DefaultKey(e, ok);
  if (ok) byDefault_[key].push_back(id);
  key = NativeKey(e.native, e.nativeText, ok);
  if (ok) {
    Ids& ids = byNative_[key];
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
  }
}

TranslationIndex::Id TranslationIndex::Add(Entry entry) {
  entries_.push_back(std::move(entry));
  Id id = entries_.size() - 1;
  Link(id);
  return id;
}

void TranslationIndex::SetNative(Id id, Variant native, Variant nativeText) {
  Entry& e = entries_.at(id);
  bool ok = false;
  std::string old = NativeKey(e.native, e.nativeText, ok);
  if (ok) {
    auto it = byNative_.find(old);
    if (it != byNative_.end()) {
      Ids& ids = it->second;
      ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
      if (ids.empty()) byNative_.erase(it);
    }
  }
  e.native = std::move(native);
  e.nativeText = std::move(nativeText);
  std::string key = NativeKey(e.native, e.nativeText, ok);
  if (ok) {
    Ids& ids = byNative_[key];
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
  }
}

const TranslationIndex::Ids& TranslationIndex::DefaultRows(std::string_view text) const {
  auto it = byDefault_.find(FoldForLookup(text));
  return it == byDefault_.end() ? kNoRows : it->second;
}

const TranslationIndex::Ids& TranslationIndex::NativeRows(std::string_view language, std::string_view text) const {
  auto it = byNative_.find(NativeKey(language, text));
  return it == byNative_.end() ? kNoRows : it->second;
}

}  // namespace qv::modLanguage
