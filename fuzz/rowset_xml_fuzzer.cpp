// Feeds arbitrary bytes to the reader of tables saved as XML (the
// recordset's persisted form). Any input must end in a recordset or an
// AutomationError: no crash, no hang, no undefined behaviour. A recordset
// that was read is also saved again and the saved text read back, so the
// writer meets whatever names and values the reader let through. Both ways
// of reading a document (its rows straight from the text where they are as
// ADO writes them, or all of it through the XML parser) must read it alike:
// the same rowset or the same error.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ado/recordset.h"
#include "platform/ado/rowset_xml.h"
#include "platform/automation/error.h"

namespace {

struct RowsetFuzzReading {
  std::optional<qv::ado::ParsedRowset> rowset;
  std::string error;
};

RowsetFuzzReading ReadRowsetFuzzInput(const std::string& xml, qv::ado::RowsetReading how) {
  RowsetFuzzReading out;
  try {
    out.rowset = qv::ado::ParseOwnedRowsetXml(xml, "string", how);
  } catch (const qv::AutomationError& e) {
    out.error = std::to_string(e.Number()) + " " + e.Description();
  }
  return out;
}

void ExpectBothReadingsAlike(const std::string& xml) {
  RowsetFuzzReading direct = ReadRowsetFuzzInput(xml, qv::ado::RowsetReading::FromTextWherePossible);
  RowsetFuzzReading parsed = ReadRowsetFuzzInput(xml, qv::ado::RowsetReading::ParserOnly);
  std::string difference;
  if (direct.error != parsed.error) difference = "errors: " + direct.error + " / " + parsed.error;
  else if (direct.rowset && parsed.rowset) difference = qv::ado::RowsetDifference(*direct.rowset, *parsed.rowset);
  if (!difference.empty()) {
    std::fprintf(stderr, "the two readings differ: %s\n", difference.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  ExpectBothReadingsAlike(xml);
  try {
    auto rs = qv::ado::Recordset::FromXmlString(xml);
    std::string saved = rs->SaveToString();
    ExpectBothReadingsAlike(saved);
    qv::ado::Recordset::FromXmlString(saved);
  } catch (const qv::AutomationError&) {
    // Damaged tables are refused with a clear error: the expected outcome.
  }
  return 0;
}
