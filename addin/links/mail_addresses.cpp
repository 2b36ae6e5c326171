/*
 * Turns entry identifiers in hexadecimal into readable text by a byte scan that needs no session,
 * and resolves recipients through the logged-on store session's utilities object.
 */
#include "addin/links/mail_addresses.h"

#include <cctype>

#include "addin/stores/cls_cdo.h"
#include "platform/automation/error.h"
#include "platform/automation/object.h"

namespace qv::links {

namespace {

int AddressHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AddressPrintable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

std::string DecodeHexAddress(const std::string& hexId) {
  if (hexId.size() % 2 != 0) return {};
  std::string lastRun, run;
  for (std::size_t i = 0; i < hexId.size(); i += 2) {
    int hi = AddressHexDigit(hexId[i]), lo = AddressHexDigit(hexId[i + 1]);
    if (hi < 0 || lo < 0) return {};
    unsigned char byte = static_cast<unsigned char>(hi * 16 + lo);
    if (AddressPrintable(byte)) {
      run += static_cast<char>(byte);
    } else {
      // A lone printable byte between binary ones is dropped here, so it cannot displace a longer
      // run found earlier.
      if (run.size() >= 2) lastRun = run;
      run.clear();
    }
  }
  // A run that reaches the last byte has no binary byte to close it: "2F6F" gives "/o" only
  // through this line.
  if (run.size() >= 2) lastRun = run;
  auto start = lastRun.find_first_of("/\\");
  if (start == std::string::npos) return lastRun;
  // In "xC:\a" the backslash is at 3, so the start moves back to 1 and "C:\a" is returned.
  if (lastRun[start] == '\\' && start >= 2 && lastRun[start - 1] == ':' &&
      std::isalpha(static_cast<unsigned char>(lastRun[start - 2]))) {
    start -= 2;
  }
  return lastRun.substr(start);
}

Variant MailAddresses::ResolveRecipient(const std::string& nameOrAddress, bool resolve) {
  Variant utils = stores::MAPIUtils(objects_);
  if (!utils.IsObject() || !utils.AsObject()) Raise(err::ObjectNotSet, "Quorvel", "The store session is not logged on");
  Variant recipient = CallMember(utils, "CreateRecipient", {Variant(nameOrAddress)});
  if (resolve) CallMember(recipient, "Resolve");
  // Read even when no resolving was asked for, so an unresolved recipient is never handed out.
  if (!GetMember(recipient, "Resolved").ToBool()) return Variant::Nothing();
  return recipient;
}

}  // namespace qv::links
