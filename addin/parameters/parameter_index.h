#pragma once
// The parameter recordset's rows by name, kept beside the recordset so that
// a cached read is a hash probe instead of a filter over a sorted recordset.
// It answers what the lookup filter "Parameter = '<name>'" shows first:
// names compared without regard to case as the filter compares them
// (translation_table.h, FoldForLookup), Null never equal, the first row in
// the recordset's order. It stands for one recordset as it was when read and
// knows itself stale once that recordset changes in any way (ContentStamp)
// or another recordset takes its place.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/ado/recordset.h"

namespace qv::parameters {

class ParameterIndex {
 public:
  // Whether the index stands for `rs` as it is now.
  bool Current(const std::shared_ptr<ado::Recordset>& rs) const;
  // Reads every row of `rs` in its order, with its filter cleared (as every
  // read leaves it). Raises what the recordset raises (3704 closed, 3265
  // no such field); the index is empty and stale then.
  void Rebuild(const std::shared_ptr<ado::Recordset>& rs);
  void Clear();

  // The Value text (Null and Empty as "") of the name's row; null when the
  // recordset has none.
  const std::string* Find(std::string_view name) const;
  // The rows of the recordset, as its RecordCount without a filter.
  long Rows() const { return rows_; }

  // A row `rs` got just now, appended by its owner to the recordset the
  // index was current for: kept without reading the recordset again.
  void Appended(const std::shared_ptr<ado::Recordset>& rs, std::string_view name, std::string value);

 private:
  // Not an owner: a recordset given up is not kept alive by its index, and
  // one made later at the same address is not taken for it.
  std::weak_ptr<ado::Recordset> rs_;
  ado::Recordset::ContentStamp stamp_;
  std::unordered_map<std::string, std::string> values_;  // folded name -> value text
  long rows_ = 0;
};

}  // namespace qv::parameters
