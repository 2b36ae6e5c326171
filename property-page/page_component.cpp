/*
 * Holds the client object and folder handed to InitPage so that they can be read back later, and
 * makes the component available by name and by ProgID.
 */
#include "property-page/page_component.h"

#include <memory>

#include "platform/automation/progid.h"

namespace qv::property_page {

void Quorvel::InitPage(const Variant& clientObject, const Variant& folder) {
  clientObject_ = clientObject;
  folder_ = folder;
}

const MemberTable& Quorvel::Members() const {
  static const MemberTable table = [] {
    MemberTable t;
    // Both arguments are taken by reference, as the component declares them;
    // it changes neither.
    t.Method<Quorvel>(
        "InitPage",
        [](Quorvel& page, Args& a) {
          // An argument left out is stored as Nothing, so a short call replaces earlier values
          // too.
          page.InitPage(a.size() > 0 ? a[0] : Variant::Nothing(), a.size() > 1 ? a[1] : Variant::Nothing());
          return Variant();
        },
        0b11);
    return t;
  }();
  return table;
}

void RegisterPageComponent() {
  ProgIdRegistry::Instance().Register(kPageComponentProgId, [] { return std::make_shared<Quorvel>(); });
}

}  // namespace qv::property_page
