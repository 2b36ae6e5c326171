#include "platform/mapi/change_feed.h"

namespace qv::mapi {

std::string EncodeChange(const StoreChange& change) {
  const char kind = change.kind == StoreChange::Kind::Added     ? 'A'
                    : change.kind == StoreChange::Kind::Changed ? 'C'
                    : change.kind == StoreChange::Kind::Removed ? 'R'
                                                                : 'U';
  return std::string(1, kind) + ' ' + ToHex(change.folderId) + ' ' + ToHex(change.itemId);
}

StoreChange DecodeChange(std::string_view text) {
  StoreChange out;
  if (text.size() < 3 || text[1] != ' ') return out;
  const std::size_t gap = text.find(' ', 2);
  if (gap == std::string_view::npos) return out;
  StoreChange parsed;
  switch (text[0]) {
    case 'A': parsed.kind = StoreChange::Kind::Added; break;
    case 'C': parsed.kind = StoreChange::Kind::Changed; break;
    case 'R': parsed.kind = StoreChange::Kind::Removed; break;
    default: return out;
  }
  if (!TryFromHex(text.substr(2, gap - 2), parsed.folderId) || !TryFromHex(text.substr(gap + 1), parsed.itemId)) {
    return out;
  }
  return parsed;
}

}  // namespace qv::mapi
