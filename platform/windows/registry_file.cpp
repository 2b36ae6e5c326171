#include "platform/windows/registry_file.h"

#include <cstdio>
#include <optional>

#include "platform/automation/error.h"

namespace qv::win {

namespace {

constexpr std::int32_t kRegistryCorrupt = err::Hresult(0x800703F1);

const char kHex[] = "0123456789abcdef";

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a line of the file; every failure names the line.
class LineReader {
 public:
  LineReader(std::string_view line, std::string_view source, std::size_t number)
      : line_(line), source_(source), number_(number) {}

  [[noreturn]] void Fail(const std::string& what) const {
    Raise(kRegistryCorrupt, "Settings",
          std::string(source_) + ": line " + std::to_string(number_) + ": " + what);
  }

  bool AtEnd() const { return pos_ >= line_.size(); }
  bool Consume(std::string_view prefix) {
    if (line_.substr(pos_, prefix.size()) != prefix) return false;
    pos_ += prefix.size();
    return true;
  }
  void Expect(std::string_view prefix) {
    if (!Consume(prefix)) Fail("expected " + std::string(prefix));
  }
  std::string_view Rest() const { return line_.substr(pos_); }

  std::string Quoted() {
    Expect("\"");
    std::string out;
    while (true) {
      if (AtEnd()) Fail("unterminated text");
      char c = line_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (AtEnd()) Fail("unterminated escape");
      char e = line_[pos_++];
      switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '0': out += '\0'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 'x': {
          if (pos_ + 2 > line_.size()) Fail("short \\x escape");
          int hi = HexDigit(line_[pos_]), lo = HexDigit(line_[pos_ + 1]);
          if (hi < 0 || lo < 0) Fail("bad \\x escape");
          out += static_cast<char>(hi * 16 + lo);
          pos_ += 2;
          break;
        }
        default: Fail(std::string("unknown escape \\") + e);
      }
    }
  }

 private:
  std::string_view line_;
  std::string_view source_;
  std::size_t number_;
  std::size_t pos_ = 0;
};

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

RegValue ReadValue(LineReader& r) {
  if (r.Consume("dword:")) {
    std::string_view digits = r.Rest();
    if (digits.empty() || digits.size() > 8) r.Fail("bad dword");
    std::uint32_t v = 0;
    for (char c : digits) {
      int d = HexDigit(c);
      if (d < 0) r.Fail("bad dword");
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return RegValue::Dword(v);
  }
  if (r.Consume("hex:")) {
    std::string bytes;
    std::string_view rest = r.Rest();
    std::size_t i = 0;
    while (i < rest.size()) {
      if (i + 2 > rest.size()) r.Fail("bad hex bytes");
      int hi = HexDigit(rest[i]), lo = HexDigit(rest[i + 1]);
      if (hi < 0 || lo < 0) r.Fail("bad hex bytes");
      bytes += static_cast<char>(hi * 16 + lo);
      i += 2;
      if (i < rest.size()) {
        if (rest[i] != ',') r.Fail("bad hex bytes");
        ++i;
        if (i == rest.size()) r.Fail("bad hex bytes");
      }
    }
    return RegValue::Bytes(std::move(bytes));
  }
  const bool expand = r.Consume("expand:");
  std::string text = r.Quoted();
  if (!r.AtEnd()) r.Fail("text after the value");
  return expand ? RegValue::Expand(std::move(text)) : RegValue::Text(std::move(text));
}

}  // namespace

std::string QuoteRegText(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(Escape(text)).append("\"");
  return quoted;
}

std::string WriteRegistryText(const RegistryTree& tree) {
  std::string out(kSettingsHeader);
  out += "\n";
  for (const auto& key : tree.Dump()) {
    out += "\n[" + key.path + "]\n";
    for (const auto& [name, value] : key.values) {
      out += name.empty() ? std::string("@") : QuoteRegText(name);
      out += '=';
      switch (value.type) {
        case RegType::Dword: {
          char buf[16];
          std::snprintf(buf, sizeof buf, "dword:%08x", value.dword);
          out += buf;
          break;
        }
        case RegType::Binary: {
          out += "hex:";
          for (std::size_t i = 0; i < value.data.size(); ++i) {
            const auto c = static_cast<unsigned char>(value.data[i]);
            if (i) out += ',';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
          }
          break;
        }
        case RegType::ExpandSz: out += "expand:" + QuoteRegText(value.data); break;
        default: out += QuoteRegText(value.data); break;
      }
      out += '\n';
    }
  }
  return out;
}

void ReadRegistryText(std::string_view text, std::string_view source, RegistryTree& tree) {
  RegistryTree result;
  std::string currentPath;
  std::optional<Hive> currentHive;
  bool sawHeader = false;
  std::size_t number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimLine(text.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    LineReader r(line, source, number);
    if (!sawHeader) {
      if (line != kSettingsHeader) r.Fail("not a settings file (first line must read \"" + std::string(kSettingsHeader) + "\")");
      sawHeader = true;
      continue;
    }
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') r.Fail("unterminated key name");
      std::string_view path = line.substr(1, line.size() - 2);
      std::size_t slash = path.find('\\');
      std::string_view hiveName = path.substr(0, slash);
      currentHive = ParseHive(hiveName);
      if (!currentHive) r.Fail("unknown hive " + std::string(hiveName));
      currentPath = slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
      try {
        result.CreateKey(*currentHive, currentPath);
      } catch (const AutomationError& e) {
        r.Fail(e.Description());
      }
      continue;
    }
    if (!currentHive) r.Fail("value outside a key");
    std::string name;
    if (r.Consume("@")) {
      name.clear();
    } else {
      name = r.Quoted();
    }
    r.Expect("=");
    result.SetValue(*currentHive, currentPath, name, ReadValue(r));
  }
  tree = std::move(result);
}

}  // namespace qv::win
