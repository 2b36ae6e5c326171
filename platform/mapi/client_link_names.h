#pragma once
// The named properties (PSETID_Common) in which the mail client keeps an
// item's links to contacts: the linked items' search keys (0x8584, binary
// elements), their entry ids (0x8585, binary elements) and their names
// joined by "; " (0x8586). The store and the message files both need to
// know them by name.
#include <cstdint>

namespace qv::mapi {

inline constexpr std::uint32_t kClientLinkLids[] = {0x8584, 0x8585, 0x8586};

}  // namespace qv::mapi
