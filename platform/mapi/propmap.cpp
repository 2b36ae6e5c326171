#include "platform/mapi/propmap.h"

#include <utility>

#include "platform/mapi/errors.h"

namespace qv::mapi {

PropMap::Map& PropMap::Own() {
  if (!props_) {
    props_ = std::make_shared<Map>();
  } else if (props_.use_count() > 1) {
    props_ = std::make_shared<Map>(*props_);
  }
  return *props_;
}

const PropMap::Map& PropMap::Empty() {
  static const Map empty;
  return empty;
}

PropTag PropMap::Find(std::uint16_t id) const {
  if (!props_) return 0;
  auto it = props_->lower_bound(MakeTag(id, 0));
  if (it != props_->end() && IdOf(it->first) == id) return it->first;
  return 0;
}

std::optional<PropValue> PropMap::Get(PropTag tag) const {
  PropType asked = TypeOf(tag);
  if (asked == PT_UNSPECIFIED) {
    PropTag stored = Find(IdOf(tag));
    if (!stored) return std::nullopt;
    return props_->at(stored);
  }
  if (!props_) return std::nullopt;
  auto it = props_->find(Canonical(tag));
  if (it == props_->end()) return std::nullopt;
  PropType want = static_cast<PropType>(asked & ~MVI_FLAG);
  if (it->second.Type() != want) return it->second.Retyped(want);
  return it->second;
}

void PropMap::Set(PropTag tag, PropValue v) {
  PropTag canon = Canonical(tag);
  PropType t = TypeOf(canon);
  if (t == PT_UNSPECIFIED) {
    canon = Canonical(WithType(tag, v.Type()));
    t = TypeOf(canon);
  }
  PropType vt = TypeOf(Canonical(MakeTag(0, v.Type())));
  if (vt != t) Fail(err::INVALID_TYPE, "value of type " + std::to_string(v.Type()) + " for a property of type " +
                                           std::to_string(TypeOf(tag)));
  Erase(canon);
  // A value already of the stored type is taken as it is: a blob is not
  // copied again.
  Map& props = Own();
  if (v.Type() == t) {
    props[canon] = std::move(v);
  } else {
    props[canon] = v.Retyped(t);
  }
}

void PropMap::SetInOrder(PropTag tag, PropValue v) {
  Map& props = Own();
  const bool last = props.empty() || (props.rbegin()->first < tag && IdOf(props.rbegin()->first) != IdOf(tag));
  if (!last || Canonical(tag) != tag || TypeOf(tag) != v.Type()) {
    Set(tag, std::move(v));
    return;
  }
  props.emplace_hint(props.end(), tag, std::move(v));
}

std::optional<PropValue> PropMap::Take(PropTag tag) {
  if (!props_ || props_->find(tag) == props_->end()) return std::nullopt;
  Map& props = Own();
  auto it = props.find(tag);
  std::optional<PropValue> out(std::move(it->second));
  props.erase(it);
  return out;
}

bool PropMap::Append(PropTag tag, PropValue element) {
  if (!props_ || props_->find(tag) == props_->end()) return false;
  Own().find(tag)->second.Append(std::move(element));
  return true;
}

bool PropMap::Erase(PropTag tag) {
  bool any = false;
  for (PropTag stored = Find(IdOf(tag)); stored; stored = Find(IdOf(tag))) {
    Own().erase(stored);
    any = true;
  }
  return any;
}

std::vector<PropTag> PropMap::Tags() const {
  std::vector<PropTag> out;
  out.reserve(Size());
  for (const auto& [tag, v] : Raw()) out.push_back(tag);
  return out;
}

}  // namespace qv::mapi
