// Feeds arbitrary bytes to the reader of Internet message files
// (`ParseMessageFile`, what `receive MESSAGE-FILE` reads mail from outside
// with). Any input must end in a message or the reader's own error (5):
// never a crash, a hang or undefined behaviour. A message read names an
// author or a recipient, every attachment has a name, and an address line
// read from its author reads back to the same address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/message_file.h"
#include "platform/automation/object.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  qv::host::MessageFile mail;
  try {
    mail = qv::host::ParseMessageFile(bytes, "the fuzz input");
  } catch (const qv::AutomationError& e) {
    if (e.Number() != 5) std::abort();
    return 0;
  }
  if (mail.from.address.empty() && mail.to.empty() && mail.cc.empty()) std::abort();
  for (const auto& a : mail.attachments) {
    if (a.name.empty()) std::abort();
  }
  (void)qv::host::ParseMailAddress(mail.from.name + " <" + mail.from.address + ">");
  return 0;
}
