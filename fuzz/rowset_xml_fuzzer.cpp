// Feeds arbitrary bytes to the reader of tables saved as XML (the
// recordset's persisted form). Any input must end in a recordset or an
// AutomationError: no crash, no hang, no undefined behaviour. A recordset
// that was read is also saved again and the saved text read back, so the
// writer meets whatever names and values the reader let through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ado/recordset.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string xml(reinterpret_cast<const char*>(data), size);
  try {
    auto rs = qv::ado::Recordset::FromXmlString(xml);
    std::string saved = rs->SaveToString();
    qv::ado::Recordset::FromXmlString(saved);
  } catch (const qv::AutomationError&) {
    // Damaged tables are refused with a clear error: the expected outcome.
  }
  return 0;
}
