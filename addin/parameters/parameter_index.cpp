#include "addin/parameters/parameter_index.h"

#include "addin/parameters/translation_table.h"
#include "platform/ado/fields.h"

namespace qv::parameters {

namespace {

// As the store reads a field: Null, Empty and objects as "".
std::string IndexedTextOf(const Variant& v) {
  if (v.IsEmpty() || v.IsNull() || v.IsMissing() || v.IsObject()) return {};
  return v.ToString();
}

}  // namespace

bool ParameterIndex::Current(const std::shared_ptr<ado::Recordset>& rs) const {
  return rs && rs_.lock() == rs && rs->Content() == stamp_;
}

void ParameterIndex::Clear() {
  rs_.reset();
  stamp_ = {};
  values_.clear();
  rows_ = 0;
}

void ParameterIndex::Rebuild(const std::shared_ptr<ado::Recordset>& rs) {
  Clear();
  if (!rs) return;
  std::unordered_map<std::string, std::string> values;
  long rows = 0;
  rs->SetFilter(Variant(std::string()));
  const std::size_t nameField = rs->FieldIndex(Variant(std::string("Parameter")));
  const std::size_t valueField = rs->FieldIndex(Variant(std::string("Value")));
  if (rs->RecordCount() > 0) {
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      ++rows;
      const Variant name = rs->Value(nameField);
      // The filter never finds a row by a Null name.
      if (name.IsNull() || name.IsEmpty()) continue;
      values.try_emplace(modLanguage::FoldForLookup(IndexedTextOf(name)), IndexedTextOf(rs->Value(valueField)));
    }
  }
  values_ = std::move(values);
  rows_ = rows;
  rs_ = rs;
  stamp_ = rs->Content();
}

const std::string* ParameterIndex::Find(std::string_view name) const {
  auto it = values_.find(modLanguage::FoldForLookup(name));
  return it == values_.end() ? nullptr : &it->second;
}

void ParameterIndex::Appended(const std::shared_ptr<ado::Recordset>& rs, std::string_view name, std::string value) {
  // A row of an equal name already there stays the first in the sorted order.
  values_.try_emplace(modLanguage::FoldForLookup(name), std::move(value));
  ++rows_;
  rs_ = rs;
  stamp_ = rs->Content();
}

}  // namespace qv::parameters
