#include "platform/outlook/selection.h"

#include "platform/outlook/constants.h"
#include "platform/outlook/errors.h"
#include "platform/outlook/item.h"

namespace qv::outlook {

const MemberTable& Selection::Members() const {
  static const MemberTable t = [] {
    MemberTable m;
    m.Property<Selection>("Count", [](Selection& s) { return Variant::Long(s.items_.size()); });
    m.Property<Selection>("Class", [](Selection&) { return Variant::Long(olSelection); });
    m.Method<Selection>("Item", [](Selection& s, Args& a) {
      ArgCount(a, 1, 1, "Item");
      long i = a[0].ToLong();
      if (i < 1 || i > static_cast<long>(s.items_.size())) Fail(err::Exception, text::kArrayIndex);
      return Variant(s.items_[static_cast<std::size_t>(i - 1)]);
    });
    m.Default("Item");
    return m;
  }();
  return t;
}

std::vector<Variant> Selection::Enumerate() {
  std::vector<Variant> out;
  for (const auto& i : items_) out.emplace_back(i);
  return out;
}

}  // namespace qv::outlook
