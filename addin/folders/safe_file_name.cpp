/*
 * Turns any text into a single usable file name, in steps whose order matters. Bad characters and
 * double dots are replaced first, then the ends are trimmed, then a blank result or a device name
 * is dealt with, and the length is cut last. Trimming before the device check lets " con.txt" be
 * recognised, and adding the "_" before the cut keeps it within the 200 bytes.
 */
#include "addin/folders/safe_file_name.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qv::modQuorvel {

namespace {

constexpr std::size_t kSafeNameMaxBytes = 200;
constexpr std::size_t kSafeNameMaxExtension = 16;

std::string SafeNameUpper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// Compares only the part before the first dot, in upper case: "com1.tar.gz" gives "COM1" and
// matches, while "COM10" fails on its length and "COM0" on its digit.
bool IsDeviceName(const std::string& name) {
  const std::string stem = SafeNameUpper(std::string_view(name).substr(0, name.find('.')));
  static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
  if (std::find(kPlain.begin(), kPlain.end(), std::string_view(stem)) != kPlain.end()) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

// The length at most `limit` that does not end inside a UTF-8 sequence.
std::size_t Utf8Cut(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t at = limit;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string SafeFileName(const std::string& text) {
  std::string name;
  for (char c : text) {
    const bool bad = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
                     std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    name.push_back(bad ? '_' : c);
  }
  // Each ".." becomes one "_" (its second dot goes).
  for (std::size_t at; (at = name.find("..")) != std::string::npos;) {
    name[at] = '_';
    name.erase(at + 1, 1);
  }
  const auto first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (name.empty()) return "_";
  if (IsDeviceName(name)) name.insert(0, 1, '_');
  if (name.size() > kSafeNameMaxBytes) {
    const auto dot = name.rfind('.');
    std::string extension;
    // A 250-byte name ending in ".docx" keeps that 5-byte extension, and its 245-byte stem is cut
    // to at most 195. An ending of more than 16 bytes, dot included, is cut like the rest of the
    // stem.
    if (dot != std::string::npos && dot > 0 && name.size() - dot <= kSafeNameMaxExtension) extension = name.substr(dot);
    std::string stem = name.substr(0, name.size() - extension.size());
    stem.resize(Utf8Cut(stem, kSafeNameMaxBytes - extension.size()));
    name = stem + extension;
  }
  return name;
}

}  // namespace qv::modQuorvel
