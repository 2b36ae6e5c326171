#include "addin/controls/tag_prefix_keys.h"

namespace qv::controls {

namespace {

char TagPrefixUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool TagPrefixBeginsWith(std::string_view part, std::string_view key) {
  if (part.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (TagPrefixUpper(part[i]) != key[i]) return false;
  }
  return true;
}

// " = " becomes "=" everywhere, left to right, as a text replace does.
std::string TagPrefixJoinEquals(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, " = ") == 0) {
      out += '=';
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::optional<std::size_t> PrefixKeyOf(std::string_view part, std::span<const PrefixKey> keys) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (TagPrefixBeginsWith(part, keys[k].key)) return k;
  }
  return std::nullopt;
}

void ForEachPrefixTagPart(std::string_view tag, std::span<const PrefixKey> keys,
                          const std::function<bool(const PrefixTagPart&)>& visit) {
  // A window's controls read the same long Tags: a part is looked at in
  // place, and copied only when it holds a " = " to join or a key took it.
  std::string joined;
  std::size_t begin = 0;
  while (begin <= tag.size()) {
    std::size_t end = tag.find(';', begin);
    if (end == std::string_view::npos) end = tag.size();
    std::string_view part = tag.substr(begin, end - begin);
    if (part.find(" = ") != std::string_view::npos) {
      joined = TagPrefixJoinEquals(part);
      part = joined;
    }
    if (const std::optional<std::size_t> key = PrefixKeyOf(part, keys)) {
      const std::size_t at = keys[*key].key.size() + keys[*key].skip;
      PrefixTagPart found{*key, std::string(part), at < part.size() ? std::string(part.substr(at)) : std::string()};
      if (!visit(found)) return;
    }
    begin = end + 1;
  }
}

std::vector<PrefixTagPart> ReadPrefixTag(std::string_view tag, std::span<const PrefixKey> keys) {
  std::vector<PrefixTagPart> parts;
  ForEachPrefixTagPart(tag, keys, [&](const PrefixTagPart& p) {
    parts.push_back(p);
    return true;
  });
  return parts;
}

std::optional<std::string> PrefixTagValue(std::string_view tag, std::span<const PrefixKey> keys, std::size_t key) {
  std::optional<std::string> value;
  ForEachPrefixTagPart(tag, keys, [&](const PrefixTagPart& p) {
    if (p.key != key) return true;
    value = p.value;
    return false;
  });
  return value;
}

std::string WithoutEquals(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '=') out += c;
  }
  return out;
}

std::string WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

}  // namespace qv::controls
