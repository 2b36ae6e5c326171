#pragma once
// Helpers shared by the CDO classes.
#include <memory>
#include <string>

#include "platform/automation/object.h"
#include "platform/mapi/propvalue.h"

namespace qv::cdo {

class Session;
using SessionPtr = std::shared_ptr<Session>;

// An ID argument (hex text) as bytes; malformed text raises
// MAPI_E_INVALID_ENTRYID, an omitted or empty optional argument gives {}.
mapi::Bytes IdArg(const Args& args, std::size_t i, bool required);
// A 1-based collection index or a name.
bool IsIndex(const Variant& v);
[[noreturn]] void NotFound(const std::string& what);
// Raises MAPI_E_OBJECT_DELETED for an object whose message moved away.
[[noreturn]] void Gone();
// An object as a member's result.
inline Variant Obj(ObjectPtr o) { return Variant(std::move(o)); }

}  // namespace qv::cdo
