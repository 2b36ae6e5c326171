#include "platform/redemption/safeinspector.h"

#include "platform/mapi/errors.h"

namespace qv::redemption {

void SafeInspector::SetItem(const Variant& window) {
  if (!window.IsObject() || !window.AsObject()) {
    mapi::Fail(mapi::err::INVALID_PARAMETER, "Item must be an item window");
  }
  window_ = window;
}

Object& SafeInspector::Bound(std::string_view member) const {
  if (!window_.IsObject() || !window_.AsObject()) {
    mapi::Fail(mapi::err::NOT_INITIALIZED, "the safe inspector has no Item (" + std::string(member) + ")");
  }
  return *window_.AsObject();
}

const MemberTable& SafeInspector::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    t.ObjectProperty<SafeInspector>(
        "Item", [](SafeInspector& s) { return s.window_; },
        [](SafeInspector& s, const Variant& v) { s.SetItem(v); });
    return t;
  }();
  return table;
}

Variant SafeInspector::Get(std::string_view name, Args& args) {
  if (Own(name)) return Object::Get(name, args);
  return Bound(name).Get(name, args);
}

void SafeInspector::Let(std::string_view name, Args& args, const Variant& value) {
  if (Own(name)) return Object::Let(name, args, value);
  Bound(name).Let(name, args, value);
}

void SafeInspector::Set(std::string_view name, Args& args, const Variant& value) {
  if (Own(name)) return Object::Set(name, args, value);
  Bound(name).Set(name, args, value);
}

const Member* SafeInspector::FindMember(std::string_view name) const {
  if (const Member* own = Members().Find(name)) return own;
  return window_.IsObject() && window_.AsObject() ? window_.AsObject()->FindMember(name) : nullptr;
}

}  // namespace qv::redemption
