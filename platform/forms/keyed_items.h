#pragma once
// The 1-based, keyed item lists of the common controls (ListItems, Nodes,
// Tabs, ColumnHeaders, ListImages, Panels): items by index or by key, keys
// unique without regard to case (35602 on a duplicate), 35600 for an index
// outside the list and 35601 for a key that names no item.
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/object.h"
#include "platform/forms/errors.h"

namespace qv::forms {

template <class T>
class KeyedItems {
 public:
  long Count() const { return static_cast<long>(items_.size()); }
  const std::vector<std::shared_ptr<T>>& Items() const { return items_; }
  std::vector<std::shared_ptr<T>>& MutableItems() { return items_; }

  // 0-based position of the item an index (1-based) or key names; raises.
  std::size_t PositionOf(const Variant& indexOrKey, const std::string& source) const {
    const Variant& k = indexOrKey;
    if (k.IsObject()) {
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (ObjectPtr(items_[i]) == k.AsObject()) return i;
      }
      RaiseForms(ferr::ElementNotFound, source);
    }
    if (k.IsNumeric()) {
      long i = k.ToLong();
      if (i < 1 || i > Count()) RaiseForms(ferr::IndexOutOfBounds, source);
      return static_cast<std::size_t>(i - 1);
    }
    std::string key = k.Text();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i]->Key().empty() && EqualsNoCase(items_[i]->Key(), key)) return i;
    }
    RaiseForms(ferr::ElementNotFound, source);
  }
  std::shared_ptr<T> Item(const Variant& indexOrKey, const std::string& source) const {
    return items_[PositionOf(indexOrKey, source)];
  }
  std::shared_ptr<T> FindKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (auto& item : items_) {
      if (EqualsNoCase(item->Key(), key)) return item;
    }
    return nullptr;
  }
  void CheckNewKey(const std::string& key, const std::string& source) const {
    if (FindKey(key)) RaiseForms(ferr::KeyNotUnique, source);
  }
  // Inserts at a 1-based index (Missing/Empty: at the end); 35600 outside 1..Count+1.
  std::size_t InsertPosition(const Variant& index, const std::string& source) const {
    const Variant& i = index;
    if (i.IsEmpty() || i.IsMissing()) return items_.size();
    long n = i.ToLong();
    if (n < 1 || n > Count() + 1) RaiseForms(ferr::IndexOutOfBounds, source);
    return static_cast<std::size_t>(n - 1);
  }
  void Insert(std::size_t pos, std::shared_ptr<T> item) { items_.insert(items_.begin() + static_cast<long>(pos), std::move(item)); }
  void RemoveAt(std::size_t pos) { items_.erase(items_.begin() + static_cast<long>(pos)); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::shared_ptr<T>> items_;
};

// The index argument as Add takes it: Missing/Empty/absent stands for "none".
inline Variant OptionalArg(const Args& a, std::size_t i) {
  if (i >= a.size() || a[i].IsMissing()) return Variant();
  return a[i];
}

// A text argument Add takes the same way: absent is "".
inline std::string OptionalTextArg(const Args& a, std::size_t i) {
  Variant v = OptionalArg(a, i);
  return v.IsEmpty() ? std::string() : v.Text();
}

}  // namespace qv::forms
