#pragma once
// A property that takes both Let (a value, e.g. a connection string) and Set
// (an object), as ActiveConnection does.
#include <string>

#include "platform/automation/object.h"

namespace qv::ado {

// get(T&) and put(T&, const Variant&), as for MemberTable::Property.
template <class T, class Get, class Put>
void AddLetOrSetProperty(MemberTable& table, std::string name, Get get, Put put) {
  Member m;
  m.name = std::move(name);
  m.get = detail::AdaptGet<T, false>(std::move(get));
  m.let = detail::AdaptPut<T, false>(std::move(put));
  m.set = m.let;
  m.getNoArgs = m.letNoArgs = m.setNoArgs = true;
  table.Add(std::move(m));
}

}  // namespace qv::ado
