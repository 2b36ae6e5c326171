#pragma once
// The MAPI error numbers the store raises, as AutomationErrors so that every
// face (mail client, CDO, safe items) reports the number the real one does.
#include <cstdint>
#include <string>

#include "platform/automation/error.h"

namespace qv::mapi {

namespace err {
using qv::err::Hresult;
constexpr std::int32_t NOT_FOUND = qv::err::MAPI_E_NOT_FOUND;            // 0x8004010F
constexpr std::int32_t OBJECT_DELETED = qv::err::MAPI_E_OBJECT_DELETED;  // 0x8004010A
constexpr std::int32_t OBJECT_CHANGED = qv::err::MAPI_E_OBJECT_CHANGED;  // 0x80040109
constexpr std::int32_t INVALID_ENTRYID = qv::err::MAPI_E_INVALID_ENTRYID;  // 0x80040107
constexpr std::int32_t NO_SUPPORT = qv::err::MAPI_E_NO_SUPPORT;          // 0x80040102
constexpr std::int32_t INVALID_PARAMETER = qv::err::MAPI_E_INVALID_PARAMETER;  // 0x80070057
constexpr std::int32_t COLLISION = qv::err::MAPI_E_COLLISION;            // 0x80040604
constexpr std::int32_t CORRUPT_DATA = qv::err::MAPI_E_CORRUPT_DATA;      // 0x8004011B
constexpr std::int32_t NO_ACCESS = qv::err::MAPI_E_NO_ACCESS;            // 0x80070005
constexpr std::int32_t CALL_FAILED = Hresult(0x80004005);
constexpr std::int32_t NOT_ENOUGH_MEMORY = Hresult(0x8007000E);
constexpr std::int32_t INVALID_TYPE = Hresult(0x80040302);
constexpr std::int32_t BAD_VALUE = Hresult(0x80040301);
constexpr std::int32_t TOO_BIG = Hresult(0x80040305);
constexpr std::int32_t UNKNOWN_ENTRYID = Hresult(0x80040201);
constexpr std::int32_t NOT_INITIALIZED = Hresult(0x80040605);
constexpr std::int32_t AMBIGUOUS_RECIP = Hresult(0x80040700);
constexpr std::int32_t UNCONFIGURED = Hresult(0x8004011C);
constexpr std::int32_t DISK_ERROR = Hresult(0x80040116);
constexpr std::int32_t NETWORK_ERROR = Hresult(0x80040115);
}  // namespace err

// Raises a MAPI error; the description names the failing call and what it was
// given, so logs show more than a bare number.
[[noreturn]] inline void Fail(std::int32_t number, std::string description) {
  throw AutomationError(number, "MAPI", std::move(description));
}

}  // namespace qv::mapi
