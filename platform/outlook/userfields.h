#pragma once
// A folder's user-defined fields (what the field chooser offers), kept as the
// binary PR_USERFIELDS on the folder's hidden "IPC.MS.REN.USERFIELDS"
// message. Layout of the value (little-endian numbers):
//
//   count + 1                  4 bytes (readers take count records after it)
//   per field:
//     type                     4 bytes (OlUserPropertyType in the first byte)
//     name length L            2 bytes
//     name                     L bytes, Windows-1252
//     format                   4 bytes (the format given to UserProperties.Add)
//     property set             16 bytes (PS_PUBLIC_STRINGS)
//     reserved                 16 bytes, zero
//     W                        2 bytes: the name's length in UTF-16 units
//     name                     2 x W bytes, UTF-16LE
//
// so the 38 bytes after the ANSI name end with W, and the UTF-16 name follows.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/fwd.h"
#include "platform/mapi/propvalue.h"

namespace qv::outlook {

struct UserFieldDef {
  std::string name;
  std::int32_t type = 1;  // OlUserPropertyType
  std::int32_t format = 0;
  bool operator==(const UserFieldDef&) const = default;
};

inline constexpr const char* kUserFieldsClass = "IPC.MS.REN.USERFIELDS";

mapi::Bytes EncodeUserFields(const std::vector<UserFieldDef>& fields);
// Reads what EncodeUserFields wrote; a truncated value gives the fields read
// up to the damage.
std::vector<UserFieldDef> DecodeUserFields(const mapi::Bytes& value);

// The folder's user fields (empty when it has no definitions message).
std::vector<UserFieldDef> FolderUserFields(const mapi::Folder& folder);
// Adds a field to the folder's definitions (creating the hidden message on
// first use); a field of that name (any case) is replaced. Saved at once.
void AddFolderUserField(mapi::Folder& folder, const UserFieldDef& field);
// How many times this program has written a folder's definitions (any
// folder, any store, any connection): one who keeps what a list held reads
// it again once this has moved. Another program's writes are not counted.
std::uint64_t FolderUserFieldWrites();
// How many times this program has read a folder's definitions message: what
// is answered from an earlier read does not count.
std::uint64_t FolderUserFieldReads();

}  // namespace qv::outlook
