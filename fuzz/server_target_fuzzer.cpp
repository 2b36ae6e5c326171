// Feeds arbitrary text to the naming of a server store's target
// (pg::Connection::Redacted, what every message names the store by): the
// first line is a password, the rest a target around it. A password put
// where libpq reads one - after the user's name in a URI, or as the value
// of "password=" - never shows in the name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/pgsql/connection.h"

namespace {

void FuzzServerTargetCheck(bool holds) {
  if (!holds) std::abort();
}

// A password the name may show only by chance (it holds none of the
// characters that end one, and is long enough not to occur elsewhere).
bool FuzzServerTargetUsable(std::string_view password) {
  if (password.size() < 8) return false;
  for (char c : password) {
    if (c == '@' || c == '/' || c == ':' || c == '&' || c == ' ' || c == '?' || c == '\0' || c == '=') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t line = text.find('\n');
  const std::string password(text.substr(0, line));
  const std::string rest = line == std::string_view::npos ? std::string() : std::string(text.substr(line + 1));
  // Any text at all is named without failing.
  (void)qv::pg::Connection::Redacted(rest);
  if (!FuzzServerTargetUsable(password) || rest.find(password) != std::string::npos) return 0;
  const std::string uri = "postgresql://ann:" + password + "@db.example/crm?" + rest;
  FuzzServerTargetCheck(qv::pg::Connection::Redacted(uri).find(password) == std::string::npos);
  const std::string words = "host=db " + rest + " password=" + password;
  FuzzServerTargetCheck(qv::pg::Connection::Redacted(words).find(password) == std::string::npos);
  // The quoted value libpq also reads, with spaces around "=", where no
  // quote or "password" of the rest would end it early.
  if (rest.find('\'') == std::string::npos && rest.find("password") == std::string::npos &&
      password.find('\'') == std::string::npos &&
      password.find('\\') == std::string::npos) {
    const std::string quoted = "host=db " + rest + " password = '" + password + " x'";
    FuzzServerTargetCheck(qv::pg::Connection::Redacted(quoted).find(password) == std::string::npos);
  }
  return 0;
}
