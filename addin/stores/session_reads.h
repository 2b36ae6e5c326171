#pragma once
// The session's objects as the store procedures read them, late-bound as the
// add-in reaches them: the client's MAPI NameSpace, clsGeneral's root folder
// and store location, clsCDO's session and MAPIUtils, and the Redemption
// and CDO members they share. Each read raises what the object raises.
#include <cstdint>
#include <string>

#include "addin/runtime/session_objects.h"
#include "platform/automation/object.h"
#include "platform/automation/variant.h"

namespace qv::stores {

// Application.GetNamespace("MAPI").
Variant NameSpaceOf(const runtime::SessionObjects& objects);
// clsGeneral.QuorvelFolder: Nothing without clsGeneral or before a root is
// chosen. Never raises.
Variant QuorvelFolderOf(const runtime::SessionObjects& objects);
// Whether the session state object clsGeneral exists.
bool GeneralExists(const runtime::SessionObjects& objects);
// clsGeneral.SetupAs, empty without clsGeneral. Never raises.
std::string SetupAsOf(const runtime::SessionObjects& objects);
// clsGeneral.SetupAs = text; raises what clsGeneral raises.
void SetSetupAs(const runtime::SessionObjects& objects, const std::string& text);

// obj.Fields(tag).Value (CDO: binary properties read as hexadecimal text).
Variant FieldValue(const Variant& object, std::int32_t tag);
// A property read through a new Redemption MAPIFolder bound to the folder
// (Fields(tag)), and the same turned into hexadecimal text with MAPIUtils
// when it is binary.
Variant RedemptionFolderField(const Variant& folder, std::int32_t tag);
std::string RedemptionFolderHex(const runtime::SessionObjects& objects, const Variant& folder, std::int32_t tag);

// Property tags the store procedures read.
namespace tag {
inline constexpr std::int32_t kStoreEntryId = 0x0FFB0102;
inline constexpr std::int32_t kEntryId = 0x0FFF0102;
inline constexpr std::int32_t kSearchKey = 0x300B0102;
inline constexpr std::int32_t kMailboxOwnerName = 0x661C001E;
inline constexpr std::int32_t kAccount = 0x3A00001E;
inline constexpr std::int32_t kCreationTime = 0x30070040;
inline constexpr std::int32_t kLastModificationTime = 0x30080040;
inline constexpr std::int32_t kPublicFoldersEntryId = 0x66310102;
inline constexpr std::int32_t kStoreOffline = 0x6632000B;
inline constexpr std::int32_t kOnlineEntryId = 0x663C0102;
}  // namespace tag

}  // namespace qv::stores
