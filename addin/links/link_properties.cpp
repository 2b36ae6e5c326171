/*
 * Builds the property names used for links and keys, tests whether a link list holds a key, and
 * turns Null or array values into empty text.
 */
#include "addin/links/link_properties.h"

#include "addin/runtime/trace_execution.h"
#include "platform/automation/vbruntime.h"

namespace qv::links {

std::string LinkListField(const std::string& prefix) { return prefix + "Links"; }

std::string SearchKeyField(const std::string& prefix) { return prefix + "SearchKey"; }

std::string StoreIdField(const std::string& prefix) { return prefix + "StoreID"; }

std::string PrimaryEntryIdField(const std::string& singular) { return "qvPrimary" + singular + "EntryID"; }

std::string PrimarySearchKeyField(const std::string& singular) { return "qvPrimary" + singular + "SearchKey"; }

std::string PrimaryNameField(const std::string& singular) { return "qv" + singular; }

// InStr gives a 1-based position and 0 for no match, but finds an empty key at position 1 of a
// non-empty list, so the empty key is ruled out first.
bool LinkListHolds(const std::string& list, const std::string& key) {
  return !key.empty() && vb::InStr(list, key, vb::CompareMode::Text) > 0;
}

}  // namespace qv::links

namespace qv::modLinks {

Variant CheckNull(modQVL::ExecutionLog& tracer, const Variant& value) {
  modQVL::TraceScope trace(tracer, "modLinks", "CheckNull");
  if (value.IsNull() || value.IsArray()) return Variant(std::string());
  return value;
}

}  // namespace qv::modLinks
