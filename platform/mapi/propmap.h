#pragma once
// A set of properties keyed by tag. Text kept under PT_STRING8 answers reads
// as PT_UNICODE too; a read with PT_UNSPECIFIED finds the id with any type;
// a read with another type finds nothing, as MAPI answers MAPI_E_NOT_FOUND.
// A copy shares its values with the original until either changes: the
// store hands out copies of the messages it keeps (kept_messages.h), most
// only read, and a copy of every value of each cost more than the read.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/mapi/propvalue.h"

namespace qv::mapi {

class PropMap {
 public:
  std::optional<PropValue> Get(PropTag tag) const;
  // The value held under the tag's canonical form, read in place (no copy
  // of a long list): what Get answers but for the string type it is typed
  // with; null when there is none. A tag without a type finds nothing.
  const PropValue* Peek(PropTag tag) const {
    if (!props_) return nullptr;
    auto it = props_->find(Canonical(tag));
    return it == props_->end() ? nullptr : &it->second;
  }
  // The stored tag for an id (whatever its type), or 0.
  PropTag Find(std::uint16_t id) const;
  // Replaces any value of the same id. `v` must have the tag's type (after
  // canonical string mapping); raises MAPI_E_INVALID_TYPE otherwise.
  void Set(PropTag tag, PropValue v);
  // Set, for values read from the store in the order of their tags: one
  // that lands past every value held, under another id, goes in at the end
  // without a search; any other goes through Set.
  void SetInOrder(PropTag tag, PropValue v);
  bool Erase(PropTag tag);  // every type of the id
  // Removes the value held under exactly this canonical tag and hands it
  // over without a copy; nothing when there is none.
  std::optional<PropValue> Take(PropTag tag);
  // The multi-valued value held under exactly this canonical tag grows by
  // one element in place (PropValue::Append), without a copy of the ones
  // it holds; false when there is none.
  bool Append(PropTag tag, PropValue element);
  bool Has(PropTag tag) const { return Get(tag).has_value(); }
  std::vector<PropTag> Tags() const;
  const std::map<PropTag, PropValue>& Raw() const { return props_ ? *props_ : Empty(); }
  std::size_t Size() const { return props_ ? props_->size() : 0; }
  void Clear() { props_.reset(); }

 private:
  using Map = std::map<PropTag, PropValue>;
  // The values, this map's alone, copied first when another map shares them.
  Map& Own();
  static const Map& Empty();
  // Canonical tags; null when empty. Never changed while shared.
  std::shared_ptr<Map> props_;
};

}  // namespace qv::mapi
