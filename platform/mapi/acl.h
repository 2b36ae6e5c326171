#pragma once
// A folder's access list: which member holds which rights on the folder, as
// an Exchange server keeps it (the rows of PR_ACL_TABLE: PR_MEMBER_ID,
// PR_MEMBER_NAME, PR_MEMBER_RIGHTS and the member's address-book id). The
// store keeps the list in the folder's PR_ACL_DATA; a folder whose store
// keeps no list grants every user every right, as a mailbox or a personal
// folders file does for its owner, and reads as one Default entry holding
// the owner's role.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propvalue.h"

namespace qv::mapi {

// The rights bits of PR_MEMBER_RIGHTS.
namespace rights {
inline constexpr std::int32_t ReadAny = 0x001;
inline constexpr std::int32_t Create = 0x002;
inline constexpr std::int32_t EditOwned = 0x008;
inline constexpr std::int32_t DeleteOwned = 0x010;
inline constexpr std::int32_t EditAny = 0x020;
inline constexpr std::int32_t DeleteAny = 0x040;
inline constexpr std::int32_t CreateSubfolder = 0x080;
inline constexpr std::int32_t Owner = 0x100;
inline constexpr std::int32_t Contact = 0x200;
inline constexpr std::int32_t Visible = 0x400;
inline constexpr std::int32_t None = 0;
// Every right but contact: the owner right included, as the client's
// "all rights" has it.
inline constexpr std::int32_t All = 0x5FB;
// The owner's role: every right.
inline constexpr std::int32_t RoleOwner = 0x7FB;
// The bits a list may hold; others are dropped when a list is written.
inline constexpr std::int32_t Known = 0x7FB;
}  // namespace rights

// The member ids of the two entries that name no address-book entry.
inline constexpr std::int64_t kAclDefaultMember = 0;
inline constexpr std::int64_t kAclAnonymousMember = -1;

struct AclEntry {
  std::int64_t memberId = kAclDefaultMember;
  // The member's address-book entry id; empty for Default and Anonymous.
  Bytes memberEntryId;
  std::string memberName;
  std::int32_t rights = rights::None;
};

// The folder's list, in its order. A folder without a kept list reads as
// one Default entry with rights::RoleOwner. A list that does not decode
// raises MAPI_E_CORRUPT_DATA.
std::vector<AclEntry> ReadAcl(const Folder& folder);
// Whether the store keeps a list for the folder.
bool HasAcl(const Folder& folder);
// Replaces the folder's list, written at once. Members with an entry id get
// a member id (kept when the member was listed before, else one above the
// highest so far); a second entry for the same member (or a second Default
// or Anonymous) raises MAPI_E_INVALID_PARAMETER and writes nothing. Rights
// bits outside rights::Known are dropped.
void WriteAcl(Folder& folder, std::vector<AclEntry> entries);
// Removes the kept list: the folder grants every right again.
void ClearAcl(Folder& folder);

// The rights of the user whose address-book entry id is given: the user's
// own entry, else the Default entry, else none (rights::None). The ids are
// compared byte for byte; an empty id is nobody's and gets the Default
// rights.
std::int32_t RightsOf(const std::vector<AclEntry>& acl, const Bytes& userEntryId);
std::int32_t RightsOf(const Folder& folder, const Bytes& userEntryId);

// The folder's access list as the store holds it now, for a caller that
// keeps what it worked out from the list (a user's rights) and must know
// when that no longer holds: equal marks are the same list. Read as the
// folder's other stored properties are, so a change through this store
// object is seen at once and another connection's commit at the next read,
// and it costs no decoding. A folder without a kept list has a mark of its
// own (`kept` false).
struct AclChangeMark {
  bool kept = false;
  Bytes list;
  bool operator==(const AclChangeMark&) const = default;
};
AclChangeMark AclMarkOf(const Folder& folder);

// PR_ACL_DATA's layout, little-endian: "QACL", a version byte (1), the
// entry count (4 bytes); per entry the member id (8), the rights (4), the
// entry id's length (4) and bytes, the name's length (4) and UTF-8 bytes.
Bytes EncodeAcl(const std::vector<AclEntry>& entries);
// MAPI_E_CORRUPT_DATA when the bytes are not such a list.
std::vector<AclEntry> DecodeAcl(const Bytes& data);

}  // namespace qv::mapi
