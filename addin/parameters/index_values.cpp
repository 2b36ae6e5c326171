#include "addin/parameters/index_values.h"

namespace qv::modLanguage {

IndexValue IndexValueStore::Of(const Variant& value) {
  if (value.IsString()) return Text(value.AsString());
  IndexValue stored;
  stored.other_ = &others_.emplace_back(value);
  return stored;
}

void IndexValueStore::Clear() {
  texts_.Clear();
  others_.clear();
}

}  // namespace qv::modLanguage
