/*
 * Decodes hexadecimal text, two digits to the byte, either as a number stored low byte first or as
 * ANSI characters returned in UTF-8. Malformed digits raise nothing: the number becomes 0, while
 * the text merely loses the pair concerned.
 */
#include "addin/runtime/hex_text.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "addin/runtime/trace_execution.h"
#include "platform/automation/vbruntime.h"

namespace qv::modQVL {

namespace {

// Does not check the length: beyond eight digits the leading ones would be shifted out. The
// callers here pass at most eight.
std::optional<std::uint32_t> HexValue(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(d);
  }
  return value;
}

}  // namespace

Variant ReverseHexToNum(modQVL::ExecutionLog& tracer, const std::string& hex) {
  TraceScope trace(tracer, "modQVL", "ReverseHexToNum");
  constexpr std::size_t kMaxDigits = 8;  // four bytes
  if (hex.size() > kMaxDigits) return Variant::Long(0);
  // Pairs from the left (an odd digit at the end is a pair of its own),
  // joined again last pair first.
  std::string reversed;
  reversed.reserve(hex.size());
  // Each pair goes in front of the earlier ones: "3412" becomes "1234", which is 4660.
  for (std::size_t start = 0; start < hex.size(); start += 2) reversed.insert(0, hex.substr(start, 2));
  auto value = HexValue(reversed);
  return Variant::Long(value.value_or(0));
}

std::string BinaryToText(modQVL::ExecutionLog& tracer, const std::string& hex) {
  TraceScope trace(tracer, "modQVL", "BinaryToText");
  std::string ansi;
  ansi.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    auto code = HexValue(std::string_view(hex).substr(i, 2));
    // A single digit left at the end counts as a byte of its own.
    if (code) ansi += static_cast<char>(*code);
  }
  return vb::AnsiToUtf8(ansi);
}

}  // namespace qv::modQVL
