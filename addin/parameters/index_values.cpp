/*
 * Takes in a Variant, a text through Text() and anything else whole, and empties the store, after
 * which values it gave out must not be read.
 */
#include "addin/parameters/index_values.h"

namespace qv::modLanguage {

IndexValue IndexValueStore::Of(const Variant& value) {
  if (value.IsString()) return Text(value.AsString());
  IndexValue stored;
  stored.at_ = &others_.emplace_back(value);
  stored.other_ = 1;
  return stored;
}

void IndexValueStore::Clear() {
  texts_.Clear();
  others_.clear();
  keepers_.clear();
}

}  // namespace qv::modLanguage
