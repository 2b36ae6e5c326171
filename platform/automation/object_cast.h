#pragma once
// A dynamic_cast from a polymorphic base for the hot lookups: the add-in
// asks "is this object one of my wrappers, a bar control, ...?" a few
// hundred times an item window, mostly of objects of the same few classes,
// and each cast across the class tree walks the class's base list.
//
// The answer of dynamic_cast<To*>(from) depends only on the object's
// dynamic type and on which of its From subobjects `from` is (a class may
// hold From more than once), so the distance from `from` to the answer is
// remembered for the last types seen, each told by the address of its
// type_info and by where `from` lies in the whole object. A type missing from the memo, or
// one whose type_info is another object of the same type (two copies of a
// class's type information in one program), is cast again: an address that
// matches is always the same type, so a remembered answer is never wrong.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace qv {

template <class To, class From>
To* ObjectCast(From* from) {
  static_assert(std::is_polymorphic_v<From>, "ObjectCast needs a polymorphic source type");
  if (!from) return nullptr;
  struct Seen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t within = 0;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  // Eight places, picked by the type_info's address: a window's scans
  // alternate between a handful of classes.
  constexpr std::size_t kPlaces = 8;
  thread_local Seen seen[kPlaces];
  const std::type_info* type = &typeid(*from);
  Seen& place = seen[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kPlaces];
  char* const base = reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(from));
  // The cast to void* reads the offset to the whole object from the
  // vtable: no walk of the class tree.
  const std::ptrdiff_t within =
      base - static_cast<const char*>(dynamic_cast<const void*>(from));
  if (place.type == type && place.within == within)
    return place.is ? reinterpret_cast<To*>(base + place.offset) : nullptr;
  To* const to = dynamic_cast<To*>(from);
  place.type = type;
  place.within = within;
  place.is = to != nullptr;
  place.offset = to ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<To>*>(to)) - base : 0;
  return to;
}

}  // namespace qv
