/*
 * Keeps one process-wide list of add-in registrations in order of registration, keyed by ProgID
 * without regard to case.
 */
#include "platform/outlook/addins.h"

#include <algorithm>

#include "platform/automation/object.h"

namespace qv::outlook {

namespace {
std::vector<AddInRegistration>& List() {
  static std::vector<AddInRegistration> list;
  return list;
}
}  // namespace

void RegisterAddIn(AddInRegistration registration) {
  auto& list = List();
  for (auto& r : list) {
    // Overwriting in place keeps the position: registering A, B and then A again leaves the new A
    // first.
    if (EqualsNoCase(r.progId, registration.progId)) {
      r = std::move(registration);
      return;
    }
  }
  list.push_back(std::move(registration));
}

void UnregisterAddIn(const std::string& progId) {
  auto& list = List();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return EqualsNoCase(r.progId, progId); }),
             list.end());
}

const std::vector<AddInRegistration>& RegisteredAddIns() { return List(); }

}  // namespace qv::outlook
