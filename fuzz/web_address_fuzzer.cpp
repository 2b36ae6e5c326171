// Feeds arbitrary text to the web-address rule of the save attachments
// dialog's web location: only what it accepts is ever handed to the shell,
// so what it accepts must be a plain http or https address.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "addin/dialogs/frm_save_attachments.h"

namespace {

void WebAddressCheck(bool condition) {
  if (!condition) std::abort();
}

std::string WebAddressLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bool accepted = qv::dialogs::IsWebAddress(text);
  WebAddressCheck(accepted == qv::dialogs::IsWebAddress(text));
  if (!accepted) return 0;
  // Blanks may stand around it only; inside, no blank and no control
  // character; a scheme of its two and a host behind it.
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t");
  WebAddressCheck(first != std::string::npos);
  const std::string address = WebAddressLower(text.substr(first, last - first + 1));
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    WebAddressCheck(byte > ' ' && byte != 0x7f);
  }
  const bool http = address.rfind("http://", 0) == 0;
  const bool https = address.rfind("https://", 0) == 0;
  WebAddressCheck(http || https);
  const std::size_t host = http ? 7 : 8;
  WebAddressCheck(address.size() > host && address[host] != '/');
  return 0;
}
