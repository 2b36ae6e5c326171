/*
 * Implements an ordered collection whose items are reached by 1-based position or by an optional
 * text key. entries_ holds the items in order, and keys_ holds the positions of the keyed ones, so
 * a change that shifts entries must be followed by Reindex before the next lookup. Scripts come in
 * through the member table, which tidies their arguments and calls the same methods C++ code uses;
 * Position then turns an index or key into a place in entries_.
 */
#include "platform/automation/collection.h"

#include "platform/automation/add_to_collection.h"
#include "platform/automation/nested_release.h"
#include "platform/automation/object_cast.h"

namespace qv {

Collection::~Collection() {
  NestedRelease release;
  // Items are handed over from last to first. release is a local, so it is destroyed before
  // entries_ itself.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) release.Take(it->value);
}

const MemberTable& Collection::Members() const {
  // Built on the first call and then shared by all collections, which is why the handlers take the
  // collection as an argument.
  static const MemberTable table = [] {
    MemberTable t;
    t.Method<Collection>("Add", [](Collection& c, Args& a) {
      ArgCount(a, 1, 4, "Add");
      std::optional<std::string> key;
      Variant k = Arg(a, 1);
      // A numeric key is stored as its text and can be found again only by a String, because
      // Position takes a number as a position.
      if (!k.IsEmpty() && !k.IsMissing()) key = k.ToString();
      Variant before = Arg(a, 2), after = Arg(a, 3);
      // Add tests only for Empty, so an argument left out has to be turned into that first.
      if (before.IsMissing()) before = Variant();
      if (after.IsMissing()) after = Variant();
      c.Add(a[0], std::move(key), before, after);
      return Variant();
    });
    t.Method<Collection>("Item", [](Collection& c, Args& a) {
      ArgCount(a, 1, 1, "Item");
      return c.Item(a[0]);
    });
    t.Method<Collection>("Remove", [](Collection& c, Args& a) {
      ArgCount(a, 1, 1, "Remove");
      c.Remove(a[0]);
      return Variant();
    });
    t.Property<Collection>("Count", [](Collection& c) { return Variant::Long(c.Count()); });
    t.Default("Item");
    return t;
  }();
  return table;
}

std::size_t Collection::Position(const Variant& indexOrKey, std::int32_t missingKeyError,
                                  std::int32_t badIndexError) const {
  Variant v = indexOrKey.Value();
  // A String is always a key, even one such as "2"; it is never tried as a position.
  if (v.IsString()) {
    auto it = keys_.find(std::string_view(v.AsString()));
    if (it == keys_.end()) Raise(missingKeyError, "Collection");
    return *it;
  }
  if (v.IsNull()) Raise(err::TypeMismatch, "Collection");
  long i = v.ToLong();
  if (i < 1 || i > Count()) Raise(badIndexError, "Collection");
  return static_cast<std::size_t>(i - 1);
}

void Collection::Add(Variant item, std::optional<std::string> key, const Variant& before, const Variant& after) {
  if (before.IsEmpty() && after.IsEmpty()) {
    const bool keyed = key.has_value();
    entries_.push_back(Entry{std::move(item), std::move(key)});
    if (!keyed) return;
    // Appended: the key is looked up and placed in one step, from its
    // entry; a key already held takes the entry away again.
    struct Undo {
      std::vector<Entry>& entries;
      bool kept = false;
      ~Undo() {
        if (!kept) entries.pop_back();
      }
    } undo{entries_};
    // The entry must already be in entries_, since the set is given only its position. If the key
    // is a duplicate, undo removes the entry as the error leaves.
    if (!keys_.insert(entries_.size() - 1).second) Raise(err::DuplicateKey, "Collection");
    undo.kept = true;
    return;
  }
  if (key && keys_.find(std::string_view(*key)) != keys_.end()) Raise(err::DuplicateKey, "Collection");
  if (!before.IsEmpty() && !after.IsEmpty()) Raise(err::InvalidCall, "Collection");
  // With three entries, before 2 gives place 1, after 2 gives place 2, and after 3 gives place 3,
  // the end. These lookups can raise, so they come before the insertion and a failed call changes
  // nothing.
  std::size_t at = entries_.size();
  if (!before.IsEmpty()) at = Position(before, err::InvalidCall, err::InvalidCall);
  if (!after.IsEmpty()) at = Position(after, err::InvalidCall, err::InvalidCall) + 1;
  // Has to be noted before key is moved into the entry.
  const bool keyed = key.has_value();
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{std::move(item), std::move(key)});
  // Most adds append: only the new key is indexed, so filling a collection
  // of n keyed items costs n index entries rather than n squared.
  if (at + 1 == entries_.size()) {
    if (keyed) keys_.insert(at);
    return;
  }
  // An insertion in the middle moves the later entries up by one, so the positions held in keys_
  // are stale until rebuilt.
  Reindex();
}

Variant Collection::Item(const Variant& indexOrKey) const {
  return entries_[Position(indexOrKey, err::InvalidCall, err::SubscriptOutOfRange)].value;
}

void Collection::Remove(const Variant& indexOrKey) {
  auto at = Position(indexOrKey, err::InvalidCall, err::SubscriptOutOfRange);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  Reindex();
}

bool Collection::Contains(const std::string& key) const { return keys_.find(std::string_view(key)) != keys_.end(); }

void Collection::Clear() {
  entries_.clear();
  keys_.clear();
}

void Collection::Reserve(std::size_t count) {
  entries_.reserve(count);
  keys_.reserve(count);
}

std::vector<Variant> Collection::Items() const {
  std::vector<Variant> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.value);
  return out;
}

void Collection::Reindex() {
  keys_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key) keys_.insert(i);
  }
}

void AddToCollection(const Variant& holder, const Variant& item) {
  // A value that holds no object, or an object of another class, gives nullptr here and takes the
  // call by name.
  if (auto* held = holder.HoldsObject() ? ObjectCast<Collection>(holder.AsObject().get()) : nullptr) {
    held->Add(item);
    return;
  }
  CallMember(holder, "Add", {item});
}

}  // namespace qv
