#pragma once
// The errors the mail client raises, with the numbers and texts its callers
// recognise, and the save faults a test can inject.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/error.h"

namespace qv::outlook {

// The source every client error carries.
inline constexpr const char* kSource = "Microsoft Outlook";

namespace err {
// The generic number the client's automation errors carry (an exception
// raised through IDispatch).
constexpr std::int32_t Exception = qv::err::Hresult(0x80020009);
constexpr std::int32_t ObjectDeleted = qv::err::MAPI_E_OBJECT_DELETED;  // 0x8004010A
constexpr std::int32_t ObjectChanged = qv::err::MAPI_E_OBJECT_CHANGED;  // 0x80040109
constexpr std::int32_t NotFound = qv::err::MAPI_E_NOT_FOUND;            // 0x8004010F
constexpr std::int32_t NoAccess = qv::err::MAPI_E_NO_ACCESS;            // 0x80070005
constexpr std::int32_t Generic = qv::err::Outlook_E_GENERIC;            // 0x80040125
constexpr std::int32_t Fail = qv::err::E_FAIL;                          // 0x80004005
constexpr std::int32_t InvalidArg = qv::err::E_INVALIDARG;              // 0x80070057
}  // namespace err

// Texts the product matches (with Like patterns) or shows.
namespace text {
inline constexpr const char* kMovedOrDeleted = "The item has been moved or deleted.";
inline constexpr const char* kMessageChanged =
    "The operation cannot be performed because the message has been changed.";
inline constexpr const char* kNoPermission =
    "You do not have sufficient permission to perform this operation on this object.";
inline constexpr const char* kCannotPostForm =
    "You cannot post this form to this public folder. See the public folder contact for more information.";
inline constexpr const char* kUnableToSave = "Unable to save this item.";
inline constexpr const char* kObjectDeleted = "MAPI_E_OBJECT_DELETED";
inline constexpr const char* kNotFound = "The operation failed. An object could not be found.";
inline constexpr const char* kArrayIndex = "Array index out of bounds.";
inline constexpr const char* kOperationFailed = "The operation failed.";
// The client's question when an item window with unsaved changes closes; a
// handler of the product that asks the same uses it too, and the program's
// `close save|discard` answers it.
inline constexpr const char* kSaveChangesQuestion = "Do you want to save changes?";
}  // namespace text

// Raises a client error.
[[noreturn]] void Fail(std::int32_t number, std::string description);

// The kinds of failure a save can meet; tests inject them.
enum class SaveFault {
  MovedOrDeleted,   // "The item has been moved or deleted." (0x8004010A)
  MessageChanged,   // "... the message has been changed." (0x80040109)
  NoPermission,     // "You do not have sufficient permission ..." (0x80070005)
  CannotPostForm,   // "You cannot post this form to this public folder ..." (0x80004005)
  UnableToSave,     // "Unable to save this item." (0x80004005)
  ObjectDeleted,    // "MAPI_E_OBJECT_DELETED" as some stores word it (0x8004010A)
};

// Raises the error of a save fault, with its number and text.
[[noreturn]] void RaiseSaveFault(SaveFault fault);

// Maps an error from the store to the client's error for an item operation
// (the store's MAPI_E_OBJECT_DELETED becomes "The item has been moved or
// deleted." ...); other errors are raised as they are.
[[noreturn]] void RethrowAsClientError(const AutomationError& e);

}  // namespace qv::outlook
