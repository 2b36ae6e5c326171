/*
 * Turns names, addresses and entry identifiers into something usable. ResolveRecipient tries
 * MAPIUtils first and falls back to ThroughHelperMail, which lets a temporary mail resolve the
 * text; DecodeHexAddress works on its own, on the bytes of a hexadecimal identifier.
 */
#include "addin/mail/mail_addresses.h"

#include <cctype>

#include "addin/runtime/message_pump.h"
#include "addin/stores/cls_cdo.h"
#include "platform/automation/object.h"
#include "platform/automation/progid.h"
#include "platform/automation/try.h"

namespace qv::mail {

namespace {

constexpr std::int32_t kAddressesMailItem = 0;  // olMailItem

int AddressHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AddressPrintable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

std::string DecodeHexAddress(const std::string& hexId) {
  // Two digits make one byte, so an odd length cannot be an identifier; it also keeps the read of
  // i + 1 within the string.
  if (hexId.size() % 2 != 0) return {};
  std::string lastRun, run;
  for (std::size_t i = 0; i < hexId.size(); i += 2) {
    int hi = AddressHexDigit(hexId[i]), lo = AddressHexDigit(hexId[i + 1]);
    if (hi < 0 || lo < 0) return {};
    unsigned char byte = static_cast<unsigned char>(hi * 16 + lo);
    if (AddressPrintable(byte)) {
      run += static_cast<char>(byte);
    } else {
      // A single printable byte between binary ones is taken as chance and dropped. "2F6F3D4100"
      // gives "/o=A": the byte 00 closes a run of four characters.
      if (run.size() >= 2) lastRun = run;
      run.clear();
    }
  }
  // A run that reaches the end of the bytes has no unprintable byte to close it, so it is closed
  // here.
  if (run.size() >= 2) lastRun = run;
  auto start = lastRun.find_first_of("/\\");
  if (start == std::string::npos) return lastRun;
  // In "xC:\a.pst" the backslash is at 3, with ":" at 2 and a letter at 1, so the start moves back
  // to 1 and gives "C:\a.pst".
  if (lastRun[start] == '\\' && start >= 2 && lastRun[start - 1] == ':' &&
      std::isalpha(static_cast<unsigned char>(lastRun[start - 2]))) {
    start -= 2;
  }
  return lastRun.substr(start);
}

Variant MailAddresses::ThroughHelperMail(const std::string& text) {
  Variant recipient = Variant::Nothing();
  Variant helper = Variant::Nothing();
  Try([&] {
    // A mail of the client's own, in no folder: nothing of it is stored.
    helper = CallMember(objects_.Application, "CreateItem", {Variant::Long(kAddressesMailItem)});
    Variant safe(CreateObject("Redemption.SafeMailItem"));
    LetMember(safe, "Item", helper);
    const Variant recipients = GetMember(safe, "Recipients");
    CallMember(recipients, "Add", {Variant(text)});
    CallMember(recipients, "ResolveAll");
    // The new mail has only the recipient just added, and the collection counts from 1.
    const Variant first = CallMember(recipients, "Item", {Variant::Long(1)});
    if (GetMember(first, "Resolved").ToBool()) recipient = first;
  });
  // Should anything have stored the helper, it goes again.
  Try([&] {
    // This has its own Try so that it runs even when the resolving failed. An item that was never
    // stored has an empty EntryID and needs no deletion.
    if (helper.HoldsObject() && !GetMember(helper, "EntryID").ToString().empty()) CallMember(helper, "Delete");
  });
  return recipient;
}

Variant MailAddresses::ResolveRecipient(const std::string& nameOrAddress, bool resolve) {
  Variant recipient = Variant::Nothing();
  Try([&] {
    const Variant utils = stores::MAPIUtils(objects_);
    if (!utils.HoldsObject()) return;
    const Variant made = CallMember(utils, "CreateRecipient", {Variant(nameOrAddress)});
    if (resolve) {
      CallMember(made, "Resolve");
      if (!GetMember(made, "Resolved").ToBool()) return;
    }
    // Assigned last, so an error or an unresolved name above leaves Nothing and leads to the
    // helper mail.
    recipient = made;
  });
  // The helper mail resolves the text even when the caller passed resolve as false.
  if (!recipient.HoldsObject() && !nameOrAddress.empty()) recipient = ThroughHelperMail(nameOrAddress);
  modQVL::DoEvents(tracer_);
  return recipient.HoldsObject() ? recipient : Variant::Nothing();
}

}  // namespace qv::mail
