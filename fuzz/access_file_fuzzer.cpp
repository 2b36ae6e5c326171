// Feeds arbitrary bytes, as an Access file, to the platform's Jet reader
// (what the import opens a database with): any input must end in tables
// read or an AutomationError that says what is wrong - no crash, no hang,
// no undefined behaviour in this process, whatever libmdb does with the
// bytes in the child process that reads them first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ado/connection.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-access-fuzz-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return 0;
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
  try {
    qv::ado::JetReadLimits limits;
    limits.cpuSeconds = 5;
    auto db = qv::ado::OpenJetDatabase(path, "Microsoft JET Database Engine", limits);
    for (const qv::ado::TableInfo& t : db->Tables()) {
      if (t.type == "VIEW" || t.type == "LINK") continue;
      db->Columns(t.name);
      db->ReadTable(t.name, false);
    }
  } catch (const qv::AutomationError& e) {
    // Damaged files are refused with a clear error: the expected outcome.
    if (e.Description().empty()) {
      std::fprintf(stderr, "an error without a description: %d\n", e.Number());
      std::abort();
    }
  }
  ::unlink(path.c_str());
  return 0;
}
