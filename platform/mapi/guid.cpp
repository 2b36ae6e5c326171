#include "platform/mapi/guid.h"

#include <cctype>
#include <random>

namespace qv::mapi {

namespace {

int GuidHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexBytes(std::string_view hex, std::uint8_t* out, std::size_t count) {
  if (hex.size() != count * 2) return false;
  for (std::size_t i = 0; i < count; ++i) {
    int hi = GuidHexDigit(hex[2 * i]);
    int lo = GuidHexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return true;
}

const char kGuidHexDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& s, std::uint8_t b) {
  s.push_back(kGuidHexDigits[b >> 4]);
  s.push_back(kGuidHexDigits[b & 15]);
}

Guid Make(const char* registryForm) { return *Guid::Parse(registryForm); }

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  Guid g;
  if (text.size() == 32) {
    if (!ReadHexBytes(text, g.bytes.data(), 16)) return std::nullopt;
    return g;
  }
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    return std::nullopt;
  }
  std::uint8_t d1[4], d2[2], d3[2];
  if (!ReadHexBytes(text.substr(0, 8), d1, 4) || !ReadHexBytes(text.substr(9, 4), d2, 2) ||
      !ReadHexBytes(text.substr(14, 4), d3, 2) || !ReadHexBytes(text.substr(19, 4), g.bytes.data() + 8, 2) ||
      !ReadHexBytes(text.substr(24, 12), g.bytes.data() + 10, 6)) {
    return std::nullopt;
  }
  // The first three groups are numbers kept little-endian in memory.
  for (int i = 0; i < 4; ++i) g.bytes[i] = d1[3 - i];
  g.bytes[4] = d2[1];
  g.bytes[5] = d2[0];
  g.bytes[6] = d3[1];
  g.bytes[7] = d3[0];
  return g;
}

std::string Guid::ToString() const {
  std::string s = "{";
  for (int i = 3; i >= 0; --i) AppendByte(s, bytes[i]);
  s += '-';
  AppendByte(s, bytes[5]);
  AppendByte(s, bytes[4]);
  s += '-';
  AppendByte(s, bytes[7]);
  AppendByte(s, bytes[6]);
  s += '-';
  AppendByte(s, bytes[8]);
  AppendByte(s, bytes[9]);
  s += '-';
  for (int i = 10; i < 16; ++i) AppendByte(s, bytes[i]);
  s += '}';
  return s;
}

std::string Guid::ToRawHex() const {
  std::string s;
  for (auto b : bytes) AppendByte(s, b);
  return s;
}

Guid Guid::Random() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  Guid g;
  for (std::size_t i = 0; i < 16; i += 8) {
    std::uint64_t v = rng();
    for (std::size_t j = 0; j < 8; ++j) g.bytes[i + j] = static_cast<std::uint8_t>(v >> (8 * j));
  }
  return g;
}

namespace psets {
const Guid PS_PUBLIC_STRINGS = Make("{00020329-0000-0000-C000-000000000046}");
const Guid PS_MAPI = Make("{00020328-0000-0000-C000-000000000046}");
const Guid PSETID_Address = Make("{00062004-0000-0000-C000-000000000046}");
const Guid PSETID_Common = Make("{00062008-0000-0000-C000-000000000046}");
const Guid PSETID_Task = Make("{00062003-0000-0000-C000-000000000046}");
const Guid PSETID_Appointment = Make("{00062002-0000-0000-C000-000000000046}");
}  // namespace psets

namespace {
// "0x8083" or "&H8083" as a numeric id; anything else is a string name.
NamedProp FromNamePart(const Guid& set, std::string_view part) {
  std::string_view digits;
  if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) digits = part.substr(2);
  else if (part.size() > 2 && part[0] == '&' && (part[1] == 'h' || part[1] == 'H')) digits = part.substr(2);
  if (!digits.empty() && digits.size() <= 8) {
    std::uint32_t v = 0;
    bool ok = true;
    for (char c : digits) {
      int d = GuidHexDigit(c);
      if (d < 0) {
        ok = false;
        break;
      }
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (ok) return NamedProp::Id(set, v);
  }
  return NamedProp::Name(set, std::string(part));
}
}  // namespace

NamedProp NamedFromText(const Guid& set, std::string_view part) { return FromNamePart(set, part); }

std::optional<NamedProp> ParseCdoName(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '{') {
    auto close = text.find('}');
    if (close == std::string_view::npos) return std::nullopt;
    auto set = Guid::Parse(text.substr(0, close + 1));
    if (!set) return std::nullopt;
    auto rest = text.substr(close + 1);
    if (rest.empty()) return std::nullopt;
    return FromNamePart(*set, rest);
  }
  if (text.back() == '}') {
    auto open = text.rfind('{');
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    auto set = Guid::Parse(text.substr(open));
    if (!set) return std::nullopt;
    return FromNamePart(*set, text.substr(0, open));
  }
  return std::nullopt;
}

}  // namespace qv::mapi
