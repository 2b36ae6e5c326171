#include "platform/windows/dictionary.h"

#include <cstdio>

#include "platform/automation/error.h"
#include "platform/automation/nested_release.h"
#include "platform/automation/vbruntime.h"

namespace qv::win {

namespace {
constexpr const char* kDictionarySource = "Scripting.Dictionary";

[[noreturn]] void NotFound() { Raise(kElementNotFound, kDictionarySource, "Element not found"); }
}  // namespace

Dictionary::~Dictionary() {
  NestedRelease release;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    release.Take(it->item);
    release.Take(it->key);
  }
}

std::string Dictionary::Normalise(const Variant& key) const {
  if (key.IsArray()) Raise(err::TypeMismatch, kDictionarySource);
  if (key.IsObject()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "o:%p", static_cast<const void*>(key.AsObject().get()));
    return buf;
  }
  if (key.IsEmpty()) return "e";
  if (key.IsNull()) return "z";
  if (key.IsString()) return "s:" + (compareMode_ == 1 ? vb::FoldCase(key.AsString()) : key.AsString());
  if (key.IsBoolean()) return key.ToBool() ? "n:-1" : "n:0";
  if (key.IsDate()) return "d:" + vb::NumberToString(key.ToDouble());
  if (key.IsNumeric()) return "n:" + vb::NumberToString(key.ToDouble());
  Raise(err::TypeMismatch, kDictionarySource);
}

void Dictionary::Reindex() {
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_[Normalise(entries_[i].key)] = i;
}

void Dictionary::Add(const Variant& key, Variant item) {
  std::string k = Normalise(key);
  if (index_.count(k)) Raise(err::DuplicateKey, kDictionarySource);
  index_[std::move(k)] = entries_.size();
  entries_.push_back({key, std::move(item)});
}

Variant Dictionary::Item(const Variant& key) {
  std::string k = Normalise(key);
  auto it = index_.find(k);
  if (it != index_.end()) return entries_[it->second].item;
  index_[std::move(k)] = entries_.size();
  entries_.push_back({key, Variant()});
  return Variant();
}

void Dictionary::SetItem(const Variant& key, Variant item) {
  std::string k = Normalise(key);
  auto it = index_.find(k);
  if (it != index_.end()) {
    entries_[it->second].item = std::move(item);
    return;
  }
  index_[std::move(k)] = entries_.size();
  entries_.push_back({key, std::move(item)});
}

bool Dictionary::Exists(const Variant& key) const { return index_.count(Normalise(key)) != 0; }

void Dictionary::Remove(const Variant& key) {
  auto it = index_.find(Normalise(key));
  if (it == index_.end()) NotFound();
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
}

void Dictionary::RemoveAll() {
  entries_.clear();
  index_.clear();
}

void Dictionary::RenameKey(const Variant& oldKey, const Variant& newKey) {
  auto it = index_.find(Normalise(oldKey));
  if (it == index_.end()) NotFound();
  const std::string k = Normalise(newKey);
  if (index_.count(k) && index_[k] != it->second) Raise(err::DuplicateKey, kDictionarySource);
  entries_[it->second].key = newKey;
  Reindex();
}

std::vector<Variant> Dictionary::Keys() const {
  std::vector<Variant> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.key);
  return out;
}

std::vector<Variant> Dictionary::Items() const {
  std::vector<Variant> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.item);
  return out;
}

void Dictionary::SetCompareMode(int mode) {
  if (mode < 0 || mode > 1) Raise(err::InvalidCall, kDictionarySource);
  if (!entries_.empty()) Raise(err::InvalidCall, kDictionarySource);
  compareMode_ = mode;
}

const MemberTable& Dictionary::Members() const {
  static const MemberTable table = [] {
    using T = Dictionary;
    MemberTable t;
    t.Method<T>("Add", [](T& d, Args& a) {
      ArgCount(a, 2, 2, "Add");
      d.Add(a[0], a[1]);
      return Variant();
    });
    Member item;
    item.name = "Item";
    item.get = [](Object& o, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return static_cast<T&>(o).Item(a[0]);
    };
    item.let = [](Object& o, Args& a, const Variant& v) {
      ArgCount(a, 1, 1, "Item");
      static_cast<T&>(o).SetItem(a[0], v);
    };
    item.set = item.let;
    t.Add(std::move(item));
    Member key;
    key.name = "Key";
    key.let = [](Object& o, Args& a, const Variant& v) {
      ArgCount(a, 1, 1, "Key");
      static_cast<T&>(o).RenameKey(a[0], v);
    };
    t.Add(std::move(key));
    t.Method<T>("Exists", [](T& d, Args& a) {
      ArgCount(a, 1, 1, "Exists");
      return Variant(d.Exists(a[0]));
    });
    t.Method<T>("Keys", [](T& d, Args& a) {
      ArgCount(a, 0, 0, "Keys");
      return Variant::MakeArray(d.Keys());
    });
    t.Method<T>("Items", [](T& d, Args& a) {
      ArgCount(a, 0, 0, "Items");
      return Variant::MakeArray(d.Items());
    });
    t.Method<T>("Remove", [](T& d, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      d.Remove(a[0]);
      return Variant();
    });
    t.Method<T>("RemoveAll", [](T& d, Args& a) {
      ArgCount(a, 0, 0, "RemoveAll");
      d.RemoveAll();
      return Variant();
    });
    t.Property<T>("Count", [](T& d) { return Variant::Long(d.Count()); });
    t.Property<T>(
        "CompareMode", [](T& d) { return Variant::Long(d.CompareMode()); },
        [](T& d, const Variant& v) { d.SetCompareMode(v.ToLong()); });
    t.Default("Item");
    return t;
  }();
  return table;
}

}  // namespace qv::win
